#pragma once
// Error codes of the driver installation and service registry, numbered as the Windows system codes
// that installers and users know them by, each with the system's text. The install and remove
// sequences keep the code of the step that failed so that a caller can print it or its text.

#include <cstdint>
#include <string>

namespace zepa {

enum class SystemError : uint32_t {
    Success = 0,
    InvalidFunction = 1,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    InvalidHandle = 6,
    NotEnoughMemory = 8,
    GenFailure = 31,
    SharingViolation = 32,
    FileExists = 80,
    InvalidParameter = 87,
    DiskFull = 112,
    InsufficientBuffer = 122,
    BadExeFormat = 193,
    FilenameTooLong = 206,
    Directory = 267,
    InvalidAddress = 487,
    ServiceRequestTimeout = 1053,
    ServiceAlreadyRunning = 1056,
    ServiceDoesNotExist = 1060,
    ServiceNotActive = 1062,
    ProcessAborted = 1067,
    ServiceExists = 1073,
};

constexpr uint32_t Code(SystemError e) { return static_cast<uint32_t>(e); }

// The system's text for a code, without a line end; "Unknown error <code>." for other codes.
std::string SystemErrorText(uint32_t code);

// The code that stands for a failed file or process call with this errno value.
SystemError FromErrno(int error);

}  // namespace zepa
