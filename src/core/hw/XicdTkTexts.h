/*
 * Holds only string constants and runs no code. Several are fragments that are joined with other
 * text: kWrongDeviceId and kWrongDeviceIdEnd enclose a device name, the numbered suffixes follow
 * kCannotCommunicate, and kLineBreak and kParagraph serve as separators. Texts that begin with "
 * -> " read as follow-up lines after an earlier message.
 */
#pragma once
// Console and dialog texts of the XICD-TK in-circuit debugger driver: the TORNIK link, the module
// start, the start-up device check, run control and in-circuit programming.

namespace zepa::xicdtexts {

// Link and connection check
inline constexpr const char* kTransmissionFailed = "FATAL ERROR: Transmission failed!";
// Indexed from 0 by the identification reply: index 0 adds nothing, and index 3 adds " (4)".
inline constexpr const char* kCannotCommunicate = "ERROR: Cannot communicate with TORNIK!";
// The identification replies after the first: " (2)", " (3)", " (4)".
inline constexpr const char* kCannotCommunicateNth[] = {"", " (2)", " (3)", " (4)"};
// A line ending of CR followed by LF.
inline constexpr const char* kLineBreak = "\r\n";

// FPGA
inline constexpr const char* kFpgaInitCommunication = "ERROR: Communication with XICD-TK failed!";
inline constexpr const char* kFpgaNotInitialized = "ERROR: FPGA is not initalized!";
// The same FPGA failure has one wording for the console and another for a dialog.
inline constexpr const char* kFpgaInitFailedConsole = "XICD-TK FPGA initialization failed!";
inline constexpr const char* kFpgaInitFailedDialog = "ERROR: FPGA initialization failed!";
inline constexpr const char* kFpgaConfigurationFailed = "ERROR: FPGA configuration failed!";
inline constexpr const char* kVerificationFailed1 = "ERROR: Microcontroller verification failed! (1)";
inline constexpr const char* kVerificationFailed2 = "ERROR: Microcontroller verification failed! (2)";
inline constexpr const char* kModuleMissing = "ERROR: Cannot find XICD-TK plugged in TORNIK.";
inline constexpr const char* kHwInitialized = "HW successfully initialized";

// Start-up device check
inline constexpr const char* kDisabledTail =
    "Hardware access was disabled for current project!\r\nResolve the problem and use Tools->Initialize Equipment\r\n"
    "command to restore hardware access.";
// The confirm form adds the instruction for the dialog's OK button, while kPowerOff carries the
// bare fact.
inline constexpr const char* kPowerOffConfirm = "Target system power is OFF!\r\n\r\nTurn power ON and confirm by [OK].";
inline constexpr const char* kPowerOff = "Target system power is OFF!";
// Two CR LF pairs, which leave a blank line between paragraphs.
inline constexpr const char* kParagraph = "\r\n\r\n";
inline constexpr const char* kCheckingDeviceId = "Checking Device ID Value...";
// Ends in a space so that a device name and kWrongDeviceIdEnd can follow, for example "...Do you
// use the 16F84 device?".
inline constexpr const char* kWrongDeviceId = "Wrong Device ID Value detected!\r\n\r\nDo you use the ";
inline constexpr const char* kWrongDeviceIdEnd = " device?";
inline constexpr const char* kCheckingConfiguration = "Checking Device ICD Configuration...";
inline constexpr const char* kNotConfiguredAsk = "Device is not configured for ICD\r\n\r\nReprogram device?";
inline constexpr const char* kReprogram = "Reprogram device?";
inline constexpr const char* kProgramVerifyFailed = "Program memory verification failed!";
inline constexpr const char* kProgramVerifiedOk = "Program memory verified OK.";
inline constexpr const char* kEepromDifference = "Device EEPROM data difference detected.";
inline constexpr const char* kEepromVerifiedOk = "EEPROM verified OK.";
inline constexpr const char* kConfiguredForIcd = "Device is configured for ICD";
// Ends with a blank line so that a question such as kReprogram can follow on its own paragraph.
inline constexpr const char* kNotConfigured = "Device is not configured for ICD!\r\n\r\n";
inline constexpr const char* kReprogrammingDeclined = " -> Reprogramming declined by the user.";

// Run control
inline constexpr const char* kCannotModifyRunning = " -> Warning: Cannot modify registers while running.";
// Like kCannotModifyRunning, it starts with " -> " and is meant to follow the message it
// qualifies.
inline constexpr const char* kHaltNotTaken = " -> Warning: The target did not halt (it may be sleeping).";

// In-circuit programming
inline constexpr const char* kOvercurrent = "ERROR: Overcurrent detected! Device inserted incorrectly or damaged.";
// The programming and reading texts each name program memory, EEPROM and configuration in turn,
// then close with their own completion text.
inline constexpr const char* kProgrammingProgram = "Programming PIC Program Memory";
inline constexpr const char* kProgrammingEeprom = "Programming PIC EEPROM Memory";
inline constexpr const char* kProgrammingConfiguration = "Programming PIC Configuration";
inline constexpr const char* kProgrammingCompleted = "Device programming completed";
inline constexpr const char* kReadingProgram = "Reading PIC Program Memory";
inline constexpr const char* kReadingEeprom = "Reading PIC EEPROM Memory";
inline constexpr const char* kReadingConfiguration = "Reading PIC Configuration";
inline constexpr const char* kReadCompleted = "Device read completed";
inline constexpr const char* kProgrammingDemo = "Programming: Demo...";
// The caption of the in-circuit programming dialog, separate from its progress lines.
inline constexpr const char* kProgrammingCaption = "In-Circuit Serial Programming";

}  // namespace zepa::xicdtexts
