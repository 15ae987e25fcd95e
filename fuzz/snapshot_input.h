// Fuzz input read as the snapshot view reads a file: arbitrary bytes as an RVF document with
// its list markers numbered, ready to be formatted on the recording canvas CANVAS. TARGETS may
// answer the reader's requests (image lists).
#pragma once

#include "core/snapshot_document.h"
#include "platform/testing/recording_canvas.h"
#include "vellum/rvf/rvf_reader.h"

#include <cstdint>
#include <string>

namespace wenlocke {

inline void ReadSnapshotInput(const uint8_t* data, size_t size, SnapshotDocument& doc,
                              platform::RecordingCanvas& canvas, const vellum::RvfReadTargets& targets = {})
{
    vellum::TRVMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
    OpenSnapshot(doc, stream, targets);
    doc.Data.SetCanvas(&canvas);
}

} // namespace wenlocke
