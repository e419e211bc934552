/*
 * Test helpers for files. TempDir makes a unique directory under the system temporary directory,
 * hands out paths inside it and deletes it with everything in it on destruction. WriteFile and
 * ReadFile move whole files as raw bytes.
 */
#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zepa::test {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zepa-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why it gets the string's writable buffer.
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
        // canonical resolves symlinks in the temporary path, so Path() can be compared with what
        // the process reports as its working directory.
        path_ = std::filesystem::canonical(path_).string() + "/";
    }
    ~TempDir()
    {
        std::error_code ignored;
        // Removing entries needs write permission on the directory itself. The error_code
        // overloads keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Directory with trailing "/".
    const std::string& Path() const { return path_; }
    // The name is appended as given, with no check that the file exists.
    std::string File(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    // Binary and trunc write the bytes unchanged, including NULs, and failures are not reported.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zepa::test
