// A document taller than the view brings the vertical scroll bar while it is formatted, and the
// narrower client area a second pass. The first pass may stop once its lines pass the view's
// height; whatever it did, the layout must be the one a single pass at the final width makes,
// which a reformat with the bar already showing gives.
#include "tests/platform/qt_test_app.h"
#include "vellum/control/qt/vellum_widget.h"
#include "vellum/control/vellum_edit.h"
#include "widget_window.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace vellum::testing {
namespace {

struct Layout {
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>> pieces;
    int32_t height = 0;
    int32_t clientWidth = 0;
    bool operator==(const Layout&) const = default;
};

Layout LayoutOf(const TVellumEdit& edit)
{
    Layout layout;
    const TRVDrawLines& items = edit.RVData().DrawItems();
    for (int32_t i = 0; i < items.Count(); ++i) {
        const TRVDrawLineInfo& p = items[i];
        layout.pieces.emplace_back(p.ItemNo, p.TextStart, p.TextLength, p.Left, p.Top, p.Width, p.Height);
    }
    layout.height = edit.RVData().DocumentHeight();
    layout.clientWidth = edit.ClientSize().cx;
    return layout;
}

struct Case {
    const char* name;
    int lines;      // paragraphs of wrapping text
    int viewWidth;  // of the widget; 0 leaves the bar no room to narrow the client area
    bool barComes;
    bool wordWrap = true; // off, lines are as wide as their paragraphs, wider than the view
};

const Case kCases[] = {
    {"fits", 3, 400, false},
    {"just taller than the view", 14, 400, true},
    {"many views tall", 400, 400, true},
    {"no room for the bar", 400, 0, true},
    {"lines wider than the view", 40, 400, true, false},
};

TEST(ScrollBarFormatTest, LayoutIsThatOfOnePassAtTheFinalWidth)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TRVStyle style;
        TVellumEdit edit;
        std::unique_ptr<QWidget> window;
        VellumWidget* view = MakeWidgetWindow(style, edit, window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        if (c.viewWidth == 0)
            view->setFixedWidth(0);
        QCoreApplication::processEvents();
        // Lines of different lengths, long enough to wrap differently at the two widths.
        std::string text;
        for (int i = 0; i < c.lines; ++i)
            text += "paragraph " + std::to_string(i) + std::string(size_t(i % 9) * 4, 'x') +
                    " alpha beta gamma delta epsilon zeta eta theta iota kappa lambda\r\n";
        edit.SetWordWrap(c.wordWrap);
        edit.ClearDocument();
        edit.RVData().AppendTextLines(text, 0, 0, 0, false, true, RvTag());
        ASSERT_TRUE(edit.CanShowVertBar());
        edit.FormatDocument();
        const Layout first = LayoutOf(edit);
        EXPECT_EQ(edit.CanShowVertBar(), !c.barComes);
        ASSERT_FALSE(first.pieces.empty());
        EXPECT_EQ(std::get<0>(first.pieces.back()), edit.RVData().CountItems() - 1);

        edit.FormatDocument();
        EXPECT_EQ(LayoutOf(edit), first);
        EXPECT_EQ(edit.RVData().DocumentWidth() > 400, !c.wordWrap);
    }
}

} // namespace
} // namespace vellum::testing
