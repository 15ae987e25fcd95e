/*
 * Describes one level of a list style: which list types count as text or numbered, how the marker
 * picture and font are kept, how two levels are copied, compared and scored for likeness, and how
 * a level is saved and loaded. Most values are saved through the property table. The image list is
 * saved by its tag, and the two format strings are saved as hex, through the defined properties. A
 * level reaches its TRVListInfo through the TRVListLevelCollection that Add puts it in. Loading
 * ILTag climbs from there to the owning TRVListInfos and its ImageListNeeded callback, so a level
 * that is not in a collection loads no image list.
 */
#include "vellum/style/list_level.h"

#include "platform/picture.h"
#include "vellum/style/image_list.h"
#include "vellum/style/list_info.h"
#include "vellum/style/property_builders.h"

namespace vellum {

namespace {

constexpr std::string_view kListTypeNames[] = {
    "rvlstBullet",     "rvlstPicture",    "rvlstImageList",        "rvlstDecimal",      "rvlstLowerAlpha",
    "rvlstUpperAlpha", "rvlstLowerRoman", "rvlstUpperRoman", "rvlstImageListCounter", "rvlstUnicodeBullet"};
constexpr std::string_view kMarkerAlignmentNames[] = {"rvmaLeft", "rvmaRight", "rvmaCenter"};
constexpr std::string_view kLevelOptionNames[] = {"rvloContinuous", "rvloLevelReset", "rvloLegalStyleNumbering"};
constexpr const char* kHexDigits = "0123456789ABCDEF";

// Writes each byte as two uppercase hex digits, high nibble first; for example, byte 0xA5 becomes
// "A5". ReadDefinedProperty reads this back with groups of 2.
std::u16string HexOfBytes(const std::string& bytes)
{
    std::u16string hex;
    for (unsigned char b : bytes) {
        hex += static_cast<char16_t>(kHexDigits[b >> 4]);
        hex += static_cast<char16_t>(kHexDigits[b & 15]);
    }
    return hex;
}

// Writes each UTF-16 unit as four uppercase hex digits by shifting 12, 8, 4 and 0; for example,
// unit 0x0410 becomes "0410". It is read back with groups of 4.
std::u16string HexOfUnits(const std::u16string& text)
{
    std::u16string hex;
    for (char16_t unit : text) {
        for (int shift = 12; shift >= 0; shift -= 4)
            hex += static_cast<char16_t>(kHexDigits[(unit >> shift) & 15]);
    }
    return hex;
}

// Accepts both upper and lower case, although the writers above only emit uppercase. Returns -1 so
// the caller can reject the text.
int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Groups of DIGITS hex digits to numbers; false on a bad digit or a partial group.
bool ParseHexGroups(const std::u16string& hex, size_t digits, std::vector<uint32_t>& out)
{
    // A length that is not a multiple of DIGITS leaves a partial group; for example, "0A1" with 2
    // digits fails here. Empty text succeeds with no values. On failure, OUT may already hold some
    // values, so the caller must drop it.
    if (hex.size() % digits != 0)
        return false;
    for (size_t i = 0; i < hex.size(); i += digits) {
        uint32_t value = 0;
        for (size_t k = 0; k < digits; ++k) {
            int d = HexValue(hex[i + k]);
            if (d < 0)
                return false;
            value = value * 16 + static_cast<uint32_t>(d);
        }
        out.push_back(value);
    }
    return true;
}

// A missing picture and a picture with zero width or height both count as empty. Two empty
// pictures match, an empty and a non-empty one never do, and two non-empty ones must agree in
// format, size and bytes.
bool SamePicture(const platform::Picture* a, const platform::Picture* b)
{
    bool aEmpty = !a || a->Width() == 0 || a->Height() == 0;
    bool bEmpty = !b || b->Width() == 0 || b->Height() == 0;
    if (aEmpty || bEmpty)
        return aEmpty && bEmpty;
    return a->Format() == b->Format() && a->Width() == b->Width() && a->Height() == b->Height() &&
           a->Bytes() == b->Bytes();
}

// Bullet bitmaps show their background through: every pixel of the bottom-left pixel's colour
// becomes transparent. The stored bytes stay as they were.
std::unique_ptr<platform::Picture> MadeTransparent(std::unique_ptr<platform::Picture> picture)
{
    // Pictures that are not bitmaps, and bitmaps without pixels, pass through unchanged.
    if (picture->Format() != platform::PictureFormat::Bitmap || picture->Pixels().empty())
        return picture;
    return platform::WithTransparentColor(*picture, platform::BottomLeftRgb(*picture));
}

// The getter gives the list's name, the setter drops what it gets, and NotStored keeps the
// property table from writing it. The tag is saved by WriteDefinedProperties instead.
PropertyInfo ImageListProperty()
{
    // Image lists travel by tag ("ILTag"); a name reference is accepted and ignored.
    PropertyInfo p;
    p.Name = "ImageList";
    p.Kind = PropertyKind::Reference;
    p.GetString = [](const Persistent& o) -> std::u16string {
        const RvImageList* list = static_cast<const TRVListLevel&>(o).ImageList;
        return list ? list->Name : std::u16string();
    };
    p.SetString = [](Persistent&, const std::u16string&) {};
    return props::NotStored(p);
}

// Saved only while a picture is set. The setter goes through SetPicture, so a loaded bitmap is
// made transparent just like an assigned one.
PropertyInfo PictureProperty()
{
    PropertyInfo p;
    p.Name = "Picture";
    p.Kind = PropertyKind::Picture;
    p.GetPicture = [](const Persistent& o) { return static_cast<const TRVListLevel&>(o).Picture(); };
    p.SetPicture = [](Persistent& o, std::unique_ptr<platform::Picture> picture) {
        static_cast<TRVListLevel&>(o).SetPicture(std::move(picture));
    };
    p.IsStored = [](const Persistent& o) { return static_cast<const TRVListLevel&>(o).Picture() != nullptr; };
    return p;
}

// The getter uses FontIfCreated, so saving never creates a font. The write side calls Font(),
// which creates one when a font is loaded. The font is saved only when HasFont says so.
PropertyInfo FontProperty()
{
    PropertyInfo p;
    p.Name = "Font";
    p.Kind = PropertyKind::Object;
    p.GetObject = [](const Persistent& o) -> const Persistent* {
        return static_cast<const TRVListLevel&>(o).FontIfCreated();
    };
    p.ObjectForWrite = [](Persistent& o) -> Persistent* { return &static_cast<TRVListLevel&>(o).Font(); };
    p.IsStored = [](const Persistent& o) { return static_cast<const TRVListLevel&>(o).HasFont(); };
    return p;
}

} // namespace

// The range test covers every value declared from rvlstDecimal through rvlstUpperRoman, plus the
// two bullet types.
bool IsTextListType(TRVListType type)
{
    return type == rvlstBullet || (type >= rvlstDecimal && type <= rvlstUpperRoman) || type == rvlstUnicodeBullet;
}

// Unlike IsTextNumberedListType, this also counts rvlstImageListCounter.
bool IsNumberedListType(TRVListType type)
{
    return (type >= rvlstDecimal && type <= rvlstUpperRoman) || type == rvlstImageListCounter;
}

bool IsTextNumberedListType(TRVListType type)
{
    return type >= rvlstDecimal && type <= rvlstUpperRoman;
}

// ---- TRVListLevel ----

TRVListLevel::TRVListLevel() = default;
TRVListLevel::~TRVListLevel() = default;

// Null for a level that was not created by the collection's Add, because only Add sets
// FCollection.
TRVListInfo* TRVListLevel::ListInfo() const
{
    return FCollection ? FCollection->Owner() : nullptr;
}

// Copies the given picture, so the caller keeps its own, then passes the copy on to the owning
// overload.
void TRVListLevel::SetPicture(const platform::Picture* picture)
{
    SetPicture(picture ? std::make_unique<platform::Picture>(*picture) : nullptr);
}

void TRVListLevel::SetPicture(std::unique_ptr<platform::Picture> picture)
{
    // Null clears the picture. Any other picture is made transparent first.
    FPicture = picture ? MadeTransparent(std::move(picture)) : nullptr;
}

// Creates a default marker font on first call. Use FontIfCreated to look without creating one.
TRVMarkerFont& TRVListLevel::Font()
{
    if (!FFont)
        FFont = std::make_unique<TRVMarkerFont>();
    return *FFont;
}

// FCollection is not copied, so the level stays in its own collection. The picture is copied and
// made transparent again. A source with no font clears this level's font, so that having no font
// carries over too.
void TRVListLevel::Assign(const TRVListLevel& s)
{
    if (&s == this)
        return;
    ListType = s.ListType;
    StartFrom = s.StartFrom;
    ImageList = s.ImageList;
    ImageIndex = s.ImageIndex;
    FormatString = s.FormatString;
    FormatStringW = s.FormatStringW;
    LeftIndent = s.LeftIndent;
    FirstIndent = s.FirstIndent;
    MarkerIndent = s.MarkerIndent;
    MarkerAlignment = s.MarkerAlignment;
    Options = s.Options;
    SetPicture(s.Picture());
    if (s.FFont)
        Font().Assign(*s.FFont);
    else
        FFont.reset();
}

// A missing font and a font that IsDefault count as the same. Otherwise both levels must have a
// font, and the two must be SameAs.
bool TRVListLevel::FontsMatch(const TRVListLevel& o) const
{
    bool mineDefault = !FFont || FFont->IsDefault();
    bool theirsDefault = !o.FFont || o.FFont->IsDefault();
    if (mineDefault && theirsDefault)
        return true;
    return FFont && o.FFont && FFont->SameAs(*o.FFont);
}

bool TRVListLevel::PicturesMatch(const TRVListLevel& o) const
{
    return SamePicture(Picture(), o.Picture());
}

// StartFrom is compared only when this level HasNumbering, and only after ListType has matched.
bool TRVListLevel::IsEqual(const TRVListLevel& o) const
{
    if (ListType != o.ListType || (HasNumbering() && StartFrom != o.StartFrom))
        return false;
    return ImageList == o.ImageList && ImageIndex == o.ImageIndex && FormatString == o.FormatString &&
           FormatStringW == o.FormatStringW && LeftIndent == o.LeftIndent && FirstIndent == o.FirstIndent &&
           MarkerIndent == o.MarkerIndent && MarkerAlignment == o.MarkerAlignment && Options == o.Options &&
           FontsMatch(o) && PicturesMatch(o);
}

// ListType weighs 5000, FirstIndent 200 and the eleven other checks 100 each, so the top score is
// 6300. Two levels that differ only in FirstIndent score 6100. Unlike IsEqual, StartFrom counts
// here whatever the type.
int32_t TRVListLevel::SimilarityValue(const TRVListLevel& o) const
{
    auto bonus = [](bool same, int32_t score) { return same ? score : 0; };
    int32_t score = bonus(ListType == o.ListType, 5000);
    score += bonus(StartFrom == o.StartFrom, 100) + bonus(ImageList == o.ImageList, 100);
    score += bonus(ImageIndex == o.ImageIndex, 100) + bonus(FormatString == o.FormatString, 100);
    score += bonus(FormatStringW == o.FormatStringW, 100) + bonus(LeftIndent == o.LeftIndent, 100);
    score += bonus(FirstIndent == o.FirstIndent, 200) + bonus(MarkerIndent == o.MarkerIndent, 100);
    score += bonus(MarkerAlignment == o.MarkerAlignment, 100) + bonus(Options == o.Options, 100);
    score += bonus(FontsMatch(o), 100) + bonus(PicturesMatch(o), 100);
    return score;
}

std::span<const PropertyInfo> TRVListLevel::Properties() const
{
    using C = TRVListLevel;
    // Built once, on first call. The Options default is the set holding rvloContinuous and
    // rvloLevelReset.
    static const PropertyInfo table[] = {
        props::Enumeration<&C::ListType>("ListType", kListTypeNames, rvlstBullet),
        props::Integer<&C::StartFrom>("StartFrom", 1),
        ImageListProperty(),
        props::Integer<&C::ImageIndex>("ImageIndex", 0),
        props::Integer<&C::LeftIndent>("LeftIndent", 0),
        props::Integer<&C::FirstIndent>("FirstIndent", 10),
        props::Integer<&C::MarkerIndent>("MarkerIndent", 0),
        props::Enumeration<&C::MarkerAlignment>("MarkerAlignment", kMarkerAlignmentNames, rvmaLeft),
        PictureProperty(),
        FontProperty(),
        props::Set<&C::Options>("Options", kLevelOptionNames,
                                TRVListLevelOptions{rvloContinuous, rvloLevelReset}.Mask()),
    };
    return table;
}

void TRVListLevel::WriteDefinedProperties(DefinedPropertyWriter& writer) const
{
    // The tag is the only trace of the image list that gets saved. On load, ReadImageListTag turns
    // it back into a list.
    if (ImageList)
        writer.WriteInteger("ILTag", ImageList->Tag);
    if (!FormatStringW.empty())
        writer.WriteString("FormatStringWCode", HexOfUnits(FormatStringW));
    // The narrow format string is written only when it differs from the one-byte string it is
    // compared with here; the wide one is written only when it is not empty.
    if (FormatString != "\xB7")
        writer.WriteString("FormatStringCode", HexOfBytes(FormatString));
}

// A value that is not an integer is invalid. Otherwise ImageList becomes whatever the callback
// returns for the tag, cut to 32 bits. It becomes null when the level has no list, the list's
// collection is not a TRVListInfos, or no callback is set.
DefinedRead TRVListLevel::ReadImageListTag(const DefinedValue& value)
{
    const int64_t* tag = std::get_if<int64_t>(&value);
    if (!tag)
        return DefinedRead::InvalidValue;
    TRVListInfo* list = ListInfo();
    auto* lists = list ? dynamic_cast<TRVListInfos*>(list->Collection()) : nullptr;
    ImageList = lists && lists->ImageListNeeded ? lists->ImageListNeeded(static_cast<int32_t>(*tag)) : nullptr;
    return DefinedRead::Read;
}

// Checks run in this order: tag, the older name, then the two format strings. Any other name is
// NotDefined. For the format strings, a value that is not a string, or that has bad hex, is
// invalid and leaves the string unchanged. For example, FormatStringWCode "00410042" gives
// FormatStringW two units, 0x41 and 0x42.
DefinedRead TRVListLevel::ReadDefinedProperty(std::string_view name, const DefinedValue& value)
{
    if (name == "ILTag")
        return ReadImageListTag(value);
    const std::u16string* text = std::get_if<std::u16string>(&value);
    if (name == "FormatStringCodeW")
        return DefinedRead::Read; // an older form, read and dropped
    if (name != "FormatStringCode" && name != "FormatStringWCode")
        return DefinedRead::NotDefined;
    if (!text)
        return DefinedRead::InvalidValue;
    std::vector<uint32_t> units;
    bool wide = name == "FormatStringWCode";
    if (!ParseHexGroups(*text, wide ? 4 : 2, units))
        return DefinedRead::InvalidValue;
    if (wide)
        FormatStringW.assign(units.begin(), units.end());
    else
        FormatString.assign(units.begin(), units.end());
    return DefinedRead::Read;
}

// ---- TRVListLevelCollection ----

TRVListLevel& TRVListLevelCollection::Add()
{
    // Setting FCollection is what lets the new level find its ListInfo and resolve image-list
    // tags.
    FItems.push_back(std::make_unique<TRVListLevel>());
    FItems.back()->FCollection = this;
    return *FItems.back();
}

void TRVListLevelCollection::Delete(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < Count())
        FItems.erase(FItems.begin() + index);
}

// The self check matters because Clear would empty the source first. Each copy is made through
// Add, so it belongs to this collection.
void TRVListLevelCollection::Assign(const TRVListLevelCollection& source)
{
    if (&source == this)
        return;
    Clear();
    for (const auto& level : source.FItems)
        Add().Assign(*level);
}

} // namespace vellum
