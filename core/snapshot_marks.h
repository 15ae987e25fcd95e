// The user's marks on snapshots: a star and a short note, kept in the program's own per-user data
// ($XDG_DATA_HOME/wenlocke/marks.txt, else ~/.local/share/wenlocke/marks.txt), keyed by notebook
// id and snapshot stamp, so that nothing is ever written into the data folder and a mark outlives
// the snapshot it names. The file ends with a checksum line: a damaged or foreign file is refused
// whole, never trusted in part, and kept beside the new one when the marks are next written.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wenlocke {

// A note longer than this many bytes of UTF-8 is cut (at a character's start).
constexpr size_t kMaxNoteBytes = 300;

struct SnapshotMark {
    bool star = false;
    std::string note;

    bool Empty() const { return !star && note.empty(); }
    friend bool operator==(const SnapshotMark&, const SnapshotMark&) = default;
};

struct MarkKey {
    std::string notebook;
    std::string stamp;

    friend auto operator<=>(const MarkKey&, const MarkKey&) = default;
};

using MarkMap = std::map<MarkKey, SnapshotMark>;

// A snapshot's stamp as marks take it: exactly 14 ASCII digits.
bool IsMarkStamp(std::string_view stamp);
// TEXT as a note: line breaks and other control characters become spaces, spaces at either end
// go, and it is cut to kMaxNoteBytes without splitting a UTF-8 sequence.
std::string ClippedNote(std::string_view text);

// How many saves ahead a starred snapshot is flagged as soon to be dropped (将被清理).
constexpr size_t kSoonDroppedSaves = 5;
// Whether the editor's count of kept snapshots, KEPTCOUNT (nothing when unset or no count),
// drops the snapshot ROWFROMNEWEST (0 for the newest) within kSoonDroppedSaves more saves: it
// goes once KEPTCOUNT snapshots are newer than it, so after KEPTCOUNT - ROWFROMNEWEST saves.
bool DroppedSoon(size_t rowFromNewest, std::optional<int32_t> keptCount);

// The marks' folder from XDGDATAHOME and HOME as the environment gives them (either may be
// empty); empty when neither names one.
std::string MarksFolder(std::string_view xdgDataHome, std::string_view home);
// The same from the process's environment.
std::string MarksFolder();
// The marks file in FOLDER.
std::string MarksFile(const std::string& folder);

// The file's text for MARKS (empty marks are left out), and back. Parsing refuses anything but a
// whole file this program wrote: the reason goes to REASON (Chinese, for the user).
std::string FormatMarks(const MarkMap& marks);
std::optional<MarkMap> ParseMarks(std::string_view text, std::string& reason);

// One marks file, read once and written whole after each change.
class SnapshotMarks {
public:
    // FILE empty: nothing is read or written (no data folder of our own).
    explicit SnapshotMarks(std::string file);

    // Reads the file; a missing file holds no marks. A refused file gives false and its line for
    // the user in COMPLAINT ("已忽略标记文件 PATH：REASON"); the marks then start empty.
    bool Load(std::string& complaint);
    SnapshotMark Find(const std::string& notebook, const std::string& stamp) const;
    // NOTEBOOK's marks by stamp.
    std::map<std::string, SnapshotMark> OfNotebook(const std::string& notebook) const;
    // Sets or (with an empty MARK) removes a mark; the note is clipped. False when STAMP is not
    // a stamp.
    bool Set(const std::string& notebook, const std::string& stamp, SnapshotMark mark);
    // Writes every mark; a refused file read before is first moved aside to PATH.damaged. False
    // with the system's reason in REASON when the folder or the file cannot be written.
    bool Save(std::string& reason);
    const std::string& File() const { return m_file; }

private:
    std::string m_file;
    MarkMap m_marks;
    bool m_refused = false;
};

} // namespace wenlocke
