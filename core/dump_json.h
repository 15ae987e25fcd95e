// The JSON that `wenlocke-cli dump` prints for a snapshot document: the reader's result and
// warnings, the style tables, the items with the fields of their kinds, checkpoints, document
// properties and page parameters. Tests compare documents through it.
#pragma once

#include "core/snapshot_document.h"

#include <string>

namespace wenlocke {

std::string DumpJson(const SnapshotDocument& doc, bool ok);

} // namespace wenlocke
