/*
 * Holds every message, prefix and the help text that zepa-run writes. The code builds messages by
 * concatenation, so most texts are a head that a name, number or address completes: kNoEeprom plus
 * the processor name gives "no data EEPROM on PIC16F84A". Entries ending in "PIC" expect the
 * processor name to follow without a blank. Entries ending in ": " or a blank expect the user's
 * text.
 */
#pragma once
// Every text zepa-run writes, in one place.

namespace zepa::run::Text {

// The program's own name.
inline constexpr const char* kProgram = "zepa-run";
// Errors and notes share the same text, so on the error stream they look alike. Only the exit
// code, 2 or 1, tells them apart.
inline constexpr const char* kErrorPrefix = "zepa-run: ";
// Warnings add "warning: " after the program name.
inline constexpr const char* kWarningPrefix = "zepa-run: warning: ";
// Put before the break and --until notes that come with exit code 1.
inline constexpr const char* kNotePrefix = "zepa-run: ";

// Command line
inline constexpr const char* kUnknownOption = "unknown option ";
// Followed by the option that lacked its value.
inline constexpr const char* kMissingValue = "missing value after ";
inline constexpr const char* kBadNumber = "not a number: ";
// Both bounds are part of the message, so a change to the accepted range must be made here too.
inline constexpr const char* kBadCount = "the count must be a number from 1 to 1000000: ";
// Points the user at --help.
inline constexpr const char* kNoFile = "no program file given (zepa-run --help tells more)";
inline constexpr const char* kSecondFile = "only one program file can be run, not also ";
// A single message covers both cases: more than one run choice, and a wrong mix of them.
inline constexpr const char* kRunChoice = "--steps, --cycles and --until: give one (--cycles may limit --until)";
inline constexpr const char* kBadAnswer = "--answer takes yes or no, not ";
inline constexpr const char* kProjectOnly = "--demo and --app-dir go with --project";
inline constexpr const char* kProjectBuildOnly = "--trust and --build-timeout go with --project";
// The range from 1 to 86400 seconds is written into the text.
inline constexpr const char* kBadBuildTimeout = "--build-timeout takes seconds from 1 to 86400, not ";
// Begins with a line break, so the hint starts on a line of its own when it is appended.
inline constexpr const char* kTrustHint = "\r\n(zepa-run runs a project's language tool only with --trust)";
// Its examples show the NAME=LEVEL form that FindPin and the parser accept.
inline constexpr const char* kBadPin = "a pin is set as NAME=0 or NAME=1 (RB0=1, GP2=0), not ";

// Loading
inline constexpr const char* kUnknownProcessor = "unknown processor ";
// The processor name follows directly, giving for example "...model of PIC16F628".
inline constexpr const char* kNotSimulated = "the simulator has no model of PIC";
// Followed by the file name.
inline constexpr const char* kProcessorNeeded = "--proc is needed for a HEX file: ";
inline constexpr const char* kCannotRead = "cannot read ";
// Followed by the line number.
inline constexpr const char* kBadHexRecord = "bad HEX record in line ";
inline constexpr const char* kBadDebugFile = "damaged debug file ";
inline constexpr const char* kCodProcessorUnknown = "the debug file names a processor zepa does not know: ";
inline constexpr const char* kCodName = "a debug file must be named *.cod or *.COD: ";
// kRunningAs or kOtherCore follow, each completed by a processor name.
inline constexpr const char* kOtherProcessor = "the debug file was built for PIC";
inline constexpr const char* kRunningAs = ", running it as PIC";
inline constexpr const char* kOtherCore = ", whose core differs from PIC";
// Followed by the processor name, as RunZepaRun writes it.
inline constexpr const char* kNoUsart = "no USART on PIC";
// Its example shows the ANn=VOLTS form.
inline constexpr const char* kBadAnalog = "an analog input is set as ANn=VOLTS (AN0=2.5), not ";
// RunZepaRun appends the processor name, ": AN" and the channel number.
inline constexpr const char* kNoAnalog = "no such analog input on PIC";

// Project sessions
inline constexpr const char* kProjectMissing = "no such project file: ";
// Errors of project sessions start here.
inline constexpr const char* kNewProjectFirst = "new-project must be the first command";
inline constexpr const char* kNewProjectNeedsValues = "new-project needs a processor and an equipment number";
inline constexpr const char* kUnknownPart = "unknown processor ";
// The processor name comes before this text and the equipment number after it.
inline constexpr const char* kPartNotOnEquipment = " is not offered with equipment ";
inline constexpr const char* kUnknownEquipment = "no equipment of kind ";
inline constexpr const char* kProjectNotCreated = "project not created: ";
// The expected form DIR/NAME.ZPP is spelled out in the message.
inline constexpr const char* kProjectNameMissing = "the project file must be named DIR/NAME.ZPP: ";
inline constexpr const char* kProjectNotLoaded = "the project could not be loaded: ";
inline constexpr const char* kUnknownCommand = "unknown command ";
inline constexpr const char* kCommandNeedsValue = "the command needs a value: ";
inline constexpr const char* kNoCommands = "no commands given after the project";
inline constexpr const char* kNoSuchAddress = "no such label or address in the project: ";
// Followed by the watch name.
inline constexpr const char* kNoSuchWatch = "no watch of that name in the project: ";
// Dialogs as they appear on the error stream: "zepa-run: <kind>: <text>", an answered question ends
// with " -> yes" / " -> no".
inline constexpr const char* kKindError = "error: ";
// The kind texts come after the program prefix: "zepa-run: warning: <text>".
inline constexpr const char* kKindWarning = "warning: ";
inline constexpr const char* kKindInformation = "information: ";
inline constexpr const char* kKindConfirmation = "confirmation: ";
inline constexpr const char* kKindInput = "input: ";
// A hex cause value follows the "0x".
inline constexpr const char* kKindBreakWindow = "break window: cause 0x";
// Followed by the answer, yes or no.
inline constexpr const char* kAnswerArrow = " -> ";

// Running
inline constexpr const char* kLabelNotFound = "label not found: ";
// Follows kLabelNotFound and the label, and only for programs not read from a debug file.
inline constexpr const char* kNoLabels = " (a HEX file has no labels; give an address such as 0x1F)";
// Followed by the address text as typed.
inline constexpr const char* kAddressOutside = "address outside program memory: ";
// The processor name, ": " and the pin text follow.
inline constexpr const char* kUnknownPin = "no such pin on PIC";
inline constexpr const char* kNoEeprom = "no data EEPROM on PIC";
// Followed by an address such as "0x001F".
inline constexpr const char* kStoppedByBreak = "stopped by a code break at ";
// Used when the break had a zero code.
inline constexpr const char* kStoppedByEvent = "stopped by a break";
// The --until text as typed follows, then kWithinCycles.
inline constexpr const char* kUntilNotReached = "did not reach ";
// Completes the kUntilNotReached note.
inline constexpr const char* kWithinCycles = " within the cycle limit";

// Printed to out unchanged, so "%04x" and the other placeholders appear as written; they only
// describe the state line's format. The 100000000 cycles matches kDefaultUntilCycles, the exit
// codes match kExitDone, kExitStoppedEarly and kExitError, and the 4000000 shown for --clock is
// the help's stated default. A change to any of these values needs the matching change in this
// text.
inline constexpr const char* kHelp =
    "Usage: zepa-run [--proc NAME] FILE.cod|FILE.hex [run] [output] [options]\n"
    "       zepa-run --project PATH.ZPP [--demo] [--answer yes|no] [--app-dir DIR] [--trust]\n"
    "                [--build-timeout SECONDS] COMMAND...\n"
    "\n"
    "Loads a PIC program into the simulator, resets it at power-on, runs it and prints\n"
    "  pc=0x%04x w=0x%02x status=0x%02x cycles=%d\n"
    "\n"
    "Run (one of them; without any the state after reset is printed):\n"
    "  --steps N            execute N instructions (code breaks do not stop a step)\n"
    "  --cycles N           run N instruction cycles, or until a code break\n"
    "  --until LABEL|ADDR   run until the program counter reaches the label or address\n"
    "                       (0x1F hex, 31 decimal), at most 100000000 cycles or --cycles N\n"
    "\n"
    "Output:\n"
    "  --dump               the register file, 16 addresses a line, every bank\n"
    "  --eeprom             the data EEPROM, 16 bytes a line\n"
    "  --trace              one line per executed instruction: cycle, address, word,\n"
    "                       instruction, then W and STATUS after it\n"
    "\n"
    "Options:\n"
    "  --proc NAME          processor (16F84A, PIC16F628 ...); a .cod file names its own\n"
    "  --pin NAME=0|1       drive an input pin from the start (RB0=1, RA4=0, GP2=1); repeatable\n"
    "  --break LABEL|ADDR   code break: a run stops before this address; repeatable\n"
    "                       (BREAKHERE/BREAKON labels of a .cod file set them too)\n"
    "  --clock HZ           oscillator frequency for watchdog, EEPROM, timer and baud timing\n"
    "                       (4000000)\n"
    "  --analog ANn=VOLTS   the voltage at an A/D input (AN0=2.5; VDD is 5 V); repeatable\n"
    "  --uart-in TEXT|@FILE bytes for the USART's receive line, shifted in at the baud rate\n"
    "                       the program sets while its receiver is on\n"
    "  --uart-out           print what the USART sends, as it is sent (before the state line)\n"
    "  --help               this text\n"
    "\n"
    "Exit code: 0 when the run ended as asked, 1 when a break stopped it first or --until\n"
    "was not reached, 2 for errors (unknown processor, unreadable file, label not found ...).\n"
    "\n"
    "Project sessions load the project as zepa does (ZEPA.INI, debug file or build, equipment)\n"
    "and run the commands in order; every console line is printed as it is written, dialogs\n"
    "go to the error stream with their kind:\n"
    "  build  reset  run  halt  step  step-asm  step-over  step-out  step-high\n"
    "  steps N  cycles N  goto ADDR  new-pc ADDR  break ADDR  trace ADDR\n"
    "  wait MS     let the target run MS milliseconds, polling it as zepa's timer does\n"
    "  state       pc=0x%04x w=0x%02x status=0x%02x cycles=%d (cycles: the stopwatch)\n"
    "  dump        the register file as the equipment reports it, 16 addresses a line\n"
    "  console     the console window's lines\n"
    "  clear-breaks  clear-traces  set-traces   the Debug menu's bulk break and trace commands\n"
    "  eeprom      the EEPROM as the equipment reports it, 16 bytes a line\n"
    "  trace-memory  the trace memory window's lines\n"
    "  stack       the stack window's lines, one per level, with their colour tags\n"
    "  watch NAME  the value text of the watch named NAME\n"
    "  new-project PART EQUIPMENT\n"
    "              first command only: create the project from the processor's template\n"
    "              (PART as PIC12F675, EQUIPMENT the kind number: 0 DEMO, 1 XICD-TK,\n"
    "              2 VX Alpha, 4 VX Beta, 6 VXUSB), then load it\n"
    "ADDR is a label of the program or an address (0x1F hex, 31 decimal).\n"
    "  --demo           run without equipment\n"
    "  --answer yes|no  the answer to every question (yes)\n"
    "  --app-dir DIR    where ZEPA.INI, Asm/ and Hardware/ are (the program's directory)\n"
    "  --trust          let the project's own language tool run (it is refused otherwise)\n"
    "  --build-timeout SECONDS\n"
    "                   end an assembler or language tool that runs longer (no limit)\n"
    "Exit code 0 when every command ran, 2 for errors (missing project, unknown command ...).\n";

}  // namespace zepa::run::Text
