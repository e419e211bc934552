/*
 * Runs a headless zepa-run project session. The command list is parsed first. A Runner then builds
 * a Session with a console Ui, a debug engine and a project builder. It loads the project,
 * creating it first when the list begins with a new-project command, and executes each command in
 * turn through the same debug commands zepa's menus issue. The context passed with a command
 * stands in for the active window, and after a command Refresh reports any break a poll has seen.
 */
#include "ProjectSession.h"

#include "ConsoleUi.h"
#include "SessionCommands.h"
#include "SessionOutput.h"
#include "ZepaRun.h"
#include "ZepaRunTexts.h"
#include "core/debug/DebugEngine.h"
#include "core/debug/RunBuildHost.h"
#include "core/debug/SessionBuilder.h"
#include "core/hw/HwCtrl.h"
#include "core/platform/Clock.h"
#include "core/platform/Paths.h"
#include "core/platform/Process.h"
#include "core/session/LoadProject.h"
#include "core/session/NewProjectSetup.h"
#include "core/session/ProjectDebugInfo.h"
#include "core/session/ProjectLoadStages.h"
#include "core/session/ProjectShell.h"
#include "core/views/StackView.h"
#include "core/views/WatchValue.h"
#include "core/session/Session.h"
#include "core/session/SessionEquipment.h"
#include "core/session/StartUp.h"
#include "core/views/ColorTags.h"
#include "core/views/TraceView.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zepa::run {

