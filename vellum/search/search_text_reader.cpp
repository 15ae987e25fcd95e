#include "vellum/search/search_text_reader.h"

#include "platform/codepage.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/export/text_projection.h"
#include "vellum/rvf/rvf_property_records.h"
#include "vellum/rvf/rvf_record_machine.h"
#include "vellum/style/rv_style.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellum {
namespace {

// The projection counts in 32 bits; a text near that is left to the whole read.
constexpr size_t kMostUnits = std::numeric_limits<int32_t>::max();

// Lines are handed on once this many units have gathered, so that the search finds them still
// in the cache.
constexpr size_t kPieceUnits = 8192;

// Below this many bytes of RVF the lines never reach kMostUnits: a byte makes at most a unit,
// and an item (of at least a byte) at most one more, so that lines left unmade change nothing.
constexpr size_t kMostMarked = size_t(1) << 30;

// Turns text items into lines as the projection makes them: an item whose header paragraph is -1
// continues the line of the item before it, and its text is converted to what its style holds,
// as the whole read converts it.
class LineBuilder {
public:
    // Lines go to SINK; without one, no text is made and SOURCES learns where it would come from.
    // RVF is the file read, whose bytes last as long as the builder.
    LineBuilder(TCustomRVData& data, RvfReadPass& pass, std::string_view rvf, SearchLinesSink* sink,
                SearchTextSources* sources)
        : FData(data), FPass(pass), FSink(sink), FSources(sources), FRvf(rvf)
    {
        if (FSink && rvf.size() < kMostMarked)
            FAllMarks = FSink->AllMarks();
        FFormats = FSink && FSink->WantsFormats();
        FLineMade = FAllMarks == 0;
    }

    bool GaveUp() const { return FGaveUp; }
    size_t Items() const { return FItems; }
    void GiveUp() { FGaveUp = true; }

    // The styles a text record names, mapped as the whole read maps them (PARANO in place); false
    // for any the whole read would correct (with a warning) or fail on. The record's items are
    // then converted for that style.
    bool CheckStyles(int32_t styleNo, int32_t& paraNo)
    {
        const int32_t text = Remembered(FTextChecked, styleNo, [this](int32_t& number) {
            return Style() && number != rvsDefStyle && Mapped(FPass.TextStyleMap.get(), number) &&
                   number != rvsDefStyle && Style()->TextStyles().IsValidIndex(number);
        });
        if (text == kRefused)
            return false;
        if (paraNo >= 0) {
            paraNo = Remembered(FParaChecked, paraNo, [this](int32_t& number) {
                return Mapped(FPass.ParaStyleMap.get(), number) && Style()->ParaStyles().IsValidIndex(number);
            });
            if (paraNo == kRefused)
                return false;
        }
        FStyle = &FactsOf(text);
        FStyleNo = text;
        return true;
    }

    // The text style the last CheckStyles accepted, to be taken again for a record whose
    // styles are the same.
    int32_t StyleNo() const { return FStyleNo; }
    void UseStyle(int32_t styleNo)
    {
        FStyle = &FStyleFacts[static_cast<size_t>(styleNo)];
        FStyleNo = styleNo;
    }

    // One line of a text record whose lines are UTF-16 (UNICODE) or 8-bit.
    void AddItem(std::string_view bytes, bool unicode, int32_t headerParaNo)
    {
        if (!FSink) {
            NoteSource(unicode);
            return;
        }
        if (FItems > 0 && headerParaNo != -1)
            EndLine();
        if (FFormats && (FItems == 0 || headerParaNo != -1))
            FLineFormat = LineFormat(headerParaNo);
        ++FItems;
        if (!FLineMade) {
            // 8-bit text in the file waits until the line is known to be wanted.
            if (!unicode && InFile(bytes)) {
                if (!Quiet(bytes))
                    FLineMarks |= FSink->Marks(bytes, FStyle->codePage, FQuietUntil);
                FQuietFrom = bytes.data();
                FQuietPage = FStyle->codePage;
                if (FLineMarks != FAllMarks) {
                    FWaiting.push_back({bytes, *FStyle});
                    return;
                }
            }
            MakeLine();
        }
        AppendItem(bytes, unicode, *FStyle);
    }

