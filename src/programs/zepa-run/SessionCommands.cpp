/*
 * Turns the words after a project's options into SessionCommands before anything is loaded. Each
 * word is looked up in kVerbs; a verb marked takesValue consumes the following word as its value,
 * new-project consumes two and is allowed only first, and the numbers of wait, steps and cycles
 * are checked here. The first word that cannot be understood ends parsing with an error.
 */
#include "SessionCommands.h"

#include "RunOptions.h"
#include "ZepaRunTexts.h"

#include "core/debug/RunControl.h"

#include <limits>

namespace zepa::run {

namespace {

struct VerbRow {
    const char* name;
    SessionVerb verb;
    bool takesValue;
};

constexpr VerbRow kVerbs[] = {
    {"build", SessionVerb::Build, false},        {"reset", SessionVerb::Reset, false},
    {"run", SessionVerb::Run, false},            {"halt", SessionVerb::Halt, false},
    {"step", SessionVerb::Step, false},          {"step-asm", SessionVerb::StepAsm, false},
    {"step-over", SessionVerb::StepOver, false}, {"step-out", SessionVerb::StepOut, false},
    {"step-high", SessionVerb::StepHigh, false}, {"steps", SessionVerb::Steps, true},
    {"cycles", SessionVerb::Cycles, true},       {"goto", SessionVerb::Goto, true},
    {"new-pc", SessionVerb::NewPc, true},        {"break", SessionVerb::Break, true},
    {"trace", SessionVerb::Trace, true},         {"wait", SessionVerb::Wait, true},
    {"state", SessionVerb::State, false},        {"dump", SessionVerb::Dump, false},
    {"console", SessionVerb::Console, false},
    {"clear-breaks", SessionVerb::ClearBreaks, false},
    {"clear-traces", SessionVerb::ClearTraces, false},
    {"set-traces", SessionVerb::SetTraces, false},
    {"eeprom", SessionVerb::Eeprom, false},
    {"trace-memory", SessionVerb::TraceMemory, false},
    {"stack", SessionVerb::Stack, false},        {"watch", SessionVerb::Watch, true},
};

constexpr const char* kNewProject = "new-project";

}  // namespace

ParsedCommands ParseSessionCommands(const std::vector<std::string>& words)
{
    ParsedCommands parsed;
    if (words.empty()) {
        parsed.error = Text::kNoCommands;
        return parsed;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == kNewProject) {
            if (i != 0) {
                parsed.error = Text::kNewProjectFirst;
                return parsed;
            }
            // Two words must follow: "new-project X" alone has size 2, and 0+2 >= 2 refuses it.
            if (i + 2 >= words.size()) {
                parsed.error = Text::kNewProjectNeedsValues;
                return parsed;
            }
            // The part goes to value and the equipment kind to second; i skips both words.
            parsed.commands.push_back({SessionVerb::NewProject, words[i], words[i + 1], words[i + 2]});
            i += 2;
            continue;
        }
        const VerbRow* row = nullptr;
        // Names are unique, so the last match is the only one.
        for (const VerbRow& candidate : kVerbs) {
            if (words[i] == candidate.name)
                row = &candidate;
        }
        if (!row) {
            parsed.error = Text::kUnknownCommand + words[i];
            return parsed;
        }
        SessionCommand command{row->verb, row->name, {}, {}};
        if (row->takesValue) {
            if (i + 1 >= words.size()) {
                parsed.error = Text::kCommandNeedsValue + words[i];
                return parsed;
            }
            // The next word is taken even if it is itself a verb: "goto run" goes to a label named
            // run.
            command.value = words[++i];
        }
        // The counts go to the counted step's own input checks as typed; only the wait is ours.
        if (row->verb == SessionVerb::Wait) {
            // Milliseconds must fit 32 bits; zero is accepted.
            const auto ms = ParseNumber(command.value);
            if (!ms || *ms > std::numeric_limits<uint32_t>::max()) {
                parsed.error = Text::kBadNumber + command.value;
                return parsed;
            }
        }
        // A count the step dialog would refuse (only in the console nobody reads here) is an error, not a
        // command that silently does nothing.
        if (row->verb == SessionVerb::Steps || row->verb == SessionVerb::Cycles) {
            const auto count = ParseNumber(command.value);
            // Accepts 1 up to RunControl::kMaxCount, in decimal or 0x hex.
            if (!count || *count < 1 || *count > static_cast<uint64_t>(RunControl::kMaxCount)) {
                parsed.error = Text::kBadCount + command.value;
                return parsed;
            }
        }
        parsed.commands.push_back(std::move(command));
    }
    return parsed;
}

}  // namespace zepa::run
