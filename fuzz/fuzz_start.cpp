// The start-up every fuzz target shares, as every program's start does it: libFuzzer calls
// LLVMFuzzerInitialize once before the first input, and so does the corpus replay.
#include "platform/qt/picture_ico.h"
#include "vellum/table/item_kinds.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    vellum::RegisterItemKinds();
    platform::RegisterQtPictureDecoders();
    return 0;
}
