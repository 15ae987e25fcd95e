#include "vellum/search/search_text_reader.h"

#include "platform/codepage.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/export/text_projection.h"
#include "vellum/rvf/rvf_property_records.h"
#include "vellum/rvf/rvf_record_machine.h"
#include "vellum/style/rv_style.h"

#include <bit>
#include <limits>
#include <vector>

namespace vellum {
namespace {

// The projection counts in 32 bits; a text near that is left to the whole read.
constexpr size_t kMostUnits = std::numeric_limits<int32_t>::max();

// Takes the records the state machine reads and, while they are only style tables, checkpoints,
// the background and text records whose styles need no correcting, appends each text item's
// units to the lines as the projection would. Whatever else comes gives up the pass.
class SearchTextSink final : public RvfRecordSink {
public:
    SearchTextSink(TCustomRVData& data, RvfInsertParams& params, RvfReadPass& pass)
        : FData(data), FPass(pass), FProperties(data, params, pass)
    {
    }

    bool GaveUp() const { return FGaveUp; }
    // The lines: the last one ends too.
    SearchLines TakeLines()
    {
        if (FItems > 0)
            EndLine();
        return {std::move(FText), std::move(FEnds)};
    }

    int32_t TextStyleByName(std::string_view) override { return GiveUpWith(0); }
    int32_t ParaStyleByName(std::string_view) override { return GiveUpWith(0); }
    bool TagsAreStrings() const override { return FData.TagsArePChars(); }

    RvfRecordPlan BeginRecord(RvfHeader& header, RvfFieldCursor&) override
    {
        if (FGaveUp)
            return RvfRecordPlan::Fail;
        if (header.StyleNo == kRvfPropertyRecord || header.StyleNo == kRvfBackgroundRecord) {
            // A style table after text would change the styles of items read before it.
            if (FItems > 0)
                return GiveUpWith(RvfRecordPlan::Fail);
            FProperties.BeginRecord(header);
            return RvfRecordPlan::ReadLines;
        }
        if (header.StyleNo == kRvfCheckpointRecord)
            return RvfRecordPlan::ReadLines;
        if (!header.IsTextKind() || !CheckStyles(header))
            return GiveUpWith(RvfRecordPlan::Fail);
        FUnicode = (header.Options & rvioUnicodeText) != 0;
        if (FUnicode && header.DataMode == kRvfDataHexUnicode)
            return GiveUpWith(RvfRecordPlan::Fail);
        return FUnicode ? RvfRecordPlan::ReadUnicodeLines : RvfRecordPlan::ReadLines;
    }

    bool DataLine(RvfHeader& header, std::string_view line, RvfLineMode& mode) override
    {
        // Bodies are framed as the whole read frames them.
        switch (header.StyleNo) {
        case kRvfPropertyRecord:
            if (RvfPropertyHasBody(header.SubKind) && header.DataMode == kRvfDataBinary && header.LineIndex == 0)
                mode = RvfLineMode::BinaryNext;
            return FProperties.PropertyLine(header, line);
        case kRvfBackgroundRecord:
            if (header.DataMode == kRvfDataBinary && header.LineIndex == 0)
                mode = RvfLineMode::BinaryNext;
            return FProperties.BackgroundLine(header, line);
        default:
            return true;
        }
    }

    bool Insert(RvfHeader& header, const std::string_view* text) override
    {
        if (!header.IsTextKind())
            return true;
        AddItem(text ? *text : std::string_view(), header.ParaNo);
        return !FGaveUp;
    }

    void EndTextRecord(RvfHeader&) override {}

private:
    template <typename T>
    T GiveUpWith(T value)
    {
        FGaveUp = true;
        return value;
    }

    TRVStyle* Style() const { return FData.GetRVStyle(); }

    // The styles a text record names, mapped as the whole read maps them; false for any the
    // whole read would correct (with a warning) or fail on, or that depends on its paragraph.
    bool CheckStyles(RvfHeader& header)
    {
        if (!Style() || header.StyleByName || header.ParaByName)
            return false;
        int32_t styleNo = header.StyleNo;
        if (styleNo == rvsDefStyle || !Mapped(FPass.TextStyleMap.get(), styleNo) || styleNo == rvsDefStyle ||
            !Style()->TextStyles().IsValidIndex(styleNo))
            return false;
        if (header.ParaNo >= 0 &&
            (!Mapped(FPass.ParaStyleMap.get(), header.ParaNo) || !Style()->ParaStyles().IsValidIndex(header.ParaNo)))
            return false;
        FStyle = &FactsOf(styleNo);
        return true;
    }

    static bool Mapped(const TRVIntegerList* map, int32_t& styleNo)
    {
        if (!map)
            return true;
        if (styleNo < 0 || static_cast<size_t>(styleNo) >= map->size())
            return false;
        styleNo = (*map)[static_cast<size_t>(styleNo)];
        return true;
    }

