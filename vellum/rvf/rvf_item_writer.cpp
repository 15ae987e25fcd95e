/*
 * Writes the records of non-text items: picture, control, bullet, hotspot, break, tab, list
 * marker, label, sequence and note kinds. A writer for each kind is kept in a static map by style
 * number; WriteItemRecord looks it up, and RegisterRvfItemWriter adds or replaces entries. Each
 * writer first gathers its extra property lines in ExtraLines, then writes the item header with a
 * declared count of data lines. It then writes the rest of the header line, its fixed lines in the
 * order the reader's record shapes expect, the extra lines, and for pictures, controls and notes a
 * body. The count passed to Header must equal the data lines that follow, so each writer adds its
 * fixed lines to the extras' count.
 */
#include "vellum/rvf/rvf_item_writer.h"

#include "vellum/document/break_item_info.h"
#include "vellum/document/bullet_item_info.h"
#include "vellum/document/control_item_info.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/document/label_item_info.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/note_item_info.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/document/seq_item_info.h"
#include "vellum/document/tab_item_info.h"
#include "vellum/rvf/rvf_document_writer.h"
#include "vellum/rvf/rvf_header.h"
#include "vellum/rvf/rvf_picture_body.h"
#include "vellum/rvf/rvf_read_pass.h"
#include "vellum/style/rv_style.h"

#include <array>
#include <map>
#include <string>

namespace vellum {
namespace {

// ---- Extra property lines ----------------------------------------------------------------------

struct ExtraLine {
    std::string_view Key;
    int32_t Number = 0;
    // Points at the string given to Str, so that string must stay alive until Write runs; null
    // marks a numeric line.
    const std::string* Text = nullptr; // a string key's value
};

// The extra lines of one item, in the order they are written. No kind has more than 16.
class ExtraLines {
public:
    void Int(std::string_view key, int32_t value) { Add({key, value, nullptr}); }
    void Str(std::string_view key, const std::string& value)
    {
        // An empty string value writes no line at all, so it never adds to the declared count.
        if (!value.empty())
            Add({key, 0, &value});
    }
    int32_t Count() const { return m_count; }

    void Write(RvfWriteBuffer& out) const
    {
        for (int32_t i = 0; i < m_count; ++i) {
            out.Bytes(m_lines[i].Key);
            out.Char('=');
            if (m_lines[i].Text)
                out.Escaped(*m_lines[i].Text);
            else
                out.Int(m_lines[i].Number);
            out.LineEnd();
        }
    }

private:
    void Add(const ExtraLine& line)
    {
        // A 17th line is dropped here rather than written, so Count still equals the lines Write
        // emits.
        if (m_count < static_cast<int32_t>(m_lines.size()))
            m_lines[m_count++] = line;
    }

