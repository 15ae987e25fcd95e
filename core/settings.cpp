// Reading and confirming the two history settings.
#include "core/settings.h"

#include "platform/profile.h"

namespace wenlocke {
namespace {

// The 99 stands for a character that is a digit in no base, so one comparison rejects it along
// with digits too big for the base; for example 'a' in base 10 gives 10, which is not below 10, so
// -1.
int DigitValue(char c, int base)
{
    int value = 99;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// Consumes a hexadecimal prefix ("$", "x", "X", "0x", "0X") and returns the base it selects.
int TakeBase(std::string_view& text)
{
    // A single "$", "x" or "X" counts as a prefix too, so "x1F" is 31.
    if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
        text.remove_prefix(1);
        return 16;
    }
    // The size check keeps a lone "0" decimal.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        return 16;
    }
    return 10;
}

// The magnitude of a run of digits that makes up all of TEXT, up to LIMIT.
std::optional<int64_t> TakeMagnitude(std::string_view text, int base, int64_t limit)
{
    // A prefix or sign with no digits after it, such as "0x" or "-", is refused here.
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        int digit = DigitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Checking after every digit keeps the value within int64: it can never exceed the limit
        // times 16 plus 15.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::string SettingsPath(const std::string& dataDir)
{
    return dataDir + kSettingsFileName;
}

HistorySettings ReadHistorySettings(const std::string& dataDir)
{
    HistorySettings settings;
    if (dataDir.empty())
        return settings;
    std::string path = SettingsPath(dataDir);
    settings.Interval = platform::ReadProfileString(path, kSettingsSection, kIntervalKey, kDefaultInterval);
    settings.Count = platform::ReadProfileString(path, kSettingsSection, kCountKey, kDefaultCount);
    return settings;
}

std::optional<int32_t> ParseInteger32(std::string_view text)
{
    // Only spaces are skipped, not tabs. Any trailing character makes the parse fail, because
    // TakeMagnitude needs all of the remaining text to be digits.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = TakeBase(text);
    // The negative limit is one larger, so "-2147483648" is accepted while "2147483648" is
    // refused.
    int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::optional<int64_t> magnitude = TakeMagnitude(text, base, limit);
    if (!magnitude)
        return std::nullopt;
    // Negating 2147483648 gives exactly INT32_MIN, so the cast cannot overflow.
    return static_cast<int32_t>(negative ? -*magnitude : *magnitude);
}

ConfirmResult ConfirmHistorySettings(const std::string& dataDir, std::string_view intervalText,
                                     std::string_view countText)
{
    std::optional<int32_t> interval = ParseInteger32(intervalText);
    std::optional<int32_t> count = ParseInteger32(countText);
    if (!interval || !count)
        return ConfirmResult::BadNumber;
    // Both values must parse before their size is checked: "abc" gives BadNumber, while "0" or
    // "-5" gives TooSmall.
    if (*interval < 1 || *count < 1)
        return ConfirmResult::TooSmall;
    // Without a data folder there is no settings file the editor would read; writing one
    // somewhere else and reporting success would mislead the user.
    if (dataDir.empty())
        throw WriteError(kSettingsFileName);
    std::string path = SettingsPath(dataDir);
    // Both keys go to one WriteProfileStrings call, so they are written in one step and not one
    // after the other.
    platform::ProfileEntries entries{{kIntervalKey, std::to_string(*interval)},
                                     {kCountKey, std::to_string(*count)}};
    if (!platform::WriteProfileStrings(path, kSettingsSection, entries))
        throw WriteError(path);
    return ConfirmResult::Saved;
}

const char* ConfirmMessage(ConfirmResult result)
{
    switch (result) {
    case ConfirmResult::BadNumber:
        return kBadNumberMessage;
    case ConfirmResult::TooSmall:
        return kTooSmallMessage;
    case ConfirmResult::Saved:
        return kSavedMessage;
    }
    // This is reached only for a value outside the enumeration.
    return kBadNumberMessage;
}

} // namespace wenlocke
