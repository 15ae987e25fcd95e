/*
 * Splits a block into RVF records and feeds them to FSink. Each header line is parsed into
 * FHeader, the sink's plan says whether the record's LineCount data lines are read or skipped, and
 * the state returns to Header when the count is reached. Lines of text records are inserted one
 * item each; other item records are inserted after their last line, and skipped ones after being
 * counted. The mode each step may change tells the line reader how to frame the next line, and a
 * run succeeds only when the block ends between records.
 */
#include "vellum/rvf/rvf_record_machine.h"

#include "platform/checked_math.h"

namespace vellum {
namespace {

// Records that carry data for the reader itself, never an item.
bool IsNonItemRecord(int32_t styleNo)
{
    // ProcessDataLine inserts no item for these; they only reach the sink through DataLine.
    return styleNo == kRvfCheckpointRecord || styleNo == kRvfBackgroundRecord ||
           styleNo == kRvfPropertyRecord;
}

bool IsLastLine(const RvfHeader& header)
{
    // Widened so that subtracting 1 from the smallest count cannot overflow.
    return static_cast<int64_t>(header.LineIndex) == static_cast<int64_t>(header.LineCount) - 1;
}

} // namespace

bool RvfRecordMachine::Run(std::string_view block)
{
    // FHeader is cleared only here, so the Utf8 flag of a version record holds for every later
    // header of this run.
    FHeader = RvfHeader{};
    FState = State::Header;
    FTagsAreStrings = FSink.TagsAreStrings();
    RvfLineReader lines(block);
    while (!lines.AtEnd()) {
        RvfLine line;
        // A stalled line would be read again and again without moving: the data is broken.
        if (!lines.Fetch(line) || line.stalled)
            return false;
        RvfLineMode mode = lines.Mode();
        if (FState == State::Header)
            FHeader.BytesLeft = block.size() - lines.Position();
        if (!ProcessLine(line.bytes, mode))
            return false;
        // A step may switch the framing of the next line, so the reader learns it before
        // advancing.
        lines.SetMode(mode);
        if (!lines.Advance())
            return false;
    }
    // Ending with lines of a record still owed fails.
    return FState == State::Header;
}

bool RvfRecordMachine::ProcessLine(std::string_view line, RvfLineMode& mode)
{
    switch (FState) {
    case State::Header:
        return ProcessHeader(line, mode);
    case State::Lines:
        return ProcessDataLine(line, mode);
    case State::Skip:
        return ProcessSkippedLine(mode);
    }
    return false;
}

bool RvfRecordMachine::ProcessHeader(std::string_view line, RvfLineMode& mode)
{
    RvfFieldCursor fields(line);
    if (!ParseHeader(fields) || fields.Overflowed())
        return false;
    // A numeric version record only sets fields of FHeader for later headers; the sink never sees
    // it.
    if (FHeader.StyleNo == kRvfVersionRecord && !FHeader.StyleByName)
        return true;
    // The sink may read more fields from the cursor, so overflow is checked again.
    RvfRecordPlan plan = FSink.BeginRecord(FHeader, fields);
    if (plan == RvfRecordPlan::Fail || fields.Overflowed())
        return false;
    // A record without lines is inserted at once; the state stays Header.
    if (FHeader.LineCount == 0)
        return FSink.Insert(FHeader, nullptr);
    StartLines(plan, mode);
    return true;
}

void RvfRecordMachine::StartLines(RvfRecordPlan plan, RvfLineMode& mode)
{
    FState = plan == RvfRecordPlan::SkipLines ? State::Skip : State::Lines;
    if (plan == RvfRecordPlan::ReadUnicodeLines)
        mode = RvfLineMode::UnicodeNext;
    // A skipped record whose only line is a binary block: frame it as one, so that its bytes
    // are not scanned as text lines.
    if (FState == State::Skip && IsLastLine(FHeader) && FHeader.DataMode == kRvfDataBinary)
        mode = RvfLineMode::BinaryNext;
}

bool RvfRecordMachine::ProcessDataLine(std::string_view line, RvfLineMode& mode)
{
    // Each line of a text record is an item, inserted as it arrives.
    if (FHeader.IsTextKind()) {
        if (!FSink.Insert(FHeader, &line))
            return false;
    } else {
        if (!FSink.DataLine(FHeader, line, mode))
            return false;
        if (!IsNonItemRecord(FHeader.StyleNo) && IsLastLine(FHeader) &&
            !FSink.Insert(FHeader, nullptr))
            return false;
    }
    if (!NextLineIndex())
        return false;
    if (FHeader.LineIndex != FHeader.LineCount)
        return true;
    if (FHeader.IsTextKind())
        FSink.EndTextRecord(FHeader);
    FState = State::Header;
    // UnicodeDone tells the reader that the UTF-16 lines of the record are over.
    if (mode == RvfLineMode::Unicode)
        mode = RvfLineMode::UnicodeDone;
    return true;
}

bool RvfRecordMachine::ProcessSkippedLine(RvfLineMode& mode)
{
    if (!NextLineIndex())
        return false;
    // The index was just advanced, so this looks at the coming line: with LineCount 3, index 2
    // after the second line marks the third as a binary block.
    if (IsLastLine(FHeader) && FHeader.DataMode == kRvfDataBinary)
        mode = RvfLineMode::BinaryNext;
    if (FHeader.LineIndex != FHeader.LineCount)
        return true;
    FState = State::Header;
    // A skipped record is still inserted, without a line, once its lines are counted.
    return FSink.Insert(FHeader, nullptr);
}

bool RvfRecordMachine::NextLineIndex()
{
    // An index that would overflow fails the run.
    std::optional<int32_t> next = platform::CheckedAdd<int32_t>(FHeader.LineIndex, 1);
    if (!next)
        return false;
    FHeader.LineIndex = *next;
    return true;
}

bool RvfRecordMachine::ParseHeader(RvfFieldCursor& fields)
{
    // Fields a header may leave out are reset, so the previous record's values don't carry over.
    FHeader.LineIndex = 0;
    FHeader.ItemByName = false;
    FHeader.ParaByName = false;
    FHeader.Options = 0;
    FHeader.Tag = {};
    if (ParsePlainHeader(fields))
        return ParseKindFields(fields);
    if (!ReadStyleReference(fields, true, FHeader.StyleNo, FHeader.StyleByName))
        return false;
    if (FHeader.StyleNo == kRvfVersionRecord && !FHeader.StyleByName)
        return ParseVersion(fields);
    std::optional<int32_t> lineCount = fields.ReadInteger();
    if (!lineCount)
        return false;
    FHeader.LineCount = *lineCount;
    if (!ReadStyleReference(fields, false, FHeader.ParaNo, FHeader.ParaByName))
        return false;
    // Present only where HasOptionsField says so; kept to its low 8 bits.
    if (FHeader.HasOptionsField()) {
        std::optional<int32_t> options = fields.ReadInteger();
        if (!options)
            return false;
        FHeader.Options = static_cast<uint8_t>(*options);
    }
    std::optional<int32_t> dataMode = fields.ReadInteger();
    if (!dataMode)
        return false;
    FHeader.DataMode = *dataMode;
    return ReadTag(fields) && ParseKindFields(fields);
}

// Most headers are a few small numbers up to an integer tag: they are read in one go. The version
// record, string tags and any other field take the way field by field, from the line's start.
bool RvfRecordMachine::ParsePlainHeader(RvfFieldCursor& fields)
{
    // String tags can't be read as integers, so those headers always take the slow way.
    if (FTagsAreStrings)
        return false;
    const bool hasOptions = FHeader.HasOptionsField();
    // Fields are style, lines, paragraph, options if present, data mode and tag: with options,
    // data mode is values[4] and tag values[5]; without, values[3] and values[4].
    const int count = hasOptions ? 6 : 5;
    int32_t values[6];
    const RvfFieldCursor start = fields;
    if (!fields.ReadPlainIntegers(values, count))
        return false;
    if (values[0] == kRvfVersionRecord) {
        // The version record's fields differ: the cursor goes back to the line start.
        fields = start;
        return false;
    }
    FHeader.StyleNo = values[0];
    FHeader.StyleByName = false;
    FHeader.LineCount = values[1];
    FHeader.ParaNo = values[2];
    FHeader.ParaByName = false;
    if (hasOptions)
        FHeader.Options = static_cast<uint8_t>(values[3]);
    FHeader.DataMode = values[count - 2];
    FHeader.Tag.Int = values[count - 1];
    return true;
}

bool RvfRecordMachine::ParseVersion(RvfFieldCursor& fields)
{
    std::optional<int32_t> major = fields.ReadInteger();
    std::optional<int32_t> minor = fields.ReadInteger();
    if (!major || !minor)
        return false;
    FHeader.VersionMajor = *major;
    FHeader.VersionMinor = *minor;
    FHeader.LineCount = 0;
    std::optional<int32_t> utf8 = fields.ReadInteger();
    // The third field is optional; 1 or more turns on UTF-8 decoding of later names and tags, and
    // nothing here turns it off.
    if (utf8 && *utf8 >= 1)
        FHeader.Utf8 = true;
    return true;
}

bool RvfRecordMachine::ParseKindFields(RvfFieldCursor& fields)
{
    if (FHeader.StyleNo == kRvfPropertyRecord) {
        std::optional<int32_t> subKind = fields.ReadInteger();
        FHeader.SubKind = subKind.value_or(0);
        return subKind.has_value();
    }
    if (FHeader.StyleNo == kRvfBackgroundRecord) {
        std::optional<int32_t> style = fields.ReadInteger();
        std::optional<int32_t> color = fields.ReadInteger();
        FHeader.BackgroundStyle = style.value_or(0);
        FHeader.BackgroundColor = color.value_or(0);
        return style && color;
    }
    if (FHeader.StyleNo == kRvfCheckpointRecord) {
        // Both flags are optional and read as 0 once the line has ended.
        std::optional<int32_t> raiseEvent = fields.AtLineEnd() ? 0 : fields.ReadInteger();
        std::optional<int32_t> pinned = fields.AtLineEnd() ? 0 : fields.ReadInteger();
        FHeader.RaiseEvent = raiseEvent.value_or(0) != 0;
        FHeader.Pinned = pinned.value_or(0) != 0;
        return raiseEvent && pinned;
    }
    return true;
}

bool RvfRecordMachine::ReadStyleReference(RvfFieldCursor& fields, bool text, int32_t& value,
                                          bool& byName)
{
    byName = false;
    // Numbers are the rule; only a field that starts with a quote can be a name.
    if (fields.PeekChar() != '"') {
        std::optional<int32_t> number = fields.ReadInteger();
        // An overflowing number fails rather than reading as the empty name.
        if (fields.Overflowed())
            return false;
        if (number) {
            value = *number;
            return true;
        }
        // Neither a number nor a quoted name: the empty name, and the cursor stays where
        // the digits stopped so that the next field fails.
        return ResolveStyleName(std::string_view(), text, value, byName);
    }
    // A quote that opens no complete string reads as the empty name, the cursor left on it.
    std::string name = fields.ReadQuoted().value_or(std::string());
    return ResolveStyleName(name, text, value, byName);
}

bool RvfRecordMachine::ResolveStyleName(std::string_view name, bool text, int32_t& value,
                                        bool& byName)
{
    byName = true;
    std::string decoded = DecodeRvfString(name, FHeader.Utf8);
    // text picks the text style names, else the paragraph ones; whatever the sink answers becomes
    // the number, so a name never fails the header.
    value = text ? FSink.TextStyleByName(decoded) : FSink.ParaStyleByName(decoded);
    return true;
}

bool RvfRecordMachine::ReadTag(RvfFieldCursor& fields)
{
    if (!FTagsAreStrings) {
        // With integer tags the tag field is required.
        std::optional<int32_t> tag = fields.ReadInteger();
        FHeader.Tag.Int = tag.value_or(0);
        return tag.has_value();
    }
    // A quoted tag is taken only where the header allows one; an unfinished quote fails.
    if (FHeader.AllowsQuotedTags() && fields.PeekChar() == '"') {
        std::optional<std::string> quoted = fields.ReadQuoted();
        if (!quoted)
            return false;
        FHeader.Tag.Str = DecodeRvfString(*quoted, FHeader.Utf8);
        return true;
    }
    std::string_view token = fields.ReadToken();
    if (token.empty())
        return false;
    std::string decoded = DecodeRvfString(token, FHeader.Utf8);
    // The token 0 leaves the tag empty, as ParseHeader reset it.
    if (decoded != "0")
        FHeader.Tag.Str = std::move(decoded);
    return true;
}

} // namespace vellum
