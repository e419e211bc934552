/*
 * Holds every fixed text of the HEX disassembler as a constant: the usage lines for the console,
 * the messages of the log and the fixed lines of the ASM file. RunDisAssembler and Translate reach
 * them through the alias T and write each one as a whole line. Several end in a separator, "0x" or
 * "=", so that a path, number or name is appended to form the line.
 */
#pragma once
// Every text the HEX disassembler writes: usage, console errors, log lines and the fixed lines of the
// ASM file.

#include <array>

namespace zepa::DisAsmTexts {

// Usage prints these to the console one per line and returns kDisAsmError; this happens when there
// are no arguments or the command file cannot be read. The array size must equal the number of
// lines, since any extra entries would be null pointers that Usage still streams.
inline constexpr std::array<const char*, 22> kUsage = {
    "===============================================================================",
    "DisAssembler, ver. 1.0",
    "Part of ZEPA, the development and debugging environment for 8-bit PIC microcontrollers.",
    "",
    "Usage: DisAssembler [<Command_File path>]<Command_File>",
    "",
    "Command file must contain lines with valid filenames:",
    "ProcType=<processor type>",
    "LogFile=<log file>",
    "InFile=<input HEX file>",
    "OutFile=<output ASM file>",
    "",
    "Example:",
    "ProcType=PIC12C508A",
    "LogFile=D:\\Projects\\ElephantDetector.LOG",
    "InFile=D:\\Projects\\ElephantDetector.HEX",
    "OutFile=D:\\Projects\\ElephantDetector.ASM",
    "",
    "Device support:",
    "PIC12C508/A, PIC12C509/A, PIC16C54/A/B/C, PIC16C56/A, PIC16C58/A/B",
    "PIC16F84/A, PIC12F629, PIC12F675, PIC16F627, PIC16F628, PIC16C554, PIC16C558,",
    "PIC16C620/A, PIC16C621/A, PIC16C622/A, PIC16C710, PIC16C711, PIC16C715",
};

// Command-file keys, compared in upper case.
inline constexpr const char* kKeyProcType = "PROCTYPE=";
inline constexpr const char* kKeyLogFile = "LOGFILE=";
inline constexpr const char* kKeyInFile = "INFILE=";
inline constexpr const char* kKeyOutFile = "OUTFILE=";

// Goes to the console rather than a log, because no log has been named; kRunWithoutParameters
// follows it on the next line.
inline constexpr const char* kLogNotSpecified = "Log file not specified!";
inline constexpr const char* kRunWithoutParameters =
    "Run DisAssembler.EXE without parameters to learn about its usage.";

// The first two log lines, written as soon as the log opens and before Translate. The underline
// has the same twelve characters as the title.
inline constexpr const char* kTitle = "DisAssembler";
inline constexpr const char* kTitleUnderline = "~~~~~~~~~~~~";
inline constexpr const char* kInputNotSpecified = "Input file not specified!";
// Followed by cmd.inFile, and only when ReadUserFile reports Missing; other read problems are
// logged with the text of UserFileProblem instead.
inline constexpr const char* kFileNotFound = "File not found: ";
// Logged when FindDisAsmProcessor rejects ProcType. That check comes after the input is read, so a
// missing input is reported first.
inline constexpr const char* kUnsupportedProcessor = "Unsupported processor type!";
inline constexpr const char* kOutputNotSpecified = "Output file not specified!";
// Followed by the output path. It covers an existing non-regular output, an output that is the
// input file and an output that cannot be opened, and it is used again when WriteCrLfLines fails.
inline constexpr const char* kCannotCreateOutput = "Cannot create output ASM file: ";
// Each of these headings is followed by its own line, kValueIndent plus the processor name or
// path.
inline constexpr const char* kProcessorType = "* ProcessorType: ";
inline constexpr const char* kInputHexFile = "* Input HEX File:    ";
inline constexpr const char* kOutputAsmFile = "* Output ASM File:   ";
inline constexpr const char* kValueIndent = "  ";
// Followed by std::to_string of the failing line number.
inline constexpr const char* kHexLoadFailed = "HEX file load failed at line: ";
inline constexpr const char* kHexLoaded = "HEX file loaded.";
inline constexpr const char* kCreatingAsm = "Creating ASM file.";
inline constexpr const char* kWarning = "Warning: ";
// Ends in "(0x" and kWarningWordsAt begins with ")", so a hex address goes between them.
inline constexpr const char* kWarningPastTop = "Warning: code past the program top (0x";
inline constexpr const char* kWarningWordsAt = ") is not disassembled: ";
inline constexpr const char* kWarningFirstAt = " word(s), the first at 0x";
inline constexpr const char* kWarningEepromPastTop = "Warning: EEPROM data past the EEPROM top is not disassembled: ";
// Begins with a space, so it continues a text placed before it.
inline constexpr const char* kWarningNoEeprom = " has no EEPROM; its data is not disassembled: ";
inline constexpr const char* kWarningBytes = " byte(s).";
// Printed to the console before the log is opened, when the log names the same file as the input,
// the output or the command file.
inline constexpr const char* kEqualLogFile =
    "Log file must differ from the command file, the input file and the output file!";
// FinishWithError writes this line, then Finish adds an empty line and kDone, so every failed log
// ends with these three lines.
inline constexpr const char* kTerminatedWithError = "Program terminated with error.";
inline constexpr const char* kDone = "Done.";

// The ASM file.
inline constexpr const char* kRule = "; =========================================================================";
inline constexpr const char* kSectionRule = "; -------------------------------------------------------------------------";
inline constexpr const char* kDisassembledFile = "; DISSASSEMBLED FILE: ";
inline constexpr const char* kInputFile = "; Input File:         ";
inline constexpr const char* kProcessor = "; Processor Type:     ";
inline constexpr const char* kList = "        LIST   N=0,  P=";
inline constexpr const char* kConfig = "        __CONFIG 0x";
inline constexpr const char* kDestinationComment = "; Destination for byte-oriented instructions";
inline constexpr const char* kEquW = "w       equ     0";
inline constexpr const char* kEquF = "f       equ     1";
inline constexpr const char* kRegisterComment = "; Register names (both SFRs and general purpose)";
inline constexpr const char* kBankNote =
    "; * Note: SFRs depending on bank selection are named using \"?\", e.g.";
inline constexpr const char* kBankNoteExample =
    ";         TMR0?OPTIONREG means TMR0 in Bank 0 and OPTIONREG in Bank 1.";
inline constexpr const char* kEquKeyword = "equ     ";
inline constexpr const char* kTargetsComment = "; Jump targets without disassembled code";
inline constexpr const char* kCodeComment = "; Disassembled code";
inline constexpr const char* kPagingNote = "; * Note: Labels cannot be shown due to program memory paging.";
inline constexpr const char* kOrgZero = "        org     0";
inline constexpr const char* kOrg = "        org     0x";
inline constexpr const char* kEepromComment = "; EEPROM data:";
inline constexpr const char* kEepromOrg = "        org     0x2100";
inline constexpr const char* kDe = "        DE      0x";
inline constexpr const char* kDw = "        DW      0x";
inline constexpr const char* kIdLocs = "        __IDLOCS 0x";
inline constexpr const char* kEnd = "        END     ; end of disassembled code";

}  // namespace zepa::DisAsmTexts
