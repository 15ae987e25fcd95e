// Seeded random snapshot documents for the writer's tests: GBK and UTF-16 text in records of one
// and of many lines, tags, hints, checkpoints and an end checkpoint, page breaks, new lines,
// breaks, BMP and JPEG pictures, tabs, list markers, labels, sequences, notes with text and note
// references, style tables off their defaults, property strings and page parameters.
#pragma once

#include "core/snapshot_document.h"
#include "platform/codepage.h"
#include "platform/picture/picture_decode.h"
#include "platform/testing/seeded_random.h"
#include "tests/vellum/rvf/rvf_items_test_util.h"
#include "vellum/document/break_item_info.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/document/item_registry.h"
#include "vellum/document/label_item_info.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/note_item_info.h"
#include "vellum/document/seq_item_info.h"
#include "vellum/document/tab_item_info.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vellum::testing {

using platform::SeededRandom;

// Text styles the random documents add to the window's six.
constexpr int32_t kUnicodeStyle = 6; // UTF-16 text
// Together with kUnicodeStyle, this number holds only because Styles() appends the Unicode style
// and then the GBK style right after the window's six.
constexpr int32_t kGbkStyle = 7;     // GB2312 character set: 8-bit text in code page 936

// Switches for the builder: with stringTags set, Build marks the document's tags as strings and
// Tag() draws string values instead of integers.
struct RandomDocumentOptions {
    bool stringTags = false;
};

// Fills one snapshot document from a seeded stream. The same seed, options and starting styles
// give the same document, because every choice is one draw from m_random taken in a fixed order.
class RandomDocumentBuilder {
public:
    // Keeps a reference to the document, so the document must outlive the builder; m_data is the
    // document's main data.
    RandomDocumentBuilder(wenlocke::SnapshotDocument& doc, uint64_t seed, RandomDocumentOptions options = {})
        : m_doc(doc), m_data(doc.Data), m_random(seed), m_options(options)
    {
    }

    // Call once on a fresh document: Styles() appends its styles on every call, so a second call
    // would add them again.
    void Build()
    {
        // Set before any item is made, since Tag() reads the same option and the document must
        // already treat tags as strings.
        if (m_options.stringTags)
            m_data.Settings().Options |= OptionBit<TRVOptions>(rvoTagsArePChars);
        // Styles come first because text items take style numbers 6 and 7, which exist only once
        // Styles() has run.
        Styles();
        Properties();
        // From 1 to 14 paragraphs, and every paragraph appends at least one item, so a built
        // document is never empty.
        const int paragraphs = m_random.Between(1, 14);
        for (int i = 0; i < paragraphs; ++i)
            Paragraph(m_data);
        // The end checkpoint comes after every paragraph; about one build in three gets one, with
        // a random flag and tag.
        if (m_random.OneIn(3))
            m_data.AppendCheckpoint("end", m_random.OneIn(2), Tag());
    }

    // GBK text: ideographs, punctuation and ASCII letters.
    std::string Gbk(int minChars, int maxChars)
    {
        // Six one-byte characters, indexed by Between(0, 5), that mix a letter, a space, a digit
        // and a quote into the double-byte text.
        static const char* const kAscii[] = {"a", "Z", " ", "7", "\"", "x"};
        std::string text;
        const int count = m_random.Between(minChars, maxChars);
        for (int i = 0; i < count; ++i) {
            // About one character in four is ASCII and the rest take two bytes, so a draw of 3
            // characters yields 3 to 6 bytes.
            if (m_random.OneIn(4)) {
                text += kAscii[m_random.Between(0, 5)];
                continue;
            }
            // Both bytes have the high bit set, the lead from 0xB0 to 0xD6 and the trail from 0xA1
            // to 0xFE, so each pair is one character of code page 936.
            text += static_cast<char>(m_random.Between(0xB0, 0xD6));
            text += static_cast<char>(m_random.Between(0xA1, 0xFE));
        }
        return text;
    }

    // UTF-16LE bytes: CJK, Latin, Cyrillic and a character outside the BMP.
    std::string Utf16(int minChars, int maxChars)
    {
        // Eight BMP units, and Between(0, 7) can pick any of them.
        static const char16_t kUnits[] = {u'a', u'Q', u' ', u'\u00E9', u'\u0416', u'\u4E2D', u'\u6587', u'"'};
        std::u16string text;
        const int count = m_random.Between(minChars, maxChars);
        for (int i = 0; i < count; ++i) {
            // The character outside the BMP adds a surrogate pair, two units, so a count of 3 with
            // one such pick yields 4 units.
            if (m_random.OneIn(12))
                text += u"\U0001F600";
            else
                text += kUnits[m_random.Between(0, 7)];
        }
        // Copies the units' bytes as they sit in memory; the length is the unit count times two,
        // so 4 units give 8 bytes.
        return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    }

private:
    // Appends to the window's tables in place; the two text styles land on kUnicodeStyle and
    // kGbkStyle only because they are added in this order.
    void Styles()
    {
        TRVStyle& style = m_doc.Style;
        TFontInfo& unicode = style.TextStyles().Add();
        unicode.StyleName = u"Unicode text";
        unicode.Unicode = true;
        unicode.Size = 12;
        TFontInfo& gbk = style.TextStyles().Add();
        gbk.StyleName = u"\u5B8B\u4F53 text";
        gbk.FontName = u"\u5B8B\u4F53";
        // The charset makes style 7's 8-bit text read as code page 936, which matches the bytes
        // Gbk() makes.
        gbk.Charset = GB2312_CHARSET;
        TParaInfo& right = style.ParaStyles().Add();
        right.StyleName = u"Right";
        right.Alignment = rvaRight;
        TRVListInfo& list = style.ListStyles().Add();
        list.StyleName = u"Numbers";
        list.Levels.Add();
        list.Levels.Add();
    }