    std::array<ExtraLine, 16> m_lines{};
    int32_t m_count = 0;
};

void PictureExtras(const TRVGraphicItemInfo& picture, ExtraLines& extras)
{
    if (!picture.resizable)
        extras.Int("resizable", 0);
    if (picture.width > 0)
        extras.Int("width", picture.width);
    if (picture.height > 0)
        extras.Int("height", picture.height);
    if (picture.minheightonpage > 0)
        extras.Int("minheightonpage", picture.minheightonpage);
    if (picture.nohtmlsize)
        extras.Int("nohtmlsize", 1);
    if (picture.ainterval > 0)
        extras.Int("ainterval", picture.ainterval);
    // Transparency lines go out only for a bitmap picture, and "tcolor" only in mode 1; other
    // formats never carry them.
    const bool bitmap = picture.Picture && picture.Picture->Format() == platform::PictureFormat::Bitmap;
    if (bitmap && picture.PictureTransparent) {
        extras.Int("transparent", 1);
        extras.Int("tmode", picture.PictureTransparentMode);
        if (picture.PictureTransparentMode == 1)
            extras.Int("tcolor", picture.PictureTransparentColor);
    }
    // Written after the numeric keys, so string lines always end a picture's extras.
    extras.Str("filename", picture.filename);
    extras.Str("alt", picture.alt);
}

void BulletExtras(const TRVBulletItemInfo& bullet, ExtraLines& extras)
{
    // After "nohtmlsize", so that the lines written match the count declared.
    if (bullet.nohtmlsize)
        extras.Int("nohtmlsize", 1);
    extras.Str("alt", bullet.alt);
}

void ControlExtras(const TRVControlItemInfo& control, ExtraLines& extras)
{
    if (control.minheightonpage > 0)
        extras.Int("minheightonpage", control.minheightonpage);
    if (control.resizable)
        extras.Int("resizable", 1);
    // Only the non-default states are written: resizable 1 and visible 0; absent lines leave the
    // reader's defaults.
    if (!control.visible())
        extras.Int("visible", 0);
}

// The lines every non-text kind shares; a kind adds its own after them.
ExtraLines ExtrasOf(const TRVNonTextItemInfo& item)
{
    ExtraLines extras;
    // Every non-text kind starts with "hint" (when not empty) and "unremovable"; rect kinds then
    // add "vshift", "vshiftabs" and "spacing".
    extras.Str("hint", item.Hint());
    if (item.unremovable)
        extras.Int("unremovable", 1);
    return extras;
}

ExtraLines ExtrasOf(const TRVRectItemInfo& item)
{
    ExtraLines extras = ExtrasOf(static_cast<const TRVNonTextItemInfo&>(item));
    if (item.vshift != 0)
        extras.Int("vshift", item.vshift);
    if (item.vshiftabs)
        extras.Int("vshiftabs", 1);
    // Spacing 1 counts as the default and is not written; any other value, 0 included, is.
    if (item.spacing() != 1)
        extras.Int("spacing", item.spacing());
    return extras;
}

// ---- Shared lines ------------------------------------------------------------------------------

// The name line of a non-text item, in 8-bit text: a line cannot carry UTF-16 here (every data
// line of a record flagged Unicode would be read as raw UTF-16), nor a line break or a NUL.
void ItemTextLine(const TCustomRVItemInfo& item, RvfRecordOut& out)
{
    std::string converted;
    std::string_view text = item.Text;
    // A UTF-16 name is converted with the code page returned for style -1 before it is cut and
    // written.
    if (item.UnicodeText()) {
        converted = Utf16ToAnsi(out.Data().CodePageOfStyle(-1), text);
        text = converted;
    }
    // The explicit length keeps the NUL inside the set; "ab\r\ncd" is written as "ab".
    text = text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3)));
    out.Out().Bytes(text);
    out.Out().LineEnd();
}

void NumberLine(RvfWriteBuffer& out, int64_t value)
{
    out.Int(value);
    out.LineEnd();
}

// A body as the record's last line: a binary block right after the CR LF before it, or hex.
void BodyLine(RvfRecordOut& out, std::string_view body)
{
    // A binary block writes no LineEnd of its own; the reader switches to binary mode on the line
    // before the last.
    if (out.Binary())
        return out.Out().BinaryBlock(body);
    out.Out().Hex(body);
    out.Out().LineEnd();
}

int32_t BodyDataMode(const RvfRecordOut& out)
{
    return out.Binary() ? kRvfDataBinary : kRvfDataText;
}

// Item records keep the item's paragraph flags; UTF-16 names are written as 8-bit text.
void Header(const TCustomRVItemInfo& item, const RvfItemPlacement& placement, int64_t lineCount,
            int32_t dataMode, RvfRecordOut& out)
{
    // The Unicode flag is cleared because ItemTextLine always writes 8-bit text, and the reader
    // would otherwise read the name as UTF-16.
    const uint8_t options = placement.Options & static_cast<uint8_t>(~rvioUnicodeText);
    out.ItemHeader(item.StyleNo, lineCount, placement.ParaNo, options, dataMode, item.Tag);
}

// ---- Kinds -------------------------------------------------------------------------------------

