// The paragraph store of a notebook and the two questions asked of it, the age of each paragraph
// and the text that was lost: hand-made histories with their answers written out, generated
// histories held against a plain reference written here, and the store's cache file.
#include "core/paragraph_history.h"
#include "core/snapshot_paragraphs.h"
#include "core/snapshot_scratch.h"
#include "platform/files.h"
#include "platform/testing/seeded_random.h"
#include "tests/core/rvf_writer_test_util.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace wenlocke {
namespace {

using platform::testing::TempFolder;
using vellum::writer_test::WriterDoc;

// A paragraph of a generated save: its text, its text style and the paragraph it was made from
// (kept through edits and moves, new for an inserted or copied one).
struct Para {
    std::string text;
    // Generated saves only hold 0 or 1 here: Saved sets 1 at the restyled index, and HistoryMaker
    // flips between the two. Blame counts a style change as changed, but not as new.
    int32_t style = 0;
    // Only ReferenceLost reads this. A paragraph with the same lineage in the next readable save
    // counts as edited or moved, not deleted. Saved uses the position as lineage.
    int lineage = 0;
};

// A save: its paragraphs, or no snapshot that can be read.
struct Save {
    std::vector<Para> paras;
    // When set, paras is ignored, and SnapshotBytes writes text that is no snapshot.
    bool unreadable = false;
};

// Each paragraph goes through WriterDoc in order, with its style; the second argument to Text is 0
// for every paragraph.
std::string SnapshotBytes(const Save& save)
{
    if (save.unreadable)
        return "this is no snapshot at all\n";
    WriterDoc doc;
    for (const Para& p : save.paras)
        doc.Text(p.text, 0, p.style);
    return doc.Write();
}

// One save per hour from the 10th: index 0 gives "20240310000000", and index 25 gives
// "20240311010000". For the thirty saves used here, the stamps sort in index order.
std::string StampOf(size_t index)
{
    return "202403" + std::to_string(10 + index / 24) + (index % 24 < 10 ? "0" : "") + std::to_string(index % 24) +
           "0000";
}

// The saves written as a notebook's snapshot files, oldest first.
std::vector<RowFile> WriteHistory(const TempFolder& folder, const std::vector<Save>& saves)
{
    std::vector<RowFile> files;
    for (size_t i = 0; i < saves.size(); ++i) {
        // The file is named after its stamp, and the path that folder.Write returns becomes the
        // row's path.
        const std::string stamp = StampOf(i);
        files.push_back({stamp, folder.Write(stamp + ".txt", SnapshotBytes(saves[i])), RowSkip::None});
    }
    return files;
}

std::vector<std::string> PathsOf(const std::vector<RowFile>& files)
{
    std::vector<std::string> paths;
    for (const RowFile& f : files)
        paths.push_back(f.path);
    return paths;
}

// Each UTF-16 unit is cut to one byte, so the result matches the text only for units below 0x80.
std::string Utf8(std::u16string_view text)
{
    return std::string(text.begin(), text.end()); // the generated texts are ASCII
}

// Blame of snapshot AT as "text since changed" lines, stamps as the store holds them.
std::vector<std::string> BlameLines(const ParagraphStore& store, size_t at)
{
    std::vector<std::string> lines;
    // Lines follow the order ParagraphAges returns; the hand-made cases expect the paragraph order
    // of snapshot AT.
    for (const ParagraphAge& age : ParagraphAges(store, at))
        lines.push_back(Utf8(store.Text(store.Paragraphs()[age.paragraph].text)) + " " +
                        store.Snapshots()[age.since].stamp + " " + store.Snapshots()[age.changed].stamp);
    return lines;
}

std::vector<std::string> LostLines(ParagraphStore& store, const std::vector<RowFile>& files)
{
    // One path per row, in row order, for the comparison to open. Its findings stay in the store,
    // which FileRoundTripAndRefusals relies on.
    const std::vector<std::string> paths = PathsOf(files);
    std::vector<std::string> lines;
    for (const LostParagraph& l : LostParagraphs(store, CompareFilesJudge(store, paths)))
        lines.push_back(Utf8(store.Text(l.text)) + " " + store.Snapshots()[l.lastSeen].stamp + " " +
                        store.Snapshots()[l.goneIn].stamp + " " + std::to_string(l.chars));
    return lines;
}

// Lineage is the index, so a text at another position in another save gets another lineage.
// RESTYLED of -1 styles no paragraph.
Save Saved(std::initializer_list<const char*> texts, int32_t restyled = -1)
{
    Save save;
    int i = 0;
    for (const char* text : texts) {
        save.paras.push_back({text, i == restyled ? 1 : 0, i});
        ++i;
    }
    return save;
}

// The lengths 24, 32, 23 and 50 of these texts are the chars column of the expected losses.
const char* const kA = "Alpha stays where it was";
const char* const kB = "Bravo is the paragraph that goes";
// Differs from kB only in its last word, so the hand-made case expects an edit and no loss.
const char* const kB2 = "Bravo is the paragraph that went";
const char* const kC = "Charlie closes the note";
const char* const kLong = "Delta is the longest paragraph of them all, by far";

TEST(ParagraphHistory, HandMadeHistories)
{
    Save unreadable;
    unreadable.unreadable = true;
    struct Case {
        const char* name;
        std::vector<Save> saves;
        size_t at;
        std::vector<std::string> blame; // "text since changed", stamps by save: 0 2024031000..
        std::vector<std::string> lost;  // "text lastSeen goneIn chars", biggest first
    };
    const std::string s0 = StampOf(0), s1 = StampOf(1), s2 = StampOf(2), s3 = StampOf(3);
    // A case's expected since is the oldest save of an unbroken run of readable saves that hold
    // the text, and changed is the same for text and style. In "formatting changed", kB is
    // restyled in save 1, so it reads s0 then s1. Losses span the whole history, even when AT is
    // older, as the last case shows.
    const Case cases[] = {
        {"an edited paragraph is new, and not lost",
         {Saved({kA, kB, kC}), Saved({kA, kB2, kC})},
         1,
         {std::string(kA) + " " + s0 + " " + s0, std::string(kB2) + " " + s1 + " " + s1,
          std::string(kC) + " " + s0 + " " + s0},
         {}},
        {"a deleted paragraph is lost",
         {Saved({kA, kB, kC}), Saved({kA, kC})},
         1,
         {std::string(kA) + " " + s0 + " " + s0, std::string(kC) + " " + s0 + " " + s0},
         {std::string(kB) + " " + s0 + " " + s1 + " 32"}},
        {"a moved paragraph keeps its age",
         {Saved({kA, kB, kC}), Saved({kA, kC}), Saved({kB, kA, kC})},
         2,
         {std::string(kB) + " " + s2 + " " + s2, std::string(kA) + " " + s0 + " " + s0,
          std::string(kC) + " " + s0 + " " + s0},
         {}},
        {"moved without a gap",
         {Saved({kA, kB, kC}), Saved({kC, kA, kB})},
         1,
         {std::string(kC) + " " + s0 + " " + s0, std::string(kA) + " " + s0 + " " + s0,
          std::string(kB) + " " + s0 + " " + s0},
         {}},
        {"an unreadable save breaks no run and hides no loss",
         {Saved({kA, kB, kC}), unreadable, Saved({kA, kB, kC}), Saved({kA, kC})},
         3,
         {std::string(kA) + " " + s0 + " " + s0, std::string(kC) + " " + s0 + " " + s0},
         {std::string(kB) + " " + s2 + " " + s3 + " 32"}},
        {"a deletion across an unreadable save",
         {Saved({kA, kB}), unreadable, Saved({kA})},
         2,
         {std::string(kA) + " " + s0 + " " + s0},
         {std::string(kB) + " " + s0 + " " + s2 + " 32"}},
        {"formatting changed: same age, changed later",
         {Saved({kA, kB}), Saved({kA, kB}, 1), Saved({kA, kB}, 1)},
         2,
         {std::string(kA) + " " + s0 + " " + s0, std::string(kB) + " " + s0 + " " + s1},
         {}},
        {"biggest first; duplicates and identical saves",
         {Saved({kA, kLong, kC, kC}), Saved({kA, kC, kC}), Saved({kA, kC, kC}), Saved({kA})},
         3,
         {std::string(kA) + " " + s0 + " " + s0},
         {std::string(kLong) + " " + s0 + " " + s1 + " 50", std::string(kC) + " " + s2 + " " + s3 + " 23"}},
        {"text that comes back is not lost",
         {Saved({kA, kB}), Saved({kA}), Saved({kA, kB})},
         2,
         {std::string(kA) + " " + s0 + " " + s0, std::string(kB) + " " + s2 + " " + s2},
         {}},
        {"asked about an older save",
         {Saved({kA, kB}), Saved({kA, kB, kC}), Saved({kC})},
         1,
         {std::string(kA) + " " + s0 + " " + s0, std::string(kB) + " " + s0 + " " + s0,
          std::string(kC) + " " + s1 + " " + s1},
         {std::string(kB) + " " + s1 + " " + s2 + " 32", std::string(kA) + " " + s1 + " " + s2 + " 24"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and store, so no snapshot or cached finding carries over.
        TempFolder folder;
        const std::vector<RowFile> files = WriteHistory(folder, c.saves);
        ParagraphStore store;
        // ASSERT ends this case on failure, since the answers below would mean nothing.
        ASSERT_TRUE(store.Update(files, 2));
        EXPECT_EQ(BlameLines(store, c.at), c.blame);
        EXPECT_EQ(LostLines(store, files), c.lost);
    }
}

// A generated history: one change per save, drawn from every kind the questions tell apart.
class HistoryMaker {
public:
    explicit HistoryMaker(uint64_t seed) : m_random(seed) {}

    // Save 0 always holds five new paragraphs and is readable. Each later save draws a kind from 0
    // to 10. Kind 8 writes an unreadable save and leaves the document as it was, so the next
    // readable save shows only its own change.
    std::vector<Save> Make(int saves)
    {
        std::vector<Para> doc;
        for (int i = 0; i < 5; ++i)
            doc.push_back(NewPara());
        std::vector<Save> history{Save{doc, false}};
        for (int s = 1; s < saves; ++s) {
            const int kind = m_random.Between(0, 10);
            if (kind == 8) {
                history.push_back(Save{{}, true});
                continue;
            }
            Change(doc, kind);
            history.push_back(Save{doc, false});
        }
        return history;
    }

private:
    // Four to seven lowercase letters, so each text stays ASCII for Utf8.
    std::string Word()
    {
        std::string word;
        for (int n = m_random.Between(4, 7); n > 0; --n)
            word += char('a' + m_random.Between(0, 25));
        return word;
    }

    // Ten words, 49 to 79 characters, with a lineage no other paragraph has.
    Para NewPara()
    {
        std::string text = Word();
        for (int w = 0; w < 9; ++w)
            text += " " + Word();
        return {text, 0, m_nextLineage++};
    }

    // The document never has fewer than two paragraphs, because deletions need more than three, so
    // the range is never empty.
    size_t Pick(const std::vector<Para>& doc) { return size_t(m_random.Between(0, int(doc.size()) - 1)); }

    // One word of TEXT replaced, so that the paragraph stays nine tenths what it was.
    std::string Edited(const std::string& text)
    {
        // A text of ten words always has a space past its middle, because its last word has at
        // most seven letters. The word after that space is replaced, and a last word takes no tail
        // with it.
        const size_t space = text.find(' ', text.size() / 2);
        const size_t end = text.find(' ', space + 1);
        return text.substr(0, space + 1) + Word() + (end == std::string::npos ? "" : text.substr(end));
    }

    void Change(std::vector<Para>& doc, int kind)
    {
        // Picked before the switch from the current document. Inserts at this index put the new
        // paragraph before an existing one, never at the end.
        const size_t at = Pick(doc);
        switch (kind) {
        case 0: // insert
            doc.insert(doc.begin() + long(at), NewPara());
            break;
        case 1: // delete one
        case 2: // delete two neighbours
            // At most two paragraphs go at once, so four leave two, and later deletions stop.
            if (doc.size() > 3) {
                // Kept for kind 10, with the lineage they had.
                m_deleted.push_back(doc[at]);
                doc.erase(doc.begin() + long(at));
                // The neighbour goes only if the first deletion did not remove the last paragraph.
                if (kind == 2 && at < doc.size()) {
                    m_deleted.push_back(doc[at]);
                    doc.erase(doc.begin() + long(at));
                }
            }
            break;
        case 3: // edit
            doc[at].text = Edited(doc[at].text);
            break;
        case 4: // move
        case 5: { // move and edit
            Para p = doc[at];
            doc.erase(doc.begin() + long(at));
            if (kind == 5)
                p.text = Edited(p.text);
            const size_t to = size_t(m_random.Between(0, int(doc.size())));
            // Back into its own place is no move.
            doc.insert(doc.begin() + long(to == at ? (at + 1) % (doc.size() + 1) : to), p);
            break;
        }
        case 6: { // copy
            Para p = doc[at];
            // A copy is a new paragraph with the same text. Its origin still carries the old
            // lineage.
            p.lineage = m_nextLineage++;
            // Pick runs on the document before the insert, so a copy never lands last.
            doc.insert(doc.begin() + long(Pick(doc)), p);
            break;
        }
        case 7: // saved again unchanged
            break;
        case 9: // restyled
            doc[at].style = 1 - doc[at].style;
            break;
        case 10: // a deleted paragraph pasted back
            // Before any deletion, nothing changes, and the save is like kind 7.
            if (!m_deleted.empty()) {
                Para p = m_deleted[size_t(m_random.Between(0, int(m_deleted.size()) - 1))];
                // The text matches a deleted one, so ReferenceLost's later check keeps that
                // deleted text off the lost list.
                p.lineage = m_nextLineage++;
                doc.insert(doc.begin() + long(at), p);
            }
            break;
        }
    }

    platform::SeededRandom m_random;
    int m_nextLineage = 0;
    // Grows through the whole history and is never cleared, so any deleted text can come back.
    std::vector<Para> m_deleted;
};

// Position is ignored, so a moved or duplicated paragraph still holds.
bool HoldsText(const Save& save, const std::string& text)
{
    return std::any_of(save.paras.begin(), save.paras.end(), [&](const Para& p) { return p.text == text; });
}

bool HoldsPara(const Save& save, const Para& para)
{
    return std::any_of(save.paras.begin(), save.paras.end(),
                       [&](const Para& p) { return p.text == para.text && p.style == para.style; });
}

// The plain reference: walks back save by save.
std::vector<std::string> ReferenceBlame(const std::vector<Save>& saves, size_t at)
{
    std::vector<std::string> lines;
    for (const Para& para : saves[at].paras) {
        size_t since = at;
        size_t changed = at;
        bool textRun = true;
        bool paraRun = true;
        // Walks from AT - 1 down to 0. Unreadable saves are skipped, so they neither break a run
        // nor extend it. Once a run fails, it stays failed, and since keeps the oldest save of the
        // run. For {A, B}, {A}, {A, B} at 2, B fails at save 1, so since stays 2.
        for (size_t j = at; j-- > 0;) {
            if (saves[j].unreadable)
                continue;
            textRun = textRun && HoldsText(saves[j], para.text);
            paraRun = paraRun && HoldsPara(saves[j], para);
            since = textRun ? j : since;
            changed = paraRun ? j : changed;
        }
        lines.push_back(para.text + " " + StampOf(since) + " " + StampOf(changed));
    }
    return lines;
}

// A text is lost when its last save is followed by a readable save that holds nothing made from
// one of its paragraphs there: deleted, not edited or moved.
std::vector<std::string> ReferenceLost(const std::vector<Save>& saves)
{
    std::vector<std::string> lines;
    std::set<std::string> listed;
    for (size_t i = 0; i < saves.size(); ++i) {
        if (saves[i].unreadable)
            continue;
        // The first readable save after i, which gives a loss its goneIn.
        size_t next = i + 1;
        while (next < saves.size() && saves[next].unreadable)
            ++next;
        // No readable save follows, so this save and every later one can lose nothing.
        if (next == saves.size())
            break;
        for (const Para& para : saves[i].paras) {
            bool later = false;
            // Any later readable save with the text, the next one included, means the text stays
            // or came back.
            for (size_t j = i + 1; j < saves.size(); ++j)
                later = later || (!saves[j].unreadable && HoldsText(saves[j], para.text));
            const bool descends = std::any_of(saves[next].paras.begin(), saves[next].paras.end(),
                                              [&](const Para& p) { return p.lineage == para.lineage; });
            // Each text is listed once, at its first loss. For ASCII, size() is the character
            // count the store reports.
            if (later || descends || listed.count(para.text))
                continue;
            listed.insert(para.text);
            lines.push_back(para.text + " " + StampOf(i) + " " + StampOf(next) + " " + std::to_string(para.text.size()));
        }
    }
    return lines;
}

TEST(ParagraphHistory, GeneratedHistoriesAgreeWithTheReference)
{
    // Twelve fixed seeds give the same histories on every run.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<Save> saves = HistoryMaker(seed).Make(30);
        TempFolder folder;
        const std::vector<RowFile> files = WriteHistory(folder, saves);
        ParagraphStore store;
        ASSERT_TRUE(store.Update(files, 2));
        // The last and the middle save. An unreadable save has no paragraphs to blame.
        for (size_t at : {saves.size() - 1, saves.size() / 2}) {
            if (saves[at].unreadable)
                continue;
            EXPECT_EQ(BlameLines(store, at), ReferenceBlame(saves, at)) << "at " << at;
        }
        std::vector<std::string> lost = LostLines(store, files);
        std::vector<std::string> expected = ReferenceLost(saves);
        // The store lists losses biggest first and the reference lists them in save order, so both
        // are sorted before comparing.
        std::sort(lost.begin(), lost.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lost, expected);
    }
}

TEST(ParagraphStore, UpdatesReadOnlyWhatIsNew)
{
    TempFolder folder;
    std::vector<Save> saves{Saved({kA, kB}), Saved({kA, kB, kC}), Saved({kA, kB, kC}), Saved({kA})};
    std::vector<RowFile> files = WriteHistory(folder, saves);
    // No file is written at this path. The row still becomes a snapshot, the unreadable one at
    // index 4.
    files.push_back({"20240320000000", folder / "20240320000000.txt", RowSkip::None}); // no file
    // Names save 0's file again, but the store makes no snapshot of it, so six rows give five
    // snapshots.
    files.push_back({"20240321000000", files[0].path, RowSkip::DuplicateStamp});
    ParagraphStore store;
    ASSERT_TRUE(store.Update(files, 2));
    // The four readable saves. The missing file is not counted as parsed.
    EXPECT_EQ(store.LastParsed(), 4u);
    ASSERT_EQ(store.Snapshots().size(), 5u); // the duplicate row stands for no file of its own
    EXPECT_TRUE(store.Snapshots()[4].unreadable);
    // Three distinct texts over four parsed saves.
    EXPECT_EQ(store.TextCount(), 3u);
    EXPECT_EQ(store.Paragraphs().size(), 3u);

    // Unchanged rows cost no parsing on a second Update.
    ASSERT_TRUE(store.Update(files, 1));
    EXPECT_EQ(store.LastParsed(), 0u);
    // Written again with the same bytes: read, but not parsed.
    folder.Write(files[1].stamp + ".txt", SnapshotBytes(saves[1]));
    ASSERT_TRUE(store.Update(files, 1));
    EXPECT_EQ(store.LastParsed(), 0u);
    // One save more costs one snapshot.
    files.insert(files.begin() + 4, RowFile{"20240319000000",
                                            folder.Write("20240319000000.txt", SnapshotBytes(Saved({kC}))), RowSkip::None});
    ASSERT_TRUE(store.Update(files, 1));
    EXPECT_EQ(store.LastParsed(), 1u);
    EXPECT_EQ(store.Snapshots()[4].stamp, "20240319000000");
    // With a stop already requested, Update reports failure, and the six snapshots of the last
    // Update remain.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(store.Update(files, 1, {}, stop.get_token()));
    EXPECT_EQ(store.Snapshots().size(), 6u);
}

TEST(ParagraphStore, FileRoundTripAndRefusals)
{
    TempFolder folder;
    const std::vector<Save> saves{Saved({kA, kB, kC}), Saved({kA, kC}), Saved({kLong, kC}, 1)};
    const std::vector<RowFile> files = WriteHistory(folder, saves);
    ParagraphStore store;
    ASSERT_TRUE(store.Update(files, 2));
    const std::vector<std::string> lost = LostLines(store, files); // keeps what the comparison found
    const std::string bytes = store.Serialize();

    std::string reason;
    std::optional<ParagraphStore> back = ParagraphStore::Parse(bytes, reason);
    ASSERT_TRUE(back) << reason;
    // The bytes come back exactly, so the file format loses nothing the store holds.
    EXPECT_EQ(back->Serialize(), bytes);
    EXPECT_EQ(BlameLines(*back, 2), BlameLines(store, 2));
    ASSERT_EQ(back->Snapshots().size(), 3u);
    EXPECT_EQ(back->Snapshots()[1].key, store.Snapshots()[1].key);
    // The comparison's finding came back with the store: no file is needed to answer.
    std::vector<std::string> lostBack;
    // Three paths, one per snapshot, none of which exists.
    for (const LostParagraph& l : LostParagraphs(*back, CompareFilesJudge(*back, {"/nonexistent", "/nonexistent", "/nonexistent"})))
        lostBack.push_back(Utf8(back->Text(l.text)) + " " + back->Snapshots()[l.lastSeen].stamp + " " +
                           back->Snapshots()[l.goneIn].stamp + " " + std::to_string(l.chars));
    EXPECT_EQ(lostBack, lost);

    std::string flipped = bytes;
    // Toggles one bit in the middle, which the expectations below count as a checksum mismatch.
    flipped[flipped.size() / 2] ^= 0x20;
    std::string otherVersion = bytes;
    // The expectations below show Parse takes this byte change as another version and sets its
    // mismatch flag.
    otherVersion[4] = 9;
    struct Refusal {
        std::string bytes;
        std::string reason;
        bool versionMismatch;
    };
    // Empty bytes and a line of other text get the same reason. A 6-byte prefix gets its own
    // reason. Losing only the last byte is reported as a checksum mismatch, not as incomplete.
    const Refusal refusals[] = {
        {"", "不是本程序的缓存文件", false},
        {"wenlocke change figures 3\n", "不是本程序的缓存文件", false},
        {bytes.substr(0, 6), "文件不完整", false},
        {bytes.substr(0, bytes.size() - 1), "校验和不符", false},
        {flipped, "校验和不符", false},
        {otherVersion, "版本不同", true},
    };
    for (const Refusal& r : refusals) {
        // Starts false, so each case shows whether Parse set it. Only the version case expects
        // true.
        bool mismatch = false;
        std::string why;
        EXPECT_FALSE(ParagraphStore::Parse(r.bytes, why, &mismatch));
        EXPECT_EQ(why, r.reason);
        EXPECT_EQ(mismatch, r.versionMismatch);
    }

    // A damaged file is refused with a word, the store built anew and written over it.
    const std::string file = folder / "cache/paragraphs.bin";
    folder.Write("cache/paragraphs.bin", flipped);
    std::string complaint;
    // The complaint names the file and the reason, and the loaded store is empty.
    ParagraphStore loaded = LoadParagraphStore(file, complaint);
    EXPECT_EQ(complaint, "已忽略缓存文件 " + file + "：校验和不符");
    EXPECT_TRUE(loaded.Snapshots().empty());
    ASSERT_TRUE(loaded.Update(files, 1));
    // Nothing came from the refused file, so all three saves are parsed.
    EXPECT_EQ(loaded.LastParsed(), 3u);
    EXPECT_TRUE(SaveParagraphStore(file, loaded));
    complaint.clear();
    ParagraphStore again = LoadParagraphStore(file, complaint);
    EXPECT_EQ(complaint, "");
    ASSERT_TRUE(again.Update(files, 1));
    // The saved cache covers every row, so nothing is parsed.
    EXPECT_EQ(again.LastParsed(), 0u);
    EXPECT_EQ(BlameLines(again, 2), BlameLines(store, 2));
    // Another version is dropped without a word.
    folder.Write("cache/paragraphs.bin", otherVersion);
    // An empty store again. The complaint, cleared before the reload, stays empty this time too.
    EXPECT_TRUE(LoadParagraphStore(file, complaint).Snapshots().empty());
    EXPECT_EQ(complaint, "");
}

// The lines read straight from the bytes are those of the whole read, formatting included, for
// every snapshot of the bundled sample.
TEST(SnapshotParagraphs, BothWaysAgreeOnTheSample)
{
    // One scratch is reused for every file, so leftovers from one file would show up as a
    // difference in the next.
    SnapshotScratch scratch;
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3")) {
        // Directories are skipped. The walk goes into each notebook's folder.
        if (!entry.is_regular_file())
            continue;
        const std::string bytes = platform::ReadWholeFile(entry.path().string());
        const SnapshotParagraphs fast = ReadSnapshotParagraphs(bytes, scratch);
        const SnapshotParagraphs whole = ReadSnapshotParagraphsWhole(bytes);
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(fast.text, whole.text);
        EXPECT_EQ(fast.ends, whole.ends);
        EXPECT_EQ(fast.formats, whole.formats);
        EXPECT_EQ(fast.unreadable, whole.unreadable);
        ++files;
    }
    // Guards against a missing or empty sample folder passing with no file compared.
    EXPECT_GT(files, 10u);
}

TEST(ParagraphHistory, CharacterCount)
{
    const struct {
        std::u16string text;
        uint64_t count;
    } cases[] = {{u"", 0}, {u"abc", 3}, {u"段落年龄", 4}, {u"a\U0001F600b", 3}, {u"\xD800x", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(CharacterCount(c.text), c.count);
}

} // namespace
} // namespace wenlocke
