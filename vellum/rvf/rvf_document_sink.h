// Turns the records that the state machine reads into items of a document: style checks and
// maps, checkpoints, the paragraph rules of insertion, text conversion between single-byte and
// UTF-16, and the fixes that follow the last record.
#pragma once

#include "vellum/document/custom_rv_data.h"
#include "vellum/rvf/rvf_document_item_context.h"
#include "vellum/rvf/rvf_item_records.h"
#include "vellum/rvf/rvf_property_records.h"
#include "vellum/rvf/rvf_read_pass.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/rvf/rvf_record_machine.h"

#include <climits>
#include <memory>
#include <string_view>
#include <vector>

namespace vellum {

class RvfDocumentSink final : public RvfRecordSink, public RvfItemStyleNames {
public:
    RvfDocumentSink(TCustomRVData& data, RvfInsertParams& params, RvfReadPass& pass);
    ~RvfDocumentSink() override;

    int32_t TextStyleByName(std::string_view name) override;
    int32_t ParaStyleByName(std::string_view name) override;
    int32_t ListStyleByName(std::string_view name) override;
    bool TagsAreStrings() const override;
    RvfRecordPlan BeginRecord(RvfHeader& header, RvfFieldCursor& rest) override;
    bool DataLine(RvfHeader& header, std::string_view line, RvfLineMode& mode) override;
    bool Insert(RvfHeader& header, const std::string_view* text) override;
    void EndTextRecord(RvfHeader& header) override;

    // After the last record: an empty text item after a trailing list marker, then paragraph
    // numbers made consistent. Throws like insertion does.
    void FinishItems();
    // Always last: a checkpoint still pending becomes the end checkpoint or is freed.
    void FinishCheckpoints(bool success);

private:
    TRVStyle* Style() const;
    TRVFOptions Options() const;
    bool HasOption(TRVFOption option) const;
    void Warn(int bit);

    // Header
    bool PrepareTemplate(RvfHeader& header, RvfFieldCursor& rest);
    void ReserveForLines(const RvfHeader& header);
    // Maps STYLENO through a pass's style map (none: unchanged). An unknown number warns, then
    // fails the record unless MAYCONVERT, in which case it becomes 0, or the map's first entry
    // when MAPCONVERTEDZERO. Returns false when the record fails.
    bool MapStyleNo(const TRVIntegerList* map, int32_t& styleNo, bool mayConvert, bool mapConvertedZero);
    bool CheckTextStyle(int32_t& styleNo, bool byName);
    bool CheckParaStyle(int32_t& paraNo, bool byName);
    void ApplyBackgroundHeader(const RvfHeader& header);
    RvfRecordPlan PlanLines(const RvfHeader& header) const;

    // Data lines
    bool CheckpointLine(const RvfHeader& header, std::string_view line);
    bool PropertyLine(const RvfHeader& header, std::string_view line, RvfLineMode& mode);

    // Insertion
    bool InsertText(RvfHeader& header, std::string_view line, bool lastLine);
    std::unique_ptr<TCustomRVItemInfo> CopyOfTemplate();
    bool IsInsertProtected(int32_t styleNo) const;
    bool InsertTemplate(RvfHeader& header);
    bool CheckDrawingStyle(TCustomRVItemInfo& item, const RvfHeader& header);
    void DiscardPendingCheckpoint();
    bool InsertItem(std::unique_ptr<TCustomRVItemInfo> item, std::string_view text,
                    int32_t headerParaNo);
    void ApplyParagraph(TCustomRVItemInfo& item, int32_t headerParaNo);
    void ApplyFirstItemParagraph(TCustomRVItemInfo& item);
    void AttachPendingCheckpoint(TCustomRVItemInfo& item);
    // Converts TEXT between single-byte and UTF-16 as the item's style asks, into CONVERTED.
    void ConvertText(TCustomRVItemInfo& item, std::string_view& text, std::string& converted);
    void CheckMarkerList(TCustomRVItemInfo& item, bool byName);
    // What text conversion asks of a text style.
    struct TextStyleFacts {
        bool known = false;
        bool unicode = false;
        platform::CodePage codePage = 0;
    };
    const TextStyleFacts& FactsOfTextStyle(int32_t styleNo);
    void ForgetStyleChecks();
    static bool CheckedBefore(const std::vector<int32_t>& checks, int32_t& styleNo);
    static void RememberCheck(std::vector<int32_t>& checks, int32_t read, int32_t checked);
    void AfterInserted(int32_t itemNo);

    TCustomRVData& FData;
    RvfInsertParams& FParams;
    RvfReadPass& FPass;
    int32_t FPos = 0;
    int32_t FStartIndex = 0;
    bool FFirstItem = true;
    bool FTopLevel = false;
    std::unique_ptr<TCustomRVItemInfo> FTemplate;
    RvfDocumentItemContext FItemContext{FData, *this};
    TRVRawByteString FItemText;
    // A checkpoint read for the next item. When it is the document's own end checkpoint, the
    // document keeps owning it until an item takes it.
    std::unique_ptr<TRVCPInfo> FPendingCheckpoint;
    bool FEndCheckpointPending = false;
    RvfPropertyRecords FProperties;

    // A long run of text records uses a few styles: each is checked once, not once per item.
    // Valid only while text records follow each other, since any other record may change the
    // style sheet or the style maps (style tables, nested documents).
    // By the number in the header (below kCheckedStyleSlots): what checking it gave without a
    // warning, or kUnchecked.
    static constexpr int32_t kCheckedStyleSlots = 1024;
    static constexpr int32_t kUnchecked = INT32_MIN;
    std::vector<int32_t> FCheckedTextStyles;
    std::vector<int32_t> FCheckedParaStyles;
    std::vector<TextStyleFacts> FTextStyleFacts; // by text style number
    TextStyleFacts FOtherStyleFacts;
    uint32_t FWarnings = 0; // how often Warn was called
};

} // namespace vellum
