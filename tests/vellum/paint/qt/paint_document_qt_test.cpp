// One document painted on the Qt canvas: the selected run on the selection colour, the rest plain.
#include "tests/vellum/paint/paint_test_util.h"

#include "platform/qt/qt_canvas.h"
#include "vellum/paint/document_painter.h"

#include <QGuiApplication>

namespace vellum::testing {
namespace {

TEST(PaintDocumentOnQt, SelectedAndUnselectedColumns)
{
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    PaintDoc doc;
    doc.style.SelColor = clNavy;
    doc.style.SelTextColor = clWhite;
    platform::QtImageCanvas reference(1, 1);
    doc.data.SetCanvas(&reference);
    doc.Text(u"MMMM").More(u"MMMM").Format();
    platform::QtImageCanvas canvas(200, 40);
    PaintArgs args;
    args.canvas = &canvas;
    args.clip = {0, 0, 200, 40};
    args.controlFocused = true;
    Select(doc.data, 1, 1, 1, 5);
    PaintDocument(doc.data, args);
    const QImage& image = canvas.Image();
    const TRVDrawLineInfo& plain = doc.data.DrawItems()[0];
    const TRVDrawLineInfo& selected = doc.data.DrawItems()[1];
    auto column = [&image](int x, int top, int height, QRgb wanted) {
        int count = 0;
        for (int y = top; y < top + height; ++y)
            count += image.pixel(x, y) == wanted ? 1 : 0;
        return count;
    };
    // Text pixels: light ones on the selection, dark ones on white.
    auto inked = [&image](int x, int top, int height, bool light) {
        int count = 0;
        for (int y = top; y < top + height; ++y)
            count += (qRed(image.pixel(x, y)) > 128) == light && image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        return count;
    };
    const QRgb navy = qRgb(0, 0, 128);
    // The selected run stands on navy with white text; the plain one on white with dark text.
    for (int x = selected.Left + 1; x < selected.Left + selected.Width - 1; x += 3) {
        EXPECT_GE(column(x, selected.Top, selected.Height, navy), selected.Height / 4) << x;
    }
    int inkInSelection = 0;
    int inkInPlain = 0;
    for (int x = selected.Left; x < selected.Left + selected.Width; ++x)
        inkInSelection += inked(x, selected.Top, selected.Height, true);
    for (int x = plain.Left; x < plain.Left + plain.Width; ++x) {
        EXPECT_EQ(0, column(x, plain.Top, plain.Height, navy));
        inkInPlain += inked(x, plain.Top, plain.Height, false);
    }
    EXPECT_GT(inkInSelection, 10);
    EXPECT_GT(inkInPlain, 10);
}

} // namespace
} // namespace vellum::testing