namespace {

// Nobody looks at window arrangements here; a project that cannot be loaded ends the session.
constexpr int kScreenWidth = 1024;
// zepa's main timer: how often a waiting session polls the target.
constexpr uint32_t kPollIntervalMs = 300;
// Added after the project path to the start parameters when the options ask for the demo.
constexpr const char* kDemoParameter = "/DEMO";

// Keeps the last applied layout so that CollectLayout hands back what ApplyLayout was given.
// ShowReducedChooser answers Quit, so no reduced choice is ever taken.
class HeadlessShell final : public ProjectShell {
public:
    void HideDebugWindows() override {}
    void SetMainCaption(const std::string&) override {}
    void ApplyLayout(const WindowLayout& layout) override { layout_ = layout; }
    WindowLayout CollectLayout() override { return layout_; }
    void SetEquipmentLabel(const std::string&) override {}
    ReducedChoice ShowReducedChooser() override { return ReducedChoice::Quit; }

private:
    WindowLayout layout_{};
};

// The load steps zepa's main window adds: the debug file (built when it cannot be used), then the
// equipment.
class HeadlessLoadStages final : public ProjectLoadStages {
public:
    explicit HeadlessLoadStages(SessionBuilder& builder) : builder_(builder) {}
    void LoadDebugInfo(Session& session) override
    {
        LoadProjectDebugInfo(session, &builder_);
        FollowWatchSymbols(session);
    }
    void StartEquipment(Session& session) override { session.Equipment().StartEquipment(session); }
    void Release(Session& session) override { session.Equipment().Release(session); }

private:
    SessionBuilder& builder_;
};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class Runner {
public:
    // The initialiser list relies on declaration order: ui_ and clock_ exist before session_, and
    // session_ and process_ before engine_, buildHost_, builder_ and stages_, which take them.
    // Dialogs go to err_ and console lines to out_. The application directory is the given one
    // made absolute against the current directory, or else the program's own.
    Runner(const RunOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err), ui_(err),
          session_(ui_, clock_, options.appDir.empty() ? ApplicationDirectory() : FullPath(options.appDir, CurrentDirectory()),
                   CurrentDirectory(), kScreenWidth),
          engine_(session_), buildHost_(engine_.Control()), builder_(process_, buildHost_), stages_(builder_)
    {
        ui_.AnswerQuestions(options.answerYes);
        // Nobody is there to be asked whether a project's own program may run: the command line says.
        session_.Trust().SetMode(options.trust ? ToolTrustMode::TrustAll : ToolTrustMode::Refuse);
        session_.Trust().SetRefusalHint(Text::kTrustHint);
        if (options.buildTimeoutSeconds)
            builder_.SetToolTimeout(*options.buildTimeoutSeconds * 1000u);
        session_.Console().SetObserver([this](const std::string& line) { out_ << line << std::endl; });
        session_.SetLoadStages(&stages_);
    }

    // The observer is cleared because its lambda captures this.
    ~Runner()
    {
        if (loaded_)
            stages_.Release(session_);
        session_.Console().SetObserver(nullptr);
        out_.flush();
    }

    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    int Start(const SessionCommand* create)
    {
        const std::string project = FullPath(options_.project, CurrentDirectory());
        LoadGlobalOptionsAtStart(session_);
        if (create) {
            if (const int code = CreateProject(project, *create); code != kExitDone)
                return code;
        }
        if (!FileExists(project))
            return Fail(Text::kProjectMissing + options_.project);

        WriteBanner(session_);
        std::vector<std::string> parameters{project};
        if (options_.demo)
            parameters.emplace_back(kDemoParameter);
        if (SelectStartProject(session_, parameters) == StartupResult::Terminate)
            return Fail(Text::kProjectNotLoaded + options_.project);
        // Set before LoadProject, so the destructor releases the equipment even when loading fails
        // part-way.
        loaded_ = true;
        if (LoadProject(session_, shell_) != LoadOutcome::Loaded)
            return Fail(Text::kProjectNotLoaded + options_.project);
        Refresh();
        return kExitDone;
    }

    // Verbs that read target memory (State, Dump, Eeprom, Stack, Watch) call Tick first so the
    // values are current, then return without the trailing Refresh. Menu-style verbs break out of
    // the switch to Refresh, which reports any break they caused.
    int Execute(const SessionCommand& command)
    {
        switch (command.verb) {
        case SessionVerb::Build: builder_.BuildProject(session_); break;
        case SessionVerb::Reset: Menu(DebugCommand::Reset); break;
        case SessionVerb::Run: Menu(DebugCommand::Run); break;
        case SessionVerb::Halt: Menu(DebugCommand::Halt); break;
        case SessionVerb::Step: Menu(DebugCommand::Step); break;
        case SessionVerb::StepAsm: Menu(DebugCommand::AsmStep); break;
        case SessionVerb::StepOver: Menu(DebugCommand::StepOver); break;
        case SessionVerb::StepOut: Menu(DebugCommand::StepOut); break;
        case SessionVerb::StepHigh: engine_.Control().HighLevelStep(); break;
        case SessionVerb::Steps:
            // Counted and cycle steps ask for their count through an input box; queuing the value
            // first makes ConsoleUi hand it to that box.
            ui_.QueueInput(command.value);
            Menu(DebugCommand::CountedStep);
            break;
        case SessionVerb::Cycles:
            ui_.QueueInput(command.value);
            Menu(DebugCommand::CycleStep);
            break;
        case SessionVerb::Goto: return AtAddress(DebugCommand::GotoCursor, command.value);
        case SessionVerb::NewPc: return AtAddress(DebugCommand::NewPc, command.value);
        case SessionVerb::Break: return AtAddress(DebugCommand::ToggleBreak, command.value);
        case SessionVerb::Trace: return AtAddress(DebugCommand::ToggleTrace, command.value);
        // A value that does not parse waits 0 ms, which still polls once because Wait runs at
        // least one slice.
        case SessionVerb::Wait: Wait(static_cast<uint32_t>(ParseNumber(command.value).value_or(0))); return kExitDone;
        case SessionVerb::State:
            Tick();
            out_ << ProjectStateLine(engine_.Target()) << '\n';
            return kExitDone;
        case SessionVerb::Dump:
            Tick();
            out_ << ProjectRegisterDump(session_.Hw().Data(), session_.Processor());
            return kExitDone;
        case SessionVerb::ClearBreaks: Menu(DebugCommand::ClearAllBreaks); break;
        case SessionVerb::ClearTraces: Menu(DebugCommand::ClearAllTraces); break;
        case SessionVerb::SetTraces: Menu(DebugCommand::SetAllTraces); break;
        case SessionVerb::Eeprom:
            Tick();
            out_ << ProjectEepromDump(session_.Hw().Data(), session_.Processor());
            return kExitDone;
        case SessionVerb::TraceMemory:
            // As the trace window reads and shows it, without its colours.
            for (const std::string& line : TraceLines(ReadTrace(session_.Hw()), session_.Image(), session_.Debug(),
                                                      session_.Processor()))
                out_ << StripColorTags(line) << '\n';
            return kExitDone;
        case SessionVerb::Console:
            for (const std::string& line : session_.Console().Lines())
                out_ << line << '\n';
            return kExitDone;
        case SessionVerb::Stack:
            Tick();
            for (const std::string& line : StackLines(StackFromImage(session_.Hw().Data(), session_.Processor()),
                                                      session_.Debug(), session_.Image(), session_.Processor()))
                out_ << line << '\n';
            return kExitDone;
        case SessionVerb::Watch: return ShowWatch(command.value);
        case SessionVerb::NewProject: return kExitDone;  // done before the load
        }
        Refresh();
        return kExitDone;
    }

private:
    // As the new-project dialog creates it from the processor's template; the directory is made when
    // it does not exist yet.
    int CreateProject(const std::string& project, const SessionCommand& command)
    {
        // The project path must have a name and the project extension, compared in upper case. The
        // processor comes from command.value and the equipment number from command.second.
        const PathParts parts = SplitPath(project);
        if (parts.name.empty() || Upper(parts.extension) != kProjectFileExtension)
            return Fail(Text::kProjectNameMissing + options_.project);
        const int procType = FindProcessor(command.value);
        if (procType <= 0)
            return Fail(Text::kUnknownPart + command.value);
        // A number above 0xFF, or text that is not a number, maps to kNoSelection and fails like
        // an unknown entry; e.g. "300" fails without any lookup.
        const std::optional<uint64_t> kind = ParseNumber(command.second);
        const int entry = kind && *kind <= 0xFF ? EquipmentEntryFor(static_cast<int>(*kind)) : kNoSelection;
        if (entry == kNoSelection)
            return Fail(Text::kUnknownEquipment + command.second);
        // DEMO touches no hardware, so it takes any processor of the table (16F877A has no equipment
        // entry of its own); real equipment only what the dialog offers with it.
        if (EquipmentChoices()[static_cast<std::size_t>(entry)].kind != EquipmentKind::Demo &&
            PartPosition(PartsForEntry(entry), procType) == kNoSelection)
            return Fail(ProcessorDisplayName(procType) + Text::kPartNotOnEquipment + command.second);

        NewProjectRequest request;
        request.path = parts.directory;
        request.name = parts.name;
        request.equipmentEntry = entry;
        request.procType = procType;
        if (!CreateNewProject(session_, shell_, request))
            return Fail(Text::kProjectNotCreated + options_.project);
        // Loaded below as any other project: the session starts from its file.
        session_.SetProjectOpen(false);
        return kExitDone;
    }

    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

    // out_ is flushed before the error goes to err_, so the error follows every line already
    // written when both streams reach the same terminal.
    int Fail(const std::string& text)
    {
        out_.flush();
        err_ << Text::kErrorPrefix << text << '\n';
        return kExitError;
    }

    // The value text of the first watch of that name, on any page, as the watches window shows it.
    int ShowWatch(const std::string& name)
    {
        Tick();
        // Pages and slots are searched in order and names are compared ignoring case. The first
        // match wins, so a later watch of the same name is never shown.
        for (const WatchGroupTable& group : session_.Project().Watches) {
            for (const WatchEntry& slot : group) {
                if (!slot.IsEmpty() && Lower(slot.Name) == Lower(name)) {
                    out_ << WatchValueText(slot, session_.Hw().Data()) << '\n';
                    return kExitDone;
                }
            }
        }
        return Fail(Text::kNoSuchWatch + name);
    }

    // As a menu command of zepa: no window of the program's is active.
    void Menu(DebugCommand command) { engine_.Execute(command, CommandContext{}); }

    // The command as if the program memory window's cursor stood on the address.
    int AtAddress(DebugCommand command, const std::string& text)
    {
        const std::optional<uint16_t> address = Resolve(text);
        if (!address)
            return Fail(Text::kNoSuchAddress + text);
        const bool hasCode = (session_.Image().addressAttributes[*address] & AddressAttribute::Used) != 0;
        // kNoLine: the context names only an address in the program memory view, with no source
        // line under the cursor.
        engine_.Execute(command, CommandContext{ActiveView::ProgramMemory, *address, hasCode, kNoLine});
        Refresh();
        return kExitDone;
    }

    std::optional<uint16_t> Resolve(const std::string& text) const
    {
        // A number is an address only up to programTop. A larger number fails and is not tried as
        // a label. Otherwise an exact label match is tried before a case-insensitive one, so
        // "Loop" finds "Loop" even if "LOOP" also exists.
        if (const auto number = ParseNumber(text))
            return *number <= session_.Processor().programTop ? std::optional<uint16_t>(static_cast<uint16_t>(*number))
                                                               : std::nullopt;
        const auto& labels = session_.Debug().codeLabels;
        for (const DataSymbol& label : labels) {
            if (label.name == text)
                return label.value;
        }
        // The debug file may keep labels in another case than the source.
        const std::string wanted = Lower(text);
        for (const DataSymbol& label : labels) {
            if (Lower(label.name) == wanted)
                return label.value;
        }
        return std::nullopt;
    }

    // zepa's main timer: poll the target, then the refresh.
    void Tick()
    {
        engine_.Poll();
        Refresh();
    }

    // The refresh after every command: the break report when a poll saw a break.
    void Refresh()
    {
        // A break is reported once: ClearBreak resets breakDetected after the report, so the next
        // Refresh stays silent.
        if (!engine_.Target().breakDetected)
            return;
        engine_.Execute(DebugCommand::BreakReport, CommandContext{});
        engine_.ClearBreak();
    }

    void Wait(uint32_t ms)
    {
        // The wait is cut into slices of at most kPollIntervalMs with a poll after each. For
        // example, 700 ms sleeps 300, 300 and 100 and polls three times. The do loop makes 0 ms
        // still poll once.
        do {
            const uint32_t slice = std::min(ms, kPollIntervalMs);
            clock_.Sleep(slice);
            ms -= slice;
            Tick();
        } while (ms > 0);
    }

    // A reference: the RunOptions must outlive the Runner.
    const RunOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    ConsoleUi ui_;
    SteadyClock clock_;
    Session session_;
    PosixProcess process_;
    DebugEngine engine_;
    RunBuildHost buildHost_;
    SessionBuilder builder_;
    HeadlessLoadStages stages_;
    HeadlessShell shell_;
    bool loaded_ = false;
};

}  // namespace

int RunProjectSession(const RunOptions& options, std::ostream& out, std::ostream& err)
{
    const ParsedCommands parsed = ParseSessionCommands(options.commands);
    if (!parsed.error.empty()) {
        err << Text::kErrorPrefix << parsed.error << '\n';
        return kExitError;
    }
    Runner runner(options, out, err);
    // When the first command is NewProject, Start creates the project before loading it. The
    // command stays in the list, and Execute then does nothing for it.
    const SessionCommand* create =
        parsed.commands.front().verb == SessionVerb::NewProject ? &parsed.commands.front() : nullptr;
    // Commands run only after a successful start. The first one that returns anything but
    // kExitDone ends the session with that code, and the Runner's destructor then releases the
    // equipment.
    if (const int code = runner.Start(create); code != kExitDone)
        return code;
    for (const SessionCommand& command : parsed.commands) {
        if (const int code = runner.Execute(command); code != kExitDone)
            return code;
    }
    return kExitDone;
}

}  // namespace zepa::run
