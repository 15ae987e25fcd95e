// A comparison handed over as a file: RTF whose changes a word processor opens as tracked
// changes (修订标记文档), or one self-contained web page with the marks of the view and a list
// of the changes (网页). Both are made from the comparison document the view shows inline.
#pragma once

#include "core/snapshot_comparison.h"

#include <optional>
#include <string>
#include <string_view>

namespace wenlocke {

enum class ComparisonExport { RevisionRtf, Html };

// The two saves compared, named by their stamps (UTF-8; YYYYMMDDhhmmss when they are stamps).
struct ComparedSaves {
    std::string older;
    std::string newer;
};

// The extension of FORMAT without the dot ("rtf", "html").
const char* ComparisonExportSuffix(ComparisonExport format);

// The save named by a snapshot file's path: its file name without the extension.
std::string SaveNameOfPath(std::string_view path);

// COMPARISON (compared, Summary().Compared()) as FORMAT into BYTES. The revision authors and the
// page's label name SAVES. False when the writer stopped on an error or nothing was compared.
bool RenderComparison(SnapshotComparison& comparison, const ComparedSaves& saves, ComparisonExport format,
                      std::string& bytes);

} // namespace wenlocke
