// Names printed by the command line: valid UTF-8 without control characters, and reversible.
#include "core/shown_name.h"

#include <gtest/gtest.h>

#include <string>

namespace wenlocke {
namespace {

struct Case {
    std::string bytes;
    std::string shown;
};

TEST(ShownName, EscapesWhatIsNotPrintableUtf8AndNothingElse)
{
    const Case cases[] = {
        {"20240311081502", "20240311081502"},
        {"购物 list", "购物 list"},                       // UTF-8 as it is
        {"\xC4\xE3\xBA\xC3", "\\xC4\\xE3\\xBA\\xC3"},     // GBK bytes are not UTF-8
        {"a\rb\n\x1B[2J", "a\\x0Db\\x0A\\x1B[2J"},         // C0 controls
        {"x\x7Fy\xC2\x85z", "x\\x7Fy\\xC2\\x85z"},         // DEL and a C1 control
        {"a\\x41", "a\\\\x41"},                           // a backslash is doubled
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},                 // a real U+FFFD stays
        {"\xE4\xB8", "\\xE4\\xB8"},                       // a cut sequence
        {std::string("n\0m", 3), "n\\x00m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownName(c.bytes), c.shown) << c.shown;
}

} // namespace
} // namespace wenlocke
