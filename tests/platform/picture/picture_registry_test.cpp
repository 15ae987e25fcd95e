/*
 * Tests the picture decoder registry. TryDecodePicture hands the bytes to whatever decoder
 * RegisterPictureDecoder last installed for that format and returns that decoder's result
 * unchanged. When no decoder is installed, or the format is outside the known ones, it returns no
 * picture and a reason string instead. The test that installs OnePixel removes it again before
 * returning, so the Icon slot is empty for the other tests.
 */
#include "platform/picture/picture_decode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::PictureDecodeResult;
using platform::PictureFormat;

// Stands in for a registered decoder: a 1 x 1 picture whose one pixel is the first byte.
PictureDecodeResult OnePixel(std::string_view bytes)
{
    PictureDecodeResult result;
    if (bytes.empty()) {
        result.error = "empty";
        return result;
    }
    // The pixel is full alpha OR'd with the first byte read as unsigned, so 0x7F gives 0xFF00007F.
    // The uint8_t cast keeps a byte above 0x7F from sign-extending into the alpha and colour bits.
    result.picture = std::make_unique<platform::Picture>(PictureFormat::Icon, 1, 1,
                                                         std::vector<uint32_t>{0xFF000000u | uint8_t(bytes[0])},
                                                         std::string(bytes));
    return result;
}

// A smallest well-formed icon header; without a registered decoder its kind cannot be read.
const std::string kIconBytes("\0\0\1\0\1\0", 6);

TEST(PictureRegistryTest, AnIconWithoutARegisteredDecoderFailsWithAReason)
{
    // Empties the Icon slot, whatever an earlier test left in it, so the failure below comes from
    // having no decoder at all.
    platform::RegisterPictureDecoder(PictureFormat::Icon, nullptr);
    const PictureDecodeResult result = platform::TryDecodePicture(PictureFormat::Icon, kIconBytes);
    EXPECT_FALSE(result.picture);
    EXPECT_EQ(result.error, "no decoder is registered for this picture format");
    // Guessing the format from the same bytes yields nothing either, because the only format they
    // could match has no decoder.
    EXPECT_FALSE(platform::DecodePictureGuessingFormat(kIconBytes));
}

TEST(PictureRegistryTest, ARegisteredDecoderReadsItsFormat)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool decodes;
        uint32_t pixel;
        std::string error;
    };
    const Case cases[] = {
        {"first byte as the pixel", std::string("\x7F", 1), true, 0xFF00007Fu, ""},
        {"the decoder's own refusal", std::string(), false, 0, "empty"},
        {"icon bytes", kIconBytes, true, 0xFF000000u, ""},
    };
    platform::RegisterPictureDecoder(PictureFormat::Icon, &OnePixel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureDecodeResult result = platform::TryDecodePicture(PictureFormat::Icon, c.bytes);
        // ASSERT ends the case here, so Pixels() below is never read through a null picture.
        ASSERT_EQ(bool(result.picture), c.decodes);
        EXPECT_EQ(result.error, c.error);
        if (c.decodes) {
            EXPECT_EQ(result.picture->Pixels().at(0), c.pixel);
        }
    }
    // Removes OnePixel so later tests again see no Icon decoder.
    platform::RegisterPictureDecoder(PictureFormat::Icon, nullptr);
}

TEST(PictureRegistryTest, AFormatOutsideTheKnownOnesIsRefused)
{
    // The test relies on 17 not being one of the known formats; such a format is refused with its
    // own reason, before any decoder lookup.
    const PictureDecodeResult result = platform::TryDecodePicture(PictureFormat(17), "BM");
    EXPECT_FALSE(result.picture);
    EXPECT_EQ(result.error, "unknown picture format");
}

} // namespace