    // The last line ends too; the lines not yet handed on go.
    void Finish()
    {
        if (!FSink)
            return;
        if (FItems > 0)
            EndLine();
        if (!FLines.text.empty())
            Hand();
    }

private:
    TRVStyle* Style() const { return FData.GetRVStyle(); }

    // Style tables come before any text, so a style number checked once stays as it was found:
    // the number it maps to, or refused. Numbers a history uses are few and small.
    static constexpr int32_t kRefused = std::numeric_limits<int32_t>::min();
    static constexpr int32_t kUnchecked = kRefused + 1;
    static constexpr size_t kRememberedNumbers = 256;

    // NUMBER mapped when CHECK (which maps it in place) accepts it, else kRefused.
    template <typename Check>
    static int32_t Remembered(std::vector<int32_t>& checked, int32_t number, Check&& check)
    {
        const auto index = static_cast<size_t>(number);
        const bool remembered = number >= 0 && index < kRememberedNumbers;
        if (remembered && index < checked.size() && checked[index] != kUnchecked)
            return checked[index];
        int32_t mapped = number;
        if (!check(mapped))
            mapped = kRefused;
        if (remembered) {
            if (checked.size() <= index)
                checked.resize(index + 1, kUnchecked);
            checked[index] = mapped;
        }
        return mapped;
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
        int32_t number = 0;
    };

    const StyleFacts& FactsOf(int32_t styleNo)
    {
        if (FStyleFacts.size() <= static_cast<size_t>(styleNo))
            FStyleFacts.resize(static_cast<size_t>(styleNo) + 1);
        StyleFacts& facts = FStyleFacts[static_cast<size_t>(styleNo)];
        if (!facts.known)
            facts = {true, Style()->TextStyles()[styleNo].Unicode, FData.CodePageOfStyle(styleNo), styleNo};
        return facts;
    }

    void NoteSource(bool unicode)
    {
        ++FItems;
        if (unicode || FStyle->unicode) {
            FSources->decodedOnly = false;
            return;
        }
        std::vector<platform::CodePage>& pages = FSources->codePages;
        if (std::find(pages.begin(), pages.end(), FStyle->codePage) == pages.end())
            pages.push_back(FStyle->codePage);
    }

    struct WaitingItem {
        std::string_view bytes;
        StyleFacts style;
    };

    // Whether BYTES, after those the sink last marked, end before its next mark.
    bool Quiet(std::string_view bytes) const
    {
        return FQuietFrom && bytes.data() >= FQuietFrom && FStyle->codePage == FQuietPage &&
               bytes.data() + bytes.size() <= FQuietUntil;
    }

    bool InFile(std::string_view bytes) const
    {
        return bytes.data() >= FRvf.data() && bytes.data() + bytes.size() <= FRvf.data() + FRvf.size();
    }

    // The current line is wanted: the items that waited are made first.
    void MakeLine()
    {
        FLineMade = true;
        for (const WaitingItem& item : FWaiting)
            AppendItem(item.bytes, false, item.style);
        FWaiting.clear();
    }

    void AppendItem(std::string_view bytes, bool unicode, const StyleFacts& style)
    {
        if (unicode && bytes.size() % 2 != 0)
            bytes.remove_suffix(1);
        if (unicode && !style.unicode) {
            FConverted = Utf16ToAnsi(style.codePage, bytes);
            bytes = FConverted;
            unicode = false;
        } else if (!unicode && style.unicode) {
            FConverted = AnsiToUtf16(style.codePage, bytes);
            bytes = FConverted;
            unicode = true;
        }
        const size_t unitsBefore = FLines.text.size();
        if (unicode)
            AppendWrittenText(bytes, FLines.text, false);
        else
            Decode(bytes, style.codePage);
        if (FFormats)
            FLineFormat.AddItem(style.number, FLines.text.size() - unitsBefore);
        if (FHanded + FLines.text.size() > kMostUnits)
            FGaveUp = true;
    }

