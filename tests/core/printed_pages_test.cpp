// A snapshot and a comparison on printed pages: the heading and number of every page, the
// document's lines spread over the pages, the comparison's marks kept.
#include "core/printed_pages.h"
#include "platform/testing/recording_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace wenlocke {
namespace {

const std::string kSample = std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3/";

// Pages recorded on the test canvas, as small as a test wants them.
class RecordedPages : public platform::PageSurface {
public:
    explicit RecordedPages(platform::Size size) : m_size(size) {}
    platform::Size PageSize() const override { return m_size; }
    platform::Canvas& Reference() override { return m_reference; }
    platform::Canvas* NewPage() override
    {
        if (int(pages.size()) == refuseAfter)
            return nullptr;
        pages.push_back(std::make_unique<platform::RecordingCanvas>(m_size.cx, m_size.cy, 96, 96));
        return pages.back().get();
    }
    bool Finish() override { return true; }

    std::vector<std::unique_ptr<platform::RecordingCanvas>> pages;
    int refuseAfter = -1;

private:
    platform::Size m_size;
    platform::RecordingCanvas m_reference{1, 1, 96, 96};
};

bool Has(const std::string& dump, const std::string& text)
{
    return dump.find(text) != std::string::npos;
}

TEST(PrintedPages, HeadingNamesTheNotebookAndTheSaves)
{
    struct Case {
        std::string notebook, older, newer, heading;
    };
    const Case cases[] = {
        {"购物清单", "20240311081500", "20240312093000", "购物清单 · 2024年3月11日 08:15 → 2024年3月12日 09:30"},
        {"读书", "20231231235000", "", "读书 · 2023年12月31日 23:50"},
        {"", "20240311081500", "", "2024年3月11日 08:15"},
        {"读书", "old", "20241399000000", "读书 · old → 20241399000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageHeading(c.notebook, c.older, c.newer), c.heading);
    EXPECT_EQ(PageNumberText(2, 15), u"第 2 页，共 15 页");
}

// The sample pair with a word replaced, a deleted and a moved paragraph and a new line, on
// pages short enough to take several.
TEST(PrintedPages, ComparisonSpreadsOverNumberedPagesWithItsMarks)
{
    SnapshotComparison comparison(kSample + "3002/20240321090000.txt", kSample + "3002/20240321093000.txt");
    RecordedPages surface({400, 120});
    const std::string heading = "3002 · 2024年3月21日 09:00 → 2024年3月21日 09:30";
    const int pages = PrintComparison(comparison, heading, surface);
    ASSERT_GE(pages, 3);
    ASSERT_EQ(size_t(pages), surface.pages.size());
    std::string all;
    for (int i = 0; i < pages; ++i) {
        const std::string dump = surface.pages[size_t(i)]->Dump();
        const std::string number = "第 " + std::to_string(i + 1) + " 页，共 " + std::to_string(pages) + " 页";
        EXPECT_TRUE(Has(dump, "textW 0,4 \"" + heading + "\"")) << i;
        EXPECT_TRUE(Has(dump, "\"" + number + "\"")) << i;
        // The document starts below the heading and its rule.
        EXPECT_TRUE(Has(dump, "clip 0,30,400,")) << i;
        all += dump;
    }
    // The first line is on the first page only; the new last paragraph on the last.
    EXPECT_TRUE(Has(surface.pages[0]->Dump(), "\"修订样例\""));
    EXPECT_TRUE(Has(surface.pages.back()->Dump(), "新加的一段"));
    // Deleted runs stay, struck out in dark red; inserted ones lie on pale green.
    EXPECT_TRUE(Has(all, "\"brown\" font=Arial/-13/S color=#0000C0")) << all;
    EXPECT_TRUE(Has(all, "\"red\" font=Arial/-13 color=sys8 back=#C8F0C8")) << all;
    // The moved paragraph's badge, which only the comparison's marks draw.
    EXPECT_TRUE(Has(all, " #A04080\n")) << all;
}

TEST(PrintedPages, SnapshotOnOnePageAndARefusedPage)
{
    SnapshotDocument doc;
    ASSERT_TRUE(OpenSnapshot(doc, kSample + "3002/20240321090000.txt"));
    RecordedPages tall({600, 2000});
    EXPECT_EQ(PrintDocument(doc.Data, "3002 · 2024年3月21日 09:00", tall), 1);
    ASSERT_EQ(tall.pages.size(), 1u);
    EXPECT_TRUE(Has(tall.pages[0]->Dump(), "\"第 1 页，共 1 页\""));
    EXPECT_TRUE(Has(tall.pages[0]->Dump(), "\"The quick brown fox jumps over the lazy dog.\""));

    RecordedPages refusing({600, 120});
    refusing.refuseAfter = 1;
    EXPECT_EQ(PrintDocument(doc.Data, "x", refusing), 0);
    EXPECT_EQ(refusing.pages.size(), 1u);
}

} // namespace
} // namespace wenlocke
