// Table records that are damaged or crafted: what the reader answers, which warnings it sets
// and what stays of the document.
#include <gtest/gtest.h>

#include "tests/vellum/rvf/printable_bytes.h"
#include "tests/core/table_test_util.h"
#include "vellum/propstream/prop_writer.h"

#include <functional>

namespace vellum {
namespace {

using table_test::TableAt;
using table_test::TableDoc;

// Four bytes, lowest first: 7 becomes 07 00 00 00, the form the cell data and image lengths use.
std::string U32(uint32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// Two uppercase digits per byte with the high nibble first, so 0xAB becomes "AB"; the text table
// record carries its body in this form.
std::string HexOf(std::string_view bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

using Entries = std::function<void(PropWriter&)>;

// A TRVTableSW body holding ENTRIES.
std::string Body(const Entries& entries)
{
    // The "TPF0" signature, then the component's class and an empty name, then the entries. The
    // first list end closes the property list and the second closes an empty list of children.
    std::string out = "TPF0";
    PropWriter w(out);
    w.WriteShortString("TRVTableSW");
    w.WriteShortString("");
    entries(w);
    w.WriteListEnd();
    w.WriteListEnd();
    return out;
}

// A TD entry of a cell with spans CS x RS and the entries MORE.
void Cell(PropWriter& w, int64_t cs, int64_t rs, const Entries& more = {})
{
    // The two spans come before the TD header, and the two list ends close the cell's properties
    // and its children.
    w.WriteInteger(cs);
    w.WriteInteger(rs);
    w.WriteShortString("TD");
    w.WriteShortString("");
    if (more)
        more(w);
    w.WriteListEnd();
    w.WriteListEnd();
}

// "C" with ROWS and COLS and CELLS entries of spans 1 x 1.
Entries Grid(int64_t rows, int64_t cols, int cells, const char* name = "T.C")
{
    // When ROWS is at most zero and COLS is zero only the row count is written, so the zero and
    // negative cases hold a single integer. The cell list comes only after a column count.
    return [=](PropWriter& w) {
        w.WriteShortString(name);
        w.WriteInteger(rows);
        if (rows <= 0 && cols == 0)
            return;
        w.WriteInteger(cols);
        w.WriteListBegin();
        for (int i = 0; i < cells; ++i)
            Cell(w, 1, 1);
        w.WriteListEnd();
    };
}

// A document: a text line, then a table record with LINES lines whose body is BODY.
std::string Document(const std::string& body, int lines = 3)
{
    std::string out = "-8 1 3\r\n0 1 0 0 0 0\r\nbefore\r\n-60 " + std::to_string(lines) + " 0 0 0 0 \r\n\r\n";
    for (int i = 3; i < lines; ++i)
        out += "hint=x\r\n";
    if (lines >= 2)
        out += "1\r\n";
    if (lines >= 3)
        out += HexOf(body) + "\r\n";
    return out;
}

// A cell whose "Data" holds DOC as the sized form, with LENGTH claimed for it.
Entries CellData(const std::string& doc, uint32_t claimed)
{
    // CLAIMED may differ from DOC's size, so the reader's check of the inner length against the
    // bytes present can be driven both ways.
    return [=](PropWriter& w) {
        w.WriteShortString("C.Data");
        w.WriteBinary(U32(claimed) + doc);
    };
}

// A failed read keeps 1 item (the "before" line) and a good read keeps 2. WARNINGS is compared
// with ReadWarnings as a whole value.
struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    int warnings;
    int items;            // items the document keeps
    const char* contains; // in the dump, when given
};

TEST(TableFailures, Table)
{
    const std::string cellDoc = "-8 1 3\r\n0 1 0 0 0 0\r\nin a cell\r\n";
    // A 1 x 1 grid whose only cell gets the extra entries MORE.
    auto oneCell = [](const Entries& more) {
        return [more](PropWriter& w) {
            w.WriteShortString("T.C");
            w.WriteInteger(1);
            w.WriteInteger(1);
            w.WriteListBegin();
            Cell(w, 1, 1, more);
            w.WriteListEnd();
        };
    };
    const Case cases[] = {
        {"a 2 x 2 table", Document(Body(Grid(2, 2, 4))), true, 0, 2, "\"rowCount\": 2, \"colCount\": 2"},
        {"bare C", Document(Body(Grid(1, 3, 3, "C"))), true, 0, 2, "\"rowCount\": 1, \"colCount\": 3"},
        {"0 rows: 0 x 0", Document(Body(Grid(0, 0, 0))), true, 0, 2, "\"rows\": []"},
        {"negative rows", Document(Body(Grid(-1, 0, 0))), false, 0, 1, nullptr},
        {"0 columns with rows", Document(Body(Grid(2, 0, 0))), false, 0, 1, nullptr},
        {"over a million slots", Document(Body(Grid(1001, 1000, 0))), false, 0, 1, nullptr},
        {"cells list too short", Document(Body(Grid(2, 2, 3))), false, 0, 1, nullptr},
        {"cells list too long", Document(Body(Grid(2, 2, 5))), false, 0, 1, nullptr},
        {"spans 0 and -5",
         Document(Body([](PropWriter& w) {
             w.WriteShortString("T.C");
             w.WriteInteger(1);
             w.WriteInteger(2);
             w.WriteListBegin();
             Cell(w, 0, -5);
             Cell(w, 1, 1);
             w.WriteListEnd();
         })),
         true, 0, 2, "\"colSpan\": 1, \"rowSpan\": 1"},
        {"spans clipped to the grid",
         Document(Body([](PropWriter& w) {
             // One 9 x 9 cell in a 2 x 2 grid is clipped to 2 x 2. It covers every slot, so one
             // listed cell is enough, whereas three 1 x 1 cells for four slots fail.
             w.WriteShortString("T.C");
             w.WriteInteger(2);
             w.WriteInteger(2);
             w.WriteListBegin();
             Cell(w, 9, 9);
             w.WriteListEnd();
         })),
         true, 0, 2, "\"colSpan\": 2, \"rowSpan\": 2"},
        {"a span over a covered slot is ignored",
         Document(Body([](PropWriter& w) {
             // The read succeeds and the third cell's span is not kept as given.
             w.WriteShortString("T.C");
             w.WriteInteger(2);
             w.WriteInteger(2);
             w.WriteListBegin();
             Cell(w, 1, 1);
             Cell(w, 1, 2);
             Cell(w, 2, 1); // would cover (1,1), which (0,1) covers
             w.WriteListEnd();
         })),
         true, 0, 2, "[{\"colSpan\": 1, \"rowSpan\": 1"},
        {"row lists: surplus, missing, bad alignment",
         Document(Body([](PropWriter& w) {
             // Three alignments for two rows, the first of them 7: the dump keeps rvcTop and
             // rvcBottom and drops the third. The single page-break flag is padded with false. The
             // read succeeds with a warning, and the un-prefixed name is read like "T.".
             Grid(2, 1, 2)(w);
             w.WriteShortString("T.RowVAlign");
             w.WriteListBegin();
             w.WriteInteger(7);
             w.WriteInteger(2);
             w.WriteInteger(1);
             w.WriteListEnd();
             w.WriteShortString("RowPageBreakBefore");
             w.WriteListBegin();
             w.WriteBoolean(true);
             w.WriteListEnd();
         })),
         true, 128, 2, "\"rowVAlign\": [\"rvcTop\", \"rvcBottom\"], \"rowPageBreakBefore\": [true, false]"},
        {"unknown entry and a bad value",
         Document(Body([](PropWriter& w) {
             // An unknown entry is skipped, and an identifier where BorderWidth wants a number
             // leaves 0; both only warn.
             w.WriteShortString("T.Bogus");
             w.WriteInteger(5);
             w.WriteShortString("T.BorderWidth");
             w.WriteIdent("rvtbRaised");
             w.WriteShortString("T.CellVSpacing");
             w.WriteInteger(7);
             Grid(1, 1, 1)(w);
         })),
         true, 128, 2, "\"BorderWidth\": 0"},
        {"cell data read", Document(Body(oneCell(CellData(cellDoc, uint32_t(cellDoc.size()))))), true, 0, 2,
         "\"text\": \"in a cell\""},
        {"cell data: inner length too long", Document(Body(oneCell(CellData(cellDoc, uint32_t(cellDoc.size()) + 1)))),
         false, 0, 1, nullptr},
        {"cell data: not a document", Document(Body(oneCell(CellData("0 5 0 0 0 0\r\nab", 15)))), false, 0, 1,
         nullptr},
        {"cell data: outer length too long",
         Document(Body(oneCell([](PropWriter& w) {
             w.WriteShortString("C.Data");
             // The binary type byte and a length near 2 GiB are written, with no data after them;
             // the read must fail.
             w.WriteValueType(PropValueType::Binary);
             for (char c : U32(0x7FFFFFF0))
                 w.WriteValueType(PropValueType(uint8_t(c)));
         }))),
         false, 0, 1, nullptr},
        {"background image lengths too long",
         Document(Body(oneCell([](PropWriter& w) {
             w.WriteShortString("C.BackgroundImg");
             // The class name's length fits, but 1000 bytes of image are claimed while only two
             // follow.
             w.WriteBinary(U32(7) + "TBitmap" + U32(1000) + "BM");
         }))),
         false, 0, 1, nullptr},
        {"background image of an unknown class",
         Document(Body(oneCell([](PropWriter& w) {
             // Lengths that fit with a class the reader does not know drop the image to null. The
             // read still succeeds, with a warning.
             w.WriteShortString("C.BackgroundImg");
             w.WriteBinary(U32(4) + "TGif" + U32(2) + "GI");
         }))),
         true, 1, 2, "\"BackgroundImage\": null"},
        {"one line", Document(Body(Grid(1, 1, 1)), 1), false, 0, 1, nullptr},
        {"two lines", Document(Body(Grid(1, 1, 1)), 2), false, 0, 1, nullptr},
        {"extra lines", Document(Body(Grid(1, 1, 1)), 4), true, 0, 2, "\"hint\": \"x\""},
        {"a child component", Document(Body([](PropWriter& w) {
             // The early list end closes the properties, so TD arrives as a child of the table
             // itself, which fails the read.
             w.WriteListEnd();
             w.WriteShortString("TD");
             w.WriteShortString("");
             w.WriteListEnd();
         })),
         false, 0, 1, nullptr},
    };
    for (const Case& c : cases) {
        TableDoc d;
        // Each case is read from memory into a fresh TableDoc, so no state carries over between
        // cases.
        TRVMemoryStream stream(c.bytes);
        const bool ok = ReadRvfStream(d.data, stream);
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(d.data.Settings().ReadWarnings, c.warnings) << c.what;
        EXPECT_EQ(d.data.CountItems(), c.items) << c.what;
        if (c.contains) {
            EXPECT_NE(d.Dump().find(c.contains), std::string::npos) << c.what << "\n" << d.Dump();
        }
    }
}

// A table in a cell of a table in a cell ... deeper than the reader's limit fails the pass.
TEST(TableFailures, NestingDeeperThanTheLimit)
{
    // Each pass wraps the document as the data of a single cell one level deeper. Thirty levels
    // read, forty fail, which places the limit between 31 and 32.
    for (int depth : {30, 40}) {
        std::string doc = "-8 1 3\r\n0 1 0 0 0 0\r\ninnermost\r\n";
        for (int i = 0; i < depth; ++i) {
            const std::string body = Body([&doc](PropWriter& w) {
                w.WriteShortString("T.C");
                w.WriteInteger(1);
                w.WriteInteger(1);
                w.WriteListBegin();
                // The claimed length is exact, so only the depth can fail the read.
                Cell(w, 1, 1, CellData(doc, uint32_t(doc.size())));
                w.WriteListEnd();
            });
            // Binary bodies: hex would double the size with every level.
            doc = "-8 1 3\r\n-60 3 0 0 2 0 \r\n\r\n1\r\n" + U32(uint32_t(body.size())) + body;
        }
        TableDoc d;
        TRVMemoryStream stream(doc);
        EXPECT_EQ(ReadRvfStream(d.data, stream), depth < 32) << depth;
    }
}

} // namespace
} // namespace vellum
