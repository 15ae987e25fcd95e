/*
 * Builds WMF and EMF byte streams record by record, plays them onto a 100 x 100 RecordingCanvas,
 * and compares the logged draw calls with expected text lines. Wmf and Emf collect records and
 * wrap them in file headers and an end record. Play strips the clip lines that bracket playback
 * and returns the status, the record count and the remaining lines. Case tables cover single
 * records, malformed files, record and time limits, bitmap pixel budgets and the canvas state
 * restored after playback. MetafileReadsPage is checked on mix records, and both functions are
 * checked against the golden input files.
 */
#include "platform/picture/metafile_player.h"

#include "platform/picture/picture_codecs.h"
#include "platform/testing/recording_canvas.h"
#include "tests/golden_file.h"
#include "tests/platform/picture/picture_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using picture_fixtures::ByteWriter;
using platform::MetafilePlayStatus;

// ---- Builders: a placeable WMF whose 100 x 100 window is drawn into a 100 x 100 target, and
// an EMF whose frame is 100 x 100 pixels of a reference device with 1000 pixels in 254 mm, so
// that logical units are device pixels in both.

struct Wmf {
    // Record bytes in the order they were added; Bytes() puts the placeable and standard headers
    // before them and an end record after them.
    std::string records;
    // Parameters in call order; they are stored last first.
    Wmf& Call(uint16_t function, std::initializer_list<int> words)
    {
        // A record's size counts 16-bit words: three header words (the 32-bit size and the
        // function) plus one per parameter. Call(f, {10, 20, 30, 40}) gives size 7, which is 14
        // bytes.
        ByteWriter out;
        out.U32(3 + uint32_t(words.size())).U16(function);
        // Walking the list backwards stores the last parameter first, so callers can list
        // parameters in call order.
        for (auto it = std::rbegin(words); it != std::rend(words); ++it)
            out.U16(uint16_t(*it));
        records += out.Bytes();
        return *this;
    }
    // The payload is written in the order it is given, unlike Call, so callers build it in stored
    // order.
    Wmf& Raw(uint16_t function, const std::string& payload)
    {
        std::string padded = payload;
        // The size field counts words, so an odd payload gets one zero byte. A 3-byte payload
        // becomes 4 bytes with size 3 + 2 = 5.
        if (padded.size() % 2)
            padded.push_back('\0');
        records += ByteWriter().U32(3 + uint32_t(padded.size() / 2)).U16(function).Raw(padded).Bytes();
        return *this;
    }
    // right and bottom set the placeable frame. The failure cases pass 0 and -100 to get a
    // zero-width frame and a mirrored one.
    std::string Bytes(int right = 100, int bottom = 100) const
    {
        ByteWriter out;
        // These fields add up to 22 bytes, so the standard header starts at offset 22.
        out.U32(0x9AC6CDD7).U16(0).U16(0).U16(0).U16(right).U16(bottom).U16(96).U32(0).U16(0);
        // The closing record is 3 words with function 0, which is 6 bytes. Cutting 6 bytes off the
        // file removes exactly this record.
        const std::string body = records + ByteWriter().U32(3).U16(0).Bytes();
        // The standard header is 9 words (18 bytes), so the file-size field is 9 plus half the
        // body's byte count.
        out.U16(1).U16(9).U16(0x0300).U32(uint32_t(9 + body.size() / 2)).U16(8).U32(64).U16(0);
        return out.Raw(body).Bytes();
    }
};

std::string WmfPen(int style, int width, uint32_t color)
{
    return ByteWriter().U16(style).U16(width).U16(0).U32(color).Bytes();
}

std::string WmfBrush(int style, uint32_t color, int hatch = 0)
{
    return ByteWriter().U16(style).U32(color).U16(hatch).Bytes();
}

std::string WmfFont(int height, std::string_view face, int charset)
{
    ByteWriter out;
    // Height goes through uint16_t so that negative heights such as -20 keep their 16-bit bit
    // pattern. The charset byte carries values like 134 used by the GBK case.
    out.U16(uint16_t(height)).U16(0).U16(0).U16(0).U16(400).U8(0).U8(0).U8(0).U8(charset).U32(0);
    // After Raw(face) the size has grown by face.size(), so padding to Size() + 32 - face.size()
    // fills the face field to 32 bytes. Arial's 5 bytes get 27 zeros.
    return out.Raw(face).PadTo(out.Size() + 32 - face.size()).Bytes();
}

struct Emf {
    std::string records;
    Emf& Record(uint32_t type, const std::string& payload = {})
    {
        // Unlike WMF, the EMF size field counts bytes and includes the 8-byte type and size
        // header. Ints(43, {5, 10, 15, 20}) gives a 24-byte record.
        records += ByteWriter().U32(type).U32(8 + uint32_t(payload.size())).Raw(payload).Bytes();
        return *this;
    }
    Emf& Ints(uint32_t type, std::initializer_list<int> values)
    {
        ByteWriter out;
        for (int v : values)
            out.U32(uint32_t(v));
        return Record(type, out.Bytes());
    }
    std::string Bytes() const
    {
        // A 20-byte closing record of type 14 ends the body. The "mix after the end record" case
        // depends on the walk stopping at it.
        const std::string body = records + ByteWriter().U32(14).U32(20).U32(0).U32(16).U32(20).Bytes();
        ByteWriter out;
        // The header record has type 1 and size 88, with inclusive bounds 0..99. The frame is
        // 0..2540 in hundredths of a millimetre: 25.4 mm at 1000 pixels per 254 mm is 100 pixels.
        out.U32(1).U32(88).U32(0).U32(0).U32(99).U32(99).U32(0).U32(0).U32(2540).U32(2540);
        // The size field covers the 88-byte header plus the body.
        out.U32(0x464D4520).U32(0x10000).U32(uint32_t(88 + body.size())).U32(3).U16(8).U16(0);
        // The last four values give the reference device as 1000 x 1000 pixels over 254 x 254 mm.
        out.U32(0).U32(0).U32(0).U32(1000).U32(1000).U32(254).U32(254);
        return out.Raw(body).Bytes();
    }
};

