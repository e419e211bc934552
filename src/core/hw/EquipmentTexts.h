/*
 * Fixed console and dialog strings of the equipment layer, kept as constants that callers join:
 * prefixes such as the connection-check and FPGA-initialisation lines end in a space or colon so
 * that a verdict can follow, and several texts come as a head and tail around a name. Nothing here
 * holds state.
 */
#pragma once
// Console and dialog texts of the equipment control layer (start-up, FPGA configuration, poll, break
// report) and of the equipment drivers' common answers.

namespace zepa::eqtexts {

// Port selection line
inline constexpr const char* kPortSelection = "Port selection     : ";
// Seven entries at positions 0..6, the same numbers PortSelection uses for None (0), UserBase (5)
// and Usb (6); every entry but the last keeps a trailing comma.
inline constexpr const char* kPortNames[] = {"DEMO,", "LPT1,", "LPT2,", "LPT3,", "LPT4,", "LPTx,", "USB"};
inline constexpr const char* kPortFatal = "FATAL ERROR! ";
inline constexpr const char* kPortBase = " LPT base address: 0x";

inline constexpr const char* kDemoRequested = "DEMO mode request from command line!\r\rNO HARDWARE ACCESS!";

inline constexpr const char* kLptOk = "LPT Access: OK";
inline constexpr const char* kLptDemo = "LPT Access: DEMO mode - no hardware access.";
// Like kUsbError, its second line starts with " => " and names the switch to DEMO that follows the
// failure.
inline constexpr const char* kLptError = "LPT Access: ERROR!\r\n => Switching to DEMO MODE!";
inline constexpr const char* kUsbOk = "USB Driver Access: OK";
inline constexpr const char* kUsbError = "USB Driver Access: ERROR!\r\n => Switching to DEMO MODE!";

inline constexpr const char* kNoSuchEquipment = "! ERROR_NO_SUCH_EQUIPMENT !";
inline constexpr const char* kConnectionCheck = "Hardware access: Checking / establishing connection... ";
inline constexpr const char* kConnectionDemo = "(DEMO) ";
// kConnectionOk, kEquipmentNotFound and kDriverNotAvailable are verdicts appended after
// kConnectionCheck; MissingDriver appends the last one and reports the joined text.
inline constexpr const char* kConnectionOk = "OK";
inline constexpr const char* kEquipmentNotFound = "Equipment not found! DEMO MODE SELECTED.";
// Drivers not in this build yet behave as equipment that does not answer.
inline constexpr const char* kDriverNotAvailable = "Equipment driver not available! DEMO MODE SELECTED.";

inline constexpr const char* kStartupFailed =
    "ERROR: Start-up failed! Switching to demo mode.\r\r"
    "Check if hardware is connected properly and then try Tools -> Initialize.";

// FPGA configuration
inline constexpr const char* kHardwareDirectory = "Hardware/";
inline constexpr const char* kFpgaConfigFile = "FPGA config file   : ";
// Prefix and suffix around the name of the missing file.
inline constexpr const char* kFileNotFound = "FATAL ERROR: File not found: ";
inline constexpr const char* kFileNotFoundEnd = "\r\rDEMO mode selected, no hardware access.";
// The prefix that the answer of EquipmentDriver::FpgaInitText follows.
inline constexpr const char* kFpgaInit = "FPGA initialization: ";
inline constexpr const char* kFpgaInitError = "FPGA initialization: ERROR!";
// The next five texts are FpgaInitText's answers for Ok, Demo, ProgramLow and ProgramHigh, and for
// any other code.
inline constexpr const char* kFpgaInitOk = "OK";
inline constexpr const char* kFpgaInitDemo = "OK (DEMO MODE)";
inline constexpr const char* kFpgaInitProgLow =
    "ERROR: FPGA initialization failed during -PROG=0!\r>>>>>> Probably emulator power off.\r\rDEMO MODE SELECTED.";
inline constexpr const char* kFpgaInitProgHigh =
    "ERROR: FPGA initialization failed during -PROG=1!\r\rDEMO MODE SELECTED.";
inline constexpr const char* kFpgaInitInternal = "INTERNAL PROGRAM ERROR!";
inline constexpr const char* kFpgaConfiguration = "FPGA configuration...";
inline constexpr const char* kFpgaCaption = " FPGA Configuration";
inline constexpr const char* kFpgaId = "FPGA ID:";
// Followed by the name of the damaged file.
inline constexpr const char* kHwxDamaged = "FATAL ERROR: Damaged file (no end of the FPGA ID): ";
inline constexpr const char* kFpgaDone = "FPGA configuration done.";

// Start-up confirmation
inline constexpr const char* kConfirmHead = "Please, ensure that you use the proper hardware:\r\n\r\n";
// Closes the start-up confirmation begun by kConfirmHead; it names the two buttons and what each
// does.
inline constexpr const char* kConfirmTail = "\r\n\r\n[OK] to continue\r\n[Cancel] to disable hardware";
inline constexpr const char* kAdviceZorvex = "\r\n\r\nUse ZORVEX whenever possible!";
// Adapter texts the confirmation may name; kAdviceDefault is the fallback among them.
inline constexpr const char* kAdviceXicd = "XICD-TK";
inline constexpr const char* kAdviceAlpha5xx = "VXA5xx + VXH10";
inline constexpr const char* kAdviceBeta5xx = "VXHB8 + VXH10";
inline constexpr const char* kAdvice12F6xx = "VXH12F6xx + VXH10";
inline constexpr const char* kAdvice16F6xx = "VXH16F6xx + VXH16";
inline constexpr const char* kAdvice10F20x = "VXH10F20x + VXH10";
inline constexpr const char* kAdviceDefault = "VXH20";
inline constexpr const char* kDisablingHardware = "Disabling hardware access!";

// Upload report
inline constexpr const char* kUploadFailed = "Program Memory and EEPROM upload was not successful:\r";
// Numbered like UploadResult: Error1 goes with CodeFailed (1), Error2 with EepromFailed (2).
inline constexpr const char* kUploadCodeFailed = "Error1: Cannot load code to emulator!";
inline constexpr const char* kUploadEepromFailed = "Error2: Cannot load EEPROM contents to emulator!";

// Poll and break report
inline constexpr const char* kCannotCommunicate =
    "Cannot communicate with emulator/debugger!\r\nDisabling hardware access.\r\n"
    "Check if hardware is connected properly and then try Tools -> Initialize.";
// Short status lines of the poll and break report.
inline constexpr const char* kStopped = "Stopped.";
inline constexpr const char* kBreakDetected = "BREAK DETECTED!";
inline constexpr const char* kBreakCleared = "Break cleared.";
inline constexpr const char* kBreakClearedHalted = "Break cleared, emulation halted.";

// VX emulators
inline constexpr const char* kClockSetTimeout = "INTERNAL ERROR: TIMEOUT DURING CLOCK SET ATTEMPT!";
// Ends in a space, ahead of the address whose read timed out.
inline constexpr const char* kRdDebugTimeout = "ERROR: Timeout during RdDebug at address: ";
// These report the same two failures as the ProgramLow and ProgramHigh FPGA initialisation texts.
inline constexpr const char* kFpgaProgLowFailed = "Emulator FPGA initialization failed! (-PROG=0)";
inline constexpr const char* kFpgaProgHighFailed = "Emulator FPGA initialization failed! (-PROG=1)";

}  // namespace zepa::eqtexts
