#include "platform/qt/qt_clipboard.h"

#include "platform/picture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <vector>

namespace platform {
namespace {

// Mime data that owns the blocks its QByteArrays point into.
class HeldMimeData : public QMimeData {
public:
    void Hold(std::shared_ptr<const std::string> bytes) { m_blocks.push_back(std::move(bytes)); }

private:
    std::vector<std::shared_ptr<const std::string>> m_blocks;
};

void ReleasePicture(void* held)
{
    delete static_cast<std::shared_ptr<const Picture>*>(held);
}

// The picture's pixels as an image without copying them: each image refers to the picture,
// which stays alive until the last image sharing those pixels is gone.
QImage ImageOf(const std::shared_ptr<const Picture>& picture)
{
    if (picture->Pixels().empty())
        return {};
    const auto* pixels = reinterpret_cast<const uchar*>(picture->Pixels().data());
    return QImage(pixels, picture->Width(), picture->Height(), qsizetype(picture->Width()) * 4,
                  QImage::Format_ARGB32, ReleasePicture, new std::shared_ptr<const Picture>(picture));
}

void AddFormat(HeldMimeData& data, const ClipboardFormat& format)
{
    if (format.picture) {
        const QImage image = ImageOf(format.picture);
        if (!image.isNull())
            data.setImageData(image);
        return;
    }
    if (!format.bytes)
        return;
    data.Hold(format.bytes);
    const QByteArray bytes = QByteArray::fromRawData(format.bytes->data(), qsizetype(format.bytes->size()));
    for (const std::string& type : format.mimeTypes)
        data.setData(QString::fromStdString(type), bytes);
}

} // namespace

QMimeData* MakeMimeData(ClipboardContent content)
{
    auto* data = new HeldMimeData;
    for (const ClipboardFormat& format : content.formats)
        AddFormat(*data, format);
    return data;
}

void QtClipboard::Place(ClipboardSelection selection, ClipboardContent content)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QClipboard::Mode mode = selection == ClipboardSelection::Primary ? QClipboard::Selection : QClipboard::Clipboard;
    if (!clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection()))
        return;
    clipboard->setMimeData(MakeMimeData(std::move(content)), mode);
}

} // namespace platform
