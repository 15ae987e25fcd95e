/*
 * Turns clipboard content into mime data for QClipboard and QDrag. Each format is added one of
 * three ways: a picture as image data, a lazy format as types whose bytes come from its render
 * call at read time, or a shared byte block offered without copying. HeldMimeData keeps each
 * shared block alive for as long as Qt holds the mime data. QtClipboard places, tests and reports
 * ownership of either the regular clipboard or the primary selection.
 */
#include "platform/qt/qt_clipboard.h"

#include "platform/picture.h"
#include "platform/qt/picture_cache.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>

#include <vector>

namespace platform {
namespace {

// Mime data that owns the blocks its QByteArrays point into, and renders lazy formats on the
// first request for one of their types.
class HeldMimeData : public QMimeData {
public:
    // setData in AddFormat points into these blocks without copying, so they must live as long as
    // this object.
    void Hold(std::shared_ptr<const std::string> bytes) { m_blocks.push_back(std::move(bytes)); }
    void AddLazy(const ClipboardFormat& format) { m_lazy.push_back(format); }

    // Lazy types are listed after the eagerly set ones, so receivers see every type before
    // anything is rendered.
    QStringList formats() const override
    {
        QStringList all = QMimeData::formats();
        for (const ClipboardFormat& format : m_lazy)
            for (const std::string& type : format.mimeTypes)
                all.append(QString::fromStdString(type));
        return all;
    }
    // Goes through formats() so that a lazy type counts as present.
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    // The first lazy format naming TYPE wins; its render result is copied into the returned
    // QByteArray, so the string may go right away.
    QVariant retrieveData(const QString& type, QMetaType metaType) const override
    {
        for (const ClipboardFormat& format : m_lazy)
            for (const std::string& name : format.mimeTypes)
                if (type == QString::fromStdString(name)) {
                    const std::string bytes = format.render();
                    return QByteArray(bytes.data(), qsizetype(bytes.size()));
                }
        return QMimeData::retrieveData(type, metaType);
    }

private:
    std::vector<std::shared_ptr<const std::string>> m_blocks;
    std::vector<ClipboardFormat> m_lazy;
};

// Cleanup for ImageOfPicture's images: deletes the heap copy of the shared pointer, dropping that
// image's hold on the picture.
void ReleasePicture(void* held)
{
    delete static_cast<std::shared_ptr<const Picture>*>(held);
}

// A metafile at the picture's size on white: receivers that take images without alpha show
// what the view shows.
QImage PlayedOnWhite(const Picture& picture)
{
    // Played at the picture's own size; a failed play gives a null image, which AddFormat skips.
    const QImage played = PictureCache::Shared().Played(picture, picture.Width(), picture.Height());
    if (played.isNull())
        return {};
    QImage image(played.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, played);
    return image;
}

QClipboard::Mode ModeOf(ClipboardSelection selection)
{
    return selection == ClipboardSelection::Primary ? QClipboard::Selection : QClipboard::Clipboard;
}

// A picture takes precedence over render, and render over bytes; a format's later fields are
// ignored once one applies.
void AddFormat(HeldMimeData& data, const ClipboardFormat& format)
{
    if (format.picture) {
        const QImage image = ImageOfPicture(format.picture);
        if (!image.isNull())
            data.setImageData(image);
        return;
    }
    if (format.render) {
        data.AddLazy(format);
        return;
    }
    if (!format.bytes)
        return;
    data.Hold(format.bytes);
    // fromRawData does not copy, which is why Hold runs first.
    const QByteArray bytes = QByteArray::fromRawData(format.bytes->data(), qsizetype(format.bytes->size()));
    for (const std::string& type : format.mimeTypes)
        data.setData(QString::fromStdString(type), bytes);
}

} // namespace

// The picture's pixels as an image without copying them: each image refers to the picture,
// which stays alive until the last image sharing those pixels is gone.
QImage ImageOfPicture(const std::shared_ptr<const Picture>& picture)
{
    if (picture->IsMetafile())
        return PlayedOnWhite(*picture);
    if (picture->Pixels().empty())
        return {};
    const auto* pixels = reinterpret_cast<const uchar*>(picture->Pixels().data());
    // Rows are packed at four bytes per pixel; the new shared pointer is released through
    // ReleasePicture.
    return QImage(pixels, picture->Width(), picture->Height(), qsizetype(picture->Width()) * 4,
                  QImage::Format_ARGB32, ReleasePicture, new std::shared_ptr<const Picture>(picture));
}

QMimeData* MakeMimeData(ClipboardContent content)
{
    // Ownership passes to the caller; Place hands it to QClipboard.
    auto* data = new HeldMimeData;
    for (const ClipboardFormat& format : content.formats)
        AddFormat(*data, format);
    return data;
}

void QtClipboard::Place(ClipboardSelection selection, ClipboardContent content)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Nothing happens without a clipboard or for a primary selection the system lacks.
    if (!clipboard || !Supports(selection))
        return;
    // An empty primary selection is cleared; empty content for the clipboard still sets empty mime
    // data.
    if (content.formats.empty() && selection == ClipboardSelection::Primary) {
        clipboard->clear(QClipboard::Selection);
        return;
    }
    clipboard->setMimeData(MakeMimeData(std::move(content)), ModeOf(selection));
}

bool QtClipboard::Supports(ClipboardSelection selection) const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // The regular clipboard needs only a clipboard; the primary selection also needs system
    // support.
    return clipboard && (selection == ClipboardSelection::Clipboard || clipboard->supportsSelection());
}

bool QtClipboard::Owns(ClipboardSelection selection) const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    return selection == ClipboardSelection::Primary ? clipboard->ownsSelection() : clipboard->ownsClipboard();
}

} // namespace platform
