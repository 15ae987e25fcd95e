/*
 * Keeps marks in a text file: a header line, one line per mark with four space-separated escaped
 * fields (notebook, stamp, star, note), then an end line with the entry count and an XXH3 checksum
 * of all that precedes it. FormatMarks writes entries in key order. ParseMarks refuses the whole
 * text when the header, the end line, the checksum, any entry or the count does not match.
 * SnapshotMarks loads once, edits in memory through Set and rewrites the whole file in Save.
 * m_refused carries a refused load over to the next save, which moves that file aside first.
 */
#include "core/snapshot_marks.h"

#include "core/user_folders.h"
#include "platform/files.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace wenlocke {
namespace {

constexpr std::string_view kHeader = "wenlocke marks 1\n";
constexpr std::string_view kEnd = "end ";
constexpr size_t kFieldsPerEntry = 4;

std::string Checksum(std::string_view text)
{
    // The 64-bit hash is written as decimal text and compared as text when parsing.
    return std::to_string(XXH3_64bits(text.data(), text.size()));
}

// Fields are separated by single spaces and entries by line feeds, so both are escaped, as are
// the backslash and every other control byte; the rest of the bytes stand as they are.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == ' ')
            out += "\\s";
        else if (byte < 0x20 || byte == 0x7F) {
            char hex[5];
            // "\xNN" plus its terminator fills the five bytes; a line feed becomes "\x0A". The hex
            // is upper case because HexDigit accepts only upper case.
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
        else
            out += c;
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes Escaped; nothing for an escape it never writes.
std::optional<std::string> Unescaped(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A raw space or control byte can never come from Escaped, so the field is refused.
        if (byte < 0x20 || byte == 0x7F || text[i] == ' ')
            return std::nullopt;
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size())
            return std::nullopt;
        const char kind = text[++i];
        if (kind == '\\' || kind == 's') {
            out += kind == 's' ? ' ' : '\\';
            continue;
        }
        // With i on the 'x', both hex digits must lie before the end: "\x0A" has i = 1 and i + 2 =
        // 3 < 4.
        if (kind != 'x' || i + 2 >= text.size() || HexDigit(text[i + 1]) < 0 || HexDigit(text[i + 2]) < 0)
            return std::nullopt;
        const int value = HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]);
        // Only escapes Escaped writes are taken (0x00–0x1F and 0x7F), so "\x41" is refused and
        // each text has a single spelling.
        if (value >= 0x20 && value != 0x7F)
            return std::nullopt;
        out += char(value);
        // Steps over the two hex digits; the loop's increment then moves past the second.
        i += 2;
    }
    return out;
}

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (size_t pos = 0;;) {
        const size_t end = line.find(' ', pos);
        // Two spaces in a row give an empty field, and a line without spaces gives one field: "a
        // b" splits into "a", "" and "b".
        fields.push_back(line.substr(pos, end - pos));
        if (end == std::string_view::npos)
            return fields;
        pos = end + 1;
    }
}

// One entry line into MARKS; false when it is not one this program writes.
bool ParseEntry(std::string_view line, MarkMap& marks)
{
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() != kFieldsPerEntry || !IsMarkStamp(fields[1]) || (fields[2] != "0" && fields[2] != "1"))
        return false;
    const std::optional<std::string> notebook = Unescaped(fields[0]);
    const std::optional<std::string> note = Unescaped(fields[3]);
    if (!notebook || notebook->empty() || !note || note->size() > kMaxNoteBytes)
        return false;
    SnapshotMark mark{fields[2] == "1", *note};
    // An empty mark is never written, so a line holding one is refused.
    if (mark.Empty())
        return false;
    // Written in the order of their keys, each once.
    MarkKey key{*notebook, std::string(fields[1])};
    // Keys must rise strictly from line to line, which refuses both duplicates and lines out of
    // order. Each insertion then belongs at the end, so the hint holds.
    if (!marks.empty() && !(marks.rbegin()->first < key))
        return false;
    marks.emplace_hint(marks.end(), std::move(key), std::move(mark));
    return true;
}

