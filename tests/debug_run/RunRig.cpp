/*
 * Builds a test session around a fake clock and a scripted user, writes the test program to a
 * fresh temporary directory, assembles it with gpasm and loads its debug file into the session.
 * The constructor only picks the equipment and processor. Start must run before any command, and
 * it returns either the failure text or an empty string. Pc and SetPc use the equipment when its
 * hardware is enabled and the data memory image in DEMO. The destructor releases the equipment
 * before deleting the directory.
 */
#include "RunRig.h"

#include "core/device/ProcessorIndexes.h"
#include "core/hw/HwCtrl.h"
#include "core/image/DebugInfoReader.h"
#include "core/session/SessionEquipment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace zepa::test {

// The assembled layout has to match the addresses in prog, with spin at 10.
const char* const kStepProgram = R"(; run control test program
    list p=16f628
    #include <p16f628.inc>
    __config _XT_OSC & _WDT_OFF & _PWRTE_ON & _LVP_OFF
count equ 0x20
    org 0
    clrf count
loop:
    incf count, f
    movf count, w
    call sub
    goto loop
sub:
    nop
    call inner
    return
inner:
    nop
    retlw 5
spin:
    goto spin
    end
)";

namespace {

std::string MakeDirectory()
{
    std::random_device random;
    // A random suffix keeps rigs that exist at the same time from sharing a directory.
    const auto dir = std::filesystem::temp_directory_path() / ("zepa_debug_run_" + std::to_string(random()));
    std::filesystem::create_directories(dir);
    // The trailing slash lets callers append file names directly.
    return dir.string() + "/";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

RunRig::RunRig(Equipment equipment)
    : session(ui, clock, ZEPA_APP_DIR, std::filesystem::temp_directory_path().string(), 1280),
      engine(session),
      run(engine.Control()),
      directory_(MakeDirectory()),
      equipment_(equipment)
{
    // Both simulations are switched on, on ports 2 and 3, so whichever equipment the project names
    // can come up.
    session.Options().SimulateVxBeta = SimulationChoice::On;
    session.Options().BetaModeLPT = 2;
    session.Options().SimulateTornik = SimulationChoice::On;
    session.Options().TKModeLPT = 3;
    session.Project().Equipment = equipment == Equipment::VxBeta   ? EquipmentKind::VxBeta
                                  : equipment == Equipment::XicdTk ? EquipmentKind::XicdTk
                                                                   : EquipmentKind::Demo;
    // XICD-TK uses the 16F877 and the others use the 16F628. Start passes the same choice to
    // gpasm.
    const int processor = equipment == Equipment::XicdTk ? Proc::PIC16F877 : Proc::PIC16F628;
    session.Project().ProcType = static_cast<uint8_t>(processor);
    if (equipment == Equipment::XicdTk) session.Project().ShowHeaderInfo = false;
    session.Processor() = SelectProcessor(processor);
    session.Image().Clear(BlankWord(session.Processor()));
}

RunRig::~RunRig()
{
    // The equipment is released before the directory goes. The error_code overload keeps a failed
    // removal from throwing in the destructor.
    session.Equipment().Release(session);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::string RunRig::Start(const char* source)
{
    {
        std::ofstream out(directory_ + "prog.asm");
        out << source;
    }
    // The assembler's output goes to gpasm.log, which is returned as the failure text when the
    // command exits non-zero.
    const std::string command =
        "cd " + directory_ + " && gpasm -p " + (equipment_ == Equipment::XicdTk ? "16f877" : "16f628") +
        " -o prog.hex prog.asm > gpasm.log 2>&1";
    if (std::system(command.c_str()) != 0) return "gpasm failed: " + ReadFile(directory_ + "gpasm.log");

    DebugReadContext context;
    context.applicationDirectory = ZEPA_APP_DIR;
    context.projectDirectory = directory_;
    context.projectName = "prog";
    context.equipment = session.Project().Equipment;
    context.checkCodTime = false;
    DebugReadTarget target{session.Project().ProcType, session.Processor(), session.Image(), session.Debug(),
                           session.Console(), ui, nullptr};
    const CodResult read = ReadDebugInfo(context, target);
    if (read != CodResult::Read) return "debug file not read: " + std::to_string(static_cast<int>(read));
    // No trace requests: the reader asks for them everywhere, the tests toggle their own.
    for (uint8_t& attributes : session.Image().addressAttributes) attributes &= ~AddressAttribute::Trace;

    // The answers are queued before StartEquipment, which asks its question during the call.
    if (equipment_ == Equipment::VxBeta) ui.QueueAnswer(MsgAnswer::Ok);  // the hardware confirmation
    if (equipment_ == Equipment::XicdTk) ui.QueueAnswer(MsgAnswer::Yes);  // program the chip for debugging
    session.Equipment().StartEquipment(session);
    // A non-DEMO rig whose hardware did not come up reports the console lines explaining why.
    if (equipment_ != Equipment::Demo && !Hardware()) {
        std::string lines;
        for (const std::string& line : Lines()) lines += line + "\n";
        return "the simulated equipment did not come up:\n" + lines;
    }
    ClearConsole();
    return {};
}

uint16_t RunRig::Pc()
{
    return Hardware() ? session.Hw().ReadPc() : session.Hw().Data().Pc();
}

void RunRig::SetPc(uint16_t pc)
{
    // The target is halted first. The PC is then written to both the image and the equipment, so
    // Pc agrees in either mode.
    session.Hw().Halt();
    session.Hw().Data().SetPc(pc);
    session.Hw().WritePc(pc);
}

void RunRig::RunFor(uint32_t ms)
{
    clock.Advance(ms);
    engine.Poll();
}

void RunRig::Refresh()
{
    // The break is reported only when the poll saw one, and then cleared so the next refresh
    // doesn't repeat the report.
    if (!engine.Target().breakDetected) return;
    engine.Execute(DebugCommand::BreakReport, {});
    engine.ClearBreak();
}

CommandContext RunRig::InSourceAt(int address) const
{
    const uint32_t entry = session.Debug().lineMap[static_cast<std::size_t>(address)];
    // The selection has a source line only when the address maps to a line.
    return {ActiveView::SourceCode, address, entry != kNoLine, entry};
}

CommandContext RunRig::InSourceLine(int lineIndex) const
{
    // The file is taken from address 0's map entry, which the test program's own code occupies.
    const int file = DebugInfo::MapFile(session.Debug().lineMap[0]);
    return {ActiveView::SourceCode, 0, false, DebugInfo::MapEntry(file, lineIndex)};
}

std::vector<std::string> RunRig::Lines() const
{
    return {session.Console().Lines().begin(), session.Console().Lines().end()};
}

}  // namespace zepa::test
