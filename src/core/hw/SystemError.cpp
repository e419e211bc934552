/*
 * Turns error codes into their fixed English texts and maps errno values from failed file and
 * process calls onto those codes. Both are plain switches with no state; codes outside the
 * enumeration get a generic text, and errno values with no match become GenFailure.
 */
#include "core/hw/SystemError.h"

#include <cerrno>

namespace zepa {

// Any number may be cast in; one that names no enumerator falls past the switch, so code 4 gives
// "Unknown error 4.".
std::string SystemErrorText(uint32_t code)
{
    switch (static_cast<SystemError>(code)) {
    case SystemError::Success: return "The operation completed successfully.";
    case SystemError::InvalidFunction: return "Incorrect function.";
    case SystemError::FileNotFound: return "The system cannot find the file specified.";
    case SystemError::PathNotFound: return "The system cannot find the path specified.";
    case SystemError::AccessDenied: return "Access is denied.";
    case SystemError::InvalidHandle: return "The handle is invalid.";
    case SystemError::NotEnoughMemory: return "Not enough storage is available to process this command.";
    case SystemError::GenFailure: return "A device attached to the system is not functioning.";
    case SystemError::SharingViolation:
        return "The process cannot access the file because it is being used by another process.";
    case SystemError::FileExists: return "The file exists.";
    case SystemError::InvalidParameter: return "The parameter is incorrect.";
    case SystemError::DiskFull: return "There is not enough space on the disk.";
    case SystemError::InsufficientBuffer: return "The data area passed to a system call is too small.";
    case SystemError::BadExeFormat: return "The file is not a valid program for this system.";
    case SystemError::FilenameTooLong: return "The filename or extension is too long.";
    case SystemError::Directory: return "The directory name is invalid.";
    case SystemError::InvalidAddress: return "Attempt to access invalid address.";
    case SystemError::ServiceRequestTimeout:
        return "The service did not respond to the start or control request in a timely fashion.";
    case SystemError::ServiceAlreadyRunning: return "An instance of the service is already running.";
    case SystemError::ServiceDoesNotExist: return "The specified service does not exist as an installed service.";
    case SystemError::ServiceNotActive: return "The service has not been started.";
    case SystemError::ProcessAborted: return "The process terminated unexpectedly.";
    case SystemError::ServiceExists: return "The specified service already exists.";
    }
    return "Unknown error " + std::to_string(code) + ".";
}

// Several errno values share one code, so the original errno cannot be recovered; unlisted values,
// zero included, give GenFailure, 31.
SystemError FromErrno(int error)
{
    switch (error) {
    case ENOENT: return SystemError::FileNotFound;
    case ENOTDIR: return SystemError::PathNotFound;
    // Missing permission, a refused operation and a read-only file system are all reported the
    // same way.
    case EACCES:
    case EPERM:
    case EROFS: return SystemError::AccessDenied;
    case ENOMEM: return SystemError::NotEnoughMemory;
    // ETXTBSY arises when a program file is open for writing, and is reported as the file being in
    // use.
    case EBUSY:
    case ETXTBSY: return SystemError::SharingViolation;
    case EEXIST: return SystemError::FileExists;
    case ENOSPC:
    case EDQUOT: return SystemError::DiskFull;
    case ENOEXEC: return SystemError::BadExeFormat;
    case ENAMETOOLONG: return SystemError::FilenameTooLong;
    case EISDIR: return SystemError::Directory;
    default: return SystemError::GenFailure;
    }
}

}  // namespace zepa
