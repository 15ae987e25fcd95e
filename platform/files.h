// Files and folders as the catalog and the document reader see them. Paths are UTF-8 and use
// '/' as the separator.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Raised when a file cannot be read; the message is the user-facing text
// "Cannot open file "<path>". <reason>".
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Windows-style attribute bits, so that callers can apply rules such as "exactly the folder
// attribute and nothing else".
enum FileAttribute : uint32_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
};

struct FolderEntry {
    std::string name;       // file name only, as the file system gives it (UTF-8 bytes)
    uint32_t attributes = 0; // FileAttribute bits
};

// The most bytes a file read whole may hold: far above any real snapshot, catalog or settings
// file, low enough that a huge file fails instead of taking the memory.
constexpr uint64_t kMaxReadBytes = uint64_t(512) << 20;

// The whole file as bytes; throws FileError. The message names the path made absolute against
// the current folder, and the system's reason (a folder gives "Is a directory"). Only a regular
// file is read, links followed: a pipe, socket or device is refused at once with "Not a regular
// file" (nothing waits for a writer or reads an endless device), and a file above kMaxReadBytes
// with "File too large". Every file the program reads whole goes through here.
std::string ReadWholeFile(const std::string& path);
// The same into BYTES, whose room is used again, so that a caller that reads many files in turn
// allocates once; BYTES is unspecified after a throw.
void ReadWholeFile(const std::string& path, std::string& bytes);

// True when anything is at PATH, a link not followed: a dangling link is something.
bool PathTaken(const std::string& path);

// A file's size and last change, links followed, in one look: what says a file is unchanged.
struct FileStamp {
    uint64_t size = 0;
    int64_t mtimeNs = 0; // nanoseconds since 1970
};
// Nothing when PATH cannot be looked at.
std::optional<FileStamp> StampOfFile(const std::string& path);

enum class WriteOutcome { Written, Exists, Failed };

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Failed;
    std::string reason; // the system's reason when Failed
    bool Ok() const { return outcome == WriteOutcome::Written; }
};

// Writes BYTES as the file PATH that a user named: into a temporary file in the same folder,
// renamed to PATH, so that a symbolic link at PATH is replaced, never written through, and a
// failure leaves PATH as it was. Without REPLACE anything at PATH (a dangling link too) is left
// alone and gives Exists. With it a regular file keeps its permissions; a folder, or a file
// that we may not write, is not replaced.
WriteResult WriteUserFile(const std::string& path, std::string_view bytes, bool replace);

// Every entry of FOLDER, "." and ".." included, in the order the file system gives. Folder:
// faDirectory; name starting with '.' (other than "." and ".."): faHidden; a file that nobody
// may write (no write permission bit) or that we cannot write: faReadOnly; regular file:
// faArchive; anything else that is not a folder (device, socket, pipe): faSysFile. Symbolic
// links are followed; a dangling one is a plain file. Folders never get faReadOnly: a
// write-protected folder (say on a read-only medium) is still a folder and nothing else.
// Returns an empty list when the folder cannot be read.
std::vector<FolderEntry> EnumerateFolder(const std::string& folder);

// FileExists is true for anything that is not a folder; FolderExists only for folders
// (symbolic links followed).
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// PATH made absolute against the current folder, with "." and ".." resolved textually.
std::string AbsolutePath(const std::string& path);

// The folder holding the running program, ending in '/'.
std::string ProgramFolder();

} // namespace platform
