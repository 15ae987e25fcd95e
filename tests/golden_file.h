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

inline void ExpectGoldenFile(const std::string& relative, const std::string& actual)
{
    const std::string path = GoldenPath(relative);
    if (std::getenv("WENLOCKE_REBASELINE")) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << path << " (run scripts/rebaseline)";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), actual) << "golden file " << path;
}

} // namespace wenlocke::testing