std::string Floats(std::initializer_list<float> values)
{
    ByteWriter out;
    // Each float is stored as its raw 32-bit pattern, which is the form the world-transform
    // records in EmfCases take.
    for (float v : values)
        out.U32(std::bit_cast<uint32_t>(v));
    return out.Bytes();
}

// A 2 x 2 24-bit DIB: red, green / blue, white from the top.
std::string TinyDib()
{
    ByteWriter out;
    // Positive height 2 makes the DIB bottom-up. Each 24-bit row is 2 x 3 = 6 bytes padded to 8,
    // so the image size is 16.
    out.U32(40).U32(2).U32(2).U16(1).U16(24).U32(0).U32(16).U32(0).U32(0).U32(0).U32(0);
    // 24-bit DIB pixels are stored blue, green, red, so 255,0,0 is blue. Two zero bytes pad the
    // row to 4-byte alignment.
    out.Raw(picture_fixtures::Bytes({255, 0, 0, 255, 255, 255, 0, 0}));  // bottom row: blue, white
    out.Raw(picture_fixtures::Bytes({0, 0, 255, 0, 255, 0, 0, 0}));      // top row: red, green
    return out.Bytes();
}

struct Played {
    MetafilePlayStatus status;
    uint32_t records;
    std::vector<std::string> lines; // the draw calls, without the clip that brackets playback
};

// options is taken by value, and its decoder is always replaced with the DIB decoder, so a
// caller's decodeDib has no effect here.
Played Play(const std::string& bytes, platform::MetafilePlayOptions options = {})
{
    platform::RecordingCanvas canvas(100, 100);
    options.decodeDib = &platform::DecodeDibPicture;
    // The target is the whole canvas, so a 100-unit window maps one logical unit to one device
    // pixel.
    const auto result = platform::PlayMetafile(bytes, canvas, {0, 0, 100, 100}, options);
    std::vector<std::string> lines = canvas.Log();
    // Only when the log has the bracketing shape are its first three lines and last two dropped.
    // Refused files, whose logs lack that shape, come back unchanged and empty.
    if (lines.size() >= 5 && lines[0] == "clip push" && lines[2] == "clip push") {
        lines.erase(lines.begin(), lines.begin() + 3);
        lines.resize(lines.size() - 2);
    }
    return {result.status, result.records, lines};
}

struct RecordCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

