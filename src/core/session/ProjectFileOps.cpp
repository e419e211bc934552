#include "core/session/ProjectFileOps.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zepa {

bool CopyFileBytes(const std::string& from, const std::string& to)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(from, error))
        return false;
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return false;
    // Read first: a source that cannot be read leaves an existing destination as it was. The copy gets
    // ordinary permissions, so a source taken from a read-only installation can be edited.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

RemoveResult RemoveFile(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (!std::filesystem::exists(status))
        return RemoveResult::Missing;
    if (std::filesystem::is_directory(status))
        return RemoveResult::Failed;
    return std::filesystem::remove(path, error) && !error ? RemoveResult::Removed : RemoveResult::Failed;
}

}  // namespace zepa