    void EndLine()
    {
        if (FLineMade) {
            FLines.ends.push_back(static_cast<uint32_t>(FLines.text.size()));
            FLines.text.push_back(kProjectionLineEnd);
            if (FFormats)
                FLines.formats.push_back(FLineFormat.Value());
            if (FLines.text.size() >= kPieceUnits)
                Hand();
        }
        FWaiting.clear();
        FLineMarks = 0;
        FLineMade = FAllMarks == 0;
    }

    void Hand()
    {
        FSink->TakeLines(FLines);
        FHanded += FLines.text.size();
        FLines.text.clear();
        FLines.ends.clear();
        FLines.formats.clear();
    }

    void Decode(std::string_view bytes, platform::CodePage codePage)
    {
        if (!FDecoder || FDecoder->Page() != codePage)
            FDecoder.emplace(codePage);
        std::u16string& text = FLines.text;
        if constexpr (std::endian::native == std::endian::little) {
            const size_t start = text.size();
            text.resize(start + platform::Utf16LEDecoder::Utf16Room(bytes.size()) / 2);
            char* const out = reinterpret_cast<char*>(text.data() + start);
            text.resize(start + static_cast<size_t>(FDecoder->Decode(bytes, out) - out) / 2);
        } else {
            std::string decoded;
            FDecoder->Append(decoded, bytes);
            AppendWrittenText(decoded, text, false);
        }
    }

    TCustomRVData& FData;
    RvfReadPass& FPass;
    SearchLinesSink* FSink;
    SearchTextSources* FSources;
    std::string_view FRvf;
    uint32_t FAllMarks = 0;  // the sink's, when it may leave lines unmade
    uint32_t FLineMarks = 0; // of the current line's items so far
    bool FLineMade = true;   // the current line's text is being made
    bool FFormats = false;   // the sink keeps each line's LineFormat
    LineFormat FLineFormat;  // of the current line so far
    const char* FQuietFrom = nullptr; // 8-bit text from here on in FQuietPage has no mark
    const char* FQuietUntil = nullptr; // before here
    platform::CodePage FQuietPage = 0;
    std::vector<WaitingItem> FWaiting; // items of the current line not made yet
    bool FGaveUp = false;
    const StyleFacts* FStyle = nullptr;  // the current text record's style
    int32_t FStyleNo = 0;                // its number
    std::vector<StyleFacts> FStyleFacts; // by text style number
    std::vector<int32_t> FTextChecked;   // by the number a record names
    std::vector<int32_t> FParaChecked;
    size_t FItems = 0;
    size_t FHanded = 0; // units handed on
    SearchLines FLines;
    TRVRawByteString FConverted;
    std::optional<platform::Utf16LEDecoder> FDecoder;
};

// Takes the records the state machine reads and, while they are only style tables, checkpoints,
// the background and text records whose styles need no correcting, turns each text item into
// lines. Whatever else comes gives up the pass. With HANDOVER it stops at the first text record
// and tells where that record starts, for the record scanner to go on from there.
class SearchTextSink final : public RvfRecordSink {
public:
    SearchTextSink(TCustomRVData& data, RvfInsertParams& params, RvfReadPass& pass, LineBuilder& lines,
                   const char* handOverFrom)
        : FData(data), FProperties(data, params, pass), FLines(lines), FHandOverFrom(handOverFrom)
    {
    }

    // Where the text record the sink stopped at starts, when it did.
    std::optional<size_t> HandedOver() const { return FHandedOver; }

    int32_t TextStyleByName(std::string_view) override { return GiveUpWith(0); }
    int32_t ParaStyleByName(std::string_view) override { return GiveUpWith(0); }
    bool TagsAreStrings() const override { return FData.TagsArePChars(); }

