// Fitting against a literal interpolation search that measures every prefix it tries, on
// runs with zero-width characters, combining marks and soft hyphens. (Characters outside the
// basic plane are fitted whole from the canvas's positions; the layout goldens cover them.)
#include "vellum/layout/text_fit.h"

#include "platform/testing/recording_canvas.h"
#include "platform/testing/seeded_random.h"
#include "tests/vellum/layout/layout_test_util.h"
#include "vellum/layout/text_measure.h"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using testing::Utf16Bytes;

constexpr char16_t kSoftHyphen = 0x00AD;

struct LiteralFit {
    platform::Canvas& canvas;
    // Each character is two bytes here, so character number `from` starts at byte from * 2.
    const std::string& display; // UTF-16LE bytes
    const std::u16string& stored;
    int hyphenWidth;

    // Gives the width of the n characters from `from`. When the last of them is a soft hyphen,
    // hyphenWidth is added to the measured width.
    int Width(int from, int n) const
    {
        std::string_view part = std::string_view(display).substr(size_t(from) * 2);
        int width = MeasureRunSize(canvas, part, n, true).cx;
        if (n > 0 && stored[size_t(from + n - 1)] == kSoftHyphen)
            width += hyphenWidth;
        return width;
    }

    // Gives how many of the `remaining` characters from `from` fit in `available` pixels. The
    // whole rest is measured first, without the hyphen rule, and returned when it fits.
    int Fit(int from, int remaining, int available) const
    {
        const int full = MeasureRunSize(canvas, std::string_view(display).substr(size_t(from) * 2), remaining, true).cx;
        if (full <= available && full >= 0)
            return remaining;
        // Invariant: lo characters are known to fit, with width loW, and hi characters are known
        // not to, with width hiW. The search starts at an empty prefix of width 0.
        int lo = 0, loW = 0, hi = remaining, hiW = full;
        while (lo + 1 < hi) {
            // Guesses the count linearly between the two known widths, in 64 bits so the product
            // can't overflow. Equal widths divide by 1. Example: lo 0, loW 0, hi 10, hiW 100,
            // available 35 gives n = 35 * 10 / 100 = 3.
            int n = lo + int(int64_t(available - loW) * (hi - lo) / (hiW == loW ? 1 : hiW - loW));
            // Keeping n strictly between lo and hi shrinks the interval on every pass, so the loop
            // ends.
            n = std::clamp(n, lo + 1, hi - 1);
            const int w = Width(from, n);
            // An exact width ends the search with lo = hi = n.
            if (w == available) {
                lo = hi = n;
            } else if (w < available && w > 0) {
                lo = n;
                loW = w;
            } else {
                hi = n;
                hiW = w;
            }
        }
        // A fit that would stop just before a soft hyphen is moved back one character.
        if (lo > 0 && lo < remaining && stored[size_t(from + lo)] == kSoftHyphen)
            --lo;
        return lo;
    }
};

// Each piece is a single char16_t, so the run has exactly `length` characters.
std::u16string RandomRun(platform::SeededRandom& random, int length)
{
    // Narrow and wide Latin letters, an ideograph, a zero-width space, a soft hyphen, a space and
    // a combining acute accent.
    static const std::u16string kPieces[] = {u"a", u"W", u"\u4E00", u"\u200B", u"\u00AD", u" ", u"\u0301"};
    std::u16string out;
    while (int(out.size()) < length)
        out += kPieces[random.Between(0, int(std::size(kPieces)) - 1)];
    return out;
}

TEST(TextFit, MatchesLiteralInterpolationSearch)
{
    platform::RecordingCanvas canvas(1, 1, 96, 96);
    TFontInfo style;
    style.Unicode = true;
    platform::FontSpec font;
    font.pointSize = 10;
    canvas.SetFont(font);
    const int hyphenWidth = canvas.TextExtentW(u"-").cx;
    // A fixed seed makes every failing round reproducible by its printed number.
    platform::SeededRandom random(1234);
    for (int round = 0; round < 400; ++round) {
        const std::u16string stored = RandomRun(random, random.Between(1, 60));
        const std::string display = MakeDisplayText(Utf16Bytes(stored), style, false, false, false);
        RunWidths widths;
        widths.Measure(canvas, display, true, platform::kCodePageGbk);
        // FitCharacters relies on one width per stored character.
        ASSERT_EQ(widths.Count(), int(stored.size()));
        LiteralFit literal{canvas, display, stored, hyphenWidth};
        const int from = random.Between(0, int(stored.size()) - 1);
        const int remaining = int(stored.size()) - from;
        // Widths from 0 to 299 cover both fitting nothing and fitting the whole run.
        const int available = random.Between(0, 299);
        FitQuery query;
        query.from = from;
        query.remaining = remaining;
        query.available = available;
        query.stored = stored;
        query.hyphenWidth = hyphenWidth;
        EXPECT_EQ(FitCharacters(widths, query), literal.Fit(from, remaining, available))
            << "round " << round << " from " << from << " available " << available;
    }
}

