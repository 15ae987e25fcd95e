// The comparison session without a window: what it asks of the display, the label and counter it
// keeps, the change it selects once a comparison is shown, F7 coming round, and the sides swapped.
#include "app/compare/comparison_session.h"

#include "window_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wenlocke {
namespace {

// A display that records what it is asked and finishes a comparison when the test says so.
class FakeDisplay : public ComparisonDisplay {
public:
    // Records the request with the paths the session resolved and keeps the callback until Finish;
    // a second request before Finish replaces the kept callback, so only the latest comparison can
    // be finished.
    void ShowComparison(const std::string& olderPath, const std::string& newerPath,
                        std::function<void(const ComparisonSummary&)> done) override
    {
        calls.push_back("compare " + olderPath + " " + newerPath);
        m_done = std::move(done);
    }
    void SelectChange(int index) override { calls.push_back("select " + std::to_string(index)); }
    void SetSideBySide(bool on) override { calls.push_back(on ? "side by side" : "one document"); }
    // Offsets below 100 map to change offset/10, so 35 gives change 3; 100 and above give -1,
    // which the selection cases use as an offset after every change.
    int ChangeAtOffset(uint32_t newerOffset) const override { return newerOffset >= 100 ? -1 : int(newerOffset / 10); }
    // Hunk n is change n+1, so hunk 1 gives change 2 and hunk 9 gives 10, past any change count
    // used here.
    int ChangeOfHunk(int hunk) const override { return hunk + 1; }
    ChangeWords WordsOfChange(int index) const override
    {
        ChangeWords words;
        // The inserted words are 词 followed by the index as one digit, so change 0 is spoken as 词0
        // and change 1 as 词1.
        words.inserted = u"词" + std::u16string(1, char16_t(u'0' + index));
        return words;
    }
    // Returns whatever the test stored in top, so a test sets top before the session reads it.
    Anchor TopAnchor() const override { return top; }
    bool ShowAnchor(const Anchor& anchor) override
    {
        // Records the anchor's text and offset and always reports success, so the session never
        // has to fall back.
        calls.push_back("anchor " + anchor.text + " " + std::to_string(anchor.offset));
        return true;
    }

    // Finishes the comparison asked for last with SUMMARY.
    void Finish(const ComparisonSummary& summary)
    {
        // Moving the callback out and clearing it before calling means a comparison asked for
        // inside done keeps its own callback, and a second Finish with nothing new asked fails.
        auto done = std::move(m_done);
        m_done = nullptr;
        // ASSERT_TRUE in a void helper only returns from Finish; the test itself goes on.
        ASSERT_TRUE(done);
        done(summary);
    }

    std::vector<std::string> calls;
    Anchor top;

private:
    std::function<void(const ComparisonSummary&)> m_done;
};

// Every shown summary from here has +5 −2 characters and 1 format change, which the label renders
// as "+5 −2 个字符，格式 1 处"; only the change count varies.
ComparisonSummary Found(int changes)
{
    ComparisonSummary summary;
    summary.shown = true;
    summary.inserted = 5;
    summary.deleted = 2;
    summary.formatChanges = 1;
    summary.changes = changes;
    return summary;
}

class ComparisonSessionTest : public ::testing::Test {
protected:
    void SetUp() override { testing::EnsureApplication(); }

    QString LabelText() const { return m_session.Label() ? ComparisonLabelText(*m_session.Label()) : QString(); }