bool WriteBreak(const TRVBreakItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out)
{
    ExtraLines extras = ExtrasOf(item);
    // A break has no data lines of its own: only its extras, with its colour, kind and thickness
    // on the header line, all three together as the reader requires.
    Header(item, placement, extras.Count(), kRvfDataText, out);
    RvfWriteBuffer& buffer = out.Out();
    buffer.Space();
    buffer.Int(item.LineColor);
    buffer.Space();
    buffer.Int(item.LineKind);
    buffer.Space();
    buffer.Int(item.Thickness);
    buffer.LineEnd();
    extras.Write(buffer);
    return true;
}

// The text style a tab or label draws in, as written. A number the style sheet does not hold (a
// style table read after the item replaced the one it named) draws in the fallback style;
// written as it is, the reader would refuse the whole item, so it goes out as style 0.
int32_t DrawingStyleToWrite(const TCustomRVItemInfo& item, const TRVStyle* style)
{
    const int32_t styleNo = item.DrawingTextStyle();
    // For example, a label naming style 7 when the sheet holds five text styles is written as 0.
    // Negative numbers, rvsDefStyle and writes without a style sheet pass unchanged.
    const bool held = styleNo < 0 || styleNo == rvsDefStyle || !style ||
                      style->TextStyles().IsValidIndex(styleNo);
    return held ? styleNo : 0;
}

bool WriteTab(const TRVTabItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out)
{
    ExtraLines extras = ExtrasOf(item);
    Header(item, placement, extras.Count(), kRvfDataText, out);
    out.Out().Space();
    out.TextStyleRef(DrawingStyleToWrite(item, out.Style()));
    out.Out().LineEnd();
    extras.Write(out.Out());
    return true;
}

bool WriteMarker(const TRVMarkerItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out)
{
    // A part of a document, or a nested one, keeps the numbers it shows.
    const bool keepNumbers = out.Mode() == RvfWriteMode::Part || out.Mode() == RvfWriteMode::NestedDocument;
    ExtraLines extras = ExtrasOf(item);
    if (item.nohtmlsize)
        extras.Int("nohtmlsize", 1);
    Header(item, placement, extras.Count(), kRvfDataText, out);
    RvfWriteBuffer& buffer = out.Out();
    buffer.Space();
    out.ListStyleRef(item.ListNo);
    buffer.Space();
    buffer.Int(item.Level);
    buffer.Space();
    // In part or nested writes the shown counter replaces StartFrom, and the reset flag is forced
    // to 1 so numbering resumes from that value.
    buffer.Int(keepNumbers ? item.Counter : item.StartFrom);
    buffer.Bytes(keepNumbers || item.ResetNumbering ? " 1" : " 0");
    buffer.LineEnd();
    extras.Write(buffer);
    return true;
}

// A hotspot's header line also names the image it shows under the mouse (HOTIMAGENO).
bool WriteBulletRecord(const TRVBulletItemInfo& item, const int32_t* hotImageNo, const RvfItemPlacement& placement,
                       RvfRecordOut& out)
{
    ExtraLines extras = ExtrasOf(item);
    BulletExtras(item, extras);
    // The one fixed line is the item text, matching the reader's single leading line for bullets
    // and hotspots.
    Header(item, placement, extras.Count() + 1, kRvfDataText, out);
    RvfWriteBuffer& buffer = out.Out();
    buffer.Space();
    // Tag 0 stands in when the item has no list; the reader passes the tag to ImageListNeeded to
    // find the list again.
    buffer.Int(item.Images ? item.Images->Tag : 0);
    buffer.Space();
    buffer.Int(item.ImageNo);
    if (hotImageNo) {
        buffer.Space();
        buffer.Int(*hotImageNo);
    }
    buffer.LineEnd();
    ItemTextLine(item, out);
    extras.Write(buffer);
    return true;
}

bool WriteBullet(const TRVBulletItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out)
{
    return WriteBulletRecord(item, nullptr, placement, out);
}

bool WriteHotspot(const TRVHotspotItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out)
{
    return WriteBulletRecord(item, &item.HotImageNo, placement, out);
}

