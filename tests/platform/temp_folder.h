// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform::testing {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "wenlocke-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempFolder()
    {
        // A test may have taken the folder's permissions away to see a write fail.
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // The path with a closing slash, as the program's folder settings hold it.
    std::string Dir() const { return m_path + "/"; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Writes BYTES to NAME (which may hold subfolders, made as needed); returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = *this / name;
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void MakeFolder(const std::string& name) const { std::filesystem::create_directories(*this / name); }

private:
    std::string m_path;
};

} // namespace platform::testing