    RvfRecordPlan BeginRecord(RvfHeader& header, RvfFieldCursor& rest) override
    {
        if (FLines.GaveUp())
            return RvfRecordPlan::Fail;
        if (header.StyleNo == kRvfPropertyRecord || header.StyleNo == kRvfBackgroundRecord) {
            // A style table after text would change the styles of items read before it.
            if (FLines.Items() > 0)
                return GiveUpWith(RvfRecordPlan::Fail);
            FProperties.BeginRecord(header);
            return RvfRecordPlan::ReadLines;
        }
        if (header.StyleNo == kRvfCheckpointRecord)
            return RvfRecordPlan::ReadLines;
        if (FHandOverFrom && header.IsTextKind() && !header.StyleByName) {
            FHandedOver = static_cast<size_t>(rest.Line().data() - FHandOverFrom);
            return RvfRecordPlan::Fail;
        }
        if (!header.IsTextKind() || header.StyleByName || header.ParaByName ||
            !FLines.CheckStyles(header.StyleNo, header.ParaNo))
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
        FLines.AddItem(text ? *text : std::string_view(), FUnicode, header.ParaNo);
        return !FLines.GaveUp();
    }

    void EndTextRecord(RvfHeader&) override {}

private:
    template <typename T>
    T GiveUpWith(T value)
    {
        FLines.GiveUp();
        return value;
    }

    TCustomRVData& FData;
    RvfPropertyRecords FProperties;
    LineBuilder& FLines;
    const char* FHandOverFrom;
    std::optional<size_t> FHandedOver;
    bool FUnicode = false; // the current text record's lines are UTF-16
};

// Where NUL, CR and LF stand in a block, a bit each (bit I of word I / 64 for byte I), found
// for the whole block in one pass: the lines of a history are short, and finding each one's
// end on its own would cost a mispredicted loop exit per line.
class LineStops {
public:
    LineStops(std::string_view block, std::vector<uint64_t>& words) : FSize(block.size()), FWords(words)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
        const size_t whole = FSize / 64;
        FWords.resize(whole + 1);
        for (size_t w = 0; w < whole; ++w)
            FWords[w] = StopsOf64(bytes + 64 * w);
        uint64_t last = 0;
        for (size_t i = 64 * whole; i < FSize; ++i)
            last |= uint64_t(IsStop(bytes[i])) << (i % 64);
        FWords[whole] = last;
    }

    // The first stop at or after POS, or the block's end.
    size_t From(size_t pos) const
    {
        if (pos >= FSize)
            return FSize;
        size_t word = pos / 64;
        uint64_t bits = FWords[word] & (~uint64_t(0) << (pos % 64));
        while (bits == 0) {
            if (++word == FWords.size())
                return FSize;
            bits = FWords[word];
        }
        return word * 64 + size_t(std::countr_zero(bits));
    }

private:
    static bool IsStop(uint8_t b) { return b == '\0' || b == '\r' || b == '\n'; }

    static uint64_t StopsOf64(const uint8_t* bytes)
    {
#if defined(__SSE2__)
        const __m128i crs = _mm_set1_epi8('\r');
        const __m128i lfs = _mm_set1_epi8('\n');
        const __m128i nuls = _mm_setzero_si128();
        uint64_t stops = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
            const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, crs), _mm_cmpeq_epi8(block, lfs)),
                                              _mm_cmpeq_epi8(block, nuls));
            stops |= uint64_t(uint32_t(_mm_movemask_epi8(hits))) << (16 * part);
        }
        return stops;
#else
        uint64_t stops = 0;
        for (int i = 0; i < 64; ++i)
            stops |= uint64_t(IsStop(bytes[i])) << i;
        return stops;
#endif
    }

    size_t FSize;
    std::vector<uint64_t>& FWords;
};

// The space-separated integer fields of a header line, read as the state machine reads them:
// an optional "-" and digits ("-" alone is 0), then a space or the line's end. Anything else,
// or a magnitude beyond 31 bits, is no integer.
class HeaderFields {
public:
    explicit HeaderFields(std::string_view line) : FPos(line.data()), FEnd(line.data() + line.size()) {}

    bool AtEnd() const { return FPos == FEnd; }