// BUILTIN owns the fallback picture made here, so the pointer returned stays valid only as long as
// the caller keeps BUILTIN.
const platform::Picture* InvalidPictureOf(RvfRecordOut& out, std::unique_ptr<platform::Picture>& builtIn)
{
    if (TRVStyle* style = out.Style())
        return &style->InvalidPicture();
    builtIn = MakeBuiltInInvalidPicture();
    return builtIn.get();
}

// Class line, extras and body; false, with the lines partly written, when the picture has no
// stored bytes to write.
bool WritePictureFrom(const platform::Picture* picture, const ExtraLines& extras, RvfRecordOut& out)
{
    // A null picture gives an empty class name, and an empty name fails below after the class and
    // extra lines are already out.
    std::string_view className = picture ? PictureClassName(picture->Format()) : std::string_view();
    RvfWriteBuffer& buffer = out.Out();
    buffer.Bytes(className);
    buffer.LineEnd();
    extras.Write(buffer);
    // Either failure leaves the class line and extras written; WritePicture rewinds over them
    // before retrying.
    if (className.empty() || picture->Bytes().empty())
        return false;
    BodyLine(out, picture->Bytes());
    return true;
}

bool WritePicture(const TRVGraphicItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out)
{
    ExtraLines extras = ExtrasOf(item);
    PictureExtras(item, extras);
    const bool body = out.HasOption(rvfoSavePicturesBody);
    // With a body the data lines are item text, class line, extras and body (3 plus extras);
    // without one only the item text and extras, in data mode "no body".
    Header(item, placement, extras.Count() + (body ? 3 : 1), body ? BodyDataMode(out) : kRvfDataNoBody, out);
    RvfWriteBuffer& buffer = out.Out();
    buffer.Space();
    buffer.Int(item.Placement);
    buffer.LineEnd();
    ItemTextLine(item, out);
    if (!body) {
        extras.Write(buffer);
        return true;
    }
    const size_t classLine = buffer.Position();
    if (WritePictureFrom(item.Picture.get(), extras, out))
        return true;
    // The record keeps the lines it declared: the stand-in picture replaces the missing one.
    buffer.RewindTo(classLine);
    std::unique_ptr<platform::Picture> builtIn;
    return WritePictureFrom(InvalidPictureOf(out, builtIn), extras, out);
}

void RaiseControlAction(const RvfRecordOut& out, ControlAction action, int32_t itemNo,
                        RvHostedControl* control)
{
    const ControlActionEvent& handler = out.Data().Settings().OnControlAction;
    if (handler)
        handler(action, itemNo, control);
}

bool WriteControl(const TRVControlItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out)
{
    ExtraLines extras = ExtrasOf(item);
    ControlExtras(item, extras);
    RvHostedControl* control = item.HostedControl.get();
    // A body is written only when the option is set, a hosted control exists and its stream data
    // is not empty; otherwise the record has no class line and no body.
    const bool body = out.HasOption(rvfoSaveControlsBody) && control && !control->StreamData.empty();
    Header(item, placement, extras.Count() + (body ? 3 : 1), body ? BodyDataMode(out) : kRvfDataNoBody, out);
    RvfWriteBuffer& buffer = out.Out();
    buffer.Space();
    buffer.Int(item.Placement);
    buffer.LineEnd();
    ItemTextLine(item, out);
    if (!body) {
        extras.Write(buffer);
        return true;
    }
    buffer.Bytes(control->ClassName);
    buffer.LineEnd();
    extras.Write(buffer);
    // The handler sees the control just before and just after its stream data goes out, and is not
    // called for records without a body.
    RaiseControlAction(out, rvcaBeforeRVFSave, placement.ItemNo, control);
    BodyLine(out, control->StreamData);
    RaiseControlAction(out, rvcaAfterRVFSave, placement.ItemNo, control);
    return true;
}