    void Properties()
    {
        // The author value is GBK bytes and the second string holds a CR LF, so property strings
        // carry both 8-bit text and a line break.
        if (m_random.OneIn(2))
            m_doc.Properties = {"author=" + Gbk(1, 3), "two\r\nlines"};
        if (m_random.OneIn(2)) {
            // Page parameters change in only about half the builds, so both untouched and edited
            // parameters get written.
            m_doc.Parameters.PageWidth = 8.5;
            m_doc.Parameters.Orientation = poLandscape;
        }
    }

    // Returns an empty tag three times in four; otherwise it returns a string or an integer,
    // depending on the stringTags option.
    RvTag Tag()
    {
        if (!m_random.OneIn(4))
            return {};
        if (m_options.stringTags)
            return RvTag::FromString(m_random.OneIn(3) ? "0" : "tag \"" + std::to_string(m_random.Between(1, 99)) + "\"");
        // Integers run from -5 to 100000, so negative tags and zero both come up.
        return RvTag::FromInt(m_random.Between(-5, 100000));
    }

    // Gives an item a tag, sometimes a hint and, where allowed, an attached checkpoint. Callers
    // run it before appending the item.
    void Decorate(TCustomRVItemInfo& item, bool allowCheckpoint)
    {
        item.Tag = Tag();
        // Only items whose style number is zero or more get a hint; one of the two hints holds
        // quotes and a CR LF inside a single value.
        if (item.StyleNo >= 0 && m_random.OneIn(6))
            item.SetHint(m_random.OneIn(2) ? "hint" : "a \"quoted\"\r\nhint");
        // Checkpoint names come from only ten values, cp0 to cp9, so two items in one document can
        // share a name.
        if (allowCheckpoint && m_random.OneIn(8)) {
            auto cp = std::make_unique<TRVCPInfo>();
            cp->Name = "cp" + std::to_string(m_random.Between(0, 9));
            cp->RaiseEvent = m_random.OneIn(2);
            cp->Pinned = m_random.OneIn(2);
            cp->Tag = Tag();
            item.SetAttachedCheckpoint(std::move(cp));
        }
    }

    // Appends one text item. paraNo -1 continues the paragraph before it; newLine only sets the
    // item's starts-new-line flag.
    void AppendText(TCustomRVData& data, int32_t paraNo, bool newLine, bool allowCheckpoint)
    {
        // Choices 0 to 2 give UTF-16 text in kUnicodeStyle, 3 and 4 give GBK text in kGbkStyle,
        // and 5 to 9 draw a second number for one of the window's styles 0 to 5, still with GBK
        // bytes.
        const int choice = m_random.Between(0, 9);
        const bool unicode = choice < 3;
        const int32_t styleNo = unicode ? kUnicodeStyle : (choice < 5 ? kGbkStyle : m_random.Between(0, 5));
        auto item = CreateItemByStyleNo(&data, styleNo);
        item->ParaNo = paraNo;
        // The Unicode flag must agree with the bytes below, so it is set exactly when Utf16()
        // supplies them.
        item->SetUnicodeText(unicode);
        if (newLine)
            item->SetStartsNewLine(true);
        Decorate(*item, allowCheckpoint);
        // Zero characters are allowed, so text items can be empty.
        const std::string text = unicode ? Utf16(0, 12) : Gbk(0, 12);
        data.AppendItem(text, std::move(item));
    }

    // Each picture is decoded once per process in a function-local static and shared by every
    // builder; each call only draws which one it returns.
    std::shared_ptr<const platform::Picture> PictureFixture()
    {
        static const std::shared_ptr<const platform::Picture> bmp =
            platform::DecodePicture(platform::PictureFormat::Bitmap, items_test::SmallBmp());
        static const std::shared_ptr<const platform::Picture> jpeg =
            platform::DecodePicture(platform::PictureFormat::Jpeg, items_test::CorpusPicture("jpeg_baseline"));
        return m_random.OneIn(2) ? bmp : jpeg;
    }

