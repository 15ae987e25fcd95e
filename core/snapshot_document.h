// A snapshot read without a window, as the snapshot view reads it: the document configured as
// the view's, and the read that opens a snapshot in it.
#pragma once

#include "vellum/layout/fixed_client_data.h"
#include "vellum/rvf/rv_doc_parameters.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/style/rv_style.h"

#include <string>
#include <vector>

namespace wenlocke {

// A top-level document configured as the snapshot view's: the style sheet, the options, integer
// tags, the document property list and the page parameters. It is formatted as the view
// formats it (Data.FormatWhole()): margins 5, wrapping on, no scroll bars.
struct SnapshotDocument {
    SnapshotDocument();
    // Empties the document and sets back what a read changes (the style sheet's tables, the
    // properties, the page parameters), so that one document serves read after read.
    void Reset();
    vellum::TRVStyle Style;
    std::vector<std::string> Properties;
    vellum::TRVDocParameters Parameters;
    vellum::FixedClientData Data;
};

// Reads STREAM into DOC as the view opens a snapshot: the RVF, then the numbers of list markers,
// sequences and notes. False when the bytes are not a whole RVF document; what was read before
// the error stays, numbered.
bool OpenSnapshot(SnapshotDocument& doc, vellum::TRVMemoryStream& stream, const vellum::RvfReadTargets& targets = {});
// The same for the file FILENAME; false also when it cannot be read (DOC then stays empty).
bool OpenSnapshot(SnapshotDocument& doc, const std::string& fileName, const vellum::RvfReadTargets& targets = {});

} // namespace wenlocke