std::vector<RecordCase> WmfCases()
{
    // The text passes through the player's charset conversion; the expected line carries it as
    // UTF-8.
    const std::string gbkText = "\xD6\xD0\xCE\xC4"; // two double-byte characters
    ByteWriter extText;
    // The reference point is stored y first: 30 then 10 is logged as 10,30. The count of 4 is in
    // bytes and gets four advance entries, which the player sums two at a time for the two
    // double-byte characters.
    extText.U16(30).U16(10).U16(4).U16(0).Raw(gbkText).U16(10).U16(10).U16(12).U16(12);
    ByteWriter opaqueText;
    // Option word 2 with the rectangle 5,5,40,40 makes the player fill that rectangle with the
    // background colour set just before the text. The one-byte "A" is padded to a word by
    // Wmf::Raw.
    opaqueText.U16(10).U16(10).U16(1).U16(2).U16(5).U16(5).U16(40).U16(40).Raw("A");
    ByteWriter stretch;
    // The last four words in stored order give the destination 10,10 at size 20 x 20, logged as
    // the rectangle 10,10,30,30.
    stretch.U32(0x00CC0020).U16(0).U16(2).U16(2).U16(0).U16(0).U16(20).U16(20).U16(10).U16(10).Raw(TinyDib());
    // With a 100-unit window on a 100-pixel target, coordinates pass unchanged unless a case
    // changes the window. A 200 extent halves them. A 200 x 100 isotropic window keeps the smaller
    // scale, 0.5 on both axes, so 20..60 becomes 10..30.
    return {
        {"rectangle with the stock pen and brush", Wmf().Call(0x041B, {10, 20, 30, 40}).Bytes(),
         {"rect 10,20,30,40 pen=#000000/1 brush=#FFFFFF"}},
        {"window twice the picture halves coordinates",
         Wmf().Call(0x020C, {200, 200}).Call(0x041B, {20, 40, 60, 80}).Bytes(),
         {"rect 10,20,30,40 pen=#000000/1 brush=#FFFFFF"}},
        {"window origin moves the picture",
         Wmf().Call(0x020B, {10, 10}).Call(0x041B, {20, 20, 30, 30}).Bytes(),
         {"rect 10,10,20,20 pen=#000000/1 brush=#FFFFFF"}},
        {"isotropic mapping keeps the smaller scale",
         Wmf().Call(0x0103, {7}).Call(0x020C, {200, 100}).Call(0x041B, {20, 20, 60, 60}).Bytes(),
         {"rect 10,10,30,30 pen=#000000/1 brush=#FFFFFF"}},
        {"a wide red pen draws a line",
         Wmf().Raw(0x02FA, WmfPen(0, 3, 0x0000FF)).Call(0x012D, {0}).Call(0x0214, {5, 5}).Call(0x0213, {50, 5}).Bytes(),
         {"polyline 5,5 50,5 pen=#0000FF/3"}},
        {"hollow brush", Wmf().Raw(0x02FC, WmfBrush(1, 0)).Call(0x012D, {0}).Call(0x0418, {10, 10, 50, 30}).Bytes(),
         {"ellipse 10,10,50,30 pen=#000000/1 brush=none"}},
        {"hatched brush over an opaque background",
         Wmf().Raw(0x02FC, WmfBrush(2, 0x00FF00, 2)).Call(0x012D, {0}).Call(0x041B, {10, 10, 50, 30}).Bytes(),
         {"polypolygon 10,10 50,10 50,30 10,30 hatch=2/#FFFFFF pen=#000000/1 brush=#00FF00"}},
        {"winding fill", Wmf().Call(0x0106, {2}).Raw(0x0324, ByteWriter().U16(3).U16(0).U16(0).U16(10).U16(0).U16(5).U16(10).Bytes()).Bytes(),
         {"polypolygon 0,0 10,0 5,10 winding pen=#000000/1 brush=#FFFFFF"}},
        {"poly-polygon with a hole",
         Wmf().Raw(0x0538, ByteWriter().U16(2).U16(3).U16(3).U16(0).U16(0).U16(9).U16(0).U16(0).U16(9)
                               .U16(1).U16(1).U16(3).U16(1).U16(1).U16(3).Bytes()).Bytes(),
         {"polypolygon 0,0 9,0 0,9 | 1,1 3,1 1,3 pen=#000000/1 brush=#FFFFFF"}},
        {"a round rectangle is one figure",
         Wmf().Raw(0x02FC, WmfBrush(1, 0)).Call(0x012D, {0}).Call(0x061C, {0, 0, 10, 10, 0, 0}).Bytes(),
         {"rect 0,0,10,10 pen=#000000/1 brush=none"}},
        {"text on its baseline, opaque by default",
         Wmf().Raw(0x02FB, WmfFont(-20, "Arial", 0)).Call(0x012D, {0}).Call(0x012E, {24})
             .Raw(0x0521, ByteWriter().U16(2).Raw("Hi").U16(30).U16(10).Bytes()).Bytes(),
         {"textA 10,10 \"Hi\" font=Arial/-20 cs=0 color=#000000 back=#FFFFFF"}},
        {"GBK text advances by the sum of each character's two entries",
         Wmf().Raw(0x02FB, WmfFont(-20, "\xCB\xCE\xCC\xE5", 134)).Call(0x012D, {0}).Call(0x0102, {1})
             .Raw(0x0A32, extText.Bytes()).Bytes(),
         {"textA 10,30 \"\xE4\xB8\xAD\xE6\x96\x87\" font=\xE5\xAE\x8B\xE4\xBD\x93/-20 cs=134 color=#000000 back=none "
          "adv=10,10,12,12"}},
        {"centred and right-aligned text",
         Wmf().Raw(0x02FB, WmfFont(-20, "Arial", 0)).Call(0x012D, {0}).Call(0x0102, {1}).Call(0x012E, {6})
             .Raw(0x0521, ByteWriter().U16(2).Raw("Hi").U16(0).U16(50).Bytes()).Call(0x012E, {2})
             .Raw(0x0521, ByteWriter().U16(2).Raw("Hi").U16(0).U16(50).Bytes()).Bytes(),
         {"textA 40,0 \"Hi\" font=Arial/-20 cs=0 color=#000000 back=none",
          "textA 30,0 \"Hi\" font=Arial/-20 cs=0 color=#000000 back=none"}},
        {"opaque rectangle behind text",
         Wmf().Call(0x0102, {1}).Raw(0x0201, ByteWriter().U32(0x00FFFF).Bytes()).Raw(0x0A32, opaqueText.Bytes()).Bytes(),
         {"fill 5,5,40,40 #00FFFF", "textA 10,10 \"A\" font=System/-16 color=#000000 back=none"}},
        {"a saved clip comes back",
         Wmf().Call(0x001E, {}).Call(0x0416, {10, 10, 20, 20}).Call(0x0127, {-1}).Bytes(),
         {"clip 10,10,20,20 -> 10,10,20,20", "clip pop", "clip push"}},
        {"deleting the selected pen leaves the stock pen",
         Wmf().Raw(0x02FA, WmfPen(0, 3, 0x0000FF)).Call(0x012D, {0}).Call(0x01F0, {0}).Call(0x0213, {50, 5}).Bytes(),
         {"polyline 0,0 50,5 pen=#000000/1"}},
        {"an object index out of the table selects nothing",
         Wmf().Call(0x012D, {42}).Call(0x041B, {10, 20, 30, 40}).Bytes(),
         {"rect 10,20,30,40 pen=#000000/1 brush=#FFFFFF"}},
        {"objects take the lowest free slot",
         Wmf().Raw(0x02FA, WmfPen(0, 1, 0x0000FF)).Raw(0x02FA, WmfPen(0, 1, 0x00FF00)).Call(0x01F0, {0})
             .Raw(0x02FA, WmfPen(0, 1, 0xFF0000)).Call(0x012D, {0}).Call(0x0213, {5, 0}).Bytes(),
         {"polyline 0,0 5,0 pen=#FF0000/1"}},
        {"no-op mix mode draws nothing", Wmf().Call(0x0104, {11}).Call(0x041B, {10, 20, 30, 40}).Bytes(), {}},
        {"dotted pen", Wmf().Raw(0x02FA, WmfPen(2, 0, 0)).Call(0x012D, {0}).Call(0x0213, {9, 0}).Bytes(),
         {"polyline 0,0 9,0 pen=#000000/1/dot"}},
        {"a bitmap stretched into place", Wmf().Raw(0x0F43, stretch.Bytes()).Bytes(),
         {"stretch 10,10,30,30 2x2 bitmap"}},
        {"pattern fill and pixel",
         Wmf().Raw(0x061D, ByteWriter().U32(0x00F00021).U16(5).U16(5).U16(1).U16(1).Bytes())
             .Raw(0x041F, ByteWriter().U32(0x0000FF).U16(3).U16(2).Bytes()).Bytes(),
         {"fill 1,1,6,6 #FFFFFF", "fill 2,3,3,4 #0000FF"}},
    };
}

