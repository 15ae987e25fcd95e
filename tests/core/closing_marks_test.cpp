// No wrapped line starts with a closing mark (。，、；！？ and their kin, break classes CL, EX, IS
// and NS) when the line before it could give up a character: over the sample's snapshots and
// over Chinese paragraphs in both stored forms, at many widths, on the recording canvas.
#include "core/snapshot_document.h"
#include "platform/codepage.h"
#include "platform/testing/recording_canvas.h"
#include "tests/vellum/layout/layout_test_util.h"
#include "vellum/layout/line_break.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vellum::testing {
namespace {

char16_t FirstCharOf(const TCustomRVFormattedData& data, const TRVDrawLineInfo& piece)
{
    const TCustomRVItemInfo& item = *data.ItemAt(piece.ItemNo);
    const size_t start = size_t(piece.TextStart - 1);
    if (item.UnicodeText())
        return 2 * start + 1 < item.Text.size() ? char16_t(uint8_t(item.Text[2 * start]) | uint8_t(item.Text[2 * start + 1]) << 8)
                                                : 0;
    const std::u16string text = platform::ToUtf16(std::string_view(item.Text).substr(std::min(start, item.Text.size()), 2),
                                                  data.CodePageOfStyle(data.EffectiveStyleNo(item)));
    return text.empty() ? 0 : text[0];
}

// The wrapped lines of DATA that start with a closing mark although the piece before them, of
// the same item, could have given up a character; "" when none.
std::string Offenders(const TCustomRVFormattedData& data)
{
    std::string out;
    const TRVDrawLines& pieces = data.DrawItems();
    for (int32_t d = 1; d < pieces.Count(); ++d) {
        const TRVDrawLineInfo& piece = pieces[d];
        const TRVDrawLineInfo& before = pieces[d - 1];
        if (!piece.IsFirstOfLine() || piece.ItemNo != before.ItemNo || piece.TextLength == 0 || before.TextLength < 2)
            continue;
        if (ForbidsLineStart(LineBreakClassOf(FirstCharOf(data, piece))))
            out += "item " + std::to_string(piece.ItemNo) + " at " + std::to_string(piece.TextStart) + "; ";
    }
    return out;
}

TEST(ClosingMarks, NeverStartAWrappedLineInTheSample)
{
    const std::filesystem::path data3 = std::filesystem::path(WENLOCKE_SOURCE_DIR) / "sample" / "data3";
    int checked = 0;
    for (const auto& folder : std::filesystem::directory_iterator(data3)) {
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            wenlocke::SnapshotDocument doc;
            wenlocke::OpenSnapshot(doc, file.path().string());
            platform::RecordingCanvas canvas(1, 1, 96, 96);
            doc.Data.SetCanvas(&canvas);
            for (int32_t width = 300; width <= 1400; width += 61) {
                doc.Data.SetClientSize(width, 100000);
                doc.Data.FormatWhole();
                EXPECT_EQ(Offenders(doc.Data), "") << file.path() << " at " << width;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 500);
}

TEST(ClosingMarks, KeepTheCharacterBeforeThemInBothStoredForms)
{
    const std::u16string paragraph =
        u"早上去公园跑步，空气很好。公园里的玉兰花已经开了、白色和紫色的花挂满枝头；很多老人在树下打太极拳！"
        u"我沿着湖边跑了三圈？大概五公里」出了一身汗，感觉整个人都轻松了许多。";
    for (int32_t styleNo : {kPlain, kGbk}) {
        LayoutDoc doc;
        doc.Text(paragraph, styleNo);
        for (int32_t width = 40; width <= 700; ++width) {
            doc.Format(width);
            ASSERT_EQ(Offenders(doc.data), "") << "style " << styleNo << " at " << width;
        }
    }
}

} // namespace
} // namespace vellum::testing
