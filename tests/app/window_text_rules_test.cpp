// Pure rules of the window program: the error box's final period and the command line.
#include "app/command_line.h"
#include "app/message_sink.h"

#include <gtest/gtest.h>

// Lets gtest print QString values in failed expectations as quoted UTF-8 text. gtest looks for a
// PrintTo overload for the type when it reports values.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace wenlocke {
namespace {

// As the cases show, an empty text stays empty. A period is added only when the last character's
// code is above that of '.' (0x2E), so '/' (0x2F), '2', 'z' and CJK characters get one, while ')',
// '-', ',', '!', '"', a blank or a period do not.
TEST(ErrorBoxText, AddsPeriodOnlyAfterCharactersThatSortAfterIt)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"List index out of bounds (1)", "List index out of bounds (1)"},
        {"Cannot open file \"a.txt\". No such file or directory",
         "Cannot open file \"a.txt\". No such file or directory."},
        {"Done.", "Done."},
        {"Really!", "Really!"},
        {"trailing blank ", "trailing blank "},
        {"a-", "a-"},
        {"a,", "a,"},
        {"a/", "a/."},
        {"version 2", "version 2."},
        {"ends in z", "ends in z."},
        {"中文", "中文."},
        {"句号。", "句号。."},
        {"\"quoted\"", "\"quoted\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}

// The cases show the parse. The first bare argument is the data argument, and later bare ones are
// ignored. Options may come before it, and --screenshot needs a value. --select takes one to three
// comma-separated non-negative integers, keeping their order and any duplicates. An unknown
// option, or one given as =value, is refused.
TEST(ProgramOptions, ParsesDataScreenshotAndRows)
{
    const struct {
        std::vector<std::string> args;
        bool ok;
        std::string data;
        std::string screenshot;
        std::vector<int> rows;
        // Defaults to false, so cases without --new-window can leave it out.
        bool newWindow = false;
    } cases[] = {
        {{}, true, "", "", {}},
        {{"sample"}, true, "sample", "", {}},
        {{"sample", "ignored", "too"}, true, "sample", "", {}},
        {{"/abs/data"}, true, "/abs/data", "", {}},
        {{"sample", "--screenshot", "a.png"}, true, "sample", "a.png", {}},
        {{"--screenshot", "a.png", "sample", "--select", "0,1,2"}, true, "sample", "a.png", {0, 1, 2}},
        {{"sample", "--screenshot", "a.png", "--select", "3"}, true, "sample", "a.png", {3}},
        {{"sample", "--screenshot", "a.png", "--select", "0,1"}, true, "sample", "a.png", {0, 1}},
        {{"sample", "--screenshot"}, false, "", "", {}},
        {{"sample", "--select", "0,0,0"}, true, "sample", "", {0, 0, 0}},
        {{"--select", "2,1"}, true, "", "", {2, 1}},
        {{"sample", "--screenshot", "a.png", "--select", "0,0,0,0"}, false, "", "", {}},
        {{"sample", "--screenshot", "a.png", "--select", "0,,1"}, false, "", "", {}},
        {{"sample", "--screenshot", "a.png", "--select", "-1"}, false, "", "", {}},
        {{"sample", "--screenshot", "a.png", "--select", "1x"}, false, "", "", {}},
        {{"sample", "--verbose"}, false, "", "", {}},
        {{"--new-window", "sample", "--select", "2,2"}, true, "sample", "", {2, 2}, true},
        {{"sample", "--new-window=yes"}, false, "", "", {}},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<ProgramOptions> options = ParseProgramOptions(c.args, &error);
        const std::string where = c.args.empty() ? "(none)" : c.args.back();
        // ASSERT rather than EXPECT, because the checks below dereference options and it must then
        // hold a value.
        ASSERT_EQ(options.has_value(), c.ok) << where;
        if (!c.ok) {
            // A refused command line must come with a message.
            EXPECT_FALSE(error.empty()) << where;
            continue;
        }
        EXPECT_EQ(options->dataArgument, c.data) << where;
        EXPECT_EQ(options->screenshotPath, c.screenshot) << where;
        EXPECT_EQ(options->selectRows, c.rows) << where;
        EXPECT_EQ(options->newWindow, c.newWindow) << where;
    }
}

} // namespace
} // namespace wenlocke