std::vector<RecordCase> EmfCases()
{
    ByteWriter text;
    // These seven words plus the record header take 8 + 28 = 36 bytes.
    text.U32(0).U32(0).U32(0).U32(0).U32(1).U32(0).U32(0);   // bounds, graphics mode, scales
    // Reference point 10,20, two characters, then the string offset 76, which is 36 + 40 bytes of
    // these ten words. The spacing offset 80 is 76 plus the 4-byte string.
    text.U32(10).U32(20).U32(2).U32(76).U32(0).U32(0).U32(0).U32(0).U32(0).U32(80);
    // Two UTF-16 units, then one advance per unit, logged as adv=15,7.
    text.U16(u'\u4E2D').U16(u'A').U32(15).U32(7);
    ByteWriter polygon16;
    // Bounds, a count of 3, then three points of two 16-bit values each.
    polygon16.U32(0).U32(0).U32(0).U32(0).U32(3).U16(0).U16(0).U16(10).U16(0).U16(0).U16(10);
    ByteWriter comment;
    // A data size of 16 covers the five fields after the identifier: 2 + 2 + 4 + 4 + 4 bytes. The
    // case expects the player to skip the whole comment and still draw the rectangle that follows.
    comment.U32(16).U32(0x2B464D45).U16(0x4008).U16(0).U32(12).U32(0).U32(0);
    // Quarter turn: the matrix 0,1,-1,0,50,0 sends (x, y) to (50 - y, x), so the corner 20,10
    // lands at 40,20. Anisotropic: window 1000 and viewport 100,-100 at origin 0,100 give x/10 and
    // 100 - y/10, so 100,100,300,300 becomes 10,70,30,90. A scale of 1e9 drives the coordinates to
    // the 4194304 the expected line shows.
    return {
        {"rectangle through a scaling world transform",
         Emf().Record(35, Floats({2, 0, 0, 2, 0, 0})).Ints(43, {5, 10, 15, 20}).Bytes(),
         {"rect 10,20,30,40 pen=#000000/1 brush=#FFFFFF"}},
        {"a quarter turn makes a rectangle a polygon",
         Emf().Record(35, Floats({0, 1, -1, 0, 50, 0})).Ints(43, {0, 0, 20, 10}).Bytes(),
         {"polypolygon 50,0 50,20 40,20 40,0 pen=#000000/1 brush=#FFFFFF"}},
        {"transforms compose, the new one first when multiplied on the left",
         Emf().Record(35, Floats({1, 0, 0, 1, 10, 0})).Record(36, Floats({2, 0, 0, 2, 0, 0}) + ByteWriter().U32(2).Bytes())
             .Ints(43, {0, 0, 5, 5}).Bytes(),
         {"rect 10,0,20,10 pen=#000000/1 brush=#FFFFFF"}},
        {"a transform that is not finite is ignored",
         Emf().Record(35, Floats({std::numeric_limits<float>::infinity(), 0, 0, 1, 0, 0})).Ints(43, {1, 2, 3, 4}).Bytes(),
         {"rect 1,2,3,4 pen=#000000/1 brush=#FFFFFF"}},
        {"anisotropic window and viewport",
         Emf().Ints(17, {8}).Ints(9, {1000, 1000}).Ints(11, {100, -100}).Ints(12, {0, 100}).Ints(43, {100, 100, 300, 300}).Bytes(),
         {"rect 10,70,30,90 pen=#000000/1 brush=#FFFFFF"}},
        {"a filled path has no outline",
         Emf().Ints(59, {}).Ints(27, {0, 0}).Ints(54, {10, 0}).Ints(54, {10, 10}).Ints(61, {}).Ints(60, {})
             .Ints(62, {0, 0, 0, 0}).Bytes(),
         {"polypolygon 0,0 10,0 10,10 pen=#000000/1/null brush=#FFFFFF"}},
        {"a stroked path is not filled",
         Emf().Ints(59, {}).Ints(27, {0, 0}).Ints(54, {10, 0}).Ints(60, {}).Ints(64, {0, 0, 0, 0}).Bytes(),
         {"polyline 0,0 10,0 pen=#000000/1"}},
        {"a clip path clips to its figures",
         Emf().Ints(59, {}).Ints(27, {10, 10}).Ints(54, {20, 30}).Ints(54, {10, 30}).Ints(60, {}).Ints(67, {1}).Bytes(),
         {"clip and 10,10 20,30 10,30 -> 10,10,20,30"}},
        {"a clip path of a line leaves nothing to draw in",
         Emf().Ints(59, {}).Ints(27, {10, 10}).Ints(54, {20, 30}).Ints(60, {}).Ints(67, {1}).Bytes(),
         {"clip and -> 0,0,0,0"}},
        {"an excluded rectangle is taken out of the clip",
         Emf().Ints(29, {10, 10, 20, 20}).Bytes(),
         {"clip diff 10,10 20,10 20,20 10,20 -> 0,0,100,100"}},
        {"a union with the clip stays within the picture",
         Emf().Ints(30, {0, 0, 50, 50}).Ints(75, {48, 2, 32, 1, 1, 16, 40, 40, 200, 60, 40, 40, 200, 60}).Bytes(),
         {"clip 0,0,50,50 -> 0,0,50,50", "clip or 40,40 200,40 200,60 40,60 -> 0,0,50,50",
          "clip 0,0,100,100 -> 0,0,50,50"}},
        {"stock null brush and null pen",
         Emf().Ints(37, {int(0x80000005)}).Ints(37, {int(0x80000008)}).Ints(42, {0, 0, 10, 10}).Bytes(),
         {"ellipse 0,0,10,10 pen=#000000/1/null brush=none"}},
        {"cosmetic pens are one pixel, geometric ones scale",
         Emf().Ints(95, {1, 0, 0, 0, 0, 0, 5, 0, 0xFF, 0, 0}).Ints(95, {2, 0, 0, 0, 0, 0x10000, 5, 0, 0xFF, 0, 0})
             .Ints(37, {1}).Ints(54, {10, 0}).Ints(37, {2}).Ints(54, {20, 0}).Bytes(),
         {"polyline 0,0 10,0 pen=#0000FF/1", "polyline 10,0 20,0 pen=#0000FF/5"}},
        {"EMF+ comments are passed over", Emf().Record(70, comment.Bytes()).Ints(43, {1, 1, 2, 2}).Bytes(),
         {"rect 1,1,2,2 pen=#000000/1 brush=#FFFFFF"}},
        {"UTF-16 text with its spacing array", Emf().Ints(18, {1}).Record(84, text.Bytes()).Bytes(),
         {"textW 10,20 \"\xE4\xB8\xAD" "A\" font=System/-16 color=#000000 back=none adv=15,7"}},
        {"16-bit polygon", Emf().Record(86, polygon16.Bytes()).Bytes(),
         {"polypolygon 0,0 10,0 0,10 pen=#000000/1 brush=#FFFFFF"}},
        {"a region clip replaces the clip",
         Emf().Ints(30, {0, 0, 50, 50}).Ints(75, {48, 5, 32, 1, 1, 16, 5, 5, 60, 60, 5, 5, 60, 60}).Bytes(),
         {"clip 0,0,50,50 -> 0,0,50,50", "clip pop", "clip push", "clip 5,5,60,60 -> 5,5,60,60"}},
        {"objects past the table limit are not kept",
         Emf().Ints(39, {70000, 0, 0xFF, 0}).Ints(37, {70000}).Ints(43, {1, 1, 2, 2}).Bytes(),
         {"rect 1,1,2,2 pen=#000000/1 brush=#FFFFFF"}},
        {"coordinates saturate", Emf().Record(35, Floats({1e9f, 0, 0, 1e9f, 0, 0})).Ints(43, {1, 1, 2, 2}).Bytes(),
         {"rect 4194304,4194304,4194304,4194304 pen=#000000/1 brush=#FFFFFF"}},
    };
}

