// wenlocke-cli picture: the draw-call log written whole, and usage errors that name what they
// could not take.
#include "tests/platform/temp_folder.h"
#include "tests/tools/cli_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace {

using wenlocke::testing::CliRun;
using wenlocke::testing::RunCli;

// Packs each 32-bit value as four bytes, lowest byte first, so 0x100 becomes the bytes 00 01 00 00
// and a list of N values gives 4N bytes.
std::string Words(std::initializer_list<uint32_t> words)
{
    std::string bytes;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(char((w >> (8 * i)) & 0xFF));
    return bytes;
}

// An EMF of 100 x 100 pixels whose one text record draws "A", U+0000, "B".
std::string TextWithNul()
{
    std::string text = Words({84, 84, 0, 0, 0, 0, 1, 0, 0, 10, 20, 3, 76, 0x100, 0, 0, 0, 0, 0});
    // The explicit length of 8 keeps the embedded NUL bytes, which a plain C string literal would
    // stop at.
    text += std::string("A\0\0\0B\0\0\0", 8);
    const std::string eof = Words({14, 20, 0, 16, 20});
    const std::string body = text + eof;
    // The header list holds 22 values, or 88 bytes, so the size field 88 + body.size() equals the
    // length of the whole returned string.
    return Words({1, 88, 0, 0, 99, 99, 0, 0, 2540, 2540, 0x464D4520, 0x10000, uint32_t(88 + body.size()), 3, 0, 0,
                  0, 0, 1000, 1000, 254, 254}) + body;
}

TEST(CliPicture, CallsAreWrittenWholePastATextHoldingNul)
{
    platform::testing::TempFolder folder;
    const std::string path = folder.Write("nul.emf", TextWithNul());
    const CliRun run = RunCli("picture '" + path + "' --calls");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Built with length 5 so the NUL between A and B is part of what must be found; the literal
    // alone would end after "A.
    EXPECT_NE(run.out.find(std::string("\"A\0B\"", 5)), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("played 1 records: complete\n"), std::string::npos) << run.out;
}

TEST(CliPicture, UsageErrorsNameWhatTheyCouldNotTake)
{
    const std::pair<const char*, const char*> cases[] = {
        {"picture", "缺少参数 FILE"},
        {"picture a.emf", "需要 -o OUT.png 或 --calls 之一"},
        {"picture a.emf --calls --width -1", "无法接受参数 \"-1\""},
        {"picture a.emf --calls --height 99999", "无法接受参数 \"99999\""},
        {"picture a.emf --calls --bogus", "无法接受参数 \"--bogus\""},
    };
    for (const auto& [arguments, problem] : cases) {
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        // Only the first line of stderr is compared; if there is no newline, find gives npos and
        // substr takes the whole text.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), std::string("wenlocke-cli picture: ") + problem) << arguments;
        // The usage text must follow the problem on a later line, not stand in its place.
        EXPECT_NE(run.err.find("\nusage: wenlocke-cli picture "), std::string::npos) << run.err;
    }
}

} // namespace
