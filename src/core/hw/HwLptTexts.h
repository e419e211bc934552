/*
 * The printf placeholders must match their formatters. DeviceText fills %s with the device and
 * then a detail, and PortText fills %03X with the base and %u with the holding process. "\r"
 * breaks lines within a dialog text. The pelminst messages end in "\n".
 */
#pragma once
// Console and dialog texts of the parallel-port access start-up and of the driver installer.

namespace zepa::hwtexts {

inline constexpr const char* kNotRequested = "Hardware access not requested.";
inline constexpr const char* kPlatform = "Linux platform: ";
inline constexpr const char* kPlatformDriver = "driver (PELMIo service)";
inline constexpr const char* kPlatformDirect = "direct (ioperm)";
// This text is appended to kPlatform, and its %s receives the /dev/parportN name.
inline constexpr const char* kPlatformPpdev = "ppdev (%s)";

// The kernel's parallel-port device (ppdev).
inline constexpr const char* kPpdevMissing =
    "%s not found: load the kernel module ppdev (modprobe ppdev) to use the port without the PELMIo service.";
// The one %s is the device. The same text is both the console line and the dialog.
inline constexpr const char* kPpdevDenied =
    "Access to the parallel port %s denied: only root and members of the group \"lp\" may use it.\r"
    "Ask the administrator to add you to the group (usermod -aG lp <user>), then log in again.\r"
    "DEMO mode (off-line, no hardware access) selected!";
// The first %s is the device and the second is the strerror text of the failure.
inline constexpr const char* kPpdevFailed = "The parallel port %s cannot be claimed: %s.\r"
                                            "DEMO mode selected, no hardware access.";

// Shown when the driver cannot be opened, no service refused access, and the user is not an
// administrator.
inline constexpr const char* kNotAdministrator =
    "Cannot perform automatic installation of \"pelmio.sys\" driver!\r"
    "You must log-in as Administrator to allow driver installation.\r"
    "\r"
    "Note: Driver is required to access hardware devices in Linux.\r"
    "DEMO mode (off-line, no hardware access) selected!";
inline constexpr const char* kDriverOpened = "Driver \"pelmio.sys\" opened OK.";
// This text is logged and also shown as an Information dialog before the old driver is closed and
// reinstalled.
inline constexpr const char* kOldDriver = "Old \"pelmio.sys\" driver found. Going to update it.";
inline constexpr const char* kRemoveFailed = "Failed to remove \"pelmio.sys\" driver. Switching to DEMO mode.";
// Logged whenever RemoveDriver reports success.
inline constexpr const char* kRemovedOk = "Driver \"pelmio.sys\" not found or removed OK.";
// The installer's error number is placed between this text and kInstallFailedEnd.
inline constexpr const char* kInstallFailed = "Failed to install \"pelmio.sys\" driver. Error number:\r";
inline constexpr const char* kInstallFailedEnd = "\rSwitching to DEMO mode.";
inline constexpr const char* kInstalledOk = "Driver \"pelmio.sys\" installed OK";
inline constexpr const char* kReopenFailed =
    "Failed to open \"pelmio.sys\" driver even after reinstallation attampt.\r"
    "Switching to DEMO mode.";
// Used when there is no active port, or when the backend's refusal reason is Unknown.
inline constexpr const char* kDirectAccessRefused =
    "Linux detected, but direct access attempt detected.\r"
    "DEMO mode selected, no hardware access.";
// The console line for a failed read-back test.
inline constexpr const char* kAccessFailed = "Hardware access attempt failed!";
// The PELMIo service is there but turns this program or its port away.
inline constexpr const char* kServiceNotPermitted =
    "The PELMIo port service refused access: only root and members of the group \"zepa\" may use it.\r"
    "Ask the administrator to add you to the group (usermod -aG zepa <user>), then log in again.\r"
    "DEMO mode (off-line, no hardware access) selected!";
// Chosen for any driver refusal other than NotPermitted.
inline constexpr const char* kServiceBusy =
    "The PELMIo port service serves as many programs as it can.\r"
    "DEMO mode selected, no hardware access.";
// Used when the backend names the holding process; kPortInUseUnknown is used when the holder is 0.
inline constexpr const char* kPortInUse = "The parallel port at 0x%03X is in use by process %u.\r"
                                          "DEMO mode selected, no hardware access.";
inline constexpr const char* kPortInUseUnknown = "The parallel port at 0x%03X is in use by another program.\r"
                                                 "DEMO mode selected, no hardware access.";
// Used for the NotServed refusal reason.
inline constexpr const char* kPortNotServed =
    "The PELMIo port service does not serve the port at 0x%03X.\r"
    "Set the port in the options and install the service again (pelminst).\r"
    "DEMO mode selected, no hardware access.";

// pelminst
inline constexpr const char* kInstalledMessage = "PELMIo driver installed ok.\n";
inline constexpr const char* kRemovedMessage = "PELMIo driver removed ok.\n";
inline constexpr const char* kRemoveArgument = "/u";
inline constexpr const char* kStatusArgument = "/s";
// %s appears twice, so the group name must be passed to the formatter twice.
inline constexpr const char* kJoinGroupMessage =
    "Only root and members of the group \"%s\" may use it: usermod -aG %s <user>, then log in again.\n";

}  // namespace zepa::hwtexts
