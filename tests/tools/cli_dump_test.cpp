// wenlocke-cli dump: the JSON it prints for a snapshot, for a broken one, and its usage error.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "tests/tools/cli_run.h"
#include "tests/vellum/rvf/printable_bytes.h"
#include "vellum/rvf/rvf_style_records.h"
#include "vellum/style/font_info.h"
#include "vellum/style/list_info.h"

namespace {

namespace fs = std::filesystem;
using vellum::testing::Hex;
using DumpRun = wenlocke::testing::CliRun;

DumpRun RunDump(const std::string& args)
{
    // Arguments are passed as given, so callers quote any path themselves.
    return wenlocke::testing::RunCli("dump " + args);
}

using wenlocke::testing::Hex;
using wenlocke::testing::TempFile;

// The default style tables dump prints for a snapshot that carries none. The string starts and
// ends mid-object, with a trailing ", ", so it is spliced between "warnings" and "items" in an
// expected output.
const std::string kStyles =
    "\"textStyles\": ["
    "{\"name\": \"Normal text\", \"FontName\": \"Arial\", \"Size\": 10, \"Unicode\": false, \"Jump\": false, "
    "\"Color\": 4278190088, \"Style\": []}, "
    "{\"name\": \"Heading\", \"FontName\": \"Arial\", \"Size\": 10, \"Unicode\": false, \"Jump\": false, "
    "\"Color\": 16711680, \"Style\": [\"fsBold\"]}, "
    "{\"name\": \"Subheading\", \"FontName\": \"Arial\", \"Size\": 10, \"Unicode\": false, \"Jump\": false, "
    "\"Color\": 8388608, \"Style\": [\"fsBold\"]}, "
    "{\"name\": \"Keywords\", \"FontName\": \"Arial\", \"Size\": 10, \"Unicode\": false, \"Jump\": false, "
    "\"Color\": 128, \"Style\": [\"fsItalic\"]}, "
    "{\"name\": \"Jump 1\", \"FontName\": \"Arial\", \"Size\": 10, \"Unicode\": false, \"Jump\": true, "
    "\"Color\": 32768, \"Style\": [\"fsUnderline\"]}, "
    "{\"name\": \"Jump 2\", \"FontName\": \"Arial\", \"Size\": 10, \"Unicode\": false, \"Jump\": true, "
    "\"Color\": 32768, \"Style\": [\"fsUnderline\"]}], "
    "\"paraStyles\": [{\"name\": \"Paragraph Style\", \"Alignment\": \"rvaLeft\"}, "
    "{\"name\": \"Centered\", \"Alignment\": \"rvaCenter\"}], \"listStyles\": 0, ";

TEST(CliDump, PrintsStylesItemsCheckpointsAndProperties)
{
    // GBK text, a checkpoint, UTF-16 text converted to GBK (warning bit 5), a break, property
    // strings and an end checkpoint.
    TempFile file("-8 1 3\r\n-2 1 0 0 0 5 1 0\r\ncp\r\n1 1 1 0 0 0\r\n\xC4\xE3\"\r\n"
                  "0 1 -1 8 0 9\r\n}Y\x29\x20-1 0 0 0 0 0\r\n-9 1 0 0 0 0 5\r\n\xD5\xC5=1\r\n"
                  "-2 1 0 0 0 0\r\nend\r\n");
    DumpRun run = RunDump("'" + file.path.string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared, which pins the order of fields. warnings 32 is 1 << 5, the bit
    // the comment above names. The first checkpoint record appears as the next text item's
    // "checkpoint", and the one after the last item as "endCheckpoint". The quote in the first
    // text comes out escaped as \".
    EXPECT_EQ(run.out,
              "{\"ok\": true, \"warnings\": 32, " + kStyles +
                  "\"items\": ["
                  "{\"kind\": 1, \"para\": 1, \"flags\": 0, \"text\": \"\xE4\xBD\xA0\\\"\", \"tag\": 0, "
                  "\"checkpoint\": {\"name\": \"cp\", \"tag\": 5, \"raiseEvent\": true, \"pinned\": false}}, "
                  "{\"kind\": 0, \"para\": 1, \"flags\": 1, \"text\": \"\xE5\xA5\xBD\", \"tag\": 9}, "
                  "{\"kind\": -1, \"para\": 0, \"flags\": 0, \"text\": \"\", \"tag\": 0, "
                  "\"line\": {\"color\": 536870911, \"kind\": 0, \"thickness\": 1}}], "
                  "\"endCheckpoint\": {\"name\": \"end\", \"tag\": 0, \"raiseEvent\": false, \"pinned\": false}, "
                  "\"properties\": [\"\xE5\xBC\xA0=1\"], \"listStyleTable\": [], \"pageParameters\": []}\n");
}

TEST(CliDump, FailureStillPrintsWhatWasRead)
{
    // These item headers have five numbers where the other tests use six.
    TempFile file("0 1 0 0 0\r\nab\r\n0 2 0 0 0\r\ncd\r\n");
    DumpRun run = RunDump("'" + file.path.string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    // An unfinished read still exits 0, with "ok" false and every item read so far listed. rfind
    // at position 0 checks that the output starts with the prefix.
    EXPECT_EQ(run.out.rfind("{\"ok\": false, \"warnings\": 0, ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\"items\": [{\"kind\": 0, \"para\": 0, \"flags\": 0, \"text\": \"ab\", \"tag\": 0}, "
                           "{\"kind\": 0, \"para\": 0, \"flags\": 0, \"text\": \"cd\", \"tag\": 0}]"),
              std::string::npos)
        << run.out;

    // A file that cannot be opened is not a document read in part: nothing is printed.
    DumpRun missing = RunDump("/nonexistent/snapshot.txt");
    // Exit 1 for a file that cannot be opened, unlike the 2 that UsageErrors expects.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
}

TEST(CliDump, SnapshotWithItsOwnStyleTables)
{
    // One text style and one list of one level, each written as a style table body, hex encoded
    // and placed in its own -9 record.
    vellum::TFontInfos text(nullptr);
    vellum::TFontInfo& song = text.Add();
    song.StyleName = u"Body";
    song.FontName = u"\u5B8B\u4F53";
    song.Size = 12;
    song.Color = 0x0000FF;
    vellum::TRVListInfos lists(nullptr);
    lists.Add().StyleName = u"Bullets";
    lists[0].Levels.Add();
    TempFile file("-8 1 3\r\n-9 2 0 0 0 0 1\r\nRVStyle1\r\n" + Hex(vellum::WriteRvfStyleTableBody(text)) +
                  "\r\n-9 2 0 0 0 0 4\r\nRVStyle1\r\n" + Hex(vellum::WriteRvfStyleTableBody(lists)) +
                  "\r\n-9 1 0 0 0 0 7\r\nZoomPercent=80\r\n0 1 0 0 0 0\r\nx\r\n");
    DumpRun run = RunDump("'" + file.path.string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    // The single Body style replaces the default table rather than joining it, since the list
    // closes after one entry. The UTF-16 font name comes out as UTF-8 bytes, and Color 0x0000FF
    // prints as 255.
    EXPECT_NE(run.out.find("\"textStyles\": [{\"name\": \"Body\", \"FontName\": \"\xE5\xAE\x8B\xE4\xBD\x93\", "
                           "\"Size\": 12, \"Unicode\": false, \"Jump\": false, \"Color\": 255, \"Style\": []}], "),
              std::string::npos)
        << run.out;
    // The count keeps its place in the output; the table itself follows the property strings.
    EXPECT_NE(run.out.find("\"listStyles\": 1, "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"listStyleTable\": [{\"name\": \"Bullets\", \"levels\": 1}]"), std::string::npos)
        << run.out;
    // pageParameters is the last field, so the object's closing brace follows it.
    EXPECT_NE(run.out.find("\"pageParameters\": [\"ZoomPercent=80\"]}"), std::string::npos) << run.out;
}

TEST(CliDump, UsageErrors)
{
    // Exit 2 for no path, two paths, --stats with no path or two, and a switch dump does not know.
    EXPECT_EQ(RunDump("").exitCode, 2);
    EXPECT_EQ(RunDump("a b").exitCode, 2);
    EXPECT_EQ(RunDump("--stats").exitCode, 2);
    EXPECT_EQ(RunDump("--stats a b").exitCode, 2);
    EXPECT_EQ(RunDump("--other a").exitCode, 2);
}

} // namespace