TEST(MetafilePlayerTest, WmfRecordsDrawTheirCalls)
{
    for (const RecordCase& c : WmfCases()) {
        // c.name on each expectation identifies the failing case, because all cases run inside one
        // test.
        const Played played = Play(c.bytes);
        EXPECT_EQ(played.status, MetafilePlayStatus::Complete) << c.name;
        EXPECT_EQ(played.lines, c.lines) << c.name;
    }
}

TEST(MetafilePlayerTest, EmfRecordsDrawTheirCalls)
{
    for (const RecordCase& c : EmfCases()) {
        const Played played = Play(c.bytes);
        EXPECT_EQ(played.status, MetafilePlayStatus::Complete) << c.name;
        EXPECT_EQ(played.lines, c.lines) << c.name;
    }
}

// The topmost y of the points of a "polyline" or "polypolygon" line.
int TopOf(const std::string& line)
{
    // A line with no point tokens returns INT32_MAX, which no expected top equals.
    int top = INT32_MAX;
    size_t at = line.find(' ');
    // Tokens are read while they start with a digit, so the walk stops at "pen=" (or at a minus
    // sign). The number after each comma is that point's y.
    while (at != std::string::npos && at + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[at + 1]))) {
        const size_t comma = line.find(',', at);
        top = std::min(top, std::stoi(line.substr(comma + 1)));
        at = line.find(' ', comma);
    }
    return top;
}

TEST(MetafilePlayerTest, ArcsRunCounterClockwiseFromStartToEnd)
{
    // A quarter of the circle in (0,0)-(40,40), from its right to its top. As a one-pixel
    // ellipse it fits in the rectangle less its right and bottom edges.
    const Played arc = Play(Wmf().Call(0x0817, {0, 0, 40, 40, 40, 20, 20, 0}).Bytes());
    ASSERT_EQ(arc.lines.size(), 1u);
    // The arc starts at 39,20: a one-pixel ellipse fits in the rectangle less its right edge, so x
    // = 40 - 1.
    EXPECT_EQ(arc.lines[0].rfind("polyline 39,20 ", 0), 0u) << arc.lines[0];
    EXPECT_NE(arc.lines[0].find(" 34,6 "), std::string::npos) << arc.lines[0]; // about 45 degrees
    EXPECT_NE(arc.lines[0].find(" 20,0 pen="), std::string::npos) << arc.lines[0];
    const Played pie = Play(Wmf().Call(0x081A, {0, 0, 40, 40, 40, 20, 20, 0}).Bytes());
    ASSERT_EQ(pie.lines.size(), 1u);
    // The pie's outline runs from the end point back to the centre, which closes the wedge.
    EXPECT_NE(pie.lines[0].find(" 20,0 20,20 pen="), std::string::npos) << pie.lines[0];
}

// The direction is the device's: a mapping with y growing upwards does not turn it round. From
// the right of the circle to its bottom (as the device shows it), counter-clockwise passes over
// the top; clockwise goes the short way below.
TEST(MetafilePlayerTest, ArcDirectionIsOnTheDevice)
{
    // The window extent is 100 with viewport 100,-100 at origin 0,100, so device y = 100 - y. The
    // circle 0..40 then lies at device y 60..100, and the end point 20,0 is at the device bottom.
    const auto yUp = [](bool clockwise) {
        Emf emf;
        emf.Ints(17, {8}).Ints(9, {100, 100}).Ints(11, {100, -100}).Ints(12, {0, 100});
        if (clockwise)
            emf.Ints(57, {2});
        return emf.Ints(45, {0, 0, 40, 40, 40, 20, 20, 0}).Bytes();
    };
    const Played counter = Play(yUp(false));
    ASSERT_EQ(counter.lines.size(), 1u);
    // Passing over the top reaches the circle's device top, y = 60.
    EXPECT_EQ(TopOf(counter.lines[0]), 60) << counter.lines[0];
    const Played clockwise = Play(yUp(true));
    ASSERT_EQ(clockwise.lines.size(), 1u);
    // The short way below the centre keeps y at or below the centre line, 80.
    EXPECT_EQ(TopOf(clockwise.lines[0]), 80) << clockwise.lines[0];
}

