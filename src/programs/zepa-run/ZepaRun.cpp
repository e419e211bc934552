/*
 * Loads one PIC program file into a simulator core and runs it as the command line asks, unless a
 * project is named, which is handed to RunProjectSession instead. RunZepaRun parses the options,
 * loads the file, creates a core for its processor and fills it in Load, ending with a power-on
 * reset. MakePlan then checks every label, address and pin name against that loaded core, before
 * anything is changed or run. Next come break and trace marks, pin and analog inputs and the
 * serial line. Run does the run and picks the exit code, and the state line and dumps follow. Each
 * failure before the run returns kExitError through fail.
 */
#include "ZepaRun.h"

#include "ConsoleUi.h"
#include "ProjectSession.h"
#include "RunOptions.h"
#include "RunnerOutput.h"
#include "TargetProgram.h"
#include "ZepaRunTexts.h"
#include "core/base/NumberFormat.h"
#include "sim/pic/PicCore.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>

namespace zepa::run {

namespace {

// Cycles an --until run may take when no --cycles limits it: a hang guard of a few seconds.
constexpr uint64_t kDefaultUntilCycles = 100'000'000;

// Four hex digits after "0x", so address 0x1F reads "0x001F".
std::string AddressText(uint16_t address) { return "0x" + HexWord(address); }

// A label or a number (0x hex, else decimal) within program memory.
std::optional<uint16_t> ResolveAddress(const std::string& text, const TargetProgram& program,
                                       const sim::PicCore& core, std::string& error)
{
    // A number is tried before a label, so a label whose name parses as a number can never be
    // reached by name.
    if (const auto number = ParseNumber(text)) {
        // With a ProgramSize of 1024, "0x3FF" passes and "0x400" or "1024" fails here.
        if (*number >= core.ProgramSize()) {
            error = Text::kAddressOutside + text;
            return std::nullopt;
        }
        return static_cast<uint16_t>(*number);
    }
    if (const auto address = FindLabel(program, text))
        return address;
    // The hint about HEX files is added only when the program did not come from a debug file, the
    // only source of labels.
    error = Text::kLabelNotFound + text + (program.fromDebugFile ? "" : Text::kNoLabels);
    return std::nullopt;
}

// port is the index FindPort returned; -1 means no port matched.
struct InputPin {
    int port = -1;
    int bit = 0;
};

// "RB0" (port letter and bit) or "GP2" (GPIO), either case.
std::optional<InputPin> FindPin(const sim::PicCore& core, std::string name)
{
    // The name is taken by value and upper-cased in place, so "rb0" and "gp2" match while the
    // caller's text stays as typed.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string port;
    std::string bitText;
    // Only three-character names pass: "GP2" gives port "GPIO" and bit text "2", "RB0" gives port
    // "B" and bit "0", and "RA10" is rejected. The length check also keeps bitText non-empty for
    // the test below.
    if (name.size() == 3 && name.compare(0, 2, "GP") == 0) {
        port = "GPIO";
        bitText = name.substr(2);
    } else if (name.size() == 3 && name[0] == 'R') {
        port = name.substr(1, 1);
        bitText = name.substr(2);
    } else {
        return std::nullopt;
    }
    // Only bits 0 to 7 are accepted.
    if (bitText[0] < '0' || bitText[0] > '7')
        return std::nullopt;
    InputPin pin{core.FindPort(port), bitText[0] - '0'};
    // The port must exist and its pins mask must have the bit, so a bit the port lacks is refused
    // even when the letter is right.
    if (pin.port < 0 || !(core.Port(pin.port).pins & (1u << pin.bit)))
        return std::nullopt;
    return pin;
}

// processor.index selects the entry in ProcessorList whose name is used in messages.
std::string ProcessorName(const TargetProgram& program) { return ProcessorList()[program.processor.index].name; }

// ClearProgram runs first, so addresses past the file's words do not keep anything loaded before.
// The clock is set only when --clock was given, and the power-on reset comes after the words,
// configuration word, EEPROM and clock are in place.
void Load(sim::PicCore& core, const TargetProgram& program, const RunOptions& options)
{
    core.ClearProgram();
    // Words beyond program memory are dropped without a message: a 2048-word image on a 1024-word
    // part loads words 0 to 1023.
    const std::size_t words = std::min<std::size_t>(program.words.size(), core.ProgramSize());
    core.LoadProgram(std::span<const uint16_t>(program.words.data(), words));
    core.SetConfigWord(program.configWord);
    for (std::size_t a = 0; a < program.eeprom.size(); ++a)
        core.SetEeprom(static_cast<uint16_t>(a), program.eeprom[a]);
    if (options.clockHz)
        core.SetClockHz(*options.clockHz);
    core.Reset(sim::ResetKind::PowerOn);
}

// Everything the command line names, checked against the program before anything runs.
struct Plan {
    // The file's own break requests come first, then the --break ones. An address named twice only
    // sets the same attribute bit twice.
    std::vector<uint16_t> breaks;
    // Set only for an --until run; Run dereferences it in that case alone.
    std::optional<uint16_t> until;
    // Each pin with the level to drive it at from the start.
    std::vector<std::pair<InputPin, bool>> pins;
};

// The checks run in order and stop at the first failure, leaving its text in error. Names are
// resolved against the loaded core, so Load must come first.
std::optional<Plan> MakePlan(const RunOptions& options, const TargetProgram& program, const sim::PicCore& core,
                             std::string& error)
{
    Plan plan;
    plan.breaks = program.breaks;
    for (const std::string& text : options.breaks) {
        const auto address = ResolveAddress(text, program, core, error);
        if (!address)
            return std::nullopt;
        plan.breaks.push_back(*address);
    }
    // This ensures plan.until holds a value whenever Run takes the Until case.
    if (options.run == RunKind::Until) {
        plan.until = ResolveAddress(options.until, program, core, error);
        if (!plan.until)
            return std::nullopt;
    }
    for (const PinSetting& setting : options.pins) {
        const auto pin = FindPin(core, setting.pin);
        if (!pin) {
            error = std::string(Text::kUnknownPin) + ProcessorName(program) + ": " + setting.pin;
            return std::nullopt;
        }
        plan.pins.emplace_back(*pin, setting.level);
    }
    // Asking for --eeprom on a part with no data EEPROM is an error here, not an empty dump.
    if (options.eeprom && core.EepromSize() == 0) {
        error = Text::kNoEeprom + ProcessorName(program);
        return std::nullopt;
    }
    return plan;
}

// The note for a run that a break ended before it got where it was asked to.
std::string BreakNote(const sim::PicCore& core)
{
    // A nonzero code marks a code break, reported with the address the program counter stopped at.
    // Any other break gets the general note.
    if (core.LastBreak().code)
        return Text::kStoppedByBreak + AddressText(core.Pc());
    return Text::kStoppedByEvent;
}

// Returns kExitDone when the run ended as asked, kExitStoppedEarly when a break or the cycle limit
// ended it first. Notes go to err.
int Run(sim::PicCore& core, const RunOptions& options, const Plan& plan, std::ostream& err)
{
    switch (options.run) {
    case RunKind::None:
        return kExitDone;
    case RunKind::Steps:
        // Step is called count times with no break check, which matches the help's promise that
        // code breaks do not stop a step.
        for (uint64_t i = 0; i < options.count; ++i)
            core.Step();
        return kExitDone;
    case RunKind::Cycles:
        if (core.Run(options.count) == sim::StopReason::Break) {
            err << Text::kNotePrefix << BreakNote(core) << '\n';
            return kExitStoppedEarly;
        }
        return kExitDone;
    case RunKind::Until: {
        const uint16_t target = *plan.until;
        // Already at the target, for example an --until naming the reset address: done without
        // running a cycle.
        if (core.Pc() == target)
            return kExitDone;
        // Without --cycles the run is bounded by kDefaultUntilCycles, the 100000000 the help text
        // names.
        const sim::StopReason r = core.RunTo(target, options.cycleLimit.value_or(kDefaultUntilCycles));
        // A code break at the target itself counts as reaching it. With --break X --until X,
        // stopping before X still exits with kExitDone.
        if (r == sim::StopReason::Break && core.LastBreak().code && core.Pc() == target)
            return kExitDone;
        if (r == sim::StopReason::Break)
            err << Text::kNotePrefix << BreakNote(core) << '\n';
        else
            err << Text::kNotePrefix << Text::kUntilNotReached << options.until << Text::kWithinCycles << '\n';
        return kExitStoppedEarly;
    }
    }
    return kExitDone;
}

}  // namespace

int RunZepaRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ParsedOptions parsed = ParseRunOptions(args);
    const RunOptions& options = parsed.options;
    // Help is answered before the parse result is checked, so --help works even with other bad
    // options.
    if (options.help) {
        out << Text::kHelp;
        return kExitDone;
    }
    // Each error is printed with the program's prefix and ends the run with exit code 2.
    auto fail = [&err](const std::string& text) {
        err << Text::kErrorPrefix << text << '\n';
        return kExitError;
    };
    if (!parsed.Ok())
        return fail(parsed.error);
    // A project session skips the file loading below entirely.
    if (!options.project.empty())
        return RunProjectSession(options, out, err);

