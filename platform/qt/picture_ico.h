// The icon decoder. Our own code reads an icon's directory and its DIB images; PNG images go
// through Qt's PNG reader, which is why the decoder lives with the Qt platform code and is
// registered with the picture decoders rather than called by them.
#pragma once

#include "platform/picture/picture_decode.h"

#include <string_view>

namespace platform {

namespace codecs {
PictureDecodeResult DecodeIco(std::string_view bytes);
} // namespace codecs

// Registers the decoders of the picture formats that need Qt (icons). Every program that decodes
// pictures calls it once at start-up, before any thread decodes one.
void RegisterQtPictureDecoders();

} // namespace platform