    bool Integer(int32_t& value)
    {
        if (FPos == FEnd)
            return false;
        const bool negative = *FPos == '-';
        if (negative)
            ++FPos;
        uint64_t magnitude = 0;
        for (; FPos != FEnd && *FPos >= '0' && *FPos <= '9'; ++FPos) {
            magnitude = magnitude * 10 + uint64_t(*FPos - '0');
            if (magnitude > 2147483647u)
                return false;
        }
        if (FPos != FEnd) {
            if (*FPos != ' ')
                return false;
            ++FPos;
        }
        value = negative ? -int32_t(magnitude) : int32_t(magnitude);
        return true;
    }

private:
    const char* FPos;
    const char* FEnd;
};

// Reads the records after the style tables, where a history's text lies, without the state
// machine: text records whose fields are all numbers, and checkpoints. Lines are framed as the
// machine frames them (a text line ends at CR LF, a lone CR or LF, a NUL or the end; UTF-16
// lines at U+2029), and each step fails where the machine's would. Any other record (one that
// the search would leave to the whole read anyway, or a version record) gives up the pass.
class TextRecordScanner {
public:
    TextRecordScanner(std::string_view block, size_t from, bool optionsField, LineBuilder& lines)
        : FBlock(block), FPos(from), FOptionsField(optionsField), FLines(lines), FStops(block, StopWords())
    {
    }

    // True when the block ends after a complete record and every record was read.
    bool Run()
    {
        while (FPos < FBlock.size()) {
            if (!Record() || FLines.GaveUp())
                return false;
        }
        return true;
    }

private:
    struct Header {
        int32_t styleNo = 0;
        int32_t lineCount = 0;
        int32_t paraNo = 0;
        int32_t options = 0;
        int32_t dataMode = 0;
    };

    // A text-mode line from FPos; false when it is empty and stopped at a NUL, where the
    // machine would stall.
    bool TextLine(std::string_view& line)
    {
        const size_t end = FStops.From(FPos);
        if (end == FPos && end < FBlock.size() && FBlock[end] == '\0')
            return false;
        line = FBlock.substr(FPos, end - FPos);
        FPos = end;
        return true;
    }

    void SkipLineEnd()
    {
        if (FPos < FBlock.size() && FBlock[FPos] == '\r')
            ++FPos;
        if (FPos < FBlock.size() && FBlock[FPos] == '\n')
            ++FPos;
    }

    bool Record()
    {
        std::string_view line;
        if (!TextLine(line))
            return false;
        const HeaderKey key = KeyOf(size_t(line.data() - FBlock.data()), line.size());
        if (const KnownHeader* known = Known(key)) {
            FLines.UseStyle(known->textStyle);
            return TextBody(known->header);
        }
        HeaderFields fields(line);
        Header header;
        if (!fields.Integer(header.styleNo) || header.styleNo == kRvfVersionRecord ||
            (header.styleNo < 0 && header.styleNo != kRvfCheckpointRecord))
            return false;
        if (!fields.Integer(header.lineCount) || !fields.Integer(header.paraNo) ||
            (FOptionsField && !fields.Integer(header.options)) || !fields.Integer(header.dataMode))
            return false;
        int32_t tag = 0;
        if (!fields.Integer(tag))
            return false;
        if (header.styleNo == kRvfCheckpointRecord)
            return Checkpoint(fields, header);
        if (!FLines.CheckStyles(header.styleNo, header.paraNo))
            return false;
        Remember(key, header);
        return TextBody(header);
    }

    // Header lines repeat, since a history's records name a few styles: a line read before gives
    // what it gave then, its fields (the paragraph style mapped) and its text style, without
    // being read again. A line of up to 16 bytes, as a history's header lines are, is known by
    // its size and its bytes in two words (zero past its end: a line holds no NUL).
    struct HeaderKey {
        uint64_t words[2] = {0, 0};
        size_t size = 0; // 0 for no line
        bool operator==(const HeaderKey&) const = default;
    };
    static constexpr size_t kLongestKnown = sizeof(HeaderKey::words);

