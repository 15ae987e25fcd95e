// A selected font as the Qt canvas measures and draws it: a fallback chain of raw fonts of our
// own choosing (the face, its substitutes, a CJK face, a symbol face), whole-pixel advances
// taken from the first member that has each character, and the metrics the engine reads.
// Measuring a character is a table look-up; drawing places the same glyphs at the same
// advances, so measurement and drawing cannot disagree.
#pragma once

#include "platform/byte_chars.h"
#include "platform/canvas.h"

#include <QRawFont>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

class QtFont {
public:
    // the font request at a device of PPIY pixels per inch. Needs a QGuiApplication.
    QtFont(const FontSpec& fontSpec, int ppiY);

    struct Glyph {
        int member = -1; // index into Members(); -1: nothing to draw
        quint32 index = 0;
    };

    // A character's advance and glyph, found together: drawing needs both of every character.
    struct Metric {
        int advance = 0;
        Glyph glyph;
        bool blank = false; // white space: the glyph shows nothing
    };

    // Advance in whole pixels, letter spacing not included.
    int Advance(char32_t c)
    {
        if (const Slot* slot = ResolvedSlot(c))
            return slot->advance;
        return SlowAdvance(c);
    }
    // The advance of the double-byte character LEAD TRAIL of CHARS, kept by its two bytes: one
    // look-up instead of a decode and a look-up, in the walk over every character of a run.
    int PairAdvance(ByteChars& chars, uint8_t lead, uint8_t trail)
    {
        if (&chars != m_pairChars) {
            m_pairChars = &chars;
            m_pairAdvances.assign(65536, kUnresolved);
        }
        int16_t& slot = m_pairAdvances[size_t(lead) << 8 | trail];
        if (slot == kUnresolved)
            slot = int16_t(Advance(chars.Double(lead, trail)));
        return slot;
    }
    Glyph GlyphOf(char32_t c);
    // Starts loading what Lookup(C) reads: a run's characters are looked up one after another,
    // and the look-ups of Chinese text miss the cache far apart, one at a time.
    void Prefetch(char32_t c) const
    {
        if (c >= 0x10000)
            return;
        if (const Page* page = m_pages[c >> 8].get())
            __builtin_prefetch(&page->cells[c & 0xFF]);
    }
    Metric Lookup(char32_t c)
    {
        if (const Slot* slot = ResolvedSlot(c))
            return {slot->advance, {slot->member, slot->index}, slot->blank};
        const Entry entry = ResolveSlot(c);
        return {entry.advance, entry.glyph, IsBlank(c)};
    }

    // The faces loaded so far; resolving a character may append more.
    const std::vector<QRawFont>& Members() const { return m_members; }
    // Installed families of the whole chain, in order (fallback faces not needed so far are
    // loaded for it).
    std::vector<QString> Families();
    const FontMetrics& Metrics() const { return m_metrics; }
    const std::optional<OutlineMetrics>& Outline() const { return m_outline; }
    // Horizontal scale of glyphs when the fontSpec asks for an explicit average width.
    double HorizontalScale() const { return m_scale; }
    int EmPixels() const { return m_em; }

private:
    static constexpr int16_t kUnresolved = -1;
    // A character's advance and glyph side by side, so that finding both touches one cache
    // line (Chinese text spreads its characters over many pages).
    struct Slot {
        int16_t advance = kUnresolved;
        int8_t member = -1; // the chain holds a handful of faces
        bool blank = false;
        quint32 index = 0;
    };
    struct Page {
        std::array<Slot, 256> cells{};
    };
    struct Entry {
        int16_t advance = 0;
        Glyph glyph;
    };

    // The resolved slot of C; null when C is astral or not resolved yet.
    const Slot* ResolvedSlot(char32_t c) const
    {
        if (c >= 0x10000)
            return nullptr;
        const Page* page = m_pages[c >> 8].get();
        if (!page || page->cells[c & 0xFF].advance == kUnresolved)
            return nullptr;
        return &page->cells[c & 0xFF];
    }
    // What a member's ideographs advance by: hinting gives every ideograph of one design
    // advance the same whole-pixel advance, so one hinted glyph answers for all of them.
    struct IdeographAdvance {
        int designAdvance;
        int16_t advance;
    };
    struct MemberTables {
        bool read = false;
        QByteArray hmtx;
        int longMetrics = 0; // entries of hmtx with an advance of their own
        std::vector<IdeographAdvance> ideographs;
    };

    void BuildChain(const FontSpec& fontSpec);
    bool LoadNextMember();
    void ComputeMetrics(const FontSpec& fontSpec);
    int SlowAdvance(char32_t c);
    int WeightedLowercaseAverage();
    Entry ResolveSlot(char32_t c);
    static bool IsBlank(char32_t c);
    Entry Resolve(char32_t c);
    Entry ResolveFrom(int member, quint32 glyph);
    Entry ResolveIdeograph(int member, quint32 glyph);
    int DesignAdvance(int member, quint32 glyph);

    std::vector<QRawFont> m_members;
    std::vector<QString> m_pending; // fallback families not loaded yet, the next one last
    FontStyles m_style = 0;
    std::vector<MemberTables> m_tables; // one per member, read on first need
    bool m_sharedIdeographs;
    int m_em = 0;
    double m_scale = 1.0;
    FontMetrics m_metrics;
    std::optional<OutlineMetrics> m_outline;
    std::array<std::unique_ptr<Page>, 256> m_pages;
    std::unordered_map<char32_t, Entry> m_astral;
    const ByteChars* m_pairChars = nullptr; // whose pairs m_pairAdvances holds
    std::vector<int16_t> m_pairAdvances;
};

// Fonts are shared by every canvas that selects the same parameters and live while any canvas
// uses them; the cache forgets unused fonts once it grows past a few hundred.
std::shared_ptr<QtFont> AcquireQtFont(const FontSpec& fontSpec, int ppiY);

// Drops every cached font (tests that measure cold start do this).
void ClearQtFontCache();

// Whether fonts made from now on let one hinted ideograph answer for every ideograph of the
// same design advance (the default) or hint each glyph for its advance; the font cache is
// emptied, and fonts that canvases still hold keep their way. Tests and benchmarks compare the two.
void SetSharedIdeographAdvances(bool shared);

} // namespace platform
