/*
 * Builds the benchmark documents from a fixed random seed and turns them into the forms the
 * benchmarks feed to each viewer: an RVF snapshot file, a QTextDocument, and HTML. Each paragraph
 * is made as a list of GBK characters, cut into three styled runs, and appended to one shared GBK
 * string and one shared UTF-16 string that every run indexes by offset and length. The style table
 * and the QApplication are built lazily, and each helper that needs them calls EnsureQtApplication
 * first, so any benchmark can use these helpers first. ResidentBytes reads the process's resident
 * memory for the memory counters.
 */
#include "bench/workloads.h"

#include "core/snapshot_style.h"
#include "platform/codepage.h"
#include "platform/color.h"
#include "platform/font_faces.h"
#include "platform/qt/font_substitution.h"
#include "platform/testing/seeded_random.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <random>

namespace wenlocke::bench {
namespace {

constexpr uint64_t kSeed = 0x57454E4C4F434B45; // fixed: every run measures the same document
// The three runs of each paragraph take these styles in order, so style 2 never appears in a
// generated workload, though StyleFormat, FillTextDocument and ToHtml still prepare a format for
// it.
constexpr int32_t kRunStyles[3] = {0, 1, 3};

using platform::SeededRandom;

// ， 。 、 ； ： ？ ！ in GBK.
const char* const kPunctuation[] = {"\xA3\xAC", "\xA1\xA3", "\xA1\xA2", "\xA3\xBB",
                                    "\xA3\xBA", "\xA3\xBF", "\xA3\xA1"};
// Each word is later spelled out one byte per character, so a run cut can fall inside a word.
const char* const kWords[] = {"note", "history", "backup", "draft", "review", "update", "client",
                              "report", "release", "folder", "project", "design", "test", "login",
                              "page", "data", "file", "time", "build", "check", "email", "team",
                              "plan", "task", "issue", "fix", "Tom", "Chen", "Linux", "budget",
                              "status", "v2.3", "OK", "meeting", "server", "notes"};

// A character of the paragraph being made, in GBK.
using Chars = std::vector<std::string>;

std::string Ideograph(SeededRandom& random)
{
    // GB2312 level 1: rows B0-D6 are full (cells A1-FE).
    std::string c(2, '\0');
    c[0] = static_cast<char>(random.Between(0xB0, 0xD6));
    c[1] = static_cast<char>(random.Between(0xA1, 0xFE));
    return c;
}

// Ideographs with punctuation marks after some of them, then English words placed between
// characters, each word set off by spaces and held as single-byte characters.
Chars Paragraph(SeededRandom& random)
{
    // Ideographs come first; marks and words are then inserted among them, so later insertions can
    // also land inside or beside earlier ones.
    Chars chars;
    const int ideographs = random.Between(20, 45);
    for (int i = 0; i < ideographs; ++i)
        chars.push_back(Ideograph(random));
    const int marks = random.Between(1, 4);
    for (int i = 0; i < marks; ++i) {
        // Positions start at 1, so a mark never opens the paragraph.
        const auto at = chars.begin() + random.Between(1, static_cast<int>(chars.size()));
        chars.insert(at, kPunctuation[random.Next() % std::size(kPunctuation)]);
    }
    const int words = random.Between(1, 4);
    for (int i = 0; i < words; ++i) {
        const std::string word = kWords[random.Next() % std::size(kWords)];
        Chars spelled = {" "};
        for (char c : word)
            spelled.push_back(std::string(1, c));
        spelled.push_back(" ");
        // The upper bound is one less than for marks, and the lower is 1, so a word goes neither
        // before the first character nor, by this bound, after the last.
        const auto at = chars.begin() + random.Between(1, static_cast<int>(chars.size()) - 1);
        chars.insert(at, spelled.begin(), spelled.end());
    }
    return chars;
}

void AppendRun(Workload& workload, int32_t styleNo, bool paraStart, const Chars& chars, size_t from,
               size_t to)
{
    WorkloadRun run;
    run.styleNo = styleNo;
    run.paraStart = paraStart;
    // Offsets are taken before appending, so each run's text is the slice the shared strings
    // gained during this call.
    run.gbkOffset = static_cast<uint32_t>(workload.gbk.size());
    for (size_t i = from; i < to; ++i)
        workload.gbk += chars[i];
    run.gbkLength = static_cast<uint32_t>(workload.gbk.size() - run.gbkOffset);
    // Converting only this run's bytes works because runs are cut between whole characters, never
    // inside a two-byte GBK pair.
    const std::u16string text = platform::ToUtf16(workload.Gbk(run), platform::kCodePageGbk);
    run.utf16Offset = static_cast<uint32_t>(workload.utf16.size());
    run.utf16Length = static_cast<uint32_t>(text.size());
    workload.utf16 += text;
    workload.runs.push_back(run);
}

// The paragraph cut at two character boundaries into three non-empty runs.
void AppendParagraph(Workload& workload, SeededRandom& random, const Chars& chars)
{
    const int length = static_cast<int>(chars.size());
    // The bounds leave room for the three runs to be non-empty; for a 30-character paragraph,
    // first lies in 1..28 and second between first + 1 and 29. Every paragraph Paragraph makes has
    // at least 20 characters, so the bounds never cross.
    const size_t first = static_cast<size_t>(random.Between(1, length - 2));
    const size_t second = static_cast<size_t>(random.Between(static_cast<int>(first) + 1, length - 1));
    AppendRun(workload, kRunStyles[0], true, chars, 0, first);
    AppendRun(workload, kRunStyles[1], false, chars, first, second);
    AppendRun(workload, kRunStyles[2], false, chars, second, chars.size());
}

QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

const vellum::TFontInfo& WindowTextStyle(int32_t styleNo)
{
    // Built on the first call and never destroyed; every caller shares the same styles.
    static const vellum::TRVStyle* style = [] {
        auto* made = new vellum::TRVStyle;
        SetupSnapshotStyle(*made);
        return made;
    }();
    return style->TextStyles()[styleNo];
}

QString HtmlColor(platform::Color color)
{
    const platform::Color rgb = platform::ResolveColor(color);
    return QString::asprintf("#%02x%02x%02x", platform::RedOf(rgb), platform::GreenOf(rgb),
                             platform::BlueOf(rgb));
}

QString HtmlSpanStyle(int32_t styleNo)
{
    const vellum::TFontInfo& info = WindowTextStyle(styleNo);
    // The family list comes from StyleFormat, so the HTML names the same primary family and
    // substitutes as the QTextDocument peer; each is quoted because family names may contain
    // spaces.
    QStringList families = StyleFormat(styleNo).fontFamilies().toStringList();
    for (QString& family : families)
        family = "'" + family + "'";
    QString css = "font-family:" + families.join(',') + ";font-size:" + QString::number(info.Size) + "pt";
    if (info.Style.Contains(vellum::fsBold))
        css += ";font-weight:bold";
    if (info.Style.Contains(vellum::fsItalic))
        css += ";font-style:italic";
    if (info.Style.Contains(vellum::fsUnderline))
        css += ";text-decoration:underline";
    return css + ";color:" + HtmlColor(info.Color);
}

} // namespace

std::string Workload::Rvf() const
{
    std::string out = "-8 1 3\r\n";
    // The reserve is an estimate of about 16 header bytes per run; the string still grows if it is
    // exceeded.
    out.reserve(gbk.size() + runs.size() * 16 + 16);
    for (const WorkloadRun& run : runs) {
        // StyleNo LineCount ParaNo Options DataMode Tag; -1 and option 1 continue the paragraph.
        out += std::to_string(run.styleNo);
        // Only a run that starts a paragraph gets a real paragraph number; the runs after it
        // continue that paragraph, as the comment above explains.
        out += run.paraStart ? " 1 0 0 0 0\r\n" : " 1 -1 1 0 0\r\n";
        out += Gbk(run);
        out += "\r\n";
    }
    return out;
}

Workload MakeWorkload(std::string name, size_t paragraphs, uint64_t seed)
{
    Workload workload;
    workload.name = std::move(name);
    workload.paragraphCount = paragraphs;
    workload.runs.reserve(paragraphs * 3);
    // Per-paragraph reserves are estimates of bytes and UTF-16 units; exceeding them only costs
    // reallocation.
    workload.gbk.reserve(paragraphs * 90);
    workload.utf16.reserve(paragraphs * 54);
    SeededRandom random(seed);
    for (size_t i = 0; i < paragraphs; ++i)
        AppendParagraph(workload, random, Paragraph(random));
    return workload;
}

const Workload& W1()
{
    static const Workload workload = MakeWorkload("W1", 100000, kSeed);
    return workload;
}

const Workload& W2()
{
    static const Workload workload = MakeWorkload("W2", 11500, kSeed);
    return workload;
}

Workload EditedWorkload(const Workload& source, int edits, uint64_t seed)
{
    Workload edited = source;
    std::mt19937_64 rng(seed);
    std::vector<size_t> firstRuns;
    for (size_t r = 0; r < edited.runs.size(); ++r)
        if (edited.runs[r].paraStart)
            firstRuns.push_back(r);
    std::vector<std::u16string> texts;
    for (const auto& run : edited.runs)
        texts.emplace_back(edited.Utf16(run));
    // Each edit in its own stretch of the document, somewhere among the stretch's first paragraphs.
    const size_t spread = std::clamp<size_t>(firstRuns.size() / static_cast<size_t>(edits), 1, 50);
    for (int e = 0; e < edits; ++e) {
        // Only a paragraph's first run is edited; style numbers and paragraph starts of every run
        // stay as in the source.
        std::u16string& text = texts[firstRuns[(firstRuns.size() / static_cast<size_t>(edits)) * static_cast<size_t>(e) + rng() % spread]];
        const size_t length = 1 + rng() % 20;
        const size_t at = text.empty() ? 0 : rng() % text.size();
        const std::u16string_view source = edited.utf16;
        // The piece is copied from the unedited shared text, which is cleared only after all
        // edits, and may come from any run or cross run boundaries.
        const std::u16string piece(source.substr(rng() % (source.size() - 20), length));
        // Edits cycle insert, erase, replace; an erase or replace near the end is limited to what
        // is left, and an erase can leave a run empty.
        switch (e % 3) {
        case 0: text.insert(at, piece); break;
        case 1: text.erase(at, length); break;
        default: text.replace(at, length, piece);
        }
    }
    // Every run's offsets are rebuilt from its edited text re-encoded to GBK, since edits change
    // lengths and shift every later run.
    edited.gbk.clear();
    edited.utf16.clear();
    for (size_t r = 0; r < edited.runs.size(); ++r) {
        const std::string gbk = platform::FromUtf16(texts[r], platform::kCodePageGbk);
        edited.runs[r].gbkOffset = static_cast<uint32_t>(edited.gbk.size());
        edited.runs[r].gbkLength = static_cast<uint32_t>(gbk.size());
        edited.runs[r].utf16Offset = static_cast<uint32_t>(edited.utf16.size());
        edited.runs[r].utf16Length = static_cast<uint32_t>(texts[r].size());
        edited.gbk += gbk;
        edited.utf16 += texts[r];
    }
    return edited;
}

void EnsureQtApplication()
{
    if (QCoreApplication::instance())
        return;
    // Only sets the offscreen platform when none is chosen, so an explicit QT_QPA_PLATFORM in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps references to argc and argv for its whole lifetime.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: destroyed at exit, it would go before the devices and
    // widgets Qt and the benchmarks hold in statics, which then crash in their destructors.
    new QApplication(argc, argv);
    // Installed after the application exists, before any format or font built here is used.
    platform::InstallFontSubstitutions();
}

QTextCharFormat StyleFormat(int32_t styleNo)
{
    EnsureQtApplication();
    const vellum::TFontInfo& info = WindowTextStyle(styleNo);
    // The style's own family comes first, then its substitutes, so Qt falls back in the same order
    // the program's canvas uses.
    QStringList families = {ToQString(info.FontName)};
    for (const std::u16string& family : platform::SubstituteFamilies(info.FontName))
        families.push_back(ToQString(family));
    QTextCharFormat format;
    format.setFontFamilies(families);
    format.setFontPointSize(info.Size);
    format.setFontWeight(info.Style.Contains(vellum::fsBold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(info.Style.Contains(vellum::fsItalic));
    format.setFontUnderline(info.Style.Contains(vellum::fsUnderline));
    const platform::Color rgb = platform::ResolveColor(info.Color);
    format.setForeground(QColor(platform::RedOf(rgb), platform::GreenOf(rgb), platform::BlueOf(rgb)));
    return format;
}

void FillTextDocument(QTextDocument& doc, const Workload& workload)
{
    EnsureQtApplication();
    // Indexed by run style number, so every run's style must be below 4.
    const QTextCharFormat formats[4] = {StyleFormat(0), StyleFormat(1), StyleFormat(2), StyleFormat(3)};
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // In an empty document the first run fills the existing block; in a non-empty one, a paragraph
    // start always opens a new block after what is already there.
    bool first = doc.isEmpty();
    for (const WorkloadRun& run : workload.runs) {
        if (run.paraStart && !first)
            cursor.insertBlock();
        first = false;
        cursor.insertText(ToQString(workload.Utf16(run)), formats[run.styleNo]);
    }
    cursor.endEditBlock();
}

QString ToHtml(const Workload& workload)
{
    const QString spans[4] = {HtmlSpanStyle(0), HtmlSpanStyle(1), HtmlSpanStyle(2), HtmlSpanStyle(3)};
    QString html = "<html><body>";
    // A reserve of about 120 characters of markup per run, an estimate only.
    html.reserve(static_cast<qsizetype>(workload.CharCount() + workload.runs.size() * 120));
    for (size_t i = 0; i < workload.runs.size(); ++i) {
        const WorkloadRun& run = workload.runs[i];
        // The first run opens the first paragraph and each later paragraph start closes the one
        // before; the closing tag is appended only when a paragraph was opened.
        if (run.paraStart)
            html += i == 0 ? "<p>" : "</p><p>";
        html += "<span style=\"" + spans[run.styleNo] + "\">";
        html += ToQString(workload.Utf16(run)).toHtmlEscaped();
        html += "</span>";
    }
    return html + (workload.runs.empty() ? "" : "</p>") + "</body></html>";
}

size_t ResidentBytes()
{
    // Returns freed heap pages to the system first, so the figure follows memory still in use
    // rather than memory only released to the allocator.
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return static_cast<size_t>(std::stol(line.substr(6))) * 1024;
    }
    // Zero when the line is absent, which makes the memory counters read as differences of zero.
    return 0;
}

} // namespace wenlocke::bench
