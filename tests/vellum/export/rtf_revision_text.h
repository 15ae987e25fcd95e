// Reads RTF with tracked changes back the simple way: the text once with every change accepted
// (deleted runs left out) and once with every change rejected (inserted runs left out), so that
// a test can hold them against the two documents compared. It knows the words the RTF writer
// uses and skips the groups that hold no body text.
#pragma once

#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <map>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellum::testing {

struct RevisionTexts {
    std::string accepted; // UTF-8, a line feed for each \par, \line and \cell
    std::string rejected;
    int deletions = 0; // groups opened with \deleted and \revised, breaks included
    int insertions = 0;
};

class RevisionTextReader {
public:
    explicit RevisionTextReader(std::string_view rtf) : m_rtf(rtf) {}

    RevisionTexts Read()
    {
        ReadFontPages();
        m_groups.push_back({});
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos++];
            if (c == '{') {
                Flush();
                m_groups.push_back(m_groups.back());
                m_groups.back().fresh = true;
            } else if (c == '}') {
                Flush();
                if (m_groups.size() > 1)
                    m_groups.pop_back();
            } else if (c == '\\') {
                Word();
            } else if (c != '\r' && c != '\n') {
                Byte(uint8_t(c));
            }
        }
        Flush();
        return m_out;
    }