    // Warnings from the debug-file reader go to the error stream through this Ui.
    ConsoleUi ui(err);
    const TargetLoad load = LoadTargetProgram(options.file, options.processor, ui);
    if (!load.program)
        return fail(load.error);
    const TargetProgram& program = *load.program;

    // A processor with no simulator model yields no core, which is reported as an error rather
    // than run.
    const std::unique_ptr<sim::PicCore> core = sim::PicCore::Create(program.processor);
    if (!core)
        return fail(Text::kNotSimulated + ProcessorName(program));
    Load(*core, program, options);

    std::string error;
    const std::optional<Plan> plan = MakePlan(options, program, *core, error);
    if (!plan)
        return fail(error);

    // OR keeps whatever attributes the address already had.
    for (const uint16_t address : plan->breaks)
        core->SetAttributes(address, static_cast<uint8_t>(core->Attributes(address) | sim::AddressAttr::Break));
    if (options.trace) {
        // Every address in program memory gets the trace mark, so each executed instruction
        // reaches the sink as one line on out.
        for (uint16_t a = 0; a < core->ProgramSize(); ++a)
            core->SetAttributes(a, static_cast<uint8_t>(core->Attributes(a) | sim::AddressAttr::Trace));
        core->SetTraceSink([&out, &program](const sim::TraceRecord& r) {
            out << TraceLine(r, program.processor) << '\n';
        });
    }
    for (const auto& [pin, level] : plan->pins)
        core->SetPinInput(pin.port, pin.bit, level);

