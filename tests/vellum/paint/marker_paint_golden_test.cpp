// List markers painted, compared as draw-call dumps with tests/golden/paint/expected/: every list
// type, the symbol-font bullets as the characters they stand for, and markers left unselected
// under a selection of everything.
#include "paint_test_util.h"

#include "vellum/document/document_numbering.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/style/picture_image_list.h"

#include <climits>
#include <functional>

namespace vellum::testing {
namespace {

// One colour with a white bottom-left pixel, which a picture level makes transparent.
std::shared_ptr<platform::Picture> SolidBitmap(int width, int height)
{
    std::vector<uint32_t> pixels(size_t(width) * height, 0xFF993366u);
    pixels[size_t(width) * (height - 1)] = 0xFFFFFFFFu;
    return std::make_shared<platform::Picture>(platform::PictureFormat::Bitmap, width, height, std::move(pixels),
                                               std::string());
}

PictureImageList& ThreeImages()
{
    static PictureImageList images({SolidBitmap(12, 12), SolidBitmap(12, 12), SolidBitmap(12, 12)});
    return images;
}

struct MarkerCase {
    TRVListType type;
    std::string format;        // FormatString
    std::u16string formatW{};  // FormatStringW
    std::u16string face = u"Arial";
    int32_t startFrom = 1;     // the marker restarts here
};

// One list style per case, one level each, with a marker and the text "item" after it.
void AddMarkers(PaintDoc& doc, const std::vector<MarkerCase>& cases)
{
    for (const MarkerCase& c : cases) {
        TRVListLevel& level = doc.style.ListStyles().Add().Levels.Add();
        level.ListType = c.type;
        level.FormatString = c.format;
        level.FormatStringW = c.formatW;
        level.Font().Name = c.face;
        level.Font().Color = clMaroon;
        level.LeftIndent = 24;
        level.FirstIndent = 0;
        if (c.type == rvlstPicture)
            level.SetPicture(SolidBitmap(10, 14).get());
        if (c.type == rvlstImageList || c.type == rvlstImageListCounter) {
            level.ImageList = &ThreeImages();
            level.ImageIndex = 1;
        }
        auto marker = std::make_unique<TRVMarkerItemInfo>(&doc.data, doc.style.ListStyles().Count() - 1, 0,
                                                          c.startFrom, c.startFrom != 1);
        doc.data.InsertItemAt(doc.data.CountItems(), std::move(marker));
        doc.More(u"item");
    }
    NumberDocument(doc.data);
}

const std::vector<MarkerCase> kEveryType = {
    {rvlstBullet, "\xB7"},                               // the default middle dot in Arial: "·"
    {rvlstBullet, "\xB7", {}, u"Symbol"},                // Symbol 0xB7: U+2022
    {rvlstBullet, "\xFC", {}, u"Wingdings"},             // Wingdings 0xFC: a check mark
    {rvlstBullet, "\xD8", {}, u"Wingdings"},             // Wingdings 0xD8: an arrowhead
    {rvlstUnicodeBullet, "", u"\uF0B7", u"Symbol"},      // U+F0B7 in Symbol: U+2022
    {rvlstUnicodeBullet, "", u"\u25A0"},                 // a Unicode bullet as it is
    {rvlstDecimal, "%0:s."},
    {rvlstLowerAlpha, "%0:s)", {}, u"Arial", 28},        // ab)
    {rvlstUpperAlpha, "%0:s.", {}, u"Arial", 27},        // AA.
    {rvlstLowerRoman, "%0:s.", {}, u"Arial", 1994},      // mcmxciv.
    {rvlstUpperRoman, "%0:s", {}, u"Arial", 4},          // IV
    {rvlstPicture, ""},
    {rvlstImageList, ""},                                // image 1
    {rvlstImageListCounter, "", {}, u"Arial", 2},        // image 1 + 2 - 1 = 2
    {rvlstImageListCounter, "", {}, u"Arial", 3},        // image 3: outside the list, nothing
    {rvlstImageListCounter, "", {}, u"Arial", INT32_MAX}, // the sum taken in 64 bits: nothing
};

std::string EveryListType()
{
    PaintDoc doc;
    AddMarkers(doc, kEveryType);
    doc.Format();
    return doc.Paint({}, 400);
}

std::string SelectAllOverList()
{
    PaintDoc doc;
    doc.style.SelectionStyle = rvssLines;
    doc.style.SelColor = clNavy;
    AddMarkers(doc, {{rvlstDecimal, "%0:s."}, {rvlstBullet, "\xB7", {}, u"Symbol"}, {rvlstPicture, ""}});
    doc.Format();
    doc.data.SelectAll();
    PaintArgs args;
    args.controlFocused = true;
    return doc.Paint(args, 80);
}

struct GoldenCase {
    const char* name;
    std::function<std::string()> paint;
};

const GoldenCase kCases[] = {
    {"markers_every_list_type", EveryListType},
    {"markers_select_all", SelectAllOverList},
};

class MarkerPaintGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(MarkerPaintGolden, MatchesDump)
{
    ExpectGolden(GetParam().name, GetParam().paint());
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerPaintGolden, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vellum::testing
