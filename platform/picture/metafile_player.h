// Plays Windows metafiles (WMF, placeable or plain) and enhanced metafiles (EMF) onto a canvas.
// The records are read through a bounded cursor and drawn with the canvas's own operations, so
// the same playback draws through the toolkit and onto the recording canvas of the tests.
//
// Untrusted files stay bounded: a picture over kMaxMetafileBytes is refused, playback stops at
// kMaxMetafileRecords records, when the time budget is spent (the clock is read after every
// bitmap) or when what it holds would pass the memory budget, embedded bitmaps are decoded within a pixel budget, object tables hold at most
// kMaxMetafileObjects entries, and every coordinate saturates at kMetafileCoordinateLimit. A
// record that is smaller than its header or runs past the end of the file ends playback; what
// was drawn before it stays.
#pragma once

#include "platform/canvas.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

constexpr size_t kMaxMetafileBytes = size_t(16) << 20;
constexpr uint32_t kMaxMetafileRecords = 1'000'000;
constexpr uint32_t kMaxMetafileObjects = 65'535;
// Device coordinates beyond this are pulled in to it; the toolkit's rasteriser works in fixed
// point and would wrap far beyond it.
constexpr int kMetafileCoordinateLimit = 1 << 22;
// A path collects at most this many points; figures past it are left out.
constexpr size_t kMaxMetafilePathPoints = 1 << 20;
// Filling a figure costs the canvas a step for every row each of its edges crosses, on top of
// the pixels: a zigzag of thousands of corners asks for millions. A play spends at most this
// many such steps on the fills and clip figures it hands the canvas, counted within the rows
// that can show; a fill past them is left out, and the play says it left something out.
constexpr uint64_t kMaxMetafileEdgeRows = uint64_t(12) << 20;
// Bitmaps inside a metafile are decoded only within these pixel counts, read from their headers
// before anything is allocated: one bitmap (a 3840 x 2160 screenshot fits) and all of one play,
// so that a play decodes at most 128 MB of pixels in all. Bitmaps past either are left out; the
// rest of the picture still draws.
constexpr uint64_t kMaxMetafileBitmapPixels = uint64_t(1) << 23;
constexpr uint64_t kMaxMetafilePlayPixels = uint64_t(1) << 25;
// What a play holds at once in saved states, clip figures, its path and decoded bitmaps: saving
// a state under a clip of many corners and then changing the clip copies the corners, a few
// bytes of records for megabytes. A record that would take the play past this ends it, as
// incomplete; what was drawn before stays.
constexpr uint64_t kMaxMetafileMemoryBytes = uint64_t(256) << 20;

// Turns the bytes of a device-independent bitmap (an info header, its colour table and the
// bits) into a picture; null when they are not one. The decoders live with the toolkit's
// picture code, so the player is handed one.
using DibDecoder = std::unique_ptr<Picture> (*)(std::string_view dib);

struct MetafilePlayOptions {
    DibDecoder decodeDib = nullptr; // null: embedded bitmaps are left out
    std::chrono::milliseconds timeBudget{1000};
    uint32_t maxRecords = kMaxMetafileRecords;
    uint64_t maxBitmapPixels = kMaxMetafileBitmapPixels;
    uint64_t maxPlayPixels = kMaxMetafilePlayPixels;
    uint64_t maxEdgeRows = kMaxMetafileEdgeRows;
    uint64_t maxMemoryBytes = kMaxMetafileMemoryBytes;
};

enum class MetafilePlayStatus {
    Complete,     // played up to its end-of-file record
    Stopped,      // a malformed record ended playback; what came before it was drawn
    RecordLimit,  // the record limit ended playback
    TimedOut,     // the time budget ended playback
    MemoryLimit,  // the memory budget ended playback
    Refused,      // not a metafile, too large, or no picture frame: nothing was drawn
};

struct MetafilePlayResult {
    MetafilePlayStatus status = MetafilePlayStatus::Refused;
    uint32_t records = 0; // records played
    uint32_t leftOut = 0; // drawing and clip steps left out or simplified as too costly
    std::string reason;   // short English words for a status other than Complete
    // Whether what was drawn is less than the picture: cut short, or costly steps left out.
    bool Incomplete() const { return status != MetafilePlayStatus::Complete || leftOut > 0; }
};

// Plays BYTES into TARGET on CANVAS: the picture's frame is stretched onto the rectangle.
// Drawing is clipped to TARGET; the canvas's clip, pen, brush, font and colours are as before
// afterwards.
MetafilePlayResult PlayMetafile(std::string_view bytes, Canvas& canvas, const Rect& target,
                                const MetafilePlayOptions& options = {});

// Whether BYTES select a mix that reads the pixels below (exclusive-or, not, and, or ...). Such
// a picture depends on what it is played onto: played onto a transparent image, its mixes find
// nothing to invert, so it is played onto the page instead. Only the records' headers are read.
bool MetafileReadsPage(std::string_view bytes);

const char* MetafilePlayStatusName(MetafilePlayStatus status);

} // namespace platform
