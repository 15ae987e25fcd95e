#include "core/comparison_export.h"

#include "core/history_span.h"
#include "platform/codepage.h"
#include "vellum/compare/comparison_rtf.h"

namespace wenlocke {
namespace {

vellum::RtfRevisionAuthor AuthorOf(const std::string& name)
{
    vellum::RtfRevisionAuthor author{platform::FromUtf8(name), std::nullopt};
    if (const std::optional<StampTime> time = ParseStamp(name))
        author.dttm = vellum::RtfRevisionTime(time->year, time->month, time->day, time->hour, time->minute);
    return author;
}

} // namespace

const char* ComparisonExportSuffix(ComparisonExport format)
{
    return format == ComparisonExport::Html ? "html" : "rtf";
}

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
    if (!comparison.Summary().Compared())
        return false;
    const ShownComparison shown = comparison.BuildShown();
    if (!shown.document)
        return false;
    switch (format) {
    case ComparisonExport::RevisionRtf:
        return vellum::compare::WriteComparisonRtf(shown.document->Data, shown.styles, AuthorOf(saves.older),
                                                   AuthorOf(saves.newer), bytes);
    case ComparisonExport::Html:
        return false;
    }
    return false;
}

} // namespace wenlocke