    FakeDisplay m_display;
    // Rows reach the display through this resolver, so Start("a", "b") is recorded as "compare
    // /s/a /s/b".
    ComparisonSession m_session{m_display, [](const std::string& row) { return "/s/" + row; }};
};

TEST_F(ComparisonSessionTest, RunsThenShowsWithItsLabelAndFirstChange)
{
    int stateChanges = 0;
    // One StateChanged for Start and one when the comparison finishes gives the 2 checked below.
    QObject::connect(&m_session, &ComparisonSession::StateChanged, [&] { ++stateChanges; });
    m_session.Start("a", "b");
    EXPECT_TRUE(m_session.Running());
    EXPECT_FALSE(m_session.Shown());
    EXPECT_EQ(LabelText(), QString::fromUtf8("旧：a  新：b（正在比较……）"));
    m_display.Finish(Found(3));
    EXPECT_FALSE(m_session.Running());
    EXPECT_TRUE(m_session.Shown());
    EXPECT_EQ(m_session.ChangeCount(), 3);
    EXPECT_EQ(m_session.CurrentChange(), 0);
    EXPECT_EQ(LabelText(), QString::fromUtf8("旧：a  新：b（+5 \u22122 个字符，格式 1 处）"));
    EXPECT_EQ(m_session.CounterText(), QString::fromUtf8("第 1/3 处修改"));
    // Once shown, the session selects the first change by itself, which the display records as
    // "select 0".
    EXPECT_EQ(m_display.calls, (std::vector<std::string>{"compare /s/a /s/b", "select 0"}));
    EXPECT_EQ(stateChanges, 2);
    // End drops the label, the counter and the change count together.
    m_session.End();
    EXPECT_FALSE(m_session.Active());
    EXPECT_EQ(m_session.ChangeCount(), 0);
    EXPECT_FALSE(m_session.Label());
    EXPECT_EQ(m_session.CounterText(), QString());
}

TEST_F(ComparisonSessionTest, FailedAndSameComparisonsSayWhat)
{
    m_session.Start("a", "b");
    // A default summary is not shown, and the label reports that the snapshot file no longer
    // exists, with no changes counted.
    m_display.Finish({});
    EXPECT_EQ(LabelText(), QString::fromUtf8("旧：a  新：b（无法比较：快照文件已不存在）"));
    EXPECT_EQ(m_session.ChangeCount(), 0);
    m_session.Start("a", "b");
    ComparisonSummary same;
    same.shown = true;
    same.same = true;
    m_display.Finish(same);
    EXPECT_EQ(LabelText(), QString::fromUtf8("旧：a  新：b（内容相同）"));
    // Identical content leaves no change to select, so the current change is -1 rather than 0.
    EXPECT_EQ(m_session.CurrentChange(), -1);
}

// What the comparison's options let pass is counted in the label, changed or not, in its short
// form too.
TEST_F(ComparisonSessionTest, LabelCountsWhatWasIgnored)
{
    // Ignored counts add up: 1 ignored and 3 ignored format changes give 4; identical content has
    // an empty short form, and the short form of a change drops 个字符.
    const struct {
        uint64_t inserted;
        uint64_t ignored;
        uint64_t ignoredFormat;
        const char* state;
        const char* shortState;
    } cases[] = {
        {0, 2, 0, "内容相同，已忽略 2 处", ""},
        {0, 1, 3, "内容相同，已忽略 4 处", ""},
        {5, 1, 0, "+5 −0 个字符，已忽略 1 处", "+5 −0，已忽略 1 处"},
        {5, 0, 0, "+5 −0 个字符", "+5 −0"},
    };
    for (const auto& c : cases) {
        m_session.Start("a", "b");
        ComparisonSummary summary;
        summary.shown = true;
        // Content counts as the same only when nothing was inserted, and then there are no
        // changes.
        summary.same = c.inserted == 0;
        summary.inserted = c.inserted;
        summary.changes = c.inserted == 0 ? 0 : 1;
        summary.ignoredChanges = c.ignored;
        summary.ignoredFormatChanges = c.ignoredFormat;
        m_display.Finish(summary);
        ASSERT_TRUE(m_session.Label());
        EXPECT_EQ(m_session.Label()->state, QString::fromUtf8(c.state));
        EXPECT_EQ(m_session.Label()->shortState, QString::fromUtf8(c.shortState));
    }
}

// Swapping compares the newer snapshot as the old side: both paths change places.
TEST_F(ComparisonSessionTest, SwapSidesComparesTheOtherWayRound)
{
    m_session.Start("older", "newer");
    m_display.Finish(Found(2));
    // Swapping a shown comparison starts a new one with the rows exchanged, resolved again through
    // the "/s/" prefix.
    m_session.SwapSides();
    EXPECT_EQ(m_session.OlderRow(), "newer");
    EXPECT_EQ(m_session.NewerRow(), "older");
    EXPECT_EQ(m_display.calls.back(), "compare /s/newer /s/older");
    // While it runs too.
    m_session.SwapSides();
    // The first swap's comparison was never finished, yet a second swap still starts one the other
    // way round.
    EXPECT_EQ(m_display.calls.back(), "compare /s/older /s/newer");
}

struct StepCase {
    int from;
    int step;
    int to;
    const char* counter;
};

TEST_F(ComparisonSessionTest, F7ComesRoundAtTheEndsWithANotice)
{
    const StepCase kSteps[] = {
        {0, 1, 1, "第 2/3 处修改"},
        {2, 1, 0, "第 1/3 处修改  已回到第一处"},
        {0, -1, 2, "第 3/3 处修改  已回到最后一处"},
        {1, -1, 0, "第 1/3 处修改"},
    };
    m_session.Start("a", "b");
    m_display.Finish(Found(3));
    for (const StepCase& step : kSteps) {
        // Traces each case as from*10+step, so from 2 with step 1 shows as 21 and from 0 with step
        // -1 as -1.
        SCOPED_TRACE(step.from * 10 + step.step);
        // An empty notice clears the previous step's wrap notice, so the counter shows only what
        // this step adds.
        m_session.ShowNotice(QString());
        // With three changes SelectChange accepts 0 to 2; the checks after the loop show that 3
        // and -1 are refused.
        ASSERT_TRUE(m_session.SelectChange(step.from));
        // Stepping past either end wraps: from 2 by +1 gives 0 with 已回到第一处, from 0 by -1 gives 2
        // with 已回到最后一处.
        m_session.GoToChange(step.step);
        EXPECT_EQ(m_session.CurrentChange(), step.to);
        EXPECT_EQ(m_session.CounterText(), QString::fromUtf8(step.counter));
    }
    EXPECT_FALSE(m_session.SelectChange(3));
    EXPECT_FALSE(m_session.SelectChange(-1));
}

struct SelectCase {
    const char* name;
    ChangeToSelect select;
    int changes;
    int selected;
};

TEST_F(ComparisonSessionTest, SelectsTheChangeAskedForOnceShown)
{
    // Traced through the display: offset 35 is change 35/10 = 3; offset 500 gives -1 and falls
    // back to 0; hunk 1 is change 2; hunk 9 gives 10 and is held at the last change, 3 of 4;
    // number 7 is held at 3 as well.
    const SelectCase kCases[] = {
        {"first", {}, 4, 0},
        {"offset 35 in change 3", {ChangeToSelect::By::NewerOffset, 35}, 5, 3},
        {"offset after every change", {ChangeToSelect::By::NewerOffset, 500}, 5, 0},
        {"hunk 1 is change 2", {ChangeToSelect::By::Hunk, 1}, 4, 2},
        {"hunk past the last", {ChangeToSelect::By::Hunk, 9}, 4, 3},
        {"number 2", {ChangeToSelect::By::Number, 2}, 4, 2},
        {"number past the last", {ChangeToSelect::By::Number, 7}, 4, 3},
    };
    for (const SelectCase& test : kCases) {
        SCOPED_TRACE(test.name);
        m_session.Start("a", "b");
        m_session.SelectOnceShown(test.select);
        m_display.Finish(Found(test.changes));
        EXPECT_EQ(m_session.CurrentChange(), test.selected);
        // Only the comparison it was asked for selects it.
        m_session.Start("a", "b");
        m_display.Finish(Found(test.changes));
        EXPECT_EQ(m_session.CurrentChange(), 0);
    }
    // Nothing running: nothing to ask.
    m_session.SelectOnceShown({ChangeToSelect::By::Number, 2});
    m_session.Start("a", "b");
    m_display.Finish(Found(4));
    EXPECT_EQ(m_session.CurrentChange(), 0);
}

// The other form keeps the selected change; without one, the paragraph at the top.
TEST_F(ComparisonSessionTest, SideBySideKeepsTheChangeOrTheTop)
{
    // With nothing compared yet, switching the form only tells the display.
    m_session.SetSideBySide(true);
    EXPECT_EQ(m_display.calls, (std::vector<std::string>{"side by side"}));
    m_session.Start("a", "b");
    m_display.Finish(Found(4));
    m_session.SelectChange(2);
    // Switching form while shown starts the comparison again; once finished it selects the change
    // that was selected before, 2, instead of the first.
    m_session.SetSideBySide(false);
    EXPECT_TRUE(m_session.Running());
    m_display.Finish(Found(4));
    EXPECT_EQ(m_session.CurrentChange(), 2);

    ComparisonSummary same = Found(0);
    same.same = true;
    m_session.Start("a", "b");
    m_display.Finish(same);
    // Set only after the first finish, and with just its text and 7 given, so the anchor shown
    // after the rerun carries offset 0.
    m_display.top = {"top", 7};
    m_display.calls.clear();
    m_session.SetSideBySide(true);
    m_display.Finish(same);
    // Identical content has no selected change, so the rerun keeps the place through the top
    // anchor rather than a select call.
    EXPECT_EQ(m_display.calls, (std::vector<std::string>{"side by side", "compare /s/a /s/b", "anchor top 0"}));
}

// Stepping in review from a/b: the snapshot both comparisons share keeps its place.
TEST_F(ComparisonSessionTest, ReviewKeepsTheSharedSnapshotsPlace)
{
    struct ReviewCase {
        const char* older;
        const char* newer;
        const char* shown; // "older", "newer" or "" (by text and number)
        uint32_t offset;
    };
    const ReviewCase kCases[] = {
        {"b", "c", "older", 40}, // down: b was the newer side, is now the older
        {"0", "a", "newer", 30}, // up: a was the older side, is now the newer
        {"x", "y", "", 0},       // nothing shared
    };
    for (const ReviewCase& test : kCases) {
        SCOPED_TRACE(test.older);
        m_session.Start("a", "b");
        m_display.Finish(Found(1));
        // The anchor carries 30 and 40 and a true flag; the cases below expect 40 when b moves to
        // the old side and 30 when a moves to the new side.
        m_display.top = {"top", 7, 30, 40, true};
        const ReviewPlace place = m_session.Place();
        // Place is taken from the a/b comparison before the new one starts, since starting
        // replaces the rows.
        m_session.Start(test.older, test.newer);
        // The anchor is worked out from the rows of the comparison now running against the rows
        // saved in place; with no row shared, no side is set and the offset is 0.
        const ComparisonDisplay::Anchor kept = m_session.SharedAnchor(place.top, place.olderRow, place.newerRow);
        const std::string side = !kept.showSide                                      ? ""
                                 : *kept.showSide == vellum::compare::Side::Older ? "older"
                                                                                   : "newer";
        EXPECT_EQ(side, test.shown);
        EXPECT_EQ(kept.offset, test.offset);
        // KeepPlace makes the next finish show the kept anchor instead of selecting a change,
        // hence only an anchor call and a current change of -1.
        m_session.KeepPlace(place);
        m_display.calls.clear();
        m_display.Finish(Found(1));
        EXPECT_EQ(m_display.calls, (std::vector<std::string>{"anchor top " + std::to_string(test.offset)}));
        EXPECT_EQ(m_session.CurrentChange(), -1);
    }
}

// What a screen reader is told: the label and the first change once shown, each F7 step, the
// notice when review comes round, and the label alone when nothing changed.
TEST_F(ComparisonSessionTest, SpeaksEachStep)
{
    QStringList spoken;
    // Each sentence the session speaks is collected in order to be compared as a whole at the end.
    QObject::connect(&m_session, &ComparisonSession::Spoken, [&](const QString& sentence) { spoken << sentence; });
    m_session.Start("a", "b");
    m_display.Finish(Found(2));
    // With two changes: +1 from 0 reaches 1, +1 again wraps to 0 with its notice, and -1 then
    // wraps to 1 with the other notice.
    m_session.GoToChange(1);
    m_session.GoToChange(1);
    m_session.GoToChange(-1);
    // A notice given directly is spoken on its own, without a change.
    m_session.ShowNotice(QString::fromUtf8("这是最早的版本"));
    ComparisonSummary same;
    same.shown = true;
    same.same = true;
    m_session.Start("b", "c");
    // Identical content speaks only the label, with no change after it.
    m_display.Finish(same);
    EXPECT_EQ(spoken, (QStringList{
                          QString::fromUtf8("旧：a  新：b（+5 \u22122 个字符，格式 1 处）。第 1/2 处：插入“词0”"),
                          QString::fromUtf8("第 2/2 处：插入“词1”"),
                          QString::fromUtf8("已回到第一处。第 1/2 处：插入“词0”"),
                          QString::fromUtf8("已回到最后一处。第 2/2 处：插入“词1”"),
                          QString::fromUtf8("这是最早的版本"),
                          QString::fromUtf8("旧：b  新：c（内容相同）"),
                      }));
}

} // namespace
} // namespace wenlocke
