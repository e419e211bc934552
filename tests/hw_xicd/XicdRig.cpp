/*
 * Builds the test rig that the hardware tests share: simulated parallel ports with the TORNIK
 * model, the port access layer in driver or direct mode, and the equipment controller bound to the
 * rig's console, UI, clock, options, project and image. LoadProgram assembles source with gpasm in
 * a per-rig temporary directory and reads the result through the debug-info reader into the image.
 * ChipProgram, ChipEeprom and ChipStatus read the simulated chip back for comparison.
 * ScriptedTornik models a bit-serial byte link on the data and status lines, and the StartLines
 * helpers give the console output expected from a start-up.
 */
#include "XicdRig.h"

#include "core/device/ProcessorIndexes.h"
#include "core/image/DebugInfoReader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace zepa::xtest {

namespace {

// Data bit 2 enables the link, bit 1 is the clock and bit 0 carries the data inverted. A status
// read always has the low five bits set, and bit 5 carries the reply bit inverted.
constexpr uint8_t kLinkEnable = 0x04;
constexpr uint8_t kClock = 0x02;
constexpr uint8_t kDataInverted = 0x01;
constexpr uint8_t kStatusIdle = 0x1F;
constexpr uint8_t kReplyInverted = 0x20;

// Both backends are filled in whatever the mode, so mode is the only field that differs between
// the two rig variants.
PortAccessBackends Backends(PortAccessMode mode, PortDriverLink& link, PortIo& direct)
{
    PortAccessBackends backends;
    backends.mode = mode;
    backends.driver = &link;
    backends.direct = &direct;
    return backends;
}

// The random suffix keeps rigs from sharing a directory, and the trailing slash lets callers
// append file names directly.
std::string MakeWorkDirectory()
{
    std::random_device random;
    const auto dir = std::filesystem::temp_directory_path() / ("zepa_hw_xicd_" + std::to_string(random()));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

// constants becomes the movlw operand and eeprom the de list at 0x2100. The rest of the program is
// fixed, so two builds differ only in those spots.
std::string ProgramText(const char* constants, const char* eeprom)
{
    return std::string(R"(
    list p=16f877
    #include <p16f877.inc>
    __config _CP_OFF & _DEBUG_ON & _WDT_OFF & _XT_OSC & _PWRTE_ON & _LVP_OFF & _BODEN_OFF
counter equ 0x20
acc     equ 0x21
    org 0
    goto start
    org 4
    retfie
start:
    clrf counter
    clrf acc
    movlw )") + constants + R"(
loop:
    incf counter, f
    addwf acc, f
    goto loop
    org 0x2100
    de )" + eeprom + R"(
    end
)";
}

}  // namespace

// OtherProgram differs from CounterProgram in one program word only, and OtherEepromProgram only
// in its EEPROM bytes.
std::string CounterProgram() { return ProgramText("5", "1, 2, 3"); }
std::string OtherProgram() { return ProgramText("7", "1, 2, 3"); }
std::string OtherEepromProgram() { return ProgramText("5", "9, 8, 7"); }

// ---- ScriptedTornik -----------------------------------------------------------------------------------

void ScriptedTornik::DataWritten(uint8_t data)
{
    // Dropping link enable discards any partial byte, so the next byte starts from bit 0 when the
    // link is enabled again.
    const uint8_t previous = lines_;
    lines_ = data;
    if (!(data & kLinkEnable)) {
        bits_ = 0;
        shift_ = 0;
        return;
    }
    const bool clockWas = previous & kClock;
    const bool clockIs = data & kClock;
    // On a falling clock edge the next reply bit is presented, most significant first, from the
    // reply for the byte count so far. For example, with bits_ at 0 this presents bit 7. On a
    // rising edge the data line is shifted in inverted, so a low data line gives a 1, and the
    // eighth bit completes a byte in received.
    if (clockWas && !clockIs) outBit_ = (ReplyOf(received.size()) >> (7 - bits_)) & 1;
    if (!clockWas && clockIs) {
        shift_ = static_cast<uint8_t>((shift_ << 1) | ((data & kDataInverted) ? 0 : 1));
        if (++bits_ == 8) {
            received.push_back(shift_);
            bits_ = 0;
        }
    }
}

// A reply bit of 1 reads as 0x1F and a reply bit of 0 as 0x3F.
uint8_t ScriptedTornik::StatusRead() { return static_cast<uint8_t>(kStatusIdle | (outBit_ ? 0 : kReplyInverted)); }

// ---- XicdRig ----------------------------------------------------------------------------------------------

XicdRig::XicdRig(PortAccessMode mode)
    : ports(sim::MakeSimulatedParallelPorts(clock)),
      link(*ports),
      direct(ports->OpenHandle()),
      access(console, ui, clock, Backends(mode, link, *direct)),
      ctrl(EquipmentBindings{console, ui, clock, options, project, processor, *image, running, *this, ZEPA_APP_DIR}),
      workDirectory_(MakeWorkDirectory())
{
    LptBaseTable table{};
    const auto bases = sim::SimulatedParallelPorts::LptBases();
    // Index 0 stays zero and the n-th simulated base goes to index n+1, so LPT1 sits at index 1.
    for (std::size_t n = 0; n < bases.size(); ++n) table[n + 1] = bases[n];
    access.SetLptBaseTable(table);

    // Mode 3 is what gives the "LPT3, LPT base address: 0x0268" line that StartLinesConfigured
    // expects.
    options.TKModeLPT = 3;
    project.Equipment = EquipmentKind::XicdTk;
    project.ProcType = static_cast<uint8_t>(Proc::PIC16F877);
    project.ShowHeaderInfo = false;
    processor = SelectProcessor(Proc::PIC16F877);
    image->Clear(BlankWord(processor));
}

XicdRig::~XicdRig()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(workDirectory_, ignored);
}