// The caption lines every label kind shares: style, width, alignment, protection.
void CaptionLines(const TRVLabelItemInfo& item, RvfRecordOut& out)
{
    RvfWriteBuffer& buffer = out.Out();
    out.TextStyleRef(DrawingStyleToWrite(item, out.Style()));
    buffer.LineEnd();
    NumberLine(buffer, item.MinCaptionWidth);
    NumberLine(buffer, item.CaptionAlign);
    // The reader takes only "protect" as true, so any other word reads as unprotected.
    buffer.Bytes(item.LockCaptionStyle ? "protect" : "no-protect");
    buffer.LineEnd();
}

void EscapedLine(RvfWriteBuffer& out, const std::string& text)
{
    out.Escaped(text);
    out.LineEnd();
}

void RestartLines(const TRVSeqItemInfo& item, RvfWriteBuffer& out)
{
    // The reader takes any line other than "0" as a restart.
    out.Bytes(item.RestartNumbering ? "1" : "0");
    out.LineEnd();
    NumberLine(out, item.RestartValue);
}

void PlacementRest(const TRVRectItemInfo& item, RvfWriteBuffer& out)
{
    out.Space();
    out.Int(item.Placement);
    out.LineEnd();
}

bool WriteLabel(const TRVLabelItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out)
{
    ExtraLines extras = ExtrasOf(item);
    Header(item, placement, extras.Count() + 6, kRvfDataText, out);
    PlacementRest(item, out.Out());
    EscapedLine(out.Out(), item.Caption);
    CaptionLines(item, out);
    ItemTextLine(item, out);
    extras.Write(out.Out());
    return true;
}

bool WriteSequence(const TRVSeqItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out)
{
    ExtraLines extras = ExtrasOf(item);
    RvfWriteBuffer& buffer = out.Out();
    Header(item, placement, extras.Count() + 10, kRvfDataText, out);
    PlacementRest(item, buffer);
    EscapedLine(buffer, item.CounterName);
    NumberLine(buffer, item.GetNumberFormat());
    RestartLines(item, buffer);
    CaptionLines(item, out);
    ItemTextLine(item, out);
    EscapedLine(buffer, item.CaptionFormat);
    extras.Write(buffer);
    return true;
}

bool WriteNoteReference(const TRVNoteReferenceItemInfo& item, const RvfItemPlacement& placement,
                        RvfRecordOut& out)
{
    ExtraLines extras = ExtrasOf(item);
    Header(item, placement, extras.Count() + 5, kRvfDataText, out);
    PlacementRest(item, out.Out());
    CaptionLines(item, out);
    ItemTextLine(item, out);
    extras.Write(out.Out());
    return true;
}

// The note's text as a whole document of its own (no style tables: it is not a top-level
// document), as a binary block or hex.
bool NoteBody(const TCustomRVNoteItemInfo& note, RvfRecordOut& out)
{
    RvfWriteBuffer& buffer = out.Out();
    if (!note.NoteDocument) {
        // Without a note document a zero length is written in binary mode, or an empty hex line in
        // text mode.
        out.Binary() ? buffer.U32(0) : buffer.LineEnd();
        return true;
    }
    const TCustomRVData& doc = *note.NoteDocument;
    if (!out.Binary()) {
        TRVMemoryStream nested;
        RvfWriteBuffer nestedOut(nested);
        // The nested document is written into its own memory stream at the next depth and then
        // copied as hex, because the length of hex text needs no prefix.
        if (!WriteRvfDocument(doc, nestedOut, RvfWriteMode::Document, nullptr, {}, out.Depth() + 1))
            return false;
        buffer.Hex(nested.Bytes());
        buffer.LineEnd();
        return true;
    }
    // A zero length is written first and patched once the nested document's size is known; the
    // stream is sought back to the end afterwards.
    const size_t lengthAt = buffer.Position();
    buffer.U32(0);
    if (!WriteRvfDocument(doc, buffer, RvfWriteMode::Document, nullptr, {}, out.Depth() + 1))
        return false;
    const size_t end = buffer.Position();
    // The nested document's size must fit the 32-bit length prefix, or the write fails with the
    // document already in the buffer.
    if (end - lengthAt - 4 > UINT32_MAX)
        return false;
    buffer.Stream().Seek(lengthAt);
    buffer.U32(static_cast<uint32_t>(end - lengthAt - 4));
    buffer.Stream().Seek(end);
    return true;
}

