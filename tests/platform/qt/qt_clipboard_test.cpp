// The clipboard's content as Qt mime data: formats in order, every type of a format reading
// the same memory (no copy per type or per placement), the picture offered as an image, and
// the content rules of ClipboardContent.
#include "platform/clipboard.h"
#include "platform/picture.h"
#include "platform/qt/qt_clipboard.h"
#include "tests/platform/qt_test_app.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

// Makes a new 2 × 1 bitmap on each call, whose second pixel is half-transparent green, so the
// second AddPicture gets a different pointer.
std::shared_ptr<const Picture> TwoByOne()
{
    return std::make_shared<Picture>(PictureFormat::Bitmap, 2, 1, std::vector<uint32_t>{0xFFFF0000, 0x8000FF00},
                                     std::string("BM"));
}

TEST(ClipboardContent, TypesAreOfferedOnceAndPicturesOnce)
{
    // AddBytes drops any type already offered: the repeated "a/x" in the first call, "a/y" in the
    // second, and the whole third call, which adds no format. With the picture this leaves three
    // formats, and Find answers "a/y" from the first block.
    ClipboardContent content;
    content.AddBytes({"a/x", "a/y", "a/x"}, "first");
    content.AddBytes({"a/y", "b/z"}, "second");
    content.AddBytes({"a/x"}, "third");
    EXPECT_TRUE(content.AddPicture(TwoByOne()));
    EXPECT_FALSE(content.AddPicture(TwoByOne()));
    // Only the first picture is taken; a second picture or a null is refused with false.
    EXPECT_FALSE(content.AddPicture(nullptr));
    ASSERT_EQ(content.formats.size(), 3u);
    EXPECT_EQ(content.formats[0].mimeTypes, (std::vector<std::string>{"a/x", "a/y"}));
    EXPECT_EQ(content.formats[1].mimeTypes, (std::vector<std::string>{"b/z"}));
    EXPECT_EQ(*content.Find("a/y")->bytes, "first");
    EXPECT_EQ(content.Find("c/none"), nullptr);
    EXPECT_TRUE(content.HasPicture());
}

TEST(QtClipboard, MimeDataKeepsOrderAndSharesEachBlock)
{
    testing::EnsureQtApplication();
    ClipboardContent content;
    content.AddBytes({"application/x-vellum-rvf"}, std::string("\x03\0\0\0abc", 7));
    content.AddBytes({"text/plain", "text/plain;charset=utf-8"}, "中文 text");
    content.AddPicture(TwoByOne());
    content.AddBytes({"text/rtf", "application/rtf"}, "{\\rtf1}");
    // The block's address, kept to show that every type of the format hands out this same memory.
    const char* textBlock = content.formats[1].bytes->data();
    std::unique_ptr<QMimeData> data(MakeMimeData(content));
    // Formats keep the order they were added in, and the picture takes its place in that order as
    // "application/x-qt-image".
    EXPECT_EQ(data->formats(), (QStringList{"application/x-vellum-rvf", "text/plain", "text/plain;charset=utf-8",
                                            "application/x-qt-image", "text/rtf", "application/rtf"}));
    EXPECT_EQ(data->data("application/x-vellum-rvf"), QByteArray("\x03\0\0\0abc", 7));
    EXPECT_EQ(data->data("text/plain").constData(), textBlock);
    EXPECT_EQ(data->data("text/plain;charset=utf-8").constData(), textBlock);
    EXPECT_EQ(data->text(), QString::fromUtf8("中文 text"));
    const QImage image = qvariant_cast<QImage>(data->imageData());
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(1, 0), 0x8000FF00u);
    // The blocks outlive the content they came from.
    content = {};
    EXPECT_EQ(data->data("text/rtf"), "{\\rtf1}");
}

TEST(QtClipboard, PlacesOnTheSystemClipboard)
{
    testing::EnsureQtApplication();
    ClipboardContent content;
    content.AddBytes({"text/plain", "text/plain;charset=utf-8"}, "placed");
    QtClipboard().Place(ClipboardSelection::Clipboard, std::move(content));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "placed");
    // Placing empty content leaves the clipboard with no formats.
    QtClipboard().Place(ClipboardSelection::Clipboard, {});
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->formats().isEmpty());
}

} // namespace
} // namespace platform
