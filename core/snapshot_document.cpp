/*
 * Configures a SnapshotDocument the way the view configures its own, pointing the data's settings
 * at the document's style sheet, properties and parameters. Opening goes through the numbered RVF
 * readers.
 */
#include "core/snapshot_document.h"

#include "core/snapshot_style.h"

namespace wenlocke {

using namespace vellum;

SnapshotDocument::SnapshotDocument()
{
    SetupSnapshotStyle(Style);
    DocumentSettings& settings = Data.Settings();
    settings.Style = &Style;
    settings.RVFOptions = kSnapshotRvfOptions;
    // Cleared so that tags are read as integers, not strings.
    settings.Options &= ~OptionBit<TRVOptions>(rvoTagsArePChars);
    settings.DocProperties = &Properties;
    settings.DocParameters = &Parameters;
}

void SnapshotDocument::Reset()
{
    Data.Clear();
    // A read rewrites the style sheet's tables, so they are set up again.
    SetupSnapshotStyle(Style);
    Parameters.Reset();
}

bool OpenSnapshot(SnapshotDocument& doc, TRVMemoryStream& stream, const RvfReadTargets& targets)
{
    return ReadNumberedRvfStream(doc.Data, stream, targets);
}

bool OpenSnapshot(SnapshotDocument& doc, const std::string& fileName, const RvfReadTargets& targets)
{
    return ReadNumberedRvfFile(doc.Data, fileName, targets);
}

} // namespace wenlocke
