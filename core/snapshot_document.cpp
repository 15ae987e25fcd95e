#include "core/snapshot_document.h"

#include "core/snapshot_style.h"
#include "vellum/layout/document_numbering.h"
#include "vellum/table/table_item_info.h"

namespace wenlocke {

using namespace vellum;

SnapshotDocument::SnapshotDocument()
{
    RegisterTableItems();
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
    const bool read = ReadRvfStream(doc.Data, stream, targets);
    NumberDocument(doc.Data);
    return read;
}

bool OpenSnapshot(SnapshotDocument& doc, const std::string& fileName, const RvfReadTargets& targets)
{
    const bool read = ReadRvfFile(doc.Data, fileName, targets);
    NumberDocument(doc.Data);
    return read;
}

} // namespace wenlocke
