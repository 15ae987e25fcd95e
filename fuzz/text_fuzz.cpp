// Reads arbitrary bytes as an RVF document and writes it as plain text in every mode; formats it
// and checks that Select All copies the whole-document text, and that text access positions of
// every item lie in the text and map back to positions of existing items.
#include "fuzz/snapshot_input.h"
#include "vellum/control/text_access.h"
#include "vellum/export/text_writer.h"
#include "vellum/rvf/rv_memory_stream.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace vellum;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string Written(const TCustomRVData& data, bool textOnly, bool unicode)
{
    TRVMemoryStream stream;
    Require(WriteText(data, "", stream, 80, false, textOnly, unicode, unicode));
    return stream.Bytes();
}

void CheckPositions(TCustomRVFormattedData& data)
{
    TextAccess access(data);
    const int32_t length = access.Length();
    for (int32_t itemNo = 0; itemNo < data.CountItems(); ++itemNo) {
        const TCustomRVItemInfo& item = *data.ItemAt(itemNo);
        const int32_t chars = int32_t(item.UnicodeText() ? item.Text.size() / 2 : item.Text.size());
        for (int32_t offset : {0, 1, 2, chars / 2, chars, chars + 1}) {
            const int32_t pos = access.PositionOf({itemNo, offset});
            Require(pos >= 0 && pos <= length);
        }
    }
    for (int32_t pos = -2; pos <= length + 2; pos += 1 + length / 50) {
        const ItemPosition at = access.ItemAtPosition(pos);
        Require(data.CountItems() == 0 || (at.itemNo >= 0 && at.itemNo < data.CountItems()));
    }
    for (int32_t pos = 0; pos < length; pos += 1 + length / 50) {
        const TextSpan line = access.LineAt(pos);
        const TextSpan word = access.WordAt(pos);
        Require(line.start <= pos && pos < line.end && line.end <= length);
        Require(word.start <= pos && pos < word.end && word.end <= length);
    }
    access.SetSelection(length / 3, length / 2);
    const TextSelection selected = access.Selection();
    Require(selected.start <= selected.end && selected.end <= length);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wenlocke::SnapshotDocument doc;
    platform::RecordingCanvas canvas(1, 1, 96, 96);
    wenlocke::ReadSnapshotInput(data, size, doc, canvas);
    Written(doc.Data, false, false);
    Written(doc.Data, false, true);
    Written(doc.Data, true, false);
    const std::string utf16 = Written(doc.Data, true, true);
    Utf16TextToUtf8(utf16);
    doc.Data.SetClientSize(300, 400);
    doc.Data.FormatWhole();
    doc.Data.SelectAll();
    // The signature aside, Select All copies what the whole-document write gives.
    const std::string selected = GetSelectionText(doc.Data, true);
    Require(utf16.empty() || selected == utf16.substr(2));
    CheckPositions(doc.Data);
    return 0;
}
