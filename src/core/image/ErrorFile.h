#pragma once
// How a build judges the assembler's or language tool's error file.

#include "core/platform/Clock.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zepa {

namespace ErrorFileClass {
constexpr int Missing = -1;
constexpr int Errors = -2;
constexpr int Clean = 0;
constexpr int Warnings = 1;  // bit
constexpr int Messages = 2;  // bit
}  // namespace ErrorFileClass

// Waits 500 ms (the assembler may still be writing), then: Missing, Errors when any line starts with
// "ERROR[", else the Warnings/Messages bits of lines starting "WARNING[" / "MESSAGE[" (any case).
// A negative result counts as errors. Only a regular file is read (a FIFO or device counts as Missing);
// one larger than kMaxErrorFileSize counts as Errors.
int ClassifyErrorFile(const std::string& path, Clock& clock);
// The verdict on the text of an error file, as above.
int ClassifyErrorText(std::string_view text);

constexpr uint64_t kMaxErrorFileSize = 16u * 1024u * 1024u;

// Size of a language tool's error file in bytes, -1 when it does not exist.
int64_t ErrorFileSize(const std::string& path);

}  // namespace zepa
