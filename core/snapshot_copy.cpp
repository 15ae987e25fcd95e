/*
 * Reads a snapshot file into a fresh SnapshotDocument, lays it out on the caller's canvas at a
 * fixed size, selects the whole document or an item range, and has the view's copy renderer add
 * its formats to the clipboard content. Each call reads the file anew and drops the document on
 * return.
 */
#include "core/snapshot_copy.h"

#include "core/snapshot_document.h"
#include "platform/canvas.h"
#include "vellum/control/copy_formats.h"

#include <memory>

namespace wenlocke {
namespace {

using vellum::ItemPosition;

// Lines are as wide as the view's usually are; where they break changes nothing copied.
constexpr int kLayoutWidth = 600;
constexpr int kLayoutHeight = 1000000;

// A snapshot read in part still gives what was read, as the view shows it.
std::unique_ptr<SnapshotDocument> ReadLaidOut(const std::string& path, platform::Canvas& canvas)
{
    auto doc = std::make_unique<SnapshotDocument>();
    OpenSnapshot(*doc, path);
    // OpenSnapshot's result is not checked: only a read that gave no item at all fails, so a
    // partial snapshot is still copied as far as it was read.
    if (doc->Data.CountItems() == 0)
        return nullptr;
    doc->Data.SetCanvas(&canvas);
    doc->Data.SetClientSize(kLayoutWidth, kLayoutHeight);
    // Canvas and client size are set first, so the whole layout is measured with the view's canvas
    // at that width.
    doc->Data.FormatWhole();
    return doc;
}

bool Render(SnapshotDocument& doc, const CopyLike& like, platform::ClipboardContent& content)
{
    // With no selection (an empty part, for one) nothing is rendered and the result is false.
    if (!doc.Data.SelectionExists(false, true))
        return false;
    const size_t before = content.formats.size();
    vellum::RenderCopyFormats({doc.Data, vellum::clWindow, nullptr, like.canvas.PixelsPerInchY()}, like.options, content);
    // Success counts only formats this render added, so formats CONTENT already held do not count
    // as success.
    return content.formats.size() > before;
}

} // namespace

bool CopySnapshot(const std::string& path, const CopyLike& like, platform::ClipboardContent& content)
{
    const std::unique_ptr<SnapshotDocument> doc = ReadLaidOut(path, like.canvas);
    if (!doc)
        return false;
    doc->Data.SelectAll();
    return Render(*doc, like, content);
}

bool CopySnapshotPart(const std::string& path, ItemPosition start, ItemPosition end, const CopyLike& like,
                      platform::ClipboardContent& content)
{
    const std::unique_ptr<SnapshotDocument> doc = ReadLaidOut(path, like.canvas);
    // Item numbers beyond the document give false before any selection is made.
    if (!doc || start.itemNo < 0 || end.itemNo >= doc->Data.CountItems())
        return false;
    doc->Data.SetSelectionFromItems(start, end);
    return Render(*doc, like, content);
}

} // namespace wenlocke