TEST(TextFit, WholeRunWhenNotChecked)
{
    platform::RecordingCanvas canvas(1, 1, 96, 96);
    RunWidths widths;
    widths.Measure(canvas, Utf16Bytes(u"abcdefgh"), true, platform::kCodePageGbk);
    FitQuery query;
    query.remaining = 8;
    query.available = 1;
    // Without the width check the whole remaining run is returned even for 1 pixel. With it,
    // nothing fits.
    query.checkWidth = false;
    EXPECT_EQ(FitCharacters(widths, query), 8);
    query.checkWidth = true;
    EXPECT_EQ(FitCharacters(widths, query), 0);
}

// Double-byte text: a fit never ends between a lead and a trail byte.
TEST(TextFit, GbkFitsEndAtCharacterStarts)
{
    platform::RecordingCanvas canvas(1, 1, 96, 96);
    platform::FontSpec font;
    font.charset = 134;
    canvas.SetFont(font);
    const std::string gbk = platform::FromUtf16(u"a购物清单b要买的东西", platform::kCodePageGbk);
    RunWidths widths;
    widths.Measure(canvas, gbk, false, platform::kCodePageGbk);
    // "a" takes one byte and each ideograph two, so 0, 1 and 3 are all character starts.
    for (int from : {0, 1, 3}) {
        for (int available = 0; available < 140; ++available) {
            FitQuery query;
            query.from = from;
            query.remaining = int(gbk.size()) - from;
            query.available = available;
            const int fit = FitCharacters(widths, query);
            // The end of the fit must already be a character start, so stepping back to one
            // changes nothing.
            EXPECT_EQ(widths.StartAtOrBefore(from, from + fit), from + fit) << from << " " << available;
            EXPECT_LE(widths.Width(from, fit), available);
        }
    }
}

// A second pass takes the widths the first one kept: steps of 0..255 pixels between right edges
// are kept, a run with any other step is measured again.
TEST(TextFit, MemoKeepsRunsWhoseStepsFitAByte)
{
    struct Case {
        std::vector<int> right;
        bool kept;
    };
    const Case cases[] = {
        {{3, 3, 10, 265}, true},   // steps 3, 0, 7, 255
        {{}, true},                // an empty run
        {{0, 256}, false},         // a step of 256
        {{5, 4}, false},           // an edge going back (negative letter spacing)
        {{-1}, false},             // a first edge left of the start
        {{2147483647, -2147483647 - 1}, false},
    };
    RunWidthsMemo memo;
    for (int32_t key = 0; key < int32_t(std::size(cases)); ++key)
        memo.Keep(key, cases[key].right);
    for (int32_t key = 0; key < int32_t(std::size(cases)); ++key) {
        // Seeded with 99 so a kept run shows that Restore replaces the vector's contents.
        std::vector<int> restored{99};
        // Restore is given the expected length. It succeeds only for runs whose steps fit a byte.
        EXPECT_EQ(memo.Restore(key, cases[key].right.size(), restored), cases[key].kept) << key;
        if (cases[key].kept) {
            EXPECT_EQ(restored, cases[key].right) << key;
        }
    }
    std::vector<int> restored;
    // Key 0 was kept with four edges, so asking for three fails.
    EXPECT_FALSE(memo.Restore(0, 3, restored)); // another length: the item changed
    // Neither key was ever kept.
    EXPECT_FALSE(memo.Restore(int32_t(std::size(cases)), 0, restored));
    EXPECT_FALSE(memo.Restore(-1, 0, restored));
}

// Widths taken from the memo answer every question as the measured ones do.
TEST(TextFit, MemoWidthsEqualMeasuredOnes)
{
    platform::RecordingCanvas canvas(1, 1, 96, 96);
    platform::FontSpec font;
    font.charset = 134;
    canvas.SetFont(font);
    const std::string gbk = platform::FromUtf16(u"a购物清单 b要买的东西 note", platform::kCodePageGbk);
    RunWidths measured;
    measured.Measure(canvas, gbk, false, platform::kCodePageGbk);
    RunWidthsMemo memo;
    measured.KeepIn(memo, 7);
    RunWidths reused;
    ASSERT_TRUE(reused.MeasureFrom(memo, 7, gbk, false, platform::kCodePageGbk));
    ASSERT_EQ(reused.Count(), int32_t(gbk.size()));
    for (int32_t from = 0; from < reused.Count(); ++from) {
        for (int32_t n = 0; from + n <= reused.Count(); ++n)
            EXPECT_EQ(reused.Width(from, n), measured.Width(from, n)) << from << " " << n;
        EXPECT_EQ(reused.StartAtOrBefore(0, from), measured.StartAtOrBefore(0, from)) << from;
        EXPECT_EQ(reused.StartAfter(0, from), measured.StartAfter(0, from)) << from;
    }
    EXPECT_FALSE(reused.MeasureFrom(memo, 7, gbk.substr(1), false, platform::kCodePageGbk));
    // Character starts are those the code page's own walk finds.
    size_t start = 0;
    // A reference walk: start moves to the next boundary once pos reaches it. In "a购...", pos 1
    // moves start to 1, and pos 2 keeps start 1 because the next boundary is 3.
    for (size_t pos = 0; pos < gbk.size(); ++pos) {
        if (platform::NextCharBoundary(platform::kCodePageGbk, gbk, start) <= pos)
            start = platform::NextCharBoundary(platform::kCodePageGbk, gbk, start);
        EXPECT_EQ(measured.StartAtOrBefore(0, int32_t(pos)), int32_t(start)) << pos;
    }
}

} // namespace
} // namespace vellum
