// The one comparison of two snapshots: it reads them as the view reads them (or takes two read
// already), compares them, summarizes what it found with one meaning of "same", finds the change
// holding a text when asked, and builds what the view shows: the newer snapshot with the changes
// marked, or the two sides. The window's worker, the rows' figures, `wenlocke-cli diff` and the
// benchmarks all come here, so that they count and judge every pair alike.
#pragma once

#include "core/change_sentence.h"
#include "core/comparison_summary.h"
#include "core/snapshot_document.h"
#include "vellum/compare/comparison_document.h"
#include "vellum/compare/marked_text.h"
#include "vellum/compare/side_documents.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wenlocke {

struct ComparisonRequest {
    // Passed to the engine: cost bounds, the cancel flag (also checked between the two reads), the
    // differ benchmarks swap and the options (what is ignored, the unit of a change).
    vellum::compare::CompareLimits limits;
    std::optional<LocateQuery> locate;
};

// A snapshot already read, and whether it was read only in part.
struct SnapshotSide {
    const SnapshotDocument& document;
    bool partial = false;
};

// What the view shows of a comparison. Inline, DOCUMENT is the newer snapshot with the changes
// marked; side by side, it is the newer side and OLDERSIDE the older one, SIDES holding the older
// side's marks and the blocks that stand level (its newer part moved into STYLES and CHANGES).
struct ShownComparison {
    std::unique_ptr<SnapshotDocument> document;
    vellum::compare::ComparisonStyles styles;
    std::vector<vellum::compare::MarkedChange> changes;
    // What each of CHANGES says to a listener, beside it.
    std::vector<ChangeWords> words;
    std::unique_ptr<SnapshotDocument> olderSide;
    vellum::compare::SideBySide sides;
};

class SnapshotComparison {
public:
    // Reads the files at OLDERPATH and NEWERPATH (UTF-8) as the view reads snapshots and compares
    // them. A file read only in part is compared as far as it was read; one that cannot be opened
    // is reported in the summary and nothing is compared.
    SnapshotComparison(const std::string& olderPath, const std::string& newerPath,
                       const ComparisonRequest& request = {});
    // Compares two snapshots read already; they must outlive this object.
    SnapshotComparison(SnapshotSide older, SnapshotSide newer, const ComparisonRequest& request = {});
    ~SnapshotComparison();
    SnapshotComparison(const SnapshotComparison&) = delete;
    SnapshotComparison& operator=(const SnapshotComparison&) = delete;

    const ComparisonSummary& Summary() const { return m_summary; }
    // Why a file could not be opened (the file layer's message); empty when it could.
    const std::string& ReadError() const { return m_readError; }
    // The engine's comparison and the changes it lists; null and empty unless Summary().Compared().
    const vellum::compare::Comparison* Details() const { return m_comparison.get(); }
    const std::vector<vellum::compare::Change>& Changes() const { return m_changes; }

    // Builds the newer snapshot with the changes marked, or both sides, each sheet the snapshot
    // view's with its own snapshot's styles (the marked copies added); records the marked changes
    // in the summary. Empty unless Summary().Compared().
    ShownComparison BuildShown(const vellum::compare::ComparisonOptions& options = {});
    ShownComparison BuildSideBySide(const vellum::compare::ComparisonOptions& options = {});

private:
    void Read(const std::string& path, std::unique_ptr<SnapshotDocument>& doc, bool& partial, bool& unreadable);
    void Compare(const ComparisonRequest& request);
    void Summarize();

    std::unique_ptr<SnapshotDocument> m_ownOlder;
    std::unique_ptr<SnapshotDocument> m_ownNewer;
    const SnapshotDocument* m_older = nullptr;
    const SnapshotDocument* m_newer = nullptr;
    std::unique_ptr<vellum::compare::Comparison> m_comparison;
    std::vector<vellum::compare::Change> m_changes;
    ComparisonSummary m_summary;
    std::string m_readError;
};

} // namespace wenlocke