struct FailureCase {
    const char* name;
    std::string bytes;
    MetafilePlayStatus status;
    uint32_t records;
    size_t lines;
};

TEST(MetafilePlayerTest, MalformedFilesStopOrAreRefused)
{
    // Two identical records let a corruption of the second one leave the first drawn, which is why
    // most cases below expect one record and one line.
    const std::string wmf = Wmf().Call(0x041B, {1, 1, 5, 5}).Call(0x041B, {1, 1, 5, 5}).Bytes();
    const std::string emf = Emf().Ints(43, {1, 1, 5, 5}).Ints(43, {1, 1, 5, 5}).Bytes();
    std::string wmfTooSmall = wmf;
    // 22 bytes of placeable header, 18 of standard header and 14 of the first record put this byte
    // in the second record's size field.
    wmfTooSmall[22 + 18 + 14] = 2; // the second record claims 2 words, less than its own header
    std::string wmfPastEnd = wmf;
    // Changing the size field's next byte makes the size far larger than what remains of the file.
    wmfPastEnd[22 + 18 + 14 + 1] = 0x40; // the second record runs far beyond the file
    std::string emfTooSmall = emf;
    // 88 header bytes and the 24-byte first record reach the second record's size field. A size of
    // 4 is less than its own 8-byte header.
    emfTooSmall[88 + 24 + 4] = 4;
    std::string emfPastEnd = emf;
    // This byte lies in the upper half of the size field, so the size jumps far past the file end.
    emfPastEnd[88 + 24 + 6] = 0x10;
    std::string emfBadFrame = emf;
    emfBadFrame.replace(32, 4, std::string(4, '\0')); // right of the frame on its left
    // Zeroes all four bounds values, at offsets 8 to 23 of the header.
    emfBadFrame.replace(8, 16, std::string(16, '\0'));
    emfBadFrame.replace(16, 4, ByteWriter().U32(uint32_t(-1)).Bytes()); // bounds one pixel short
    // The missing-end-record case still draws both rectangles before it stops. A negative frame
    // mirrors the picture rather than dividing by zero. The oversize case is the valid file plus
    // kMaxMetafileBytes zeros, so it exceeds the limit by the file's own length.
    const FailureCase cases[] = {
        {"WMF record smaller than its header", wmfTooSmall, MetafilePlayStatus::Stopped, 1, 1},
        {"WMF record beyond the file end", wmfPastEnd, MetafilePlayStatus::Stopped, 1, 1},
        {"WMF without an end record", wmf.substr(0, wmf.size() - 6), MetafilePlayStatus::Stopped, 2, 2},
        {"EMF record smaller than its header", emfTooSmall, MetafilePlayStatus::Stopped, 1, 1},
        {"EMF record beyond the file end", emfPastEnd, MetafilePlayStatus::Stopped, 1, 1},
        {"placeable frame of zero width", Wmf().Bytes(0, 100), MetafilePlayStatus::Refused, 0, 0},
        {"negative frame mirrors, no division by zero", Wmf().Call(0x041B, {1, 1, 5, 5}).Bytes(-100, 100),
         MetafilePlayStatus::Complete, 1, 1},
        {"EMF frame and bounds both empty", emfBadFrame, MetafilePlayStatus::Refused, 0, 0},
        {"not a metafile", "hello, world, not a picture", MetafilePlayStatus::Refused, 0, 0},
        {"empty", "", MetafilePlayStatus::Refused, 0, 0},
        {"over 16 MB", wmf + std::string(platform::kMaxMetafileBytes, '\0'), MetafilePlayStatus::Refused, 0, 0},
    };
    for (const FailureCase& c : cases) {
        const Played played = Play(c.bytes);
        EXPECT_EQ(played.status, c.status) << c.name;
        EXPECT_EQ(played.records, c.records) << c.name;
        EXPECT_EQ(played.lines.size(), c.lines) << c.name;
    }
}

TEST(MetafilePlayerTest, LimitsEndPlayback)
{
    Wmf many;
    for (int i = 0; i < 10; ++i)
        many.Call(0x0213, {i, 0});
    platform::MetafilePlayOptions options;
    // Ten line records with a limit of 4 end after the fourth, each having drawn one polyline.
    options.maxRecords = 4;
    const Played limited = Play(many.Bytes(), options);
    EXPECT_EQ(limited.status, MetafilePlayStatus::RecordLimit);
    EXPECT_EQ(limited.records, 4u);
    EXPECT_EQ(limited.lines.size(), 4u);

    // Resetting options drops the record limit, so only the time budget applies.
    options = {};
    // A negative budget has already run out before the first record, so nothing is played.
    options.timeBudget = std::chrono::milliseconds(-1);
    const Played late = Play(many.Bytes(), options);
    EXPECT_EQ(late.status, MetafilePlayStatus::TimedOut);
    EXPECT_EQ(late.records, 0u);
    EXPECT_TRUE(late.lines.empty());
}

