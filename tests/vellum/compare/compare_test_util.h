// Documents for comparison tests, built line by line, and the marked text taken apart again.
#pragma once

#include "platform/codepage.h"
#include "tests/vellum/export/export_test_util.h"
#include "vellum/compare/marked_text.h"
#include "vellum/compare/snapshot_compare.h"

#include <string>
#include <vector>

namespace vellum::compare::testing {

using vellum::testing::ExportDoc;

// One paragraph per line.
inline void AddLines(ExportDoc& doc, const std::vector<std::u16string>& lines)
{
    for (const std::u16string& line : lines)
        doc.Text(line);
}

// The older (KEEPDELETED) or newer text a marked text stands for: the other side's runs
// dropped, this side's unwrapped, backslashes undone.
inline std::string Unmark(const std::string& marked, bool older)
{
    std::string out;
    int inside = 0; // 1 in [-…-], 2 in {+…+}
    for (size_t i = 0; i < marked.size(); ++i) {
        const char c = marked[i];
        const bool keep = inside == 0 || (inside == 1) == older;
        if (c == '\\' && i + 1 < marked.size()) {
            if (keep)
                out += marked[i + 1];
            ++i;
        } else if (inside == 0 && (c == '[' || c == '{') && i + 1 < marked.size()) {
            inside = c == '[' ? 1 : 2;
            ++i; // the - or + after the bracket
        } else if (inside != 0 && (c == '-' || c == '+') && i + 1 < marked.size() &&
                   marked[i + 1] == (inside == 1 ? ']' : '}')) {
            inside = 0;
            ++i;
        } else if (keep) {
            out += c;
        }
    }
    return out;
}

} // namespace vellum::compare::testing