    struct KnownHeader {
        HeaderKey key;
        Header header;
        int32_t textStyle = 0;
    };
    static constexpr size_t kKnownHeaders = 8;

    // The key of the line of SIZE bytes from LINESTART on; none for an empty or a longer line.
    HeaderKey KeyOf(size_t lineStart, size_t size) const
    {
        HeaderKey key;
        if (size == 0 || size > kLongestKnown)
            return key;
        key.size = size;
#if defined(__SSE2__) && defined(__x86_64__)
        // Sixteen bytes at once where the block has them, those past the line masked off in
        // registers: bytes stored apart and read back as one would stall the load.
        if (FBlock.size() - lineStart >= kLongestKnown) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FBlock.data() + lineStart));
            const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            const __m128i kept = _mm_and_si128(bytes, _mm_cmplt_epi8(places, _mm_set1_epi8(char(size))));
            key.words[0] = uint64_t(_mm_cvtsi128_si64(kept));
            key.words[1] = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(kept, kept)));
            return key;
        }
#endif
        unsigned char bytes[kLongestKnown] = {};
        std::memcpy(bytes, FBlock.data() + lineStart, size);
        std::memcpy(key.words, bytes, sizeof key.words);
        return key;
    }

    const KnownHeader* Known(const HeaderKey& key) const
    {
        if (key.size == 0)
            return nullptr;
        for (const KnownHeader& known : FKnown) {
            if (known.key == key)
                return &known;
        }
        return nullptr;
    }

    void Remember(const HeaderKey& key, const Header& header)
    {
        if (key.size == 0)
            return;
        FKnown[FNextKnown] = {key, header, FLines.StyleNo()};
        FNextKnown = (FNextKnown + 1) % kKnownHeaders;
    }

    bool Checkpoint(HeaderFields& fields, const Header& header)
    {
        // Two optional flags, read as 0 once the line has ended.
        int32_t flag = 0;
        if ((!fields.AtEnd() && !fields.Integer(flag)) || (!fields.AtEnd() && !fields.Integer(flag)))
            return false;
        if (header.lineCount < 0)
            return false;
        SkipLineEnd();
        std::string_view line;
        for (int32_t i = 0; i < header.lineCount; ++i) {
            if (FPos >= FBlock.size() || !TextLine(line))
                return false;
            SkipLineEnd();
        }
        return true;
    }

    // The lines of a text record whose styles were checked.
    bool TextBody(const Header& header)
    {
        const bool unicode = (uint8_t(header.options) & rvioUnicodeText) != 0;
        if (unicode && header.dataMode == kRvfDataHexUnicode)
            return false;
        if (header.lineCount == 0) {
            SkipLineEnd();
            FLines.AddItem({}, unicode, header.paraNo);
            return true;
        }
        if (header.lineCount < 0)
            return false;
        return unicode ? UnicodeLines(header) : TextLines(header);
    }

    bool TextLines(const Header& header)
    {
        SkipLineEnd();
        std::string_view line;
        for (int32_t i = 0; i < header.lineCount; ++i) {
            if (FPos >= FBlock.size() || !TextLine(line))
                return false;
            FLines.AddItem(line, false, header.paraNo);
            SkipLineEnd();
        }
        return true;
    }

    uint16_t UnitAt(size_t pos) const
    {
        return uint16_t(uint8_t(FBlock[pos]) | (uint8_t(FBlock[pos + 1]) << 8));
    }

    // Raw UTF-16 lines after the header's CR LF, each ended by U+2029 (skipped) or a U+0000.
    bool UnicodeLines(const Header& header)
    {
        if (FBlock.size() - FPos < 2 || FBlock[FPos] != '\r' || FBlock[FPos + 1] != '\n')
            return false;
        FPos += 2;
        for (int32_t i = 0; i < header.lineCount; ++i) {
            if (FPos >= FBlock.size())
                return false;
            size_t end = FPos;
            while (FBlock.size() - end >= 2) {
                const uint16_t unit = UnitAt(end);
                if (unit == 0x2029 || unit == 0)
                    break;
                end += 2;
            }
            // Half a code unit left over, or an empty line stopped at U+0000.
            if (FBlock.size() - end == 1 || (end == FPos && end < FBlock.size() && UnitAt(end) == 0))
                return false;
            FLines.AddItem(FBlock.substr(FPos, end - FPos), true, header.paraNo);
            FPos = end;
            if (FBlock.size() - FPos >= 2 && UnitAt(FPos) == 0x2029)
                FPos += 2;
        }
        return true;
    }

    // The stops of one scan at a time on each thread, kept for the next one.
    static std::vector<uint64_t>& StopWords()
    {
        thread_local std::vector<uint64_t> words;
        return words;
    }

    std::string_view FBlock;
    size_t FPos;
    bool FOptionsField;
    LineBuilder& FLines;
    LineStops FStops;
    std::array<KnownHeader, kKnownHeaders> FKnown;
    size_t FNextKnown = 0; // the slot the next header takes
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

