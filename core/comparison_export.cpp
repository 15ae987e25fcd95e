/*
 * Turns a finished snapshot comparison into the bytes of an export file. RenderComparison first
 * checks that both snapshots were read and compared, then builds the shown document and hands it
 * either to the RTF writer, with one revision author per save, or to the HTML writer, with a page
 * header from PageOf. Because the header is made after BuildShown, its count line reads the change
 * count that the build just filled in. SaveNameOfPath supplies the save names that ComparedSaves
 * carries.
 */
#include "core/comparison_export.h"

#include "core/history_span.h"
#include "core/snapshot_search.h"
#include "platform/codepage.h"
#include "vellum/compare/comparison_html.h"
#include "vellum/compare/comparison_rtf.h"

namespace wenlocke {
namespace {

// Each save becomes a revision author named by its UTF-8 name. When the name parses as a stamp,
// its year through minute also become the revision time, with seconds dropped. Otherwise dttm
// stays empty.
vellum::RtfRevisionAuthor AuthorOf(const std::string& name)
{
    vellum::RtfRevisionAuthor author{platform::FromUtf8(name), std::nullopt};
    if (const std::optional<StampTime> time = ParseStamp(name))
        author.dttm = vellum::RtfRevisionTime(time->year, time->month, time->day, time->hour, time->minute);
    return author;
}

// A save as the page names it: its time when the name is a stamp, with the stamp after it.
std::string SaveWords(const std::string& name)
{
    if (!ParseStamp(name))
        return name;
    // A stamp name yields its short time text followed by the raw stamp in full-width brackets.
    // Any other name is returned unchanged.
    return StampShortText(name, true) + "（" + name + "）";
}

std::string CountWords(const ComparisonSummary& summary)
{
    // An unchanged comparison is one sentence. Otherwise the character counts always appear, and
    // the item, move and format clauses are added only when their counts are nonzero.
    if (summary.same)
        return "两个版本相同。";
    std::string words = "共 " + std::to_string(summary.changes) + " 处修改：插入 " + std::to_string(summary.inserted) +
                        " 字，删除 " + std::to_string(summary.deleted) + " 字";
    if (summary.insertedItems || summary.deletedItems)
        words += "，新增 " + std::to_string(summary.insertedItems) + " 项、删去 " +
                 std::to_string(summary.deletedItems) + " 项图片等内容";
    if (summary.movedParagraphs)
        words += "，移动 " + std::to_string(summary.movedParagraphs) + " 段";
    if (summary.formatChanges)
        words += "，格式改动 " + std::to_string(summary.formatChanges) + " 处";
    return words + "。";
}

// The three header lines come in a fixed order: the two saves, the counts, then a legend of the
// marks.
vellum::compare::ComparisonPage PageOf(const ComparedSaves& saves, const ComparisonSummary& summary)
{
    vellum::compare::ComparisonPage page;
    page.title = "比较结果：" + saves.older + " → " + saves.newer;
    page.lines.push_back("旧：" + SaveWords(saves.older) + "　新：" + SaveWords(saves.newer));
    page.lines.push_back(CountWords(summary));
    page.lines.push_back("标记：插入的文字带下划线和绿色底，删除的文字带删除线和红色，移动的段落带“⇄ 移动”标记。");
    return page;
}

} // namespace

const char* ComparisonExportSuffix(ComparisonExport format)
{
    return format == ComparisonExport::Html ? "html" : "rtf";
}

// Only '/' separates folders. A dot at position 0 is kept, so "dir/.cfg" stays ".cfg", while
// "dir/x.y.rtf" gives "x.y".
std::string SaveNameOfPath(std::string_view path)
{
    const size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

bool RenderComparison(SnapshotComparison& comparison, const ComparedSaves& saves, ComparisonExport format,
                      std::string& bytes)
{
    // Unreadable or cancelled comparisons return false before anything is built, leaving BYTES
    // untouched.
    if (!comparison.Summary().Compared())
        return false;
    // Building the shown document counts its changes into the summary the page names.
    const ShownComparison shown = comparison.BuildShown();
    if (!shown.document)
        return false;
    switch (format) {
    case ComparisonExport::RevisionRtf:
        // The RTF writer fills BYTES itself, and its result is passed on as the return value.
        return vellum::compare::WriteComparisonRtf(shown.document->Data, shown.styles, AuthorOf(saves.older),
                                                   AuthorOf(saves.newer), bytes);
    case ComparisonExport::Html:
        // The HTML text replaces BYTES whole. PageOf reads Summary() only now, after BuildShown
        // has counted the changes.
        bytes = vellum::compare::WriteComparisonHtml(shown.document->Data, shown.styles, shown.changes,
                                                     PageOf(saves, comparison.Summary()));
        return true;
    }
    // This is reached only for a value outside the two listed formats.
    return false;
}

} // namespace wenlocke
