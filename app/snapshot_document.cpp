/*
 * Builds the document that snapshots are read into. The constructor registers the item kinds and
 * sets up the snapshot style. It then points the data's settings at this object's own Style,
 * Properties and Parameters. Both OpenSnapshot overloads read a numbered RVF stream or file into
 * Data.
 */
#include "app/snapshot_document.h"

#include "app/snapshot_style.h"
#include "vellum/table/item_kinds.h"

namespace wenlocke {

using namespace vellum;

SnapshotDocument::SnapshotDocument()
{
    RegisterItemKinds();
    SetupSnapshotStyle(Style);
    DocumentSettings& settings = Data.Settings();
    settings.Style = &Style;
    settings.RVFOptions = kSnapshotRvfOptions;
    settings.Options &= ~OptionBit<TRVOptions>(rvoTagsArePChars);
    settings.DocProperties = &Properties;
    settings.DocParameters = &Parameters;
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