bool WriteNote(const TCustomRVNoteItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out)
{
    // The reader refuses deeper texts; writing them would give bytes that do not read back.
    if (out.Depth() + 1 > kMaxRvfNesting)
        return false;
    ExtraLines extras = ExtrasOf(item);
    RvfWriteBuffer& buffer = out.Out();
    Header(item, placement, extras.Count() + 8, BodyDataMode(out), out);
    PlacementRest(item, buffer);
    CaptionLines(item, out);
    RestartLines(item, buffer);
    ItemTextLine(item, out);
    extras.Write(buffer);
    return NoteBody(item, out);
}

// Calls WRITE with ITEM as the class its kind is made of.
template <typename Item, bool (*Write)(const Item&, const RvfItemPlacement&, RvfRecordOut&)>
bool WriteAs(const TCustomRVItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out)
{
    return Write(static_cast<const Item&>(item), placement, out);
}

// The built-in kinds, then whatever other folders register; a map, so that an entry found
// stays where it is.
std::map<int32_t, RvfItemWriter> MakeWriters()
{
    // Each built-in kind gets a writer that casts the item to its class before calling the kind's
    // function.
    std::map<int32_t, RvfItemWriter> writers;
    writers[rvsBreak].WriteRecord = &WriteAs<TRVBreakItemInfo, &WriteBreak>;
    writers[rvsTab].WriteRecord = &WriteAs<TRVTabItemInfo, &WriteTab>;
    writers[rvsListMarker].WriteRecord = &WriteAs<TRVMarkerItemInfo, &WriteMarker>;
    writers[rvsBullet].WriteRecord = &WriteAs<TRVBulletItemInfo, &WriteBullet>;
    writers[rvsHotspot].WriteRecord = &WriteAs<TRVHotspotItemInfo, &WriteHotspot>;
    for (int32_t kind : {rvsPicture, rvsHotPicture})
        writers[kind].WriteRecord = &WriteAs<TRVGraphicItemInfo, &WritePicture>;
    writers[rvsComponent].WriteRecord = &WriteAs<TRVControlItemInfo, &WriteControl>;
    for (int32_t kind : {rvsFootnote, rvsEndnote})
        writers[kind].WriteRecord = &WriteAs<TCustomRVNoteItemInfo, &WriteNote>;
    writers[rvsSequence].WriteRecord = &WriteAs<TRVSeqItemInfo, &WriteSequence>;
    writers[rvsNoteReference].WriteRecord = &WriteAs<TRVNoteReferenceItemInfo, &WriteNoteReference>;
    writers[rvsLabel].WriteRecord = &WriteAs<TRVLabelItemInfo, &WriteLabel>;
    return writers;
}

std::map<int32_t, RvfItemWriter>& Writers()
{
    // Built once on first use, so a registration made before any write still starts from the
    // built-in entries.
    static std::map<int32_t, RvfItemWriter> writers = MakeWriters();
    return writers;
}

} // namespace

void RegisterRvfItemWriter(int32_t styleNo, RvfItemWriter writer)
{
    // A style number already present is overwritten, so a registration can replace a built-in
    // writer.
    Writers()[styleNo] = writer;
}

const RvfItemWriter* FindRvfItemWriter(int32_t styleNo)
{
    auto found = Writers().find(styleNo);
    return found == Writers().end() ? nullptr : &found->second;
}

bool WriteItemRecord(const TCustomRVItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out)
{
    const RvfItemWriter* writer = FindRvfItemWriter(item.StyleNo);
    // An unknown kind, or an entry whose WriteRecord is empty, fails the record instead of writing
    // nothing.
    return writer && writer->WriteRecord && writer->WriteRecord(item, placement, out);
}

} // namespace vellum
