// The history span beside the settings: stamps and durations at their limits, the three lines
// for typed settings and a notebook's snapshot names, and the label in the window on the sample.
#include "core/history_span.h"
#include "app/rows/history_span_label.h"
#include "app/main_window.h"
#include "window_test_util.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace wenlocke {
namespace {

// Each stamp must be exactly 14 digits naming a real calendar moment: 29 February passes in 2024
// and 2000 but not in 2023 or 1900, and month 13, month or day 00, hour 24, minute 60 or second 60
// fail, as do a sign, a letter, separators or a digit too few or too many.
TEST(HistorySpan, Stamps)
{
    struct Case {
        const char* stamp;
        bool valid;
    };
    const Case cases[] = {
        {"20240311081502", true},  {"00000101000000", true},  {"99991231235959", true},
        {"20240229120000", true},  {"20230229120000", false}, {"19000229120000", false},
        {"20000229120000", true},  {"20241301000000", false}, {"20240001000000", false},
        {"20240100000000", false}, {"20240431000000", false}, {"20240311240000", false},
        {"20240311236000", false}, {"20240311235960", false}, {"2024031108150", false},
        {"202403110815021", false}, {"2024031108150a", false}, {"2024-3-11 08:15", false},
        {"", false},               {"+0240311081502", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseStamp(c.stamp).has_value(), c.valid) << c.stamp;
    // A valid stamp splits into four digits of year, then two each for month, day, hour, minute
    // and second, so "081502" gives 8, 15 and 2.
    const std::optional<StampTime> time = ParseStamp("20240311081502");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->year, 2024);
    EXPECT_EQ(time->month, 3);
    EXPECT_EQ(time->day, 11);
    EXPECT_EQ(time->hour, 8);
    EXPECT_EQ(time->minute, 15);
    EXPECT_EQ(time->second, 2);
}

// Zero units are left out, so 60 reads "1 小时" and 1440 reads "1 天". From a day up only days and
// hours show, which is why 1441 drops its minute, while 200 minutes give 3 hours 20.
TEST(HistorySpan, Durations)
{
    struct Case {
        int64_t minutes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 分钟"},
        {1, "1 分钟"},
        {59, "59 分钟"},
        {60, "1 小时"},
        {200, "3 小时 20 分钟"},
        {1439, "23 小时 59 分钟"},
        {1440, "1 天"},
        {1441, "1 天"},
        {1500, "1 天 1 小时"},
        {4611686014132420609LL, "3202559732036403 天 4 小时"}, // (2^31 - 1)^2
    };
    for (const Case& c : cases)
        EXPECT_EQ(DurationText(c.minutes), c.text) << c.minutes;
}

// Coverage is count times interval: 40 × 5 = 200 minutes reads "3 小时 20 分钟". "  $A" reads as 10,
// and 2147483648, one past the 32-bit limit, is a bad number. The warning appears only when the
// count is below the existing snapshots, e.g. 8 − 5 = 3 deleted.
TEST(HistorySpan, Lines)
{
    const std::vector<std::string> eight = {"20240311081502", "20240311084007", "20240312190533", "20240313072011",
                                            "20240313203348", "20240315111520", "20240315112903", "20240316095844"};
    // When chosen is false the existing line stays empty whatever the stamps; when true, an empty
    // list still gives "现有 0 个".
    struct Case {
        const char* interval;
        const char* count;
        std::vector<std::string> stamps;
        bool chosen;
        HistorySpanText expected;
    };
    const Case cases[] = {
        {"5", "40", eight, true,
         {"约可找回最近 3 小时 20 分钟的编辑（40 × 5 分钟）", "现有 8 个，3月11日 08:15 – 3月16日 09:58", ""}},
        {"5", "40", {}, false, {"约可找回最近 3 小时 20 分钟的编辑（40 × 5 分钟）", "", ""}},
        {"5", "8", eight, true, {"约可找回最近 40 分钟的编辑（8 × 5 分钟）", "现有 8 个，3月11日 08:15 – 3月16日 09:58", ""}},
        {"  $A", "5", eight, true,
         {"约可找回最近 50 分钟的编辑（5 × 10 分钟）", "现有 8 个，3月11日 08:15 – 3月16日 09:58",
          "改为 5 个后，下次打开记事本将删去最早的 3 个"}},
        {"1", "1", {"20240311081502"}, true, {"约可找回最近 1 分钟的编辑（1 × 1 分钟）", "现有 1 个，3月11日 08:15", ""}},
        {"2147483647", "2147483647", {}, true,
         {"约可找回最近 3202559732036403 天 4 小时的编辑（2147483647 × 2147483647 分钟）", "现有 0 个", ""}},
        // Across a year the years are said; names that are no time stamp count but give no time.
        {"3", "50", {"20231231235900", "x.bak", "20240101001000", "20241399000000"}, true,
         {"约可找回最近 2 小时 30 分钟的编辑（50 × 3 分钟）", "现有 4 个，2023年12月31日 23:59 – 2024年1月1日 00:10", ""}},
        {"3", "50", {"abc", "2024031108150"}, true, {"约可找回最近 2 小时 30 分钟的编辑（50 × 3 分钟）", "现有 2 个", ""}},
        // The confirm button's number rules: nothing follows, 32 bits, at least 1.
        {"12a", "40", eight, true, {"数字格式不对，无法估算可找回的时间", "现有 8 个，3月11日 08:15 – 3月16日 09:58", ""}},
        {"5", "", {}, false, {"数字格式不对，无法估算可找回的时间", "", ""}},
        {"2147483648", "1", {}, false, {"数字格式不对，无法估算可找回的时间", "", ""}},
        {"0", "40", {}, false, {"值太小，无法估算可找回的时间", "", ""}},
        {"5", "-5", eight, true, {"值太小，无法估算可找回的时间", "现有 8 个，3月11日 08:15 – 3月16日 09:58", ""}},
    };
    // A bad or too small setting replaces only the coverage line; the existing line is still built
    // from the stamps, as the "12a" and "-5" cases show.
    for (const Case& c : cases) {
        const HistorySpanText text = DescribeHistorySpan(c.interval, c.count, c.stamps, c.chosen);
        EXPECT_EQ(text.coverage, c.expected.coverage) << c.interval << " / " << c.count;
        EXPECT_EQ(text.existing, c.expected.existing) << c.interval << " / " << c.count;
        EXPECT_EQ(text.warning, c.expected.warning) << c.interval << " / " << c.count;
    }
}

// The sample's first notebook of the first group holds the same eight stamps as the Lines test,
// and its stored settings are 5 and 40.
TEST(HistorySpan, TheLabelFollowsFieldsAndNotebooks)
{
    testing::EnsureApplication();
    testing::RecordingSink sink;
    MainWindowEnvironment environment;
    environment.dataArgument = std::string(WENLOCKE_BIN_DIR) + "/sample";
    environment.workArea = QRect(0, 0, 1280, 1040);
    environment.messages = &sink;
    MainWindow window(std::move(environment));
    const QLabel* label = window.Parts().spanLabel->Label;
    // With no notebook chosen the label holds only the coverage line, and empty lines are not
    // joined in.
    EXPECT_EQ(label->text(), QString::fromUtf8("约可找回最近 3 小时 20 分钟的编辑（40 × 5 分钟）"));
    window.Parts().groupList->setCurrentRow(0);
    window.Parts().notebookList->setCurrentRow(0);
    EXPECT_EQ(label->text(), QString::fromUtf8("约可找回最近 3 小时 20 分钟的编辑（40 × 5 分钟）<br>"
                                               "现有 8 个，3月11日 08:15 – 3月16日 09:58"));
    // Editing the count field updates the label at once, without the confirm button; 8 existing
    // against 6 gives the red warning about 2.
    window.Parts().countEdit->setText("6");
    EXPECT_EQ(label->text(), QString::fromUtf8("约可找回最近 30 分钟的编辑（6 × 5 分钟）<br>"
                                               "现有 8 个，3月11日 08:15 – 3月16日 09:58<br>"
                                               "<span style=\"color:#b00000\">改为 6 个后，下次打开记事本将删去最早的 2 个</span>"));
    // Beside capacityNote, inside the settings' group box.
    EXPECT_EQ(label->parentWidget(), window.Parts().settingsBox);
    // The label starts 17 pixels past capacityNote's right edge as QRect::right() counts it.
    EXPECT_EQ(label->x(), window.Parts().capacityNote->geometry().right() + 17);
    EXPECT_LE(label->geometry().bottom(), window.Parts().settingsBox->height());
    EXPECT_FALSE(label->isHidden());
    // The tooltip carries the same three lines joined by newlines, without HTML.
    EXPECT_EQ(window.Parts().countEdit->toolTip(), QString::fromUtf8("约可找回最近 30 分钟的编辑（6 × 5 分钟）\n"
                                                       "现有 8 个，3月11日 08:15 – 3月16日 09:58\n"
                                                       "改为 6 个后，下次打开记事本将删去最早的 2 个"));
}

// An 800 × 600 work area leaves no room for the label, so it is hidden and the field's tooltip
// alone gives the coverage.
TEST(HistorySpan, ANarrowWindowKeepsOnlyTheTooltip)
{
    testing::EnsureApplication();
    testing::RecordingSink sink;
    MainWindowEnvironment environment;
    environment.dataArgument = std::string(WENLOCKE_BIN_DIR) + "/sample";
    environment.workArea = QRect(0, 0, 800, 600);
    environment.messages = &sink;
    MainWindow window(std::move(environment));
    EXPECT_TRUE(window.Parts().spanLabel->Label->isHidden());
    EXPECT_EQ(window.Parts().intervalEdit->toolTip(), QString::fromUtf8("约可找回最近 3 小时 20 分钟的编辑（40 × 5 分钟）"));
}

} // namespace
} // namespace wenlocke
