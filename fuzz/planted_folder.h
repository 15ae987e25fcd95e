// A folder made from fuzz bytes, for the targets that walk the file system: entries of every
// kind the program may meet where it expects snapshots (files, pipes, folders, links to devices,
// dangling links, link loops), all inside a fresh temporary folder that goes with the object.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace wenlocke::fuzzing {

class PlantedFolder {
public:
    PlantedFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "wenlocke-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~PlantedFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    PlantedFolder(const PlantedFolder&) = delete;
    PlantedFolder& operator=(const PlantedFolder&) = delete;

    const std::string& Path() const { return m_path; }

    // Plants NAME (a relative path; one with "..", an absolute one or a NUL is dropped) as the
    // entry KIND selects, with BYTES for a regular file.
    void Plant(uint8_t kind, std::string_view name, std::string_view bytes) const
    {
        if (m_path.empty() || !IsInside(name))
            return;
        const std::filesystem::path path = std::filesystem::path(m_path) / std::string(name);
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        switch (kind % 6) {
        case 0:
            std::ofstream(path, std::ios::binary) << bytes;
            break;
        case 1:
            mkfifo(path.c_str(), 0644);
            break;
        case 2:
            std::filesystem::create_directory(path, ignored);
            break;
        case 3:
            std::filesystem::create_symlink("/dev/zero", path, ignored);
            break;
        case 4:
            std::filesystem::create_symlink(path.string() + ".gone", path, ignored);
            break;
        default:
            std::filesystem::create_symlink(path, path, ignored);
            break;
        }
    }

private:
    static bool IsInside(std::string_view name)
    {
        if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
            return false;
        for (const auto& part : std::filesystem::path(std::string(name)))
            if (part == "..")
                return false;
        return true;
    }

    std::string m_path;
};

// Reads fuzz bytes front to back; past the end it gives zeros and empty pieces.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_bytes(reinterpret_cast<const char*>(data), size) {}
    bool AtEnd() const { return m_bytes.empty(); }
    uint8_t Byte()
    {
        if (m_bytes.empty())
            return 0;
        const uint8_t b = uint8_t(m_bytes.front());
        m_bytes.remove_prefix(1);
        return b;
    }
    // A piece of at most 255 bytes, its length first.
    std::string_view Piece()
    {
        const size_t length = std::min<size_t>(Byte(), m_bytes.size());
        const std::string_view piece = m_bytes.substr(0, length);
        m_bytes.remove_prefix(length);
        return piece;
    }
    // Everything up to the next NUL (dropped), or to the end.
    std::string_view UntilNul()
    {
        const size_t nul = std::min(m_bytes.find('\0'), m_bytes.size());
        const std::string_view piece = m_bytes.substr(0, nul);
        m_bytes.remove_prefix(std::min(nul + 1, m_bytes.size()));
        return piece;
    }

private:
    std::string_view m_bytes;
};

} // namespace wenlocke::fuzzing
