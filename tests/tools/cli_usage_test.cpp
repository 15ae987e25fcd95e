// Every wenlocke-cli command refuses a bad argument the same way: one line naming the argument it
// could not take (and why, for a value out of range) or what is missing, then its usage line, and
// exit 2, before any file is read.
#include "tests/tools/cli_run.h"

#include <gtest/gtest.h>

namespace {

using wenlocke::testing::CliRun;
using wenlocke::testing::RunCli;

// The files named here (a.rvf, DATA, a.emf) do not exist. Getting exit 2 and the problem line,
// rather than "Cannot open file" and exit 1, shows each argument is checked before any file is
// touched.
TEST(CliUsage, EveryCommandNamesTheArgumentItCouldNotTake)
{
    const struct {
        const char* arguments;
        // The problem line names the refused argument in quotes, adds the reason after "：" for an
        // out-of-range value, or names the missing argument.
        const char* problem; // the first line on stderr
        // Only a prefix of the usage line is given, since full usage lines go on with options that
        // are not checked here.
        const char* usage;   // the start of the second
    } cases[] = {
        {"catalog", "wenlocke-cli catalog: 缺少参数 DATADIR", "usage: wenlocke-cli catalog DATADIR"},
        {"catalog DATA EXTRA", "wenlocke-cli catalog: 无法接受参数 \"EXTRA\"", "usage: wenlocke-cli catalog "},
        {"diff a b --context -1", "wenlocke-cli diff: 无法接受参数 \"-1\"：--context 取 0 到 1000000 的段落数",
         "usage: wenlocke-cli diff OLD NEW "},
        {"diff a", "wenlocke-cli diff: 缺少参数 NEW", "usage: wenlocke-cli diff "},
        {"diff a b --json --context 2", "wenlocke-cli diff: 无法接受参数 \"--context\"：--json 列出的变化没有可截取的文字",
         "usage: wenlocke-cli diff "},
        {"dump --stats", "wenlocke-cli dump: 缺少参数 FILE", "usage: wenlocke-cli dump [--stats] FILE"},
        {"dump --other a", "wenlocke-cli dump: 无法接受参数 \"--other\"", "usage: wenlocke-cli dump "},
        {"export DATA --notebook 1 --format doc -o OUT", "wenlocke-cli export: 无法接受参数 \"doc\"",
         "usage: wenlocke-cli export DATADIR "},
        {"find a.rvf", "wenlocke-cli find: 缺少参数 TEXT", "usage: wenlocke-cli find FILE TEXT"},
        {"find a.rvf x --whole", "wenlocke-cli find: 无法接受参数 \"--whole\"", "usage: wenlocke-cli find "},
        {"fonts --styles a.rvf b.rvf", "wenlocke-cli fonts: 无法接受参数 \"b.rvf\"", "usage: wenlocke-cli fonts "},
        {"layout a.rvf --width 0", "wenlocke-cli layout: 无法接受参数 \"0\"：--width 取 1 到 1000000 的整数",
         "usage: wenlocke-cli layout FILE --width N"},
        {"layout a.rvf", "wenlocke-cli layout: 缺少参数 --width N", "usage: wenlocke-cli layout "},
        {"log DATA --notebook", "wenlocke-cli log: 无法接受参数 \"--notebook\"", "usage: wenlocke-cli log DATADIR "},
        {"log DATA", "wenlocke-cli log: 缺少参数 --notebook ID", "usage: wenlocke-cli log "},
        {"log DATA --notebook 1 --gap 5", "wenlocke-cli log: 无法接受参数 \"--gap\"：只与 --sessions 一起使用",
         "usage: wenlocke-cli log "},
        {"log DATA --notebook 1 --sessions --gap -1", "wenlocke-cli log: 无法接受参数 \"-1\"：--gap 取 0 到 527040 的分钟数",
         "usage: wenlocke-cli log "},
        {"blame DATA", "wenlocke-cli blame: 缺少参数 --notebook ID", "usage: wenlocke-cli blame DATADIR "},
        {"blame DATA --notebook 1 --at", "wenlocke-cli blame: 无法接受参数 \"--at\"", "usage: wenlocke-cli blame "},
        {"lost DATA --notebook 1 --at 20240101000000", "wenlocke-cli lost: 无法接受参数 \"--at\"",
         "usage: wenlocke-cli lost DATADIR "},
        {"picture a.emf --calls --bogus", "wenlocke-cli picture: 无法接受参数 \"--bogus\"", "usage: wenlocke-cli picture "},
        {"render a.rvf --width 10 --top -5 --calls", "wenlocke-cli render: 无法接受参数 \"-5\"：--top 取 0 到 1000000000 的整数",
         "usage: wenlocke-cli render FILE --width N "},
        {"render a.rvf --width 10", "wenlocke-cli render: 需要 -o OUT.png 或 --calls 之一", "usage: wenlocke-cli render "},
        {"rtf a.rvf -o", "wenlocke-cli rtf: 无法接受参数 \"-o\"", "usage: wenlocke-cli rtf FILE "},
        {"rvf a.rvf --range 1:2", "wenlocke-cli rvf: 无法接受参数 \"1:2\"：a range is SI:SO-EI:EO",
         "usage: wenlocke-cli rvf FILE "},
        {"search DATA", "wenlocke-cli search: 缺少参数 TEXT", "usage: wenlocke-cli search DATADIR TEXT"},
        {"search DATA x --case --case", "wenlocke-cli search: 无法接受参数 \"--case\"", "usage: wenlocke-cli search "},
        {"text a.rvf --utf16 --ansi", "wenlocke-cli text: 无法接受参数 \"--ansi\"", "usage: wenlocke-cli text FILE "},
        {"bogus", "wenlocke-cli: 无法接受参数 \"bogus\"：没有这个命令", "usage: wenlocke-cli COMMAND ..."},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        // A refused command line writes nothing on stdout.
        EXPECT_EQ(run.out, "") << c.arguments;
        // stderr is split at its first newline: the problem line before it, the usage line after.
        const size_t lineEnd = run.err.find('\n');
        EXPECT_EQ(run.err.substr(0, lineEnd), c.problem) << c.arguments;
        // Only as many characters as the expected usage prefix are compared, so the rest of the
        // usage line may change freely.
        EXPECT_EQ(run.err.substr(lineEnd + 1, std::string(c.usage).size()), c.usage) << c.arguments;
    }
}

} // namespace