bool IsContinuationByte(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

bool IsMarkStamp(std::string_view stamp)
{
    return stamp.size() == 14 && stamp.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string ClippedNote(std::string_view text)
{
    std::string note;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        note += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    const size_t first = note.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    note = note.substr(first, note.find_last_not_of(' ') + 1 - first);
    if (note.size() <= kMaxNoteBytes)
        return note;
    size_t cut = kMaxNoteBytes;
    // Backs up to a character's first byte. If a three-byte character fills bytes 299 to 301, byte
    // 300 is a continuation byte, so cut becomes 299 and the whole character goes.
    while (cut > 0 && IsContinuationByte(note[cut]))
        --cut;
    note.resize(cut);
    // The cut can leave spaces at the end; they are trimmed again.
    return note.substr(0, note.find_last_not_of(' ') + 1);
}

bool DroppedSoon(size_t rowFromNewest, std::optional<int32_t> keptCount)
{
    // With 20 snapshots kept, row 15 gives 15 + 5 = 20 ≥ 20 and is flagged, while row 14 gives 19
    // and is not. An unset count or a count of zero never flags.
    return keptCount && *keptCount > 0 && rowFromNewest + kSoonDroppedSaves >= size_t(*keptCount);
}

std::string MarksFolder(std::string_view xdgDataHome, std::string_view home)
{
    return UserFolder(xdgDataHome, home, ".local/share");
}

std::string MarksFolder()
{
    return UserFolder("XDG_DATA_HOME", ".local/share");
}

std::string MarksFile(const std::string& folder)
{
    // An empty folder gives an empty file name, which SnapshotMarks takes as nothing to read or
    // write.
    return folder.empty() ? std::string() : folder + "marks.txt";
}

std::string FormatMarks(const MarkMap& marks)
{
    std::string out(kHeader);
    size_t count = 0;
    for (const auto& [key, mark] : marks) {
        if (mark.Empty())
            continue;
        out += Escaped(key.notebook) + ' ' + key.stamp + ' ' + (mark.star ? '1' : '0') + ' ' + Escaped(mark.note) + '\n';
        ++count;
    }
    // The checksum covers the header and every entry line, not the end line itself.
    const std::string sum = Checksum(out);
    return out + std::string(kEnd) + std::to_string(count) + ' ' + sum + '\n';
}

std::optional<MarkMap> ParseMarks(std::string_view text, std::string& reason)
{
    if (!text.starts_with(kHeader)) {
        reason = "不是本程序的标记文件";
        return std::nullopt;
    }
    // Searching from size − 2 skips the final line feed and finds the one that ends the body. A
    // text holding only the header finds none and counts as incomplete.
    const size_t endLine = text.size() < 2 ? std::string_view::npos : text.rfind('\n', text.size() - 2);
    if (!text.ends_with('\n') || endLine == std::string_view::npos || endLine + 1 < kHeader.size() ||
        !text.substr(endLine + 1).starts_with(kEnd)) {
        reason = "文件不完整";
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, endLine + 1);
    // The trailer is the end line without "end " and without its line feed: "COUNT SUM".
    const std::string_view trailer = text.substr(endLine + 1 + kEnd.size(), text.size() - endLine - 2 - kEnd.size());
    const size_t space = trailer.find(' ');
    if (space == std::string_view::npos || trailer.substr(space + 1) != Checksum(body)) {
        reason = "校验和不符";
        return std::nullopt;
    }
    MarkMap marks;
    size_t lines = 0;
    for (size_t pos = kHeader.size(); pos < body.size(); ++lines) {
        const size_t end = body.find('\n', pos);
        if (!ParseEntry(body.substr(pos, end - pos), marks)) {
            reason = "第 " + std::to_string(lines + 2) + " 行无法识别";
            return std::nullopt;
        }
        pos = end + 1;
    }
    // The count is compared as decimal text, so "05" for five entries is refused.
    if (trailer.substr(0, space) != std::to_string(lines)) {
        reason = "条目数不符";
        return std::nullopt;
    }
    return marks;
}

SnapshotMarks::SnapshotMarks(std::string file) : m_file(std::move(file)) {}

bool SnapshotMarks::Load(std::string& complaint)
{
    // Cleared first, so that a refused file leaves no marks at all.
    m_marks.clear();
    m_refused = false;
    if (m_file.empty() || !platform::PathTaken(m_file))
        return true;
    std::string text;
    std::string reason;
    // A read error takes the same path as a parse failure: the file is refused and is moved aside
    // at the next save.
    try {
        text = platform::ReadWholeFile(m_file);
    } catch (const std::exception& error) {
        reason = error.what();
    }
    std::optional<MarkMap> marks;
    if (reason.empty())
        marks = ParseMarks(text, reason);
    if (!marks) {
        complaint = "已忽略标记文件 " + m_file + "：" + reason;
        m_refused = true;
        return false;
    }
    m_marks = std::move(*marks);
    return true;
}

SnapshotMark SnapshotMarks::Find(const std::string& notebook, const std::string& stamp) const
{
    const auto found = m_marks.find({notebook, stamp});
    return found == m_marks.end() ? SnapshotMark() : found->second;
}

std::map<std::string, SnapshotMark> SnapshotMarks::OfNotebook(const std::string& notebook) const
{
    std::map<std::string, SnapshotMark> marks;
    // Keys order by notebook and then by stamp, so an empty stamp lands on the notebook's first
    // mark, and the loop ends at the first key of another notebook.
    for (auto at = m_marks.lower_bound({notebook, std::string()}); at != m_marks.end() && at->first.notebook == notebook; ++at)
        marks.emplace(at->first.stamp, at->second);
    return marks;
}

bool SnapshotMarks::Set(const std::string& notebook, const std::string& stamp, SnapshotMark mark)
{
    if (notebook.empty() || !IsMarkStamp(stamp))
        return false;
    mark.note = ClippedNote(mark.note);
    // Clipping can empty the note: a note of only spaces with no star removes the mark.
    if (mark.Empty())
        m_marks.erase({notebook, stamp});
    else
        m_marks[{notebook, stamp}] = std::move(mark);
    return true;
}

bool SnapshotMarks::Save(std::string& reason)
{
    if (m_file.empty()) {
        reason = "没有存放标记的文件夹";
        return false;
    }
    std::error_code error;
    // A failure to create the folder also skips the rename.
    std::filesystem::create_directories(std::filesystem::path(m_file).parent_path(), error);
    // The refused file may be the user's only copy of their marks: it is kept, not overwritten.
    if (!error && m_refused)
        std::filesystem::rename(m_file, m_file + ".damaged", error);
    if (error) {
        reason = error.message();
        return false;
    }
    // Cleared once the refused file has been moved aside, so later saves write over the file in
    // place.
    m_refused = false;
    const platform::WriteResult written = platform::WriteUserFile(m_file, FormatMarks(m_marks), true);
    reason = written.reason;
    return written.Ok();
}

} // namespace wenlocke
