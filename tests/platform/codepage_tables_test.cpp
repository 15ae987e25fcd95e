// The code-page tables take the encoders and the double-byte decoders one call per character,
// never resetting the converter nor flushing it, which holds only while the C library's
// converters keep no state between characters in those directions. This checks that the C library still behaves so: a
// converter reused that way must give exactly what a fresh, reset and flushed conversion gives.
#include "platform/codepage.h"
#include "platform/posix/iconv_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::IconvConverter;

struct Page {
    const char* name;
    platform::CodePage codePage;
};

const Page kPages[] = {{"CP874", 874},   {"CP932", 932},   {"CP936", 936},   {"CP949", 949},
                       {"CP950", 950},   {"CP1250", 1250}, {"CP1251", 1251}, {"CP1252", 1252},
                       {"CP1253", 1253}, {"CP1254", 1254}, {"CP1255", 1255}, {"CP1256", 1256},
                       {"CP1257", 1257}, {"CP1258", 1258}, {"JOHAB", 1361}};

TEST(CodePageTables, EncodersKeepNoStateBetweenCharacters)
{
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.name);
        IconvConverter fresh(page.name, "UTF-16LE"), reused(page.name, "UTF-16LE");
        ASSERT_TRUE(fresh.Valid());
        int differing = 0;
        for (uint32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c < 0xE000)
                continue;
            const char unit[2] = {char(c & 0xFF), char(c >> 8)};
            differing += fresh.Convert({unit, 2}, true) != reused.Convert({unit, 2}, false);
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST(CodePageTables, DoubleByteDecodersKeepNoStateBetweenCharacters)
{
    for (const Page& page : kPages) {
        if (!platform::IsDoubleByteCodePage(page.codePage))
            continue;
        SCOPED_TRACE(page.name);
        IconvConverter fresh("UTF-16LE", page.name), reused("UTF-16LE", page.name);
        ASSERT_TRUE(fresh.Valid());
        int differing = 0;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x30; trail <= 0xFE; ++trail) {
                const char pair[2] = {char(lead), char(trail)};
                differing += fresh.Convert({pair, 2}, true) != reused.Convert({pair, 2}, false);
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// Blocks of the way back are made on first use, by whichever thread gets there first: threads
// that encode at once, each starting in another block, get what encoding gives once every block
// is made (under the sanitizers, a block read while another thread makes it shows as well).
TEST(CodePageTables, EncodingFromManyThreadsAtOnceAgrees)
{
    std::u16string all;
    for (uint32_t c = 1; c < 0x10000; ++c) {
        if (c < 0xD800 || c >= 0xE000)
            all.push_back(char16_t(c));
    }
    constexpr size_t kThreads = 4;
    std::vector<std::u16string> texts;
    for (size_t t = 0; t < kThreads; ++t) {
        const size_t start = all.size() * t / kThreads;
        texts.push_back(all.substr(start) + all.substr(0, start));
    }
    std::vector<std::string> encoded(kThreads);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { encoded[t] = platform::FromUtf16(texts[t], 1361); });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < kThreads; ++t)
        EXPECT_EQ(encoded[t], platform::FromUtf16(texts[t], 1361)) << t;
}

} // namespace
