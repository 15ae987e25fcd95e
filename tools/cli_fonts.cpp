// wenlocke-cli fonts [FACE...]: which installed fonts the faces documents ask for resolve to,
// and their metrics at 10 points on a 96 pixels-per-inch screen.
// wenlocke-cli fonts --styles FILE: what the layout's font cache holds for each text style of
// FILE's style sheet, read as the snapshot view reads it.
#include "tools/cli_command.h"
#include "tools/cli_input.h"
#include "tools/cli_qt_app.h"

#include "core/snapshot_document.h"
#include "platform/codepage.h"
#include "platform/qt/qt_canvas.h"
#include "vellum/layout/font_info_cache.h"
#include "vellum/rvf/rvf_reader.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <optional>

namespace wenlocke::cli {
namespace {

// Faces printed when no FACE is given, Latin and Chinese names mixed.
const char* const kDefaultFaces[] = {"Arial",       "宋体",   "SimSun",          "Times New Roman",
                                     "Courier New", "Tahoma", "Microsoft YaHei"};

// Lists the families the canvas reports for its current font, joined by commas, or a placeholder
// when it reports none.
QString FamiliesOf(platform::QtCanvas& canvas)
{
    QStringList families;
    for (const QString& family : canvas.FontFamilies())
        families << family;
    return families.isEmpty() ? QString("(nothing installed)") : families.join(", ");
}

void PrintMetrics(const platform::FontMetrics& m)
{
    std::printf("height %d, ascent %d, descent %d, internal leading %d, external leading %d, "
                "average width %d, maximum width %d",
                m.height, m.ascent, m.descent, m.internalLeading, m.externalLeading, m.aveCharWidth,
                m.maxCharWidth);
}

// Requests FACE at 10 points, then prints what it resolved to, its metrics and the advances of
// four sample characters, Latin narrow and wide, an ideograph and a full-width comma.
void PrintFace(platform::QtCanvas& canvas, const std::string& face)
{
    platform::FontSpec request;
    request.face = QString::fromStdString(face).toStdU16String();
    request.pointSize = 10;
    canvas.SetFont(request);
    std::printf("%s -> %s\n", face.c_str(), FamiliesOf(canvas).toUtf8().constData());
    std::printf("  10 pt: ");
    PrintMetrics(canvas.GetFontMetrics());
    std::printf("\n");
    std::printf("  advances: \"x\" %d, \"W\" %d, \"中\" %d, \"，\" %d\n", canvas.TextExtentW(u"x").cx,
                canvas.TextExtentW(u"W").cx, canvas.TextExtentW(u"中").cx,
                canvas.TextExtentW(u"，").cx);
}

// Each word carries its own leading space so the result can follow "pt" directly, e.g. bold and
// italic give " bold italic".
std::string StyleWords(platform::FontStyles style)
{
    std::string words;
    const std::pair<platform::FontStyleFlag, const char*> names[] = {
        {platform::fsBold, " bold"}, {platform::fsItalic, " italic"}, {platform::fsUnderline, " underline"},
        {platform::fsStrikeOut, " strike-out"}};
    for (const auto& [flag, name] : names) {
        if (style & flag)
            words += name;
    }
    return words;
}

// The entry's canvas is not always a QtCanvas; then the family is shown as "?". A width is printed
// only when the font asks for a nonzero one.
void PrintStyleEntry(int styleNo, const vellum::TRVFontInfoCacheItem& entry)
{
    const vellum::TFontInfo& info = *entry.FontInfo;
    const platform::FontSpec& font = entry.Canvas->Font();
    auto* surface = dynamic_cast<platform::QtCanvas*>(entry.Canvas);
    std::printf("%d %s: %s %d pt%s -> %s, height request %d%s\n", styleNo,
                platform::ToUtf8(info.StyleName).c_str(), platform::ToUtf8(info.FontName).c_str(),
                int(info.Size), StyleWords(font.style).c_str(), surface ? FamiliesOf(*surface).toUtf8().constData() : "?",
                platform::FontHeightRequest(font, entry.Canvas->PixelsPerInchY()),
                font.width != 0 ? (", width " + std::to_string(font.width)).c_str() : "");
    std::printf("  ");
    PrintMetrics(entry.TextMetric);
    std::printf("\n  vertical offset %d, script height %d, hyphen %d x %d\n", entry.VerticalOffset,
                entry.ScriptHeight, entry.HyphenWidth, entry.HyphenHeight);
}

int RunStyles(const std::string& file)
{
    std::optional<std::string> bytes = ReadCommandInput("fonts", file);
    if (!bytes)
        return kExitFailure;
    wenlocke::SnapshotDocument doc;
    vellum::TRVMemoryStream input(std::move(*bytes));
    // The reader's result is kept only to report a cut-short file; styles read before the stop are
    // still listed.
    const bool ok = vellum::ReadRvfStream(doc.Data, input);
    // A 1×1 canvas at 96 pixels per inch on both axes, the same as the face listing uses, so
    // height requests compare between the two modes.
    platform::QtImageCanvas canvas(1, 1, 96, 96);
    vellum::TRVFontInfoCacheFast cache(nullptr, true, canvas, canvas, doc.Style);
    // Every text style number from 0 to Count-1 is asked of the cache, which builds its entry from
    // the style sheet.
    for (int styleNo = 0; styleNo < doc.Style.TextStyles().Count(); ++styleNo)
        PrintStyleEntry(styleNo, cache.GetItem(styleNo));
    if (!ok)
        std::fprintf(stderr, "%s: not read to its end; the styles read before are shown\n", file.c_str());
    // Success even when the file was cut short, since what was read has been printed.
    return kExitOk;
}

constexpr const char* kUsage = "fonts [FACE...] | fonts --styles FILE";

int RunFonts(const std::vector<std::string>& args)
{
    const bool styles = !args.empty() && args[0] == "--styles";
    // "--styles" alone lacks FILE; anything after FILE is refused by naming the first extra
    // argument.
    if (styles && args.size() != 2)
        return UsageError("fonts", args.size() < 2 ? Missing("FILE") : CannotTake(args[2]), kUsage);
    // The application object is made before any canvas and kept in app until the command returns.
    const auto app = EnsureApplication();
    if (styles)
        return RunStyles(args[1]);
    platform::QtImageCanvas canvas(1, 1, 96, 96);
    // Without --styles every argument is a face name, including ones that begin with '-'.
    std::vector<std::string> faces(args);
    if (faces.empty())
        faces.assign(std::begin(kDefaultFaces), std::end(kDefaultFaces));
    for (const std::string& face : faces)
        PrintFace(canvas, face);
    return kExitOk;
}

const bool registered = RegisterCommand({"fonts", kUsage, RunFonts});

} // namespace
} // namespace wenlocke::cli