    std::unique_ptr<TCustomRVItemInfo> NonText(TCustomRVData& data, bool nested)
    {
        // Nested calls draw 0 to 3, which leaves out notes, so a note never holds a note.
        // Top-level calls draw 0 to 5, where both 4 and 5 give a note.
        switch (m_random.Between(0, nested ? 3 : 5)) {
        case 0: {
            auto tab = std::make_unique<TRVTabItemInfo>(&data);
            tab->TabTextStyle = m_random.Between(0, 2);
            return tab;
        }
        case 1: {
            auto picture = std::make_unique<TRVGraphicItemInfo>(&data, PictureFixture(), m_random.Between(0, 4));
            // Width 40 or 0, an alt of "alt" or empty, and a vshift of -20 or 0 vary which
            // optional picture properties are set.
            picture->width = m_random.OneIn(2) ? 40 : 0;
            picture->alt = m_random.OneIn(2) ? "alt" : "";
            picture->vshift = m_random.OneIn(3) ? -20 : 0;
            return picture;
        }
        case 2:
            // A text style from 0 to 5 stays within the window's own styles, and the label's text
            // is GBK bytes.
            return std::make_unique<TRVLabelItemInfo>(&data, m_random.Between(0, 5), "label " + Gbk(1, 2));
        case 3:
            return std::make_unique<TRVSeqItemInfo>(&data, m_random.OneIn(2) ? "fig" : "tab", rvseqUpperRoman,
                                                    m_random.Between(0, 3), m_random.OneIn(3), 3);
        default:
            return Note(data);
        }
    }

    // Builds a footnote whose own document starts with a note reference, then holds one to three
    // text items and sometimes one non-text item.
    std::unique_ptr<TCustomRVItemInfo> Note(TCustomRVData& data)
    {
        auto note = std::make_unique<TRVFootnoteItemInfo>(&data, 4, 1, false);
        TCustomRVData& text = *note->NoteDocument;
        // The reference goes first. The first text item then takes paragraph -1 to continue the
        // reference's paragraph, and later text items start paragraph 0.
        text.AppendItem(std::make_unique<TRVNoteReferenceItemInfo>(&text));
        const int items = m_random.Between(1, 3);
        for (int i = 0; i < items; ++i)
            AppendText(text, i == 0 ? -1 : 0, false, false);
        if (m_random.OneIn(3))
            text.AppendItem(NonText(text, true));
        return note;
    }

    // Appends one paragraph to data: either a lone break item, or an optional marker followed by
    // one to five items.
    void Paragraph(TCustomRVData& data)
    {
        const int32_t paraNo = m_random.Between(0, 2);
        const int start = m_random.Between(0, 9);
        // The item count before this paragraph. It tells whether the paragraph holds anything yet,
        // and it marks where a page break goes.
        const int32_t first = data.CountItems();
        // A start of 0, one draw in ten, makes the paragraph a single break item with its own
        // paragraph number, decorated and never followed by text.
        if (start == 0) {
            auto lineItem = std::make_unique<TRVBreakItemInfo>(&data);
            lineItem->StyleNo = rvsBreak;
            lineItem->LineColor = clNone;
            lineItem->Thickness = static_cast<uint8_t>(m_random.Between(1, 3));
            lineItem->ParaNo = paraNo;
            Decorate(*lineItem, true);
            data.AppendItem(std::move(lineItem));
            return;
        }
        if (start == 1) {
            // A start of 1 puts a list marker first. The marker counts as the paragraph's opening
            // item, so the first text after it continues with -1.
            auto marker = std::make_unique<TRVMarkerItemInfo>(&data, 0, m_random.Between(0, 1), m_random.Between(1, 5),
                                                              m_random.OneIn(3));
            marker->ParaNo = paraNo;
            data.AppendItem(std::move(marker));
        }
        const int items = m_random.Between(1, 5);
        for (int i = 0; i < items; ++i) {
            // True once this paragraph holds an item, marker included. A non-text item is
            // therefore never first, since it always takes paragraph -1.
            const bool continues = data.CountItems() > first;
            if (continues && m_random.OneIn(4)) {
                auto item = NonText(data, false);
                item->ParaNo = -1;
                Decorate(*item, true);
                data.AppendItem(std::move(item));
                continue;
            }
            // A continuing item may start a new line, and it then gets paraNo with the flag set;
            // other continuing items get -1. For example, the first text item with no marker
            // before it gets paraNo and no flag.
            const bool newLine = continues && m_random.OneIn(5);
            AppendText(data, continues && !newLine ? -1 : paraNo, newLine, true);
        }
        // The page break goes on the paragraph's first item. It is skipped for the document's
        // first paragraph, where first is 0.
        if (first > 0 && m_random.OneIn(6))
            data.SetPageBreakAt(first, true);
    }

    // Every draw goes through m_random, so changing the order of any calls changes every later
    // item.
    wenlocke::SnapshotDocument& m_doc;
    TCustomRVData& m_data;
    SeededRandom m_random;
    RandomDocumentOptions m_options;
};

} // namespace vellum::testing
