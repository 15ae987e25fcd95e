// The text a search across snapshots reads, made straight from a snapshot's RVF without building
// its items. Most snapshots are text records under style tables; for those the reader gives the
// lines the text projection would give of the document the whole read builds (each item that
// starts a paragraph starts a line, every line followed by its line end), at a fraction of the
// cost. Anything else (objects, tables, notes, styles named or corrected, a record it cannot
// read) is left to the whole read, so that both ways always agree.
#pragma once

#include "platform/codepage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

class TCustomRVData;

// A document's lines as the text projection gives them: the text, every line followed by its
// line end, and where each line end stands.
struct SearchLines {
    std::u16string text;
    std::vector<uint32_t> ends;
    // Per line, when the sink asks for them: its LineFormat value.
    std::vector<uint64_t> formats;
};

// The formatting of one line as a number: its paragraph style, then each item's style and the
// units of text it gives, in order. Style numbers are those of the document's own style sheet,
// so two documents with the same sheet give equal values for equally formatted lines. The
// reader below and a reader of a whole document (core/snapshot_paragraphs.cpp) both use it, so
// that the two agree.
class LineFormat {
public:
    explicit LineFormat(int32_t paraNo = 0) : m_value(Mix(kSeed, uint64_t(uint32_t(paraNo)))) {}
    void AddItem(int32_t styleNo, uint64_t units)
    {
        m_value = Mix(Mix(m_value, uint64_t(uint32_t(styleNo))), units);
    }
    void AddKey(uint64_t key) { m_value = Mix(m_value, key); }
    uint64_t Value() const { return m_value; }

private:
    static constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;
    static uint64_t Mix(uint64_t value, uint64_t add)
    {
        uint64_t z = value ^ (add + kSeed + (value << 6) + (value >> 2));
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    uint64_t m_value;
};

// Takes the lines as they are read, some at a time, so that a search walks text that is still
// in the cache and a document's text is never held whole.
class SearchLinesSink {
public:
    virtual ~SearchLinesSink() = default;
    // LINES holds whole lines only, the next ones after those of the call before; its offsets
    // count from its own start. It is emptied and filled again after the call.
    virtual void TakeLines(const SearchLines& lines) = 0;

    // A sink that looks for certain characters may have only the lines made that can hold them
    // all. Marks tells which of them (a bit each) the 8-bit text BYTES may decode to in CODEPAGE,
    // from its first byte on; a line whose items are all 8-bit text that lies in the file is
    // made only when its items' marks together make AllMarks. With AllMarks 0 every line is
    // made. Lines not made are not handed on at all. Marks also sets QUIETUNTIL to where in the
    // file the next mark may be: 8-bit text in CODEPAGE after BYTES that ends before it has none.
    virtual uint32_t AllMarks() const { return 0; }
    // A sink that keeps lines' formatting has SearchLines::formats filled beside the text; a
    // search does not, and pays nothing for it.
    virtual bool WantsFormats() const { return false; }
    virtual uint32_t Marks(std::string_view bytes, platform::CodePage codePage, const char*& quietUntil);
};

// Hands the lines of the document RVF holds to SINK; false when the document needs the whole
// read, and whatever SINK took is then to be dropped. DATA is an empty document configured as
// the whole read's would be; the file's style tables replace its style sheet as they would
// there, so that a whole read after a false needs a fresh document.
bool ReadSearchText(TCustomRVData& data, std::string_view rvf, SearchLinesSink& sink);

// Where the text of a document's lines comes from.
struct SearchTextSources {
    // Every item's text is its 8-bit line decoded in one of CODEPAGES: no UTF-16 lines, no
    // style that holds UTF-16.
    bool decodedOnly = true;
    std::vector<platform::CodePage> codePages;
};

// Reads the records of RVF as ReadSearchText does, without making any text, so that a search
// can tell from the bytes alone that a text is not there: true exactly when ReadSearchText
// would give lines (RVF is below a gigabyte). DATA is as ReadSearchText takes it.
bool ScanSearchTextSources(TCustomRVData& data, std::string_view rvf, SearchTextSources& sources);

// The same lines all at once, or none when the document needs the whole read.
std::optional<SearchLines> ReadSearchText(TCustomRVData& data, std::string_view rvf);

} // namespace vellum
