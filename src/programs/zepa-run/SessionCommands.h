#pragma once
// The commands of a project session, read from the command line before anything is loaded so that a
// typing error costs nothing: each word is a command, some take the next word as their value.

#include <optional>
#include <string>
#include <vector>

namespace zepa::run {

enum class SessionVerb {
    Build, Reset, Run, Halt, Step, StepAsm, StepOver, StepOut, StepHigh,
    Steps, Cycles, Goto, NewPc, Break, Trace, Wait, State, Dump, Console,
    ClearBreaks, ClearTraces, SetTraces, Eeprom, TraceMemory,
    Stack, Watch, NewProject,
};

struct SessionCommand {
    SessionVerb verb = SessionVerb::State;
    std::string name;   // as typed, for messages
    std::string value;  // count, address or label, milliseconds, processor; empty for the others
    std::string second; // new-project's equipment kind number
};

struct ParsedCommands {
    std::vector<SessionCommand> commands;
    std::string error;  // empty when every word was understood
};

// "new-project PART EQUIPMENT" creates the project before it is loaded, so it may only come first.
ParsedCommands ParseSessionCommands(const std::vector<std::string>& words);

}  // namespace zepa::run