// Style tables and whatever else comes before the first text record go through the state
// machine; the text records after it, through the scanner. Documents with string tags are read
// by the machine alone.
bool ReadLines(TCustomRVData& data, std::string_view rvf, LineBuilder& lines, RvfReadPass& pass)
{
    RvfInsertParams params;
    params.ReplaceStyles = true;
    const bool scan = !data.TagsArePChars();
    SearchTextSink sink(data, params, pass, lines, scan ? rvf.data() : nullptr);
    RvfRecordMachine machine(sink);
    if (machine.Run(rvf))
        return !lines.GaveUp();
    if (lines.GaveUp() || !sink.HandedOver())
        return false;
    return TextRecordScanner(rvf, *sink.HandedOver(), machine.Header().HasOptionsField(), lines).Run();
}

class CollectedLines final : public SearchLinesSink {
public:
    void TakeLines(const SearchLines& lines) override
    {
        const auto from = static_cast<uint32_t>(FAll.text.size());
        FAll.text += lines.text;
        for (uint32_t end : lines.ends)
            FAll.ends.push_back(from + end);
        FAll.formats.insert(FAll.formats.end(), lines.formats.begin(), lines.formats.end());
    }
    SearchLines Take() { return std::move(FAll); }

private:
    SearchLines FAll;
};

// The records read for SINK, or without one for SOURCES.
bool ReadRecords(TCustomRVData& data, std::string_view rvf, SearchLinesSink* sink, SearchTextSources* sources)
{
    DocumentSettings& settings = data.Settings();
    // Only an empty top-level document read alone, with nobody told of each item.
    if (data.CountItems() > 0 || data.OwnerDocument() || settings.RVFReadPass || settings.OnItemAction)
        return false;
    try {
        RvfReadPass pass;
        PassInstalled installed(settings, pass);
        if (settings.DocProperties)
            settings.DocProperties->clear();
        LineBuilder lines(data, pass, rvf, sink, sources);
        if (!ReadLines(data, rvf, lines, pass))
            return false;
        lines.Finish();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

uint32_t SearchLinesSink::Marks(std::string_view bytes, platform::CodePage, const char*& quietUntil)
{
    quietUntil = bytes.data();
    return AllMarks();
}

bool ReadSearchText(TCustomRVData& data, std::string_view rvf, SearchLinesSink& sink)
{
    return ReadRecords(data, rvf, &sink, nullptr);
}

bool ScanSearchTextSources(TCustomRVData& data, std::string_view rvf, SearchTextSources& sources)
{
    // Text made of 8-bit lines has at most a unit per byte and a line end per item, so below a
    // gigabyte it never reaches the count at which the lines give up.
    constexpr size_t kMostScanned = size_t(1) << 30;
    sources = {};
    return rvf.size() < kMostScanned && ReadRecords(data, rvf, nullptr, &sources);
}

std::optional<SearchLines> ReadSearchText(TCustomRVData& data, std::string_view rvf)
{
    CollectedLines collected;
    if (!ReadSearchText(data, rvf, collected))
        return std::nullopt;
    return collected.Take();
}

} // namespace vellum
