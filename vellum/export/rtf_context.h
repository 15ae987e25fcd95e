// What one RTF write shares with the nested writes it starts (table cells, notes): the length
// unit, the font and colour tables, the list identifiers and overrides, the bookmark counter.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/color.h"
#include "vellum/document/document_types.h"
#include "vellum/export/rtf_revisions.h"

namespace vellum {

class TCustomRVData;
class TCustomRVItemInfo;
class TRVMarkerItemInfo;
class TRVStyle;
class RtfWriteContext;

// What an item writes its RTF into, and where it stands.
struct RtfItemTarget {
    std::string& out;
    const std::string& path;
    RtfWriteContext& context;
    int32_t level; // nesting level: 0 for the document itself
    int32_t itemNo;
    const TCustomRVData& data;
};

// Puts the RTF writers of the built-in kinds into the table of item_kind_hooks.h, and the layout's
// measures the writers' cell edges come from (RegisterItemMeasures). Called at start-up, before
// any document is written, on one thread; calling it again changes nothing.
void RegisterRtfItemWriters();
// The RTF of an item that is not text, by its kind's writer; nothing for kinds without one.
void WriteItemRtf(const TCustomRVItemInfo& item, RtfItemTarget& target);

// Where OnSaveRTFExtra's text goes.
enum TRVRTFSaveArea {
    rv_rtfs_TextStyle,
    rv_rtfs_ParaStyle,
    rv_rtfs_ListStyle,
    rv_rtfs_CellProps,
    rv_rtfs_RowProps,
    rv_rtfs_Doc,
};

// The viewer's RTF hooks; each is raised only when assigned.
struct RtfHooks {
    // Extra RTF for AREA: OBJECT is the style (or null for the document), INDEX1 its number,
    // INDEX2 a level index (-1 for the list itself).
    std::function<std::string(TRVRTFSaveArea area, const void* object, int32_t index1, int32_t index2,
                              bool inStyleSheet)>
        OnSaveRTFExtra;
    // A link's target and field switches (a character 0 separates those before the target from
    // those after it).
    std::function<void(const TCustomRVData& data, int32_t itemNo, std::string& target, std::string& switches)>
        OnWriteHyperlink;
    // A link's target, asked when OnWriteHyperlink is not assigned.
    std::function<void(const TCustomRVData& data, int32_t itemNo, std::string& target)> OnURLNeeded;
};

struct RtfFont {
    std::u16string name;
    int charset = 1;
};

class RtfWriteContext {
public:
    // TWIPSPERPIXEL: 1440 / the screen's vertical pixels per inch (15 at 96). RANDOM gives the
    // list identifiers; a fixed seed makes the output repeatable.
    RtfWriteContext(double twipsPerPixel, std::function<uint32_t()> random);

    double TwipsPerPixel() const { return m_twipsPerPixel; }
    // Pixels to twips, rounded, computed in 64 bits and clamped to the 32-bit range.
    int32_t Twips(int64_t pixels) const;

    // Fills the font table, the style-to-font list and the colour list from the style sheet,
    // the document's items and COLOR (left out when it is the system window colour).
    void Fill(const TRVStyle& style, const TCustomRVData& data, platform::Color color);

    const std::vector<RtfFont>& Fonts() const { return m_fonts; }
    // Found by face name (letter case ignored) and equal charset, or added at the end.
    int32_t FontIndex(const std::u16string& name, int charset);
    // The font index of text style STYLENO (0 for a number outside the list).
    int32_t StyleFont(int32_t styleNo) const;

    // Adds the colours of DATA's non-text items and of the documents they hold.
    void AddItemColors(const TCustomRVData& data);

    const std::vector<platform::Color>& Colors() const { return m_colors; }
    void AddColor(platform::Color color);
    // Index in the colour table; a colour that is not there gives 0, the automatic colour.
    int32_t ColorIndex(platform::Color color) const;

    // List styles: identifiers and override numbers (\lsN), made when the list table is written.
    uint32_t NextRandom() { return m_random(); }
    std::vector<int32_t> ListIds;
    std::vector<int32_t> ListOverrides; // per list style
    std::map<const TRVMarkerItemInfo*, int32_t> RestartOverrides;

    int32_t BookmarkCount = 0;
    int32_t Depth = 0; // documents being written inside other documents' items (notes, cells)
    RtfHooks Hooks;
    TRVRTFOptions Options = 0;
    // Tracked changes to write (null: none), and the revision every run and break inside an
    // item being written as a revision takes (a table added whole).
    const RtfRevisions* Revisions = nullptr;
    RtfRevision Forced = RtfRevision::None;

    // The extra RTF of AREA, empty without a handler.
    std::string Extra(TRVRTFSaveArea area, const void* object, int32_t index1, int32_t index2, bool inStyleSheet) const
    {
        return Hooks.OnSaveRTFExtra ? Hooks.OnSaveRTFExtra(area, object, index1, index2, inStyleSheet) : std::string();
    }

private:
    double m_twipsPerPixel;
    std::function<uint32_t()> m_random;
    std::vector<RtfFont> m_fonts;
    std::vector<int32_t> m_styleFonts;
    std::vector<platform::Color> m_colors;
};

} // namespace vellum