    // Analog channels are checked here, outside MakePlan, but still before anything runs.
    for (const AnalogSetting& a : options.analog) {
        if (a.channel >= core->AnalogChannelCount())
            return fail(Text::kNoAnalog + ProcessorName(program) + ": AN" + std::to_string(a.channel));
        core->SetAnalogInput(a.channel, a.volts);
    }

    // The serial line: what the target sends goes out as it is sent; its state line keeps a line
    // of its own.
    if ((options.uartIn || options.uartOut) && !core->HasUsart())
        return fail(Text::kNoUsart + ProcessorName(program));
    if (options.uartIn) {
        // "@in.bin" reads the bytes of the file in.bin unchanged. Any other text is sent as it
        // stands, and an empty text queues nothing.
        std::string bytes = *options.uartIn;
        if (!bytes.empty() && bytes[0] == '@') {
            std::ifstream in(bytes.substr(1), std::ios::binary);
            if (!in)
                return fail(Text::kCannotRead + bytes.substr(1));
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // All bytes are queued before the run starts.
        for (const char c : bytes)
            core->UartReceive(static_cast<uint8_t>(c));
    }
    // lastSent starts as '\n' so a run that sends nothing, or ends its output with a newline, adds
    // no blank line before the state line.
    char lastSent = '\n';
    if (options.uartOut) {
        core->SetUartSink([&out, &lastSent](uint8_t byte) {
            lastSent = static_cast<char>(byte);
            // Each byte is flushed at once, so the output appears as it is sent.
            out.put(lastSent);
            out.flush();
        });
    }

    const int code = Run(*core, options, *plan, err);
    // Output that did not end in a newline gets one, so the state line starts on a line of its
    // own.
    if (lastSent != '\n')
        out << '\n';

    // The state line is printed whatever the exit code, including runs a break stopped early.
    out << StateLine(*core) << '\n';
    if (options.dump)
        out << RegisterDump(*core);
    if (options.eeprom)
        out << EepromDump(*core);
    out.flush();
    return code;
}

}  // namespace zepa::run
