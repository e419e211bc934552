#pragma once
// Console and dialog texts of the parallel-port access start-up and of the driver installer.

namespace zepa::hwtexts {

inline constexpr const char* kNotRequested = "Hardware access not requested.";
inline constexpr const char* kPlatform = "Linux platform: ";
inline constexpr const char* kPlatformDriver = "driver (PELMIo service)";
inline constexpr const char* kPlatformDirect = "direct (ioperm)";

inline constexpr const char* kNotAdministrator =
    "Cannot perform automatic installation of \"pelmio.sys\" driver!\r"
    "You must log-in as Administrator to allow driver installation.\r"
    "\r"
    "Note: Driver is required to access hardware devices in Linux.\r"
    "DEMO mode (off-line, no hardware access) selected!";
inline constexpr const char* kDriverOpened = "Driver \"pelmio.sys\" opened OK.";
inline constexpr const char* kOldDriver = "Old \"pelmio.sys\" driver found. Going to update it.";
inline constexpr const char* kRemoveFailed = "Failed to remove \"pelmio.sys\" driver. Switching to DEMO mode.";
inline constexpr const char* kRemovedOk = "Driver \"pelmio.sys\" not found or removed OK.";
inline constexpr const char* kInstallFailed = "Failed to install \"pelmio.sys\" driver. Error number:\r";
inline constexpr const char* kInstallFailedEnd = "\rSwitching to DEMO mode.";
inline constexpr const char* kInstalledOk = "Driver \"pelmio.sys\" installed OK";
inline constexpr const char* kReopenFailed =
    "Failed to open \"pelmio.sys\" driver even after reinstallation attampt.\r"
    "Switching to DEMO mode.";
inline constexpr const char* kDirectAccessRefused =
    "Linux detected, but direct access attempt detected.\r"
    "DEMO mode selected, no hardware access.";
inline constexpr const char* kAccessFailed = "Hardware access attempt failed!";

// pelminst
inline constexpr const char* kInstalledMessage = "PELMIo driver installed ok.\n";
inline constexpr const char* kRemovedMessage = "PELMIo driver removed ok.\n";
inline constexpr const char* kRemoveArgument = "/u";

}  // namespace zepa::hwtexts