TEST(MetafilePlayerTest, CanvasStateComesBackAfterPlayback)
{
    platform::RecordingCanvas canvas(100, 100);
    // Distinct values set beforehand show whether playback puts the caller's pen, brush and text
    // colour back.
    canvas.SetPen({platform::Rgb(1, 2, 3), 2, platform::PenStyle::Dash});
    canvas.SetBrush(platform::Rgb(4, 5, 6));
    canvas.SetTextColor(platform::Rgb(7, 8, 9));
    const platform::Pen pen = canvas.GetPen();
    const platform::FontSpec font = canvas.Font();
    // The metafile selects a pen, saves, clips, selects a font into slot 1 (slot 0 holds the pen)
    // and draws text, with no restore record. The player itself must undo all of it.
    const std::string bytes = Wmf().Raw(0x02FA, WmfPen(0, 3, 0xFF)).Call(0x012D, {0}).Call(0x001E, {})
                                  .Call(0x0416, {1, 1, 2, 2}).Raw(0x02FB, WmfFont(-30, "Arial", 0)).Call(0x012D, {1})
                                  .Raw(0x0521, ByteWriter().U16(1).Raw("x").U16(0).U16(0).Bytes()).Bytes();
    // No decoder is set here; the file holds no bitmap.
    platform::PlayMetafile(bytes, canvas, {0, 0, 100, 100});
    EXPECT_EQ(canvas.GetPen(), pen);
    EXPECT_EQ(canvas.Brush(), platform::Rgb(4, 5, 6));
    EXPECT_EQ(canvas.TextColor(), platform::Rgb(7, 8, 9));
    EXPECT_EQ(canvas.Font(), font);
    // The clip box coming back to the full canvas shows that the metafile's clip does not outlast
    // playback.
    EXPECT_EQ(canvas.ClipBox(), (platform::Rect{0, 0, 100, 100}));
}

// The sample's metafiles and the one-feature files of make_feature_metafiles.py, played at
// their own size: every record kind they hold, as calls.
TEST(MetafilePlayerTest, GoldenMetafiles)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(wenlocke::testing::GoldenPath("metafile/inputs")))
        names.push_back(entry.path().filename().string());
    // Sorting makes the order independent of the directory walk, so failures come in a stable
    // order.
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 15u);
    for (const std::string& name : names) {
        std::ifstream in(wenlocke::testing::GoldenPath("metafile/inputs/" + name), std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The decoded picture supplies the size for the canvas and the target, so each file plays
        // at its own size.
        const auto picture = platform::codecs::DecodeMetafile(bytes).picture;
        ASSERT_TRUE(picture) << name;
        platform::RecordingCanvas canvas(picture->Width(), picture->Height());
        platform::MetafilePlayOptions options;
        options.decodeDib = &platform::DecodeDibPicture;
        const auto result =
            platform::PlayMetafile(bytes, canvas, {0, 0, picture->Width(), picture->Height()}, options);
        EXPECT_EQ(result.status, MetafilePlayStatus::Complete) << name;
        // canvas.Dump() is compared as a whole with the stored text, not line by line as in the
        // case tables.
        wenlocke::testing::ExpectGoldenFile("metafile/expected/" + name + ".txt", canvas.Dump());
    }
}

// A DIB header claiming WIDTH x HEIGHT pixels and no bits: the budget must refuse it from the
// header alone, before the decoder is asked.
std::string ClaimedDib(int width, int height)
{
    ByteWriter out;
    // Image size 0 and no bits after the header: only width times height can be checked, from the
    // header alone. A negative height passes through as its two's-complement bit pattern.
    out.U32(40).U32(uint32_t(width)).U32(uint32_t(height)).U16(1).U16(24).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    return out.Bytes();
}

// Counts calls to CountingDecoder. Each budget case resets it before playing.
int g_decoded = 0;
std::unique_ptr<platform::Picture> CountingDecoder(std::string_view dib)
{
    ++g_decoded;
    return platform::DecodeDibPicture(dib);
}

std::unique_ptr<platform::Picture> SlowDecoder(std::string_view dib)
{
    // 300 ms is longer than the 200 ms budget in TimeIsCheckedAfterEveryBitmap, so a single decode
    // overruns it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return platform::DecodeDibPicture(dib);
}

std::string WmfStretch(const std::string& dib)
{
    ByteWriter stretch;
    // The same destination 10,10 at size 20 x 20 as the stretch in WmfCases.
    stretch.U32(0x00CC0020).U16(0).U16(2).U16(2).U16(0).U16(0).U16(20).U16(20).U16(10).U16(10).Raw(dib);
    return stretch.Bytes();
}

struct BitmapBudgetCase {
    const char* name;
    std::vector<std::string> dibs;
    uint64_t maxBitmapPixels;
    uint64_t maxPlayPixels;
    int decoded;  // decoder calls
    size_t drawn; // bitmaps drawn
};

