// The plain-text writer: a document, or its selected part, as 8-bit text (each item in its own
// code page) or as UTF-16LE. The clipboard, text access for assistive tools, the command line
// and the table and RTF writers all go through it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vellum/layout/selection.h"
#include "vellum/rv_types.h"

namespace vellum {

class TCustomRVData;
class TCustomRVFormattedData;
class TRVMemoryStream;

// How a write renders items.
struct TextWriteOptions {
    std::string path;        // handed to the hooks; empty for the clipboard
    int32_t lineWidth = 80;  // characters that stand for a horizontal line
    bool textOnly = true;    // of the items that are not text, only tabs, labels and tables
    bool unicode = true;     // UTF-16LE rather than 8-bit text
};

// Where the text of one item stands in a write's output, in bytes: from START to END, after the
// line break written before the item.
struct TextItemSpan {
    uint32_t start = 0;
    uint32_t end = 0;
};

// Writes the document, or with SELECTIONONLY the selection of a formatted document (any other
// document has none, so nothing is written), to STREAM at its position. Line breaks are CR LF;
// WRITESIGNATURE begins UTF-16 output with FF FE. False when an error stopped the write: STREAM
// then holds what was written before it.
bool WriteText(const TCustomRVData& rvData, const std::string& path, TRVMemoryStream& stream,
               int32_t lineWidth, bool selectionOnly, bool textOnly, bool unicode, bool writeSignature);

// The selection as the clipboard takes it: no path, line width 80, text only, no signature. A
// document inside an item that holds the active selection (a table cell) answers for itself.
// Empty when there is no selection or writing failed.
TRVRawByteString GetSelectionText(const TCustomRVFormattedData& rvData, bool unicode);
// The same, telling a failed write apart: false when writing stopped on an error, and TEXT then
// holds what was written before it.
bool WriteSelectionText(const TCustomRVFormattedData& rvData, bool unicode, TRVRawByteString& text);

// The whole document as WriteText writes it without a selection or signature. SPANS, when given,
// receives one span per item. Errors are thrown, not caught.
TRVRawByteString WriteDocumentText(const TCustomRVData& rvData, const TextWriteOptions& options,
                                   std::vector<TextItemSpan>* spans = nullptr);

// What the part of item ITEMNO from offset FROM to offset TO contributes to a write (the hooks
// asked as a write asks them). Offsets are those of the document model; for 8-bit text a
// boundary inside a double-byte character moves to the start of that character.
TRVRawByteString ItemPartText(const TCustomRVData& rvData, int32_t itemNo, int32_t from, int32_t to,
                              const TextWriteOptions& options);

// The start of the character that holds byte POS of 8-bit TEXT in CODEPAGE (POS itself at a
// boundary or at the end), so that no part begins or ends inside a multi-byte character.
size_t CharStartAt(uint32_t codePage, std::string_view text, size_t pos);

// The UTF-16LE output of a write as UTF-8 (a signature, when present, is kept as U+FEFF). Text
// for UTF-8 consumers comes from the UTF-16 write, never from the 8-bit one.
std::string Utf16TextToUtf8(std::string_view utf16Bytes);

// Removes every CR that stands right before an LF in TEXT from byte FROM on.
void DropCrBeforeLf(std::string& text, size_t from = 0);

// Utf16TextToUtf8 of WriteText's UTF-16 write (no path, line width 80, text only, no
// signature), with LFONLY also DropCrBeforeLf of it, made a piece at a time so that the UTF-16
// text is never held whole. False when an error stopped the write: UTF8 then holds what was
// written before it.
bool WriteUtf8Text(const TCustomRVData& rvData, bool selectionOnly, bool lfOnly, std::string& utf8);
// WriteSelectionText's text in the same way: the clipboard's and the drag's text/plain.
bool WriteSelectionUtf8(const TCustomRVFormattedData& rvData, bool lfOnly, std::string& utf8);

} // namespace vellum
