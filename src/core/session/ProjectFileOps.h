#pragma once
// The file steps of the project commands: copying a file byte for byte and removing one.

#include <string>

namespace zepa {

// Copies `from` to `to` byte for byte, replacing `to`. False when `from` cannot be read or `to` cannot
// be written completely.
bool CopyFileBytes(const std::string& from, const std::string& to);

enum class RemoveResult {
    Removed,
    Missing,  // there was nothing to remove
    Failed,   // the file is there and stays
};

RemoveResult RemoveFile(const std::string& path);

}  // namespace zepa