TEST(MetafilePlayerTest, BitmapsAreDecodedWithinTheirPixelBudget)
{
    // TinyDib is 2 x 2 = 4 pixels: a per-bitmap budget of 4 admits it and 3 does not. With a play
    // budget of 8, two bitmaps use 4 + 4 = 8, and the third would pass 8, so only two are decoded.
    // 5000 x -5000 counts as 25,000,000 pixels. Status stays Complete because refused bitmaps are
    // skipped, not treated as the end of playback.
    const BitmapBudgetCase cases[] = {
        {"the default budgets take a small bitmap", {TinyDib()}, platform::kMaxMetafileBitmapPixels,
         platform::kMaxMetafilePlayPixels, 1, 1},
        {"a bitmap over the per-bitmap budget is never decoded", {ClaimedDib(10000, 10000)},
         platform::kMaxMetafileBitmapPixels, platform::kMaxMetafilePlayPixels, 0, 0},
        {"a negative height counts as its size", {ClaimedDib(5000, -5000)}, platform::kMaxMetafileBitmapPixels,
         platform::kMaxMetafilePlayPixels, 0, 0},
        {"exactly the per-bitmap budget is taken", {TinyDib()}, 4, 100, 1, 1},
        {"one pixel over it is not", {TinyDib()}, 3, 100, 0, 0},
        {"the play's budget ends with the bitmap that would pass it", {TinyDib(), TinyDib(), TinyDib()}, 4, 8, 2, 2},
    };
    for (const BitmapBudgetCase& c : cases) {
        Wmf wmf;
        for (const std::string& dib : c.dibs)
            wmf.Raw(0x0F43, WmfStretch(dib));
        platform::RecordingCanvas canvas(100, 100);
        platform::MetafilePlayOptions options;
        options.decodeDib = &CountingDecoder;
        options.maxBitmapPixels = c.maxBitmapPixels;
        options.maxPlayPixels = c.maxPlayPixels;
        g_decoded = 0;
        const auto result = platform::PlayMetafile(wmf.Bytes(), canvas, {0, 0, 100, 100}, options);
        // A bitmap refused by a budget still leaves playback Complete.
        EXPECT_EQ(result.status, MetafilePlayStatus::Complete) << c.name;
        EXPECT_EQ(g_decoded, c.decoded) << c.name;
        const auto& log = canvas.Log();
        // The raw log is counted, clip lines included; only lines starting "stretch " add to the
        // count.
        EXPECT_EQ(size_t(std::count_if(log.begin(), log.end(), [](const std::string& line) {
                      return line.rfind("stretch ", 0) == 0;
                  })),
                  c.drawn)
            << c.name;
    }
}

// The clock is read after every bitmap, not only every 64 records: a slow decode ends playback
// at the next record.
TEST(MetafilePlayerTest, TimeIsCheckedAfterEveryBitmap)
{
    Wmf wmf;
    for (int i = 0; i < 3; ++i)
        wmf.Raw(0x0F43, WmfStretch(TinyDib()));
    platform::RecordingCanvas canvas(100, 100);
    platform::MetafilePlayOptions options;
    options.decodeDib = &SlowDecoder;
    options.timeBudget = std::chrono::milliseconds(200);
    // The first record's decode takes 300 ms against the 200 ms budget. The check after that
    // bitmap ends playback before the second record, so one record is counted.
    const auto result = platform::PlayMetafile(wmf.Bytes(), canvas, {0, 0, 100, 100}, options);
    EXPECT_EQ(result.status, MetafilePlayStatus::TimedOut);
    EXPECT_EQ(result.records, 1u);
}

// ---- Which pictures read the pixels below them: those are played onto the page, not onto a
// transparent image.

TEST(MetafileReadsPageTest, OnlyMixesThatReadThePixelsBelowCount)
{
    // Black, not-copy, no-op, copy and white draw the same on any page; out-of-range modes draw
    // as copy.
    const std::vector<int> reading = {2, 3, 5, 6, 7, 8, 9, 10, 12, 14, 15};
    // Modes 0 to 17 include values outside the mode range; the comment above says those draw as
    // copy and so must not count.
    for (int mix = 0; mix <= 17; ++mix) {
        SCOPED_TRACE(mix);
        const bool expected = std::find(reading.begin(), reading.end(), mix) != reading.end();
        // Each mode is written both as a WMF record and as an EMF record, and both must give the
        // same answer.
        EXPECT_EQ(platform::MetafileReadsPage(Wmf().Call(0x0104, {mix}).Call(0x041B, {1, 1, 9, 9}).Bytes()), expected);
        EXPECT_EQ(platform::MetafileReadsPage(Emf().Ints(20, {mix}).Ints(43, {1, 1, 9, 9}).Bytes()), expected);
    }
}

struct ReadsPageCase {
    const char* name;
    std::string bytes;
    bool expected;
};

TEST(MetafileReadsPageTest, RecordsAreWalkedToTheirEnd)
{
    // The appended bytes form a 12-byte EMF record of type 20 with mode 7, a reading mode. It lies
    // after the end record, so it must not count.
    const std::string afterEnd = Emf().Ints(43, {1, 1, 9, 9}).Bytes() + ByteWriter().U32(20).U32(12).U32(7).Bytes();
    Wmf cutShort;
    // Overwriting records puts a record claiming 2 words first. The walk must stop at it, before
    // the mode-7 record appended next.
    cutShort.records = ByteWriter().U32(2).U16(0x041B).Bytes(); // smaller than a record's header
    cutShort.Call(0x0104, {7});
    // A mix read anywhere before the end counts even if later set back to copy. A mix record too
    // short to hold its mode does not count.
    const ReadsPageCase cases[] = {
        {"no mix at all", Wmf().Call(0x041B, {1, 1, 9, 9}).Bytes(), false},
        {"a mix set back to copy still read the page",
         Wmf().Call(0x0104, {7}).Call(0x041B, {1, 1, 9, 9}).Call(0x0104, {13}).Bytes(), true},
        {"a mix late in the file", Emf().Ints(43, {1, 1, 9, 9}).Ints(27, {0, 0}).Ints(20, {6}).Bytes(), true},
        {"a mix record without its mode", Wmf().Call(0x0104, {}).Bytes(), false},
        {"a mix after the end record", afterEnd, false},
        {"a mix after a record too small to be one", cutShort.Bytes(), false},
        {"not a metafile", "not a metafile", false},
    };
    for (const ReadsPageCase& c : cases)
        EXPECT_EQ(platform::MetafileReadsPage(c.bytes), c.expected) << c.name;
}

TEST(MetafileReadsPageTest, AmongTheGoldensOnlyTheMixesRead)
{
    // Each input is checked on its own, so directory order does not matter here.
    for (const auto& entry : std::filesystem::directory_iterator(wenlocke::testing::GoldenPath("metafile/inputs"))) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string name = entry.path().filename().string();
        // Of the golden inputs, only rop2_mixes.emf is expected to read the page.
        EXPECT_EQ(platform::MetafileReadsPage(bytes), name == "rop2_mixes.emf") << name;
    }
}

} // namespace
