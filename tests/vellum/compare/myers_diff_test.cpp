// The edit script: small cases written out, and random pairs whose edit distance must equal
// the one dtl (Wu's O(NP) algorithm) finds, and whose script must rebuild both sides.
#include "vellum/compare/myers_diff.h"

#include <dtl/dtl.hpp>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vellum::compare {
namespace {

// Each char of S becomes one id, so the scripts in the table count single characters.
std::vector<uint32_t> Ids(std::string_view s)
{
    return {s.begin(), s.end()};
}

// The script in one line: =n, -n, +n.
std::string Script(std::string_view a, std::string_view b, uint32_t maxCost = 3000)
{
    // A null cancel flag leaves maxCost as the only limit; an empty result is printed as "too
    // costly".
    const auto runs = DiffIds(Ids(a), Ids(b), {maxCost, nullptr});
    if (!runs)
        return "too costly";
    std::string out;
    for (const EditRun& run : *runs) {
        out += run.kind == EditKind::Equal ? '=' : run.kind == EditKind::Delete ? '-' : '+';
        out += std::to_string(run.count) + " ";
    }
    return out;
}

TEST(MyersDiff, Table)
{
    EXPECT_EQ(Script("", ""), "");
    EXPECT_EQ(Script("abc", "abc"), "=3 ");
    EXPECT_EQ(Script("", "abc"), "+3 ");
    EXPECT_EQ(Script("abc", ""), "-3 ");
    EXPECT_EQ(Script("abc", "axc"), "=1 -1 +1 =1 ");
    EXPECT_EQ(Script("abcabba", "cbabac"), "-2 =1 +1 =2 -1 =1 +1 "); // 5 edits either way
    EXPECT_EQ(Script("abcdef", "abdef"), "=2 -1 =3 ");
    EXPECT_EQ(Script("ab", "xy"), "-2 +2 ");
    // The reversed eight letters share one letter at most in order, so 7 deletions and 7
    // insertions are needed, well over the limit of 4.
    EXPECT_EQ(Script("abcdefgh", "hgfedcba", 4), "too costly");
}

TEST(MyersDiff, CancelStops)
{
    // The flag is already set before the call, so DiffIds returns no script and reports why
    // through stop.
    std::atomic<bool> cancel{true};
    DiffStop stop = DiffStop::None;
    EXPECT_FALSE(DiffIds(Ids("abcdef"), Ids("fedcba"), {3000, &cancel}, &stop));
    EXPECT_EQ(stop, DiffStop::Cancelled);
}

// A and B rebuilt from the script: Equal and Delete take from A, Equal and Insert from B.
void ExpectRebuilds(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const std::vector<EditRun>& runs)
{
    std::vector<uint32_t> fromA;
    std::vector<uint32_t> fromB;
    size_t i = 0;
    size_t j = 0;
    for (const EditRun& run : runs) {
        for (uint32_t n = 0; n < run.count; ++n) {
            if (run.kind == EditKind::Equal) {
                ASSERT_LT(i, a.size());
                ASSERT_LT(j, b.size());
                ASSERT_EQ(a[i], b[j]);
            }
            // Equal and Delete advance through A, Equal and Insert through B; an Equal step checks
            // its bounds and match before taking its ids.
            if (run.kind != EditKind::Insert)
                fromA.push_back(a[i++]);
            if (run.kind != EditKind::Delete)
                fromB.push_back(b[j++]);
        }
    }
    // Both equalities hold only if the runs use up every id of each side, in order.
    EXPECT_EQ(fromA, a);
    EXPECT_EQ(fromB, b);
}

TEST(MyersDiff, RandomPairsMatchDtl)
{
    std::mt19937 rng(35);
    for (int round = 0; round < 400; ++round) {
        // Two to seven symbols keep the random sequences sharing many ids, so the scripts have
        // long equal stretches.
        const int alphabet = 2 + static_cast<int>(rng() % 6);
        std::vector<uint32_t> a(rng() % 60);
        for (uint32_t& x : a)
            x = rng() % alphabet;
        std::vector<uint32_t> b = a;
        const int edits = static_cast<int>(rng() % 12);
        for (int e = 0; e < edits; ++e) {
            // Erase needs an existing index, so an empty B or a position at its end always takes
            // an insertion.
            const size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
            if (rng() % 2 || b.empty() || at == b.size())
                b.insert(b.begin() + static_cast<long>(at), static_cast<uint32_t>(rng() % alphabet));
            else
                b.erase(b.begin() + static_cast<long>(at));
        }
        // dtl here computes only the edit distance, which serves as the minimum the script's cost
        // must match.
        dtl::Diff<uint32_t, std::vector<uint32_t>> oracle(a, b);
        oracle.onOnlyEditDistance();
        oracle.compose();
        // B holds at most 71 ids, so the distance stays below 132 and the limit of 100000 never
        // stops the search.
        const auto runs = DiffIds(a, b, {100000, nullptr});
        ASSERT_TRUE(runs);
        EXPECT_EQ(static_cast<long long>(EditCost(*runs)), oracle.getEditDistance()) << "round " << round;
        ExpectRebuilds(a, b, *runs);
    }
}

} // namespace
} // namespace vellum::compare