void XicdRig::UseSpareBase(sim::LptDevice& device)
{
    // Plugging the device and selecting mode 5 with that base sends the controller's accesses
    // through the device; this must happen before InitEquipment to take effect.
    ports->Bus().Plug(kSpareBase, &device);
    options.TKModeLPT = 5;
    options.TKBaseLPTx = kSpareBase;
}

std::string XicdRig::LoadProgram(const std::string& source)
{
    std::vector<std::string> messages;
    // An empty string means success; any message from the debug reader also counts as a failure,
    // reported by its first text.
    const std::string result = LoadProgram(source, ZEPA_APP_DIR, messages);
    if (!result.empty()) return result;
    if (!messages.empty()) return "debug file read with a message: " + messages.front();
    return "";
}

std::string XicdRig::LoadProgram(const std::string& source, const std::string& applicationDirectory,
                                 std::vector<std::string>& messages)
{
    {
        std::ofstream out(workDirectory_ + "prog.asm");
        out << source;
    }
    // gpasm's output goes to a log, and a nonzero exit returns the log text as the failure.
    const std::string command = "cd " + workDirectory_ + " && gpasm -p 16f877 -o prog.hex prog.asm > gpasm.log 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::ifstream log(workDirectory_ + "gpasm.log");
        std::stringstream text;
        text << log.rdbuf();
        return "gpasm failed: " + text.str();
    }
    // The image is cleared before reading, so words from an earlier program cannot survive into
    // the new one.
    image->Clear(BlankWord(processor));
    DebugReadContext context;
    context.applicationDirectory = applicationDirectory;
    context.projectDirectory = workDirectory_;
    context.projectName = "prog";
    context.equipment = project.Equipment;
    context.checkCodTime = false;
    DebugInfo info;
    ConsoleLog readLog;
    ScriptedUi readUi;
    DebugReadTarget target{project.ProcType, processor, *image, info, readLog, readUi, nullptr};
    const CodResult read = ReadDebugInfo(context, target);
    if (read != CodResult::Read) return "debug file not read: " + std::to_string(static_cast<int>(read));
    messages.clear();
    for (const auto& message : readUi.Messages()) messages.push_back(message.text);
    return "";
}

std::vector<std::string> XicdRig::LinesFrom(std::size_t first) const
{
    const auto& lines = console.Lines();
    // A start at or past the end gives an empty list instead of an invalid range.
    if (first >= lines.size()) return {};
    return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()};
}

std::vector<uint16_t> XicdRig::ChipProgram()
{
    std::vector<uint16_t> words;
    for (uint16_t a = 0; a <= processor.programTop; ++a)
        words.push_back(static_cast<uint16_t>(Tornik().Target().Core().ProgramWord(a) & 0x3FFF));
    return words;
}

std::vector<uint8_t> XicdRig::ChipEeprom()
{
    std::vector<uint8_t> bytes;
    for (uint16_t n = 0; n <= processor.eepromTop; ++n) bytes.push_back(Tornik().Target().Core().Eeprom(n));
    return bytes;
}

std::vector<uint16_t> XicdRig::ImageProgram() const
{
    // This takes programTop+1 words, the same count ChipProgram returns, so the two vectors
    // compare element by element.
    return {image->words.begin(), image->words.begin() + processor.programTop + 1};
}

uint8_t XicdRig::ChipStatus() { return Tornik().Module().Status(); }

std::string HwxIdentification()
{
    std::ifstream file(std::string(ZEPA_APP_DIR) + "Hardware/XICD-TK.HWX", std::ios::binary);
    std::string id;
    // The identification is every byte of the file up to the first 0x7F byte or the end of the
    // file.
    for (std::istreambuf_iterator<char> in(file), end; in != end && static_cast<uint8_t>(*in) != 0x7F; ++in) id += *in;
    return id;
}

std::vector<std::string> StartLinesConfigured()
{
    // These are the lines of a start-up that finds the FPGA already configured.
    return {"",
            "Port selection     : LPT3, LPT base address: 0x0268",
            "Linux platform: driver (PELMIo service)",
            "Driver \"pelmio.sys\" opened OK.",
            "LPT Access: OK",
            "Hardware access: Checking / establishing connection... ",
            "OK"};
}

std::vector<std::string> StartLinesWithConfiguration()
{
    std::vector<std::string> lines = StartLinesConfigured();
    const std::vector<std::string> fpga = {"FPGA config file   : " + std::string(ZEPA_APP_DIR) + "Hardware/XICD-TK.HWX",
                                           "FPGA initialization: OK", "FPGA configuration...", "FPGA ID:",
                                           HwxIdentification(), "FPGA configuration done."};
    // The FPGA block follows the final "OK" line, giving the lines of a start-up that loads the
    // FPGA.
    lines.insert(lines.end(), fpga.begin(), fpga.end());
    return lines;
}

}  // namespace zepa::xtest
