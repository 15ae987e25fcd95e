/*
 * Compares two snapshots and builds what the view shows of the result. One constructor reads both
 * files into documents it owns, and stops at the first unreadable file or at a cancel between the
 * two reads. The other takes two documents that are already open, along with their partial flags.
 * Both end in Compare, which runs the engine's comparison under the request's limits, drops it
 * when cancelled, lists the changes, fills the summary and can also find the first change holding
 * a requested location. BuildShown and BuildSideBySide then make fresh documents carrying the
 * compared snapshots' styles, fill them with the marked result inline or as two sides, and record
 * in the summary that it was shown and how many changes it has.
 */
#include "core/snapshot_comparison.h"

#include "core/change_locate.h"
#include "platform/files.h"
#include "vellum/rvf/rv_memory_stream.h"

namespace wenlocke {
namespace {

using namespace vellum::compare;

bool Cancelled(const CompareLimits& limits)
{
    // A limit without a cancel flag never cancels.
    return limits.cancel && limits.cancel->load();
}

// A document to show FROM in: the snapshot view's sheet with FROM's text, paragraph and list
// styles, to which the comparison appends its marked copies.
std::unique_ptr<SnapshotDocument> DocumentWithStylesOf(const SnapshotDocument& from)
{
    auto doc = std::make_unique<SnapshotDocument>();
    // Only the text, paragraph and list style tables are copied; the new document's content starts
    // empty.
    doc->Style.SetTextStyles(from.Style.TextStyles());
    doc->Style.SetParaStyles(from.Style.ParaStyles());
    doc->Style.SetListStyles(from.Style.ListStyles());
    return doc;
}

} // namespace

SnapshotComparison::SnapshotComparison(const std::string& olderPath, const std::string& newerPath,
                                       const ComparisonRequest& request)
{
    Read(olderPath, m_ownOlder, m_summary.olderPartial, m_summary.olderUnreadable);
    // After an unreadable older file nothing else happens: the newer file is not read,
    // m_comparison stays empty and the Build methods return empty results.
    if (m_summary.olderUnreadable)
        return;
    if (Cancelled(request.limits)) {
        m_summary.cancelled = true;
        return;
    }
    Read(newerPath, m_ownNewer, m_summary.newerPartial, m_summary.newerUnreadable);
    if (m_summary.newerUnreadable)
        return;
    // The pointers are set only once both reads have produced a document.
    m_older = m_ownOlder.get();
    m_newer = m_ownNewer.get();
    Compare(request);
}

SnapshotComparison::SnapshotComparison(SnapshotSide older, SnapshotSide newer, const ComparisonRequest& request)
    : m_older(&older.document), m_newer(&newer.document)
{
    m_summary.olderPartial = older.partial;
    m_summary.newerPartial = newer.partial;
    Compare(request);
}

SnapshotComparison::~SnapshotComparison() = default;

// Read as the view reads a snapshot: what was read before an error stays and is compared.
void SnapshotComparison::Read(const std::string& path, std::unique_ptr<SnapshotDocument>& doc, bool& partial,
                              bool& unreadable)
{
    vellum::TRVMemoryStream stream;
    try {
        stream = vellum::TRVMemoryStream(platform::ReadWholeFile(path));
    } catch (const platform::FileError& error) {
        // Only FileError is caught; its message is kept in m_readError and no document is made.
        m_readError = error.what();
        unreadable = true;
        return;
    }
    doc = std::make_unique<SnapshotDocument>();
    // When OpenSnapshot fails, the document keeps what was read before the failure and is marked
    // partial.
    partial = !OpenSnapshot(*doc, stream);
}

void SnapshotComparison::Compare(const ComparisonRequest& request)
{
    if (Cancelled(request.limits)) {
        m_summary.cancelled = true;
        return;
    }
    m_comparison = CompareDocuments(m_older->Data, m_newer->Data, request.limits);
    // The shared flag is checked again after the engine returns, so a cancel that came after it
    // finished still counts; the result is dropped and the Build methods give nothing.
    if (m_comparison->cancelled || Cancelled(request.limits)) {
        m_comparison.reset();
        m_summary.cancelled = true;
        return;
    }
    m_changes = ListChanges(*m_comparison);
    Summarize();
    if (request.locate)
        m_summary.located = FirstChangeHolding(*m_comparison, *request.locate);
}

// The list of changes, not the hunks, decides: an empty paragraph against an empty document
// differs in lines but in no character or item.
void SnapshotComparison::Summarize()
{
    const Comparison& c = *m_comparison;
    // With no listed changes, the comparison is the same when there are no format changes and
    // format-only when there are some.
    m_summary.same = m_changes.empty() && c.formatChanges.empty();
    m_summary.formatOnly = m_changes.empty() && !c.formatChanges.empty();
    m_summary.textIncomplete = !c.olderComplete || !c.newerComplete;
    m_summary.inserted = c.InsertedChars();
    m_summary.deleted = c.DeletedChars();
    m_summary.insertedItems = c.InsertedItems();
    m_summary.deletedItems = c.DeletedItems();
    m_summary.movedParagraphs = c.MovedParagraphs();
    m_summary.formatChanges = c.formatChanges.size();
    // Spaces-only is claimed only when there is at least one change.
    m_summary.spaceOnly = !m_changes.empty() && c.SpacesOnly();
    m_summary.ignoredChanges = c.ignored.size();
    m_summary.ignoredFormatChanges = c.ignoredFormatChanges;
}

ShownComparison SnapshotComparison::BuildShown(const ComparisonOptions& options)
{
    ShownComparison shown;
    // Without a comparison (after an unreadable file or a cancel) the result is empty and the
    // summary is left untouched.
    if (!m_comparison)
        return shown;
    shown.document = DocumentWithStylesOf(*m_newer);
    shown.changes =
        BuildComparisonDocument(*m_comparison, shown.document->Style, shown.document->Data, &shown.styles, options);
    shown.words = DescribeChanges(*m_comparison, shown.changes);
    m_summary.shown = true;
    m_summary.changes = static_cast<int>(shown.changes.size());
    return shown;
}

ShownComparison SnapshotComparison::BuildSideBySide(const ComparisonOptions& options)
{
    ShownComparison shown;
    if (!m_comparison)
        return shown;
    shown.olderSide = DocumentWithStylesOf(*m_older);
    shown.document = DocumentWithStylesOf(*m_newer);
    shown.sides = BuildSideDocuments(*m_comparison, shown.olderSide->Style, shown.olderSide->Data,
                                     shown.document->Style, shown.document->Data, options);
    // The newer side's styles and changes become the shown ones, so the words and the count
    // describe the newer side, as they do in BuildShown.
    shown.styles = std::move(shown.sides.newer.styles);
    shown.changes = std::move(shown.sides.newer.changes);
    shown.words = DescribeChanges(*m_comparison, shown.changes);
    m_summary.shown = true;
    m_summary.changes = static_cast<int>(shown.changes.size());
    return shown;
}

} // namespace wenlocke
