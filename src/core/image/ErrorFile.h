#pragma once
// How a build judges the assembler's or language tool's error file.

#include "core/platform/Clock.h"

#include <cstdint>
#include <string>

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
// A negative result counts as errors.
int ClassifyErrorFile(const std::string& path, Clock& clock);

// Size of a language tool's error file in bytes, -1 when it does not exist.
int64_t ErrorFileSize(const std::string& path);

}  // namespace zepa
