// A snapshot's content for the clipboard, made without showing it: the snapshot is read from its
// file as the view reads it, laid out, the wanted stretch selected and handed to the formats the
// view's own copy renders, so that pasting it gives what copying the same stretch in the view
// gives. The file is only read.
#pragma once

#include "platform/clipboard.h"
#include "vellum/document/document_types.h"
#include "vellum/layout/selection.h"

#include <string>

namespace platform {
class Canvas;
}

namespace wenlocke {

// How the view copies: the canvas it measures with and its options, which choose the formats.
struct CopyLike {
    platform::Canvas& canvas;
    vellum::TRVOptions options;
};

// The whole snapshot at PATH (UTF-8) into CONTENT; false when nothing could be read from it or
// no format could be written.
bool CopySnapshot(const std::string& path, const CopyLike& like, platform::ClipboardContent& content);

// Its part from START to END, item positions as the document model counts them (text from 1,
// before a non-text item 0 and after it 1); false also when the part is empty.
bool CopySnapshotPart(const std::string& path, vellum::ItemPosition start, vellum::ItemPosition end,
                      const CopyLike& like, platform::ClipboardContent& content);

} // namespace wenlocke
