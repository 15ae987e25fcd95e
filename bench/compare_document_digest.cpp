// Prints a digest of every comparison document this build makes for a fixed set of pairs: the
// W1 pair with 200 scattered edits and every pair of neighbouring snapshots in the sample, each
// built with formatting changes shown and hidden. A digest covers the document saved as RVF
// (its style sheet with the marked copies included), the list of changes and the marked styles,
// so two builds whose digests agree made the same documents. With --write DIR each case is also
// written out for a byte comparison.
//
// usage: compare_document_digest [--write DIR]
#include "bench/workloads.h"
#include "core/snapshot_comparison.h"
#include "platform/qt/picture_ico.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_writer.h"
#include "vellum/table/item_kinds.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace vellum::compare;

std::unique_ptr<wenlocke::SnapshotDocument> FromBytes(const std::string& bytes)
{
    auto doc = std::make_unique<wenlocke::SnapshotDocument>();
    vellum::TRVMemoryStream stream(bytes);
    wenlocke::OpenSnapshot(*doc, stream);
    return doc;
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void AppendNumbers(std::string& out, const char* name, const std::vector<int32_t>& numbers)
{
    out += name;
    for (const int32_t n : numbers)
        out += " " + std::to_string(n);
    out += "\n";
}

// The changes and marked styles as text.
std::string DescribeMarks(const std::vector<MarkedChange>& changes, const ComparisonStyles& styles)
{
    std::string out;
    for (const MarkedChange& c : changes) {
        out += std::to_string(c.start.itemNo) + "." + std::to_string(c.start.offset) + "-" +
               std::to_string(c.end.itemNo) + "." + std::to_string(c.end.offset) + " d" +
               std::to_string(c.deletedChars) + " i" + std::to_string(c.insertedChars) + " n" +
               std::to_string(c.newerOffset) + " o" + std::to_string(c.otherEnd) + " k" +
               std::to_string(static_cast<int>(c.kind)) + " w" + platform::ToUtf8(c.words) + "\n";
    }
    AppendNumbers(out, "deleted", styles.deleted);
    AppendNumbers(out, "inserted", styles.inserted);
    AppendNumbers(out, "addedItems", styles.addedItems);
    AppendNumbers(out, "deletedPictures", styles.deletedPictures);
    AppendNumbers(out, "moved", styles.moved);
    AppendNumbers(out, "movedAway", styles.movedAway);
    AppendNumbers(out, "moveStarts", styles.moveStarts);
    AppendNumbers(out, "formatChanged", styles.formatChanged);
    return out;
}

// The comparison document of OLDER and NEWER as the window builds it, saved as RVF, then its marks.
std::string Build(const wenlocke::SnapshotDocument& older, const wenlocke::SnapshotDocument& newer, bool showFormat)
{
    wenlocke::SnapshotComparison comparison({older}, {newer});
    ComparisonOptions options;
    options.showFormatChanges = showFormat;
    const wenlocke::ShownComparison shown = comparison.BuildShown(options);
    wenlocke::SnapshotDocument& doc = *shown.document;
    // A list style without an id draws a random one when written; a fixed one keeps runs alike.
    for (int32_t i = 0; i < doc.Style.ListStyles().Count(); ++i)
        doc.Style.ListStyles()[i].SetListID(i + 1);
    vellum::TRVMemoryStream stream;
    if (!vellum::WriteRvf(doc.Data, stream))
        return "write failed\n";
    return std::string(stream.Bytes()) + "\n--\n" + DescribeMarks(shown.changes, shown.styles);
}

uint64_t Fnv1a(const std::string& bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

} // namespace

int main(int argc, char** argv)
{
    vellum::RegisterItemKinds();
    platform::RegisterQtPictureDecoders();
    std::string writeDir;
    if (argc == 3 && std::string(argv[1]) == "--write")
        writeDir = argv[2];
    else if (argc != 1) {
        std::fprintf(stderr, "usage: compare_document_digest [--write DIR]\n");
        return 2;
    }
    struct Case {
        std::string name;
        std::string older;
        std::string newer;
    };
    std::vector<Case> cases{{"w1_scattered", wenlocke::bench::W1().Rvf(), wenlocke::bench::EditedWorkload(wenlocke::bench::W1(), 200, 200).Rvf()}};
    std::map<std::string, std::vector<fs::path>> notebooks;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3"))
        if (entry.is_regular_file())
            notebooks[entry.path().parent_path().filename().string()].push_back(entry.path());
    for (auto& [notebook, files] : notebooks) {
        std::sort(files.begin(), files.end());
        for (size_t i = 0; i + 1 < files.size(); ++i)
            cases.push_back({notebook + "_" + files[i].stem().string() + "_" + files[i + 1].stem().string(),
                             FileBytes(files[i]), FileBytes(files[i + 1])});
    }
    for (const Case& c : cases) {
        const auto older = FromBytes(c.older);
        const auto newer = FromBytes(c.newer);
        for (const bool showFormat : {true, false}) {
            const std::string bytes = Build(*older, *newer, showFormat);
            const std::string name = c.name + (showFormat ? "" : "_noformat");
            std::printf("%s %zu %016llx\n", name.c_str(), bytes.size(), static_cast<unsigned long long>(Fnv1a(bytes)));
            if (!writeDir.empty()) {
                fs::create_directories(writeDir);
                std::ofstream(fs::path(writeDir) / (name + ".rvf"), std::ios::binary) << bytes;
            }
        }
    }
    return 0;
}
