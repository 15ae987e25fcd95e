/*
 * Builds document items from the records that the record machine reads, and inserts them at a
 * clamped position in FData. BeginRecord checks a record's styles through the pass's maps and
 * prepares one template item. DataLine feeds the record's lines to that template, to a pending
 * checkpoint or to FProperties. Insert puts in either one item per text line or the template
 * itself, and each insertion follows the same paragraph, palette, checkpoint and text-conversion
 * steps. FinishItems and then FinishCheckpoints must run after the last record. Style-check
 * results are cached only while text records follow each other.
 */
#include "vellum/rvf/rvf_document_sink.h"

#include "platform/checked_math.h"
#include "platform/codepage.h"
#include "vellum/document/control_item_info.h"
#include "vellum/document/item_registry.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/rvf/rvf_hex.h"
#include "vellum/style/rv_style.h"

namespace vellum {
namespace {

// ReadWarnings bits.
constexpr int kWarnUnknownStyle = 2;
constexpr int kWarnConvertedToUnicode = 4;
constexpr int kWarnConvertedToSingleByte = 5;

constexpr uint8_t kItemFlagMask = rvioContinuesParagraph | rvioBreakPageBefore |
                                  rvioStartsNewLine | rvioUnicodeText;

constexpr int32_t kDocPropertyStrings = 5;

template <typename Infos>
int32_t FindStyleByName(const Infos& infos, std::string_view name)
{
    // Names come in as single-byte text, so they are widened with the system code page before
    // being compared with the UTF-16 style names; a name found nowhere gives style 0.
    std::u16string wide = platform::ToUtf16(name, platform::SystemCodePage());
    for (int i = 0; i < infos.Count(); ++i)
        if (infos.InfoAt(i).StyleName == wide)
            return i;
    return 0;
}

RvTag MakeTag(const RvfTag& tag, bool strings)
{
    // Documents with integer tags take the number. For string tags, a tag without a string gives
    // an empty RvTag.
    if (!strings)
        return RvTag::FromInt(tag.Int);
    return tag.Str ? RvTag::FromString(*tag.Str) : RvTag();
}

} // namespace

RvfDocumentSink::RvfDocumentSink(TCustomRVData& data, RvfInsertParams& params, RvfReadPass& pass)
    : FData(data), FParams(params), FPass(pass), FProperties(data, params, pass)
{
    // Keeps the insertion point inside the document, e.g. Index 50 into 10 items becomes 10, which
    // appends; FParams.Index is overwritten later by the first item's number.
    FParams.Index = std::clamp(FParams.Index, 0, FData.CountItems());
    FPos = FParams.Index;
    FStartIndex = FParams.Index;
    // Only a document with no owner counts as top level, which PropertyLine needs before it keeps
    // property strings.
    FTopLevel = FData.OwnerDocument() == nullptr;
    // A checkpoint left at the end of the document goes to the first item appended after it.
    if (FPos == FData.CountItems() && !FParams.Edit && FData.EndCheckpoint)
        FEndCheckpointPending = true;
}

RvfDocumentSink::~RvfDocumentSink() = default;

TRVStyle* RvfDocumentSink::Style() const
{
    return FData.GetRVStyle();
}

TRVFOptions RvfDocumentSink::Options() const
{
    return FData.Settings().RVFOptions;
}

bool RvfDocumentSink::HasOption(TRVFOption option) const
{
    return vellum::HasOption(Options(), option);
}

void RvfDocumentSink::Warn(int bit)
{
    // FWarnings counts calls so that CheckTextStyle can tell whether its own check warned, while
    // ReadWarnings keeps only which kinds occurred.
    ++FWarnings;
    FData.Settings().ReadWarnings |= static_cast<uint8_t>(1u << bit);
}

int32_t RvfDocumentSink::TextStyleByName(std::string_view name)
{
    return Style() ? FindStyleByName(Style()->TextStyles(), name) : 0;
}

int32_t RvfDocumentSink::ParaStyleByName(std::string_view name)
{
    return Style() ? FindStyleByName(Style()->ParaStyles(), name) : 0;
}

int32_t RvfDocumentSink::ListStyleByName(std::string_view name)
{
    return Style() ? FindStyleByName(Style()->ListStyles(), name) : 0;
}

bool RvfDocumentSink::TagsAreStrings() const
{
    return FData.TagsArePChars();
}

// ---- Header ----------------------------------------------------------------------------------

RvfRecordPlan RvfDocumentSink::BeginRecord(RvfHeader& header, RvfFieldCursor& rest)
{
    // Item text and template belong to one record only; a stale template would otherwise receive
    // the next record's lines.
    FTemplate.reset();
    FItemText.clear();
    // Any record other than text may change style tables or maps, so cached check results would no
    // longer hold.
    if (!header.IsTextKind())
        ForgetStyleChecks();
    if (header.StyleNo == kRvfBackgroundRecord || header.StyleNo == kRvfPropertyRecord)
        FProperties.BeginRecord(header);
    if (header.StyleNo == kRvfBackgroundRecord)
        ApplyBackgroundHeader(header);
    else if (header.StyleNo != kRvfCheckpointRecord && header.StyleNo != kRvfPropertyRecord &&
             !PrepareTemplate(header, rest))
        return RvfRecordPlan::Fail;
    return PlanLines(header);
}

bool RvfDocumentSink::PrepareTemplate(RvfHeader& header, RvfFieldCursor& rest)
{
    // A style number with no item kind gives no template and still succeeds; PlanLines then skips
    // the record's lines.
    FTemplate = CreateItemByStyleNo(&FData, header.StyleNo);
    if (!FTemplate)
        return true;
    FTemplate->BeforeLoading(FData);
    // Only the known flag bits are kept from the header, so stray bits in the data cannot reach
    // the item.
    FTemplate->Options = header.Options & kItemFlagMask;
    FTemplate->Tag = MakeTag(header.Tag, TagsAreStrings());
    // The check may rewrite header.StyleNo through the map, so the template takes the mapped
    // number, not the read one.
    if (header.IsTextKind() && !CheckTextStyle(header.StyleNo, header.StyleByName))
        return false;
    FTemplate->StyleNo = header.StyleNo;
    if (header.ParaNo >= 0 && !CheckParaStyle(header.ParaNo, header.ParaByName))
        return false;
    FTemplate->ParaNo = header.ParaNo;
    if (!header.IsTextKind())
        return ReadItemHeaderRest(*FTemplate, rest, header, *this, FItemContext);
    ReserveForLines(header);
    // Text records may end with a quoted hint.
    if (rest.PeekChar() == '"') {
        std::optional<std::string> hint = rest.ReadQuoted();
        if (hint)
            FTemplate->SetHint(DecodeRvfString(*hint, header.Utf8));
    }
    return true;
}

void RvfDocumentSink::ReserveForLines(const RvfHeader& header)
{
    // Every line of a text record is an item. The count comes from the data, so it is believed
    // only as far as the bytes left can hold that many lines of at least a CR LF each.
    const int64_t possible = static_cast<int64_t>(header.BytesLeft / 2) + 1;
    const int64_t lines = std::min<int64_t>(header.LineCount, possible);
    FData.Items.ReserveMore(static_cast<int32_t>(std::min<int64_t>(lines, INT32_MAX)));
}

bool RvfDocumentSink::MapStyleNo(const TRVIntegerList* map, int32_t& styleNo, bool mayConvert,
                                 bool mapConvertedZero)
{
    if (!map)
        return true;
    // Example: map {7,8,9} maps 1 to 8; 5 is outside it and warns, then fails, or becomes 0, or 7
    // when mapConvertedZero is set.
    if (styleNo >= 0 && static_cast<size_t>(styleNo) < map->size()) {
        styleNo = (*map)[static_cast<size_t>(styleNo)];
        return true;
    }
    Warn(kWarnUnknownStyle);
    if (!mayConvert)
        return false;
    styleNo = mapConvertedZero && !map->empty() ? map->front() : 0;
    return true;
}

bool RvfDocumentSink::CheckTextStyle(int32_t& styleNo, bool byName)
{
    // A hit returns the mapped and checked number stored for the read number, skipping both the
    // map and the style sheet.
    if (!byName && CheckedBefore(FCheckedTextStyles, styleNo))
        return true;
    const int32_t read = styleNo;
    const uint32_t warnings = FWarnings;
    const bool convert = HasOption(rvfoConvUnknownStylesToZero);
    if (!byName && styleNo != rvsDefStyle &&
        !MapStyleNo(FPass.TextStyleMap.get(), styleNo, convert, /*mapConvertedZero=*/false))
        return false;
    if (styleNo == rvsDefStyle || !Style() || Style()->TextStyles().IsValidIndex(styleNo)) {
        // Only a check that added no warning is cached, so that a cached answer never hides a
        // warning a later record should also raise.
        if (!byName && warnings == FWarnings)
            RememberCheck(FCheckedTextStyles, read, styleNo);
        return true;
    }
    Warn(kWarnUnknownStyle);
    // An unknown style falls back to 0, which the record accepts only with
    // rvfoConvUnknownStylesToZero.
    styleNo = 0;
    return convert;
}

bool RvfDocumentSink::CheckParaStyle(int32_t& paraNo, bool byName)
{
    if (!byName && CheckedBefore(FCheckedParaStyles, paraNo))
        return true;
    const int32_t read = paraNo;
    // A paragraph number the style table does not know fails the record whatever the options say.
    if (!byName && !MapStyleNo(FPass.ParaStyleMap.get(), paraNo, /*mayConvert=*/false,
                               /*mapConvertedZero=*/false))
        return false;
    // Reaching here means the map raised no warning, so a valid result can always be cached.
    if (!Style() || Style()->ParaStyles().IsValidIndex(paraNo)) {
        if (!byName)
            RememberCheck(FCheckedParaStyles, read, paraNo);
        return true;
    }
    Warn(kWarnUnknownStyle);
    paraNo = 0;
    return HasOption(rvfoConvUnknownStylesToZero);
}

bool RvfDocumentSink::CheckedBefore(const std::vector<int32_t>& checks, int32_t& styleNo)
{
    if (styleNo < 0 || static_cast<size_t>(styleNo) >= checks.size() || checks[static_cast<size_t>(styleNo)] == kUnchecked)
        return false;
    styleNo = checks[static_cast<size_t>(styleNo)];
    return true;
}

void RvfDocumentSink::RememberCheck(std::vector<int32_t>& checks, int32_t read, int32_t checked)
{
    // Style numbers come from the data; the slot limit of kCheckedStyleSlots keeps one huge number
    // from growing the cache to match it.
    if (read < 0 || read >= kCheckedStyleSlots)
        return;
    if (checks.size() <= static_cast<size_t>(read))
        checks.resize(static_cast<size_t>(read) + 1, kUnchecked);
    checks[static_cast<size_t>(read)] = checked;
}

void RvfDocumentSink::ForgetStyleChecks()
{
    FCheckedTextStyles.clear();
    FCheckedParaStyles.clear();
    FTextStyleFacts.clear();
}

const RvfDocumentSink::TextStyleFacts& RvfDocumentSink::FactsOfTextStyle(int32_t styleNo)
{
    // A slot is filled only for a style the sheet holds, and the slots are forgotten whenever a
    // record that could change the sheet comes: a filled slot answers without asking the sheet.
    if (styleNo >= 0 && static_cast<size_t>(styleNo) < FTextStyleFacts.size() &&
        FTextStyleFacts[static_cast<size_t>(styleNo)].known)
        return FTextStyleFacts[static_cast<size_t>(styleNo)];
    // Style numbers come from the data: only those the style sheet holds get a slot.
    if (!Style()->TextStyles().IsValidIndex(styleNo)) {
        // FOtherStyleFacts is overwritten on each such call, so the returned reference holds only
        // until the next call.
        FOtherStyleFacts = {false, false, FData.CodePageOfStyle(styleNo)};
        return FOtherStyleFacts;
    }
    const size_t slot = static_cast<size_t>(styleNo);
    if (FTextStyleFacts.size() <= slot)
        FTextStyleFacts.resize(slot + 1);
    TextStyleFacts& facts = FTextStyleFacts[slot];
    if (!facts.known)
        facts = {true, Style()->TextStyles()[styleNo].Unicode, FData.CodePageOfStyle(styleNo)};
    return facts;
}

void RvfDocumentSink::ApplyBackgroundHeader(const RvfHeader& header)
{
    // Background colour and style reach the caller's targets only when backgrounds are loaded and
    // styles are replaced.
    if (!HasOption(rvfoLoadBack) || !FParams.ReplaceStyles)
        return;
    if (FParams.Targets.Color)
        *FParams.Targets.Color = header.BackgroundColor;
    if (FParams.Targets.BackgroundStyle)
        *FParams.Targets.BackgroundStyle = header.BackgroundStyle;
}

RvfRecordPlan RvfDocumentSink::PlanLines(const RvfHeader& header) const
{
    if (!FTemplate) {
        // Template-less records whose lines the sink reads itself; any other record without a
        // template has its lines skipped.
        bool ownLines = header.StyleNo == kRvfCheckpointRecord ||
                        header.StyleNo == kRvfBackgroundRecord ||
                        header.StyleNo == kRvfPropertyRecord;
        return ownLines ? RvfRecordPlan::ReadLines : RvfRecordPlan::SkipLines;
    }
    if (!FTemplate->ReadsDataLines())
        return RvfRecordPlan::SkipLines;
    // Unicode text not written as hex comes in as raw UTF-16 lines, which need their own reading
    // mode.
    if (FTemplate->UnicodeText() && header.DataMode != kRvfDataHexUnicode)
        return RvfRecordPlan::ReadUnicodeLines;
    return RvfRecordPlan::ReadLines;
}

// ---- Data lines ------------------------------------------------------------------------------

bool RvfDocumentSink::DataLine(RvfHeader& header, std::string_view line, RvfLineMode& mode)
{
    switch (header.StyleNo) {
    case kRvfCheckpointRecord:
        return CheckpointLine(header, line);
    case kRvfPropertyRecord:
        return PropertyLine(header, line, mode);
    case kRvfBackgroundRecord:
        // The picture body is the second line.
        if (header.DataMode == kRvfDataBinary && header.LineIndex == 0)
            mode = RvfLineMode::BinaryNext;
        return FProperties.BackgroundLine(header, line);
    default:
        // A record without a template accepts its lines and ignores them.
        return !FTemplate || ReadItemDataLine(*FTemplate, header, line, mode, FItemText, FItemContext);
    }
}

bool RvfDocumentSink::CheckpointLine(const RvfHeader& header, std::string_view line)
{
    // Only the first checkpoint before an item is kept; while the document's end checkpoint is
    // pending for that item, newly read ones are dropped.
    if (FPendingCheckpoint || FEndCheckpointPending)
        return true;
    FPendingCheckpoint = std::make_unique<TRVCPInfo>();
    FPendingCheckpoint->Name = DecodeRvfString(line, header.Utf8);
    FPendingCheckpoint->Tag = MakeTag(header.Tag, TagsAreStrings());
    FPendingCheckpoint->RaiseEvent = header.RaiseEvent;
    FPendingCheckpoint->Pinned = header.Pinned;
    return true;
}

bool RvfDocumentSink::PropertyLine(const RvfHeader& header, std::string_view line, RvfLineMode& mode)
{
    // Property kinds with a body in binary mode carry it on the line after the first, as
    // background pictures do.
    if (RvfPropertyHasBody(header.SubKind) && header.DataMode == kRvfDataBinary && header.LineIndex == 0)
        mode = RvfLineMode::BinaryNext;
    std::vector<std::string>* properties = FData.Settings().DocProperties;
    // Only a viewer's top-level document keeps property strings.
    if (header.SubKind == kDocPropertyStrings && properties && FTopLevel &&
        FParams.ReplaceStyles && HasOption(rvfoLoadDocProperties))
        properties->push_back(DecodeRvfString(line, header.Utf8));
    return FProperties.PropertyLine(header, line);
}

// ---- Insertion -------------------------------------------------------------------------------

bool RvfDocumentSink::Insert(RvfHeader& header, const std::string_view* text)
{
    // 1. Background and version records insert nothing.
    if (header.StyleNo == kRvfBackgroundRecord || header.StyleNo == kRvfVersionRecord)
        return true;
    // 2. Records without an item take the pending checkpoint with them.
    if (!FTemplate) {
        DiscardPendingCheckpoint();
        return true;
    }
    if (header.IsTextKind()) {
        // No text, or the line numbered LineCount-1, is the last; the widening to 64 bits keeps
        // LineIndex+1 from overflowing.
        const bool lastLine = !text || static_cast<int64_t>(header.LineIndex) + 1 == header.LineCount;
        return InsertText(header, text ? *text : std::string_view(), lastLine);
    }
    return InsertTemplate(header);
}

void RvfDocumentSink::EndTextRecord(RvfHeader&)
{
    FTemplate.reset();
}

bool RvfDocumentSink::InsertText(RvfHeader& header, std::string_view line, bool lastLine)
{
    // 3. Every line of a text record is an item made like the template; the last line takes the
    // template itself. An editor does not take text into styles that are protected against it.
    if (FParams.Edit && IsInsertProtected(FTemplate->StyleNo))
        return true;
    // Earlier lines get copies, so the template survives until the last line hands over the
    // original and no copy is wasted.
    std::unique_ptr<TCustomRVItemInfo> item = lastLine ? std::move(FTemplate) : CopyOfTemplate();
    std::string decoded;
    // Hex-coded Unicode lines are decoded to raw bytes first, so the odd-length test below sees
    // UTF-16 bytes.
    if (item->UnicodeText() && header.DataMode == kRvfDataHexUnicode) {
        decoded = DecodeRvfHex(line).bytes;
        line = decoded;
    }
    if (item->UnicodeText() && line.size() % 2 != 0)
        line.remove_suffix(1); // UTF-16 text holds whole code units only
    return InsertItem(std::move(item), line, header.ParaNo);
}

std::unique_ptr<TCustomRVItemInfo> RvfDocumentSink::CopyOfTemplate()
{
    std::unique_ptr<TCustomRVItemInfo> item = CreateItemByStyleNo(&FData, FTemplate->StyleNo);
    item->BeforeLoading(FData);
    item->ParaNo = FTemplate->ParaNo;
    item->Options = FTemplate->Options;
    item->SetHint(FTemplate->Hint());
    item->Tag = FTemplate->Tag;
    return item;
}

bool RvfDocumentSink::IsInsertProtected(int32_t styleNo) const
{
    return Style() && Style()->TextStyles().IsValidIndex(styleNo) &&
           Style()->TextStyles()[styleNo].Protection.Contains(rvprRVFInsertProtect);
}

bool RvfDocumentSink::InsertTemplate(RvfHeader& header)
{
    // 4. Other kinds insert the template itself, unless it is not usable.
    std::unique_ptr<TCustomRVItemInfo> item = std::move(FTemplate);
    // A template that fails its drawing-style check or is not valid is dropped without failing the
    // record.
    if (!CheckDrawingStyle(*item, header) || !item->Valid())
        return true;
    if (item->UnicodeText() && FItemText.size() % 2 != 0)
        FItemText.pop_back();
    if (item->StyleNo == rvsListMarker)
        CheckMarkerList(*item, header.ItemByName);
    return InsertItem(std::move(item), FItemText, header.ParaNo);
}

bool RvfDocumentSink::CheckDrawingStyle(TCustomRVItemInfo& item, const RvfHeader& header)
{
    int32_t styleNo = item.DrawingTextStyle();
    if (styleNo < 0 || header.ItemByName)
        return true;
    const bool convert = HasOption(rvfoConvUnknownStylesToZero);
    // An empty map counts as none here, and a converted number goes through the map as well.
    const TRVIntegerList* map =
        FPass.TextStyleMap && !FPass.TextStyleMap->empty() ? FPass.TextStyleMap.get() : nullptr;
    if (styleNo != rvsDefStyle && !MapStyleNo(map, styleNo, convert, /*mapConvertedZero=*/true))
        return false;
    // The mapped number is checked against the sheet again; with conversion enabled, an unknown
    // one becomes 0, otherwise the item is dropped.
    if (styleNo != rvsDefStyle && Style() && !Style()->TextStyles().IsValidIndex(styleNo)) {
        Warn(kWarnUnknownStyle);
        if (!convert)
            return false;
        styleNo = 0;
    }
    item.SetDrawingTextStyle(styleNo);
    return true;
}

void RvfDocumentSink::CheckMarkerList(TCustomRVItemInfo& item, bool byName)
{
    auto& marker = static_cast<TRVMarkerItemInfo&>(item);
    // An unknown list becomes list 0: a marker never fails its record.
    if (!byName && marker.ListNo >= 0)
        MapStyleNo(FPass.ListStyleMap.get(), marker.ListNo, /*mayConvert=*/true, /*mapConvertedZero=*/false);
    int32_t listCount = Style() ? Style()->ListStyles().Count() : 0;
    if (marker.ListNo >= listCount) {
        Warn(kWarnUnknownStyle);
        // Example: with 3 list styles, ListNo 5 becomes 0; with none, the marker gets -1.
        marker.ListNo = listCount > 0 ? 0 : -1;
    }
}

void RvfDocumentSink::DiscardPendingCheckpoint()
{
    FPendingCheckpoint.reset();
    if (FEndCheckpointPending) {
        // TakeEndCheckpoint is called and its result dropped, so the end checkpoint is no longer
        // pending for a later item.
        FData.TakeEndCheckpoint();
        FEndCheckpointPending = false;
    }
}

bool RvfDocumentSink::InsertItem(std::unique_ptr<TCustomRVItemInfo> item, std::string_view text,
                                 int32_t headerParaNo)
{
    // 5. Paragraph, 6. palette, 7. checkpoint, 8. text conversion.
    ApplyParagraph(*item, headerParaNo);
    item->RefreshPalette(FData.Settings().PaletteMode(), false);
    AttachPendingCheckpoint(*item);
    std::string converted;
    // Conversion may point TEXT at CONVERTED, so CONVERTED must outlive the insertion that
    // follows.
    ConvertText(*item, text, converted);
    // 10 and 11. Insertion; the first item may take its paragraph from the caller.
    if (FFirstItem && FParams.Append)
        ApplyFirstItemParagraph(*item);
    if (FPos == 0) {
        // Nothing precedes the first item of a document, so it starts a paragraph.
        item->SetContinuesParagraph(false);
        item->SetStartsNewLine(false);
    }
    int32_t itemNo = FPos;
    FData.InsertItemAt(itemNo, text, std::move(item));
    FPos = platform::CheckedAdd<int32_t>(FPos, 1).value();
    if (FFirstItem) {
        // FParams.Index reports where the first item landed; ItemsAdded counts only the items
        // after it.
        FParams.Index = itemNo;
        FFirstItem = false;
    } else {
        ++FParams.ItemsAdded;
    }
    AfterInserted(itemNo);
    return true;
}

void RvfDocumentSink::ApplyParagraph(TCustomRVItemInfo& item, int32_t headerParaNo)
{
    // Clears flag bits outside the known set before the paragraph flags are decided.
    item.Options &= kItemFlagMask;
    TCustomRVItemInfo* previous = FPos > 0 ? FData.ItemAt(FPos - 1) : nullptr;
    // Header ParaNo -1 means the item continues the previous paragraph, as long as that item is
    // not a full-line one.
    if (headerParaNo == -1 && previous && !previous->FullLine()) {
        item.SetContinuesParagraph(true);
        item.ParaNo = previous->ParaNo;
        return;
    }
    item.Options &= static_cast<uint8_t>(~rvioContinuesParagraph);
    // A full-line item or one with a page break already starts its own line, so the new-line flag
    // is cleared.
    if (item.FullLine())
        item.Options &= static_cast<uint8_t>(~rvioStartsNewLine);
    if (item.BreakPageBefore())
        item.Options &= static_cast<uint8_t>(~rvioStartsNewLine);
    // Paragraph numbers below -1 are not valid references; they read as the first style.
    item.ParaNo = item.ParaNo < 0 ? 0 : item.ParaNo;
}

void RvfDocumentSink::ApplyFirstItemParagraph(TCustomRVItemInfo& item)
{
    TCustomRVItemInfo* previous = FPos > 0 ? FData.ItemAt(FPos - 1) : nullptr;
    // FParams.ParaNo -1 continues the preceding paragraph, as ApplyParagraph does with the
    // header's -1.
    if (FParams.ParaNo == -1 && previous && !previous->FullLine()) {
        item.SetContinuesParagraph(true);
        item.ParaNo = previous->ParaNo;
        return;
    }
    item.SetContinuesParagraph(false);
    item.SetStartsNewLine(false);
    item.ParaNo = FParams.ParaNo < 0 ? 0 : FParams.ParaNo;
}

void RvfDocumentSink::AttachPendingCheckpoint(TCustomRVItemInfo& item)
{
    // The end checkpoint leaves the document only now, when an item exists to take it.
    if (FEndCheckpointPending) {
        FPendingCheckpoint = FData.TakeEndCheckpoint();
        FEndCheckpointPending = false;
    }
    if (FPendingCheckpoint)
        item.SetAttachedCheckpoint(std::move(FPendingCheckpoint));
}

void RvfDocumentSink::ConvertText(TCustomRVItemInfo& item, std::string_view& text,
                                  std::string& converted)
{
    if (item.StyleNo < 0 || !Style())
        return;
    // Facts are looked up by EffectiveStyleNo, not by the raw item StyleNo. Example: UTF-16 text
    // in a single-byte style is converted to that style's code page and warns
    // kWarnConvertedToSingleByte.
    const TextStyleFacts& facts = FactsOfTextStyle(FData.EffectiveStyleNo(item));
    const bool unicodeStyle = facts.unicode;
    const platform::CodePage codePage = facts.codePage;
    if (item.UnicodeText() && !unicodeStyle) {
        converted = Utf16ToAnsi(codePage, text);
        text = converted;
        item.SetUnicodeText(false);
        Warn(kWarnConvertedToSingleByte);
    } else if (!item.UnicodeText() && unicodeStyle) {
        converted = AnsiToUtf16(codePage, text);
        text = converted;
        item.SetUnicodeText(true);
        Warn(kWarnConvertedToUnicode);
    }
}

void RvfDocumentSink::AfterInserted(int32_t itemNo)
{
    // 12. Controls hear that they were loaded; items finish loading outside nested reads.
    TCustomRVItemInfo* item = FData.ItemAt(itemNo);
    // Text items, the bulk of a document, are never controls: no class test for them.
    auto* control = item->StyleNo < 0 ? dynamic_cast<TRVControlItemInfo*>(item) : nullptr;
    if (control)
        FData.DoControlAction(rvcaAfterRVFLoad, itemNo, control->HostedControl.get());
    // Inside a nested read, AfterLoading is not called here.
    if (!FData.HasDataState(rvstReadingNested))
        item->AfterLoading();
}

// ---- After the last record -------------------------------------------------------------------

void RvfDocumentSink::FinishItems()
{
    // A list marker never ends its paragraph: give it an empty text item to stand before.
    if (FPos > 0 && FData.ItemAt(FPos - 1)->StyleNo == rvsListMarker &&
        (FPos == FData.CountItems() || FData.StartsParagraphAt(FPos))) {
        std::unique_ptr<TCustomRVItemInfo> empty = CreateItemByStyleNo(&FData, 0);
        // ParaNo -1 with header -1 makes the empty item continue the marker's paragraph unless the
        // marker is a full-line item.
        empty->ParaNo = -1;
        InsertItem(std::move(empty), std::string_view(), -1);
    }
    if (!FParams.Edit && FData.CountItems() > 0)
        FData.NormalizeParas(std::min(FStartIndex, FData.CountItems() - 1));
    // A document read whole gives back the room that growing the item list left over.
    if (FStartIndex == 0 && FPos == FData.CountItems())
        FData.Items.TrimCapacity();
}

void RvfDocumentSink::FinishCheckpoints(bool success)
{
    FTemplate.reset();
    // A pending checkpoint becomes the end checkpoint only after a successful read that appended
    // at the end of a document without one; otherwise it is freed.
    if (success && FPos == FData.CountItems() && !FData.EndCheckpoint && FPendingCheckpoint) {
        FData.SetEndCheckpoint(std::move(FPendingCheckpoint));
        return;
    }
    FPendingCheckpoint.reset();
}

} // namespace vellum