    struct StyleFacts {
        bool known = false;
        bool unicode = false;
        platform::CodePage codePage = 0;
    };

    const StyleFacts& FactsOf(int32_t styleNo)
    {
        if (FStyleFacts.size() <= static_cast<size_t>(styleNo))
            FStyleFacts.resize(static_cast<size_t>(styleNo) + 1);
        StyleFacts& facts = FStyleFacts[static_cast<size_t>(styleNo)];
        if (!facts.known)
            facts = {true, Style()->TextStyles()[styleNo].Unicode, FData.CodePageOfStyle(styleNo)};
        return facts;
    }

    // One line of a text record: an item whose header paragraph -1 continues the paragraph of
    // the item before it, its text converted to what its style holds, as the whole read does.
    void AddItem(std::string_view bytes, int32_t headerParaNo)
    {
        bool unicode = FUnicode;
        if (unicode && bytes.size() % 2 != 0)
            bytes.remove_suffix(1);
        if (unicode && !FStyle->unicode) {
            FConverted = Utf16ToAnsi(FStyle->codePage, bytes);
            bytes = FConverted;
            unicode = false;
        } else if (!unicode && FStyle->unicode) {
            FConverted = AnsiToUtf16(FStyle->codePage, bytes);
            bytes = FConverted;
            unicode = true;
        }
        if (FItems > 0 && headerParaNo != -1)
            EndLine();
        ++FItems;
        if (unicode)
            AppendWrittenText(bytes, FText, false);
        else
            Decode(bytes, FStyle->codePage);
        if (FText.size() > kMostUnits)
            FGaveUp = true;
    }

    void EndLine()
    {
        FEnds.push_back(static_cast<uint32_t>(FText.size()));
        FText.push_back(kProjectionLineEnd);
    }

    void Decode(std::string_view bytes, platform::CodePage codePage)
    {
        if (!FDecoder || FDecoder->Page() != codePage)
            FDecoder.emplace(codePage);
        if constexpr (std::endian::native == std::endian::little) {
            const size_t start = FText.size();
            FText.resize(start + platform::Utf16LEDecoder::Utf16Room(bytes.size()) / 2);
            char* const out = reinterpret_cast<char*>(FText.data() + start);
            FText.resize(start + static_cast<size_t>(FDecoder->Decode(bytes, out) - out) / 2);
        } else {
            std::string decoded;
            FDecoder->Append(decoded, bytes);
            AppendWrittenText(decoded, FText, false);
        }
    }

    TCustomRVData& FData;
    RvfReadPass& FPass;
    RvfPropertyRecords FProperties;
    bool FGaveUp = false;
    bool FUnicode = false;       // the current text record's lines are UTF-16
    const StyleFacts* FStyle = nullptr; // the current text record's style
    std::vector<StyleFacts> FStyleFacts; // by text style number
    size_t FItems = 0;
    std::u16string FText;
    std::vector<uint32_t> FEnds;
    TRVRawByteString FConverted;
    std::optional<platform::Utf16LEDecoder> FDecoder;
};

// The pass's shared state while the sink reads, as the whole read sets it up.
class PassInstalled {
public:
    PassInstalled(DocumentSettings& settings, RvfReadPass& pass) : FSettings(settings)
    {
        FSettings.RVFReadPass = &pass;
        FSettings.ReadWarnings = 0;
        ++pass.Depth;
    }
    ~PassInstalled() { FSettings.RVFReadPass = nullptr; }
    PassInstalled(const PassInstalled&) = delete;
    PassInstalled& operator=(const PassInstalled&) = delete;

private:
    DocumentSettings& FSettings;
};

} // namespace

std::optional<SearchLines> ReadSearchText(TCustomRVData& data, std::string_view rvf)
{
    DocumentSettings& settings = data.Settings();
    // Only an empty top-level document read alone, with nobody told of each item.
    if (data.CountItems() > 0 || data.OwnerDocument() || settings.RVFReadPass || settings.OnItemAction)
        return std::nullopt;
    RvfReadPass pass;
    RvfInsertParams params;
    params.ReplaceStyles = true;
    bool ok = false;
    SearchLines lines;
    try {
        PassInstalled installed(settings, pass);
        if (settings.DocProperties)
            settings.DocProperties->clear();
        SearchTextSink sink(data, params, pass);
        RvfRecordMachine machine(sink);
        ok = machine.Run(rvf) && !sink.GaveUp();
        if (ok)
            lines = sink.TakeLines();
    } catch (...) {
        ok = false;
    }
    if (!ok)
        return std::nullopt;
    return lines;
}

} // namespace vellum
