// Whatever the writer writes, the reader reads back unchanged: every bundled snapshot and a set
// of seeded random documents, written whole with the view's options (and without raw UTF-16 and
// binary blocks), give the same dump, the same style tables and, written again, the same bytes.
#include "core/dump_json.h"
#include "core/snapshot_style.h"
#include "tests/core/rvf_random_document.h"
#include "vellum/document/document_numbering.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/rvf/rvf_style_records.h"
#include "vellum/rvf/rvf_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace vellum;
using vellum::testing::RandomDocumentBuilder;
using vellum::testing::RandomDocumentOptions;
using wenlocke::SnapshotDocument;

constexpr TRVFOptions kWithoutBinary = wenlocke::kSnapshotRvfOptions & ~OptionBit<TRVFOptions>(rvfoSaveBinary);

std::string Written(const SnapshotDocument& doc)
{
    TRVMemoryStream stream;
    EXPECT_TRUE(WriteRvf(doc.Data, stream));
    return stream.Bytes();
}

struct ReadBack {
    std::unique_ptr<SnapshotDocument> doc = std::make_unique<SnapshotDocument>();
    bool ok = false;
};

ReadBack Read(const std::string& bytes, const SnapshotDocument& like)
{
    ReadBack back;
    back.doc->Data.Settings().Options = like.Data.Settings().Options;
    back.doc->Data.Settings().RVFOptions = like.Data.Settings().RVFOptions;
    TRVMemoryStream stream(bytes);
    back.ok = OpenSnapshot(*back.doc, stream);
    return back;
}

std::string StyleTableBytes(const SnapshotDocument& doc)
{
    return WriteRvfStyleTableBody(doc.Style.TextStyles()) + WriteRvfStyleTableBody(doc.Style.ParaStyles()) +
           WriteRvfStyleTableBody(doc.Style.ListStyles());
}

// String tags do not show in the dump: they are compared item by item, nested texts included.
void ExpectSameTags(const TCustomRVData& a, const TCustomRVData& b)
{
    ASSERT_EQ(a.CountItems(), b.CountItems());
    for (int32_t i = 0; i < a.CountItems(); ++i) {
        EXPECT_TRUE(a.TagAt(i) == b.TagAt(i)) << "item " << i;
        const TRVCPInfo* cpA = a.CheckpointAt(i);
        const TRVCPInfo* cpB = b.CheckpointAt(i);
        ASSERT_EQ(cpA == nullptr, cpB == nullptr) << "item " << i;
        if (cpA) {
            EXPECT_TRUE(cpA->Tag == cpB->Tag) << "item " << i;
        }
        ASSERT_EQ(a.ItemAt(i)->NestedDocumentCount(), b.ItemAt(i)->NestedDocumentCount()) << "item " << i;
        for (int32_t n = 0; n < a.ItemAt(i)->NestedDocumentCount(); ++n) {
            const TCustomRVData* nestedA = a.ItemAt(i)->NestedDocument(n);
            const TCustomRVData* nestedB = b.ItemAt(i)->NestedDocument(n);
            // Table slots under a span hold no document.
            ASSERT_EQ(nestedA == nullptr, nestedB == nullptr) << "item " << i;
            if (nestedA)
                ExpectSameTags(*nestedA, *nestedB);
        }
    }
}

// Where two long texts first differ, with some context: dumps are too long to show whole.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const size_t from = at > 80 ? at - 80 : 0;
    return "at " + std::to_string(at) + ":\n  " + a.substr(from, 200) + "\n  " + b.substr(from, 200);
}

#define EXPECT_SAME_TEXT(a, b) EXPECT_TRUE((a) == (b)) << FirstDifference((a), (b))

// Writes DOC, reads the bytes into a fresh document and compares; DOC was read or built with
// result OK.
void ExpectRoundTrip(SnapshotDocument& doc, bool ok)
{
    NumberDocument(doc.Data);
    const std::string bytes = Written(doc);
    ReadBack back = Read(bytes, doc);
    EXPECT_TRUE(back.ok);
    EXPECT_SAME_TEXT(wenlocke::DumpJson(doc, ok), wenlocke::DumpJson(*back.doc, ok && back.ok));
    EXPECT_TRUE(StyleTableBytes(doc) == StyleTableBytes(*back.doc));
    ExpectSameTags(doc.Data, back.doc->Data);
    EXPECT_TRUE(bytes == Written(*back.doc)) << "a second writing gives other bytes";
}

TEST(RvfWriterRoundTrip, EverySampleSnapshot)
{
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(WENLOCKE_SOURCE_DIR) / "sample" / "data3")) {
        if (entry.path().extension() != ".txt")
            continue;
        for (TRVFOptions options : {wenlocke::kSnapshotRvfOptions, kWithoutBinary}) {
            SCOPED_TRACE(entry.path().string() + (options == kWithoutBinary ? " without binary" : ""));
            SnapshotDocument doc;
            doc.Data.Settings().RVFOptions = options;
            const bool ok = ReadRvfFile(doc.Data, entry.path().string());
            ExpectRoundTrip(doc, ok);
        }
        ++files;
    }
    EXPECT_GE(files, 30);
}

TEST(RvfWriterRoundTrip, SeededRandomDocuments)
{
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SnapshotDocument doc;
        RandomDocumentBuilder(doc, seed).Build();
        doc.Data.Settings().RVFOptions = seed % 2 ? wenlocke::kSnapshotRvfOptions : kWithoutBinary;
        ExpectRoundTrip(doc, true);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(RvfWriterRoundTrip, StringTags)
{
    for (uint64_t seed = 1000; seed < 1020; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SnapshotDocument doc;
        RandomDocumentBuilder(doc, seed, RandomDocumentOptions{.stringTags = true}).Build();
        ExpectRoundTrip(doc, true);
    }
}

TEST(RvfWriterRoundTrip, StyleNames)
{
    for (uint64_t seed = 2000; seed < 2020; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SnapshotDocument doc;
        RandomDocumentBuilder(doc, seed).Build();
        doc.Data.Settings().RVFOptions |= OptionBit<TRVFOptions>(rvfoUseStyleNames);
        const std::string bytes = Written(doc);
        // Some header begins with a quoted style name.
        EXPECT_NE(bytes.find("\n\""), std::string::npos);
        ExpectRoundTrip(doc, true);
    }
}

} // namespace
