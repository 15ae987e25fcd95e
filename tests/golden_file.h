// Golden files: compares ACTUAL with the file at PATH below tests/golden/, or writes the file
// instead when WENLOCKE_REBASELINE is set (scripts/rebaseline).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace wenlocke::testing {

inline std::string GoldenPath(const std::string& relative)
{
    return std::string(WENLOCKE_SOURCE_DIR) + "/tests/golden/" + relative;
}

// The file at PATH below tests/golden/ as it is, for tests that check against a golden file
// another test keeps (or read an input kept there); empty when there is none.
inline std::string ReadGoldenFile(const std::string& relative)
{
    std::ifstream in(GoldenPath(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void ExpectGoldenFile(const std::string& relative, const std::string& actual)
{
    const std::string path = GoldenPath(relative);
    if (std::getenv("WENLOCKE_REBASELINE")) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    ASSERT_TRUE(std::ifstream(path, std::ios::binary)) << "no golden file " << path << " (run scripts/rebaseline)";
    EXPECT_EQ(ReadGoldenFile(relative), actual) << "golden file " << path;
}

} // namespace wenlocke::testing
