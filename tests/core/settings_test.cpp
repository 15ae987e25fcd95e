// Integer conversion of the settings fields, reading with defaults, and confirming.
#include "core/settings.h"

#include "platform/files.h"

#include <gtest/gtest.h>

#include "tests/platform/temp_folder.h"

#include <filesystem>
#include <fstream>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

// The table fixes the accepted form: optional leading spaces, one sign, then decimal digits or hex
// digits after a "$", "x" or "0x" prefix in either case, with nothing after the number. For
// example, "-$10" reads as a minus sign, then the hex prefix, then 0x10, giving -16. A result
// outside the int32_t range is nullopt rather than a wrapped value.
TEST(ParseInteger32, FollowsThePlatformConversion)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // The limits are checked as signed values. "-2147483648" is accepted, but "$80000000" is
    // rejected rather than read as the same 32-bit pattern.
    const Case cases[] = {
        {"0", 0},
        {"1", 1},
        {"007", 7},
        {"  12", 12},
        {"+5", 5},
        {"-5", -5},
        {"$A", 10},
        {"$a", 10},
        {"xFF", 255},
        {"XfF", 255},
        {"0x10", 16},
        {"0X10", 16},
        {"-$10", -16},
        {"  -0x7fffffff", 2147483647 * -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$7FFFFFFF", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$80000000", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"x", std::nullopt},
        {"12a", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"- 1", std::nullopt},
        {"+-1", std::nullopt},
        {"$G", std::nullopt},
        {"0x-1", std::nullopt},
        {"1.5", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt}, // a full-width digit
    };
    // The input is printed in quotes so that a failure on an empty or space-only input can be told
    // apart in the output.
    for (const Case& c : cases)
        EXPECT_EQ(ParseInteger32(c.text), c.value) << '"' << c.text << '"';
}

// Each test gets a new temporary folder. Ini() appends the file name directly, so Dir() is
// expected to end with a separator.
class SettingsFolder : public ::testing::Test {
protected:
    std::string Dir() const { return m_folder.Dir(); }
    std::string Ini() const { return Dir() + "lishi.ini"; }
    // Binary mode writes the "\r\n" line ends in the test text byte for byte, without any
    // translation by the stream.
    void WriteIni(const std::string& text) const { std::ofstream(Ini(), std::ios::binary) << text; }
    std::string ReadIni() const
    {
        return platform::FileExists(Ini()) ? platform::ReadWholeFile(Ini()) : std::string("<none>");
    }

    platform::testing::TempFolder m_folder;
};

TEST_F(SettingsFolder, ReadsValuesAsTextWithDefaults)
{
    // Values come back as raw text, so "abc" and "007" are returned as they are, and numbers are
    // only checked on confirm. With no file, the values fall back to "3" and "50".
    HistorySettings missing = ReadHistorySettings(Dir());
    EXPECT_EQ(missing.Interval, "3");
    EXPECT_EQ(missing.Count, "50");
    // Only keys under [load] are read, so the same key in another section leaves the default in
    // place.
    WriteIni("[other]\r\nmeige_time=9\r\n");
    EXPECT_EQ(ReadHistorySettings(Dir()).Interval, "3");
    WriteIni("[load]\r\nmeige_time=abc\r\nzuiduo_file=007\r\n");
    HistorySettings read = ReadHistorySettings(Dir());
    EXPECT_EQ(read.Interval, "abc");
    EXPECT_EQ(read.Count, "007");
    // An empty folder string still reads the defaults rather than throwing.
    HistorySettings noFolder = ReadHistorySettings("");
    EXPECT_EQ(noFolder.Interval, "3");
    EXPECT_EQ(noFolder.Count, "50");
}

TEST_F(SettingsFolder, ConfirmChecksThenWritesBothKeys)
{
    struct Case {
        const char* interval;
        const char* count;
        ConfirmResult result;
        const char* wantInterval; // value in the file afterwards
        const char* wantCount;
    };
    // The cases run in order against one file. Each rejected case expects the file to still hold
    // "7" and "10" from the last save, so a failed confirm writes nothing. Saved values are
    // written in plain decimal: "007" becomes "7" and "$A" becomes "10".
    const Case cases[] = {
        {"1", "1", ConfirmResult::Saved, "1", "1"},
        {"007", "$A", ConfirmResult::Saved, "7", "10"},
        {"0", "5", ConfirmResult::TooSmall, "7", "10"},
        {"5", "-5", ConfirmResult::TooSmall, "7", "10"},
        {"", "5", ConfirmResult::BadNumber, "7", "10"},
        {"12a", "5", ConfirmResult::BadNumber, "7", "10"},
        {"5", "12 ", ConfirmResult::BadNumber, "7", "10"},
        {"0", "x", ConfirmResult::BadNumber, "7", "10"},
        {" 15", "2147483647", ConfirmResult::Saved, "15", "2147483647"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConfirmHistorySettings(Dir(), c.interval, c.count), c.result) << c.interval;
        HistorySettings now = ReadHistorySettings(Dir());
        EXPECT_EQ(now.Interval, c.wantInterval) << c.interval;
        EXPECT_EQ(now.Count, c.wantCount) << c.interval;
    }
}

TEST_F(SettingsFolder, ConfirmKeepsTheRestOfTheFile)
{
    WriteIni("; editor settings\r\n[main]\r\nfont=SimSun\r\n");
    ASSERT_EQ(ConfirmHistorySettings(Dir(), "4", "60"), ConfirmResult::Saved);
    std::string text = ReadIni();
    EXPECT_NE(text.find("; editor settings"), std::string::npos);
    EXPECT_NE(text.find("font=SimSun"), std::string::npos);
    HistorySettings now = ReadHistorySettings(Dir());
    EXPECT_EQ(now.Interval, "4");
    EXPECT_EQ(now.Count, "60");
}

TEST_F(SettingsFolder, ConfirmReportsFilesThatCannotBeWritten)
{
    // A missing subfolder is not created. The error names the full path that could not be written.
    std::string missingFolder = Dir() + "no-such-folder/";
    try {
        ConfirmHistorySettings(missingFolder, "5", "40");
        ADD_FAILURE() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + missingFolder + "lishi.ini");
    }
    // Without a data folder nothing is written anywhere and the user is told so.
    try {
        ConfirmHistorySettings("", "5", "40");
        ADD_FAILURE() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to lishi.ini");
    }
    // The relative path is checked from the working directory, so an empty folder must not fall
    // back to writing there.
    EXPECT_FALSE(fs::exists("lishi.ini"));
    // Bad values are reported before anything is tried.
    EXPECT_EQ(ConfirmHistorySettings("", "0", "40"), ConfirmResult::TooSmall);
}

TEST(ConfirmMessage, Texts)
{
    EXPECT_STREQ(ConfirmMessage(ConfirmResult::BadNumber), "数字格式不对，请重新设置。");
    EXPECT_STREQ(ConfirmMessage(ConfirmResult::TooSmall), "值太小，请重新设置。");
    EXPECT_STREQ(ConfirmMessage(ConfirmResult::Saved), "设置成功，下次打开记事本将生效。");
}

} // namespace
} // namespace wenlocke