private:
    struct Group {
        bool skip = false;
        bool deleted = false;
        bool inserted = false;
        bool fresh = false; // no word read yet: a destination word may follow
        bool starred = false; // after "\\*": an optional destination's word follows
        int uc = 1;
        uint32_t codePage = platform::kCodePageGbk;
    };

    // The code page of each font of the font table, from its charset; bytes of text are in the
    // code page of the font they are written in.
    void ReadFontPages()
    {
        struct CharsetPage {
            long charset;
            uint32_t codePage;
        };
        static constexpr CharsetPage kPages[] = {{0, 1252},   {128, 932},  {129, 949},  {134, 936},
                                                 {136, 950},  {161, 1253}, {162, 1254}, {177, 1255},
                                                 {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
                                                 {238, 1250}};
        const size_t end = std::min(m_rtf.find("{\\colortbl"), m_rtf.size());
        for (size_t at = m_rtf.find("{\\f"); at < end; at = m_rtf.find("{\\f", at + 1)) {
            const std::string_view entry = m_rtf.substr(at, m_rtf.find('}', at) - at);
            const size_t charset = entry.find("\\fcharset");
            if (entry.size() < 4 || !std::isdigit(static_cast<unsigned char>(entry[3])) || charset == entry.npos)
                continue;
            const long font = std::stol(std::string(entry.substr(3)));
            const long value = std::stol(std::string(entry.substr(charset + 9)));
            for (const CharsetPage& page : kPages)
                if (page.charset == value)
                    m_fontPages[font] = page.codePage;
        }
    }

    static bool Destination(std::string_view word)
    {
        static constexpr std::array<std::string_view, 13> kSkipped = {
            "fonttbl", "colortbl", "stylesheet", "listtext", "pict", "info", "listtable",
            "listoverridetable", "revtbl", "header", "footer", "fldinst", "footnote"};
        for (std::string_view skipped : kSkipped)
            if (word == skipped)
                return true;
        return false;
    }

    void Word()
    {
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf[m_pos];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            Symbol(c);
            return;
        }
        const size_t start = m_pos;
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])))
            ++m_pos;
        const std::string_view word = m_rtf.substr(start, m_pos - start);
        const size_t numberStart = m_pos;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-')
            ++m_pos;
        while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))
            ++m_pos;
        const std::string number(m_rtf.substr(numberStart, m_pos - numberStart));
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
        Apply(word, number.empty() || number == "-" ? 0 : std::stol(number));
    }

    void Apply(std::string_view word, long number)
    {
        Group& group = m_groups.back();
        const bool fresh = std::exchange(group.fresh, false);
        // The writer keeps a nested table's cells inside its row properties' group.
        if (std::exchange(group.starred, false) && word != "nesttableprops")
            group.skip = true;
        if (fresh && Destination(word)) {
            group.skip = true;
            return;
        }
        if (word == "deleted" || word == "revised") {
            Flush();
            (word == "deleted" ? group.deleted : group.inserted) = true;
            (word == "deleted" ? m_out.deletions : m_out.insertions) += 1;
        } else if (word == "f") {
            Flush();
            const auto found = m_fontPages.find(number);
            group.codePage = found == m_fontPages.end() ? platform::kCodePageGbk : found->second;
        } else if (word == "plain") {
            Flush();
            group.codePage = platform::kCodePageGbk;
        } else if (word == "uc") {
            group.uc = int(number);
        } else if (word == "u") {
            Flush();
            Unit(char16_t(number < 0 ? number + 65536 : number));
            m_skipBytes = group.uc;
        } else if (word == "par" || word == "line" || word == "cell" || word == "nestcell") {
            Text("\n");
        } else if (word == "chftn") {
            Text(std::to_string(++m_notes)); // a note's number where it is referred to
        } else if (word == "tab") {
            Text("\t");
        } else {
            Special(word);
        }
    }

    void Special(std::string_view word)
    {
        struct Named {
            std::string_view word;
            const char* utf8;
        };
        static constexpr Named kNamed[] = {{"bullet", "\u2022"}, {"endash", "\u2013"},   {"emdash", "\u2014"},
                                           {"lquote", "\u2018"}, {"rquote", "\u2019"},   {"ldblquote", "\u201c"},
                                           {"rdblquote", "\u201d"}};
        for (const Named& named : kNamed)
            if (word == named.word)
                Text(named.utf8);
    }

    void Symbol(char c)
    {
        m_groups.back().fresh = m_groups.back().fresh && c == '*';
        if (c == '*') {
            m_groups.back().starred = true;
        } else if (c == '\'' && m_pos + 2 <= m_rtf.size()) {
            const uint8_t byte = uint8_t(std::stoi(std::string(m_rtf.substr(m_pos, 2)), nullptr, 16));
            m_pos += 2;
            Byte(byte);
        } else if (c == '~') {
            Text("\u00a0");
        } else if (c == '\\' || c == '{' || c == '}') {
            Byte(uint8_t(c));
        }
    }

    void Byte(uint8_t byte)
    {
        m_groups.back().fresh = false;
        if (m_skipBytes > 0) {
            --m_skipBytes;
            return;
        }
        m_bytes += char(byte);
    }

    // Bytes are text in the code page of their font, else the snapshots' GBK.
    void Flush()
    {
        if (m_bytes.empty())
            return;
        const std::string bytes = std::exchange(m_bytes, {});
        Text(platform::CodePageToUtf8(bytes, m_groups.back().codePage));
    }

    void Unit(char16_t unit)
    {
        m_units += unit;
        if (unit >= 0xD800 && unit < 0xDC00)
            return;
        Text(platform::ToUtf8(std::exchange(m_units, {})));
    }

    void Text(const std::string& utf8)
    {
        if (utf8 != "" && !m_bytes.empty())
            Flush();
        const Group& group = m_groups.back();
        if (group.skip)
            return;
        if (!group.deleted)
            m_out.accepted += utf8;
        if (!group.inserted)
            m_out.rejected += utf8;
    }

    std::string_view m_rtf;
    std::map<long, uint32_t> m_fontPages;
    size_t m_pos = 0;
    std::vector<Group> m_groups;
    std::string m_bytes;
    std::u16string m_units;
    int m_skipBytes = 0;
    int m_notes = 0;
    RevisionTexts m_out;
};

inline RevisionTexts ReadRevisionTexts(std::string_view rtf)
{
    return RevisionTextReader(rtf).Read();
}

} // namespace vellum::testing
