/*
 * Runs one project build from start to end. It refuses an unknown project type, halts and resets
 * the target, and suspends polling. It then prepares an assembler or language-tool command, or
 * none when a COD project is read as it is. That command runs to exit, and the user can stop it.
 * Finally the error file is judged and the debug file is read into the shared context. BuildRun
 * holds the context and an outcome that each step fills in. Every end after polling is suspended
 * resumes it, either through Stop or at the normal end.
 */
#include "core/debug/Build.h"

#include "core/debug/BuildCommand.h"
#include "core/debug/BuildTexts.h"
#include "core/image/ErrorFile.h"
#include "core/image/ProjectFiles.h"
#include "core/platform/Paths.h"
#include "core/settings/LanguageTool.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace zepa {

namespace t = build_texts;

namespace {

// Values of ProjectType; any other value is refused before the target is touched.
constexpr int32_t kAsmProject = 0;
constexpr int32_t kCodProject = 1;

// Pauses in milliseconds: before and after starting the tool, between exit checks, after writing
// the control file, and around bringing the main window forward.
constexpr uint32_t kBeforeStartMs = 100;
constexpr uint32_t kAfterStartMs = 200;
constexpr uint32_t kExitPollMs = 10;
constexpr uint32_t kControlFileSettleMs = 300;
constexpr uint32_t kForegroundSettleMs = 100;
constexpr int kAssemblerFailure = 2;  // the front end's exit code when it could not do its work
// Only this many bytes of the assembler's report are read back.
constexpr std::size_t kCapturedOutputMax = 4096;

// The assembler's own report of a failure, kept outside the project directory: the directory may be
// the very thing that cannot be written.
class CapturedOutput {
public:
    // Creates a unique empty file under TMPDIR, or under /tmp when TMPDIR is unset or empty. It is
    // closed at once so the assembler can write to it by name; if mkstemp fails, the path stays
    // empty.
    CapturedOutput()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zepa-build-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            path_ = pattern;
        }
    }
    // Deletes the file, if one was made, when the capture goes out of scope at the end of
    // RunToExit.
    ~CapturedOutput()
    {
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    // Not copyable, so only one object removes the file.
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    const std::string& Path() const { return path_; }
    std::string Text() const
    {
        std::ifstream in(path_, std::ios::binary);
        // Trailing newlines, carriage returns and spaces are trimmed, so a blank report comes back
        // empty and the caller uses the exit-code text instead.
        std::string text(kCapturedOutputMax, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        return text;
    }

private:
    std::string path_;
};

// The processor switch names the project's processor as the table spells it, without "PIC".
std::string ProjectProcessorName(int procType)
{
    // Slot 0 and any index outside the table give an empty name.
    if (procType <= 0 || procType >= kProcessorSlots)
        return {};
    return ProcessorList()[procType].name;
}

class BuildRun {
public:
    explicit BuildRun(BuildContext& context) : c_(context) {}

    BuildOutcome Run()
    {
        const int32_t type = c_.project.ProjectType;
        if (type != kAsmProject && type != kCodProject) {
            ErrorBox(t::kUnknownProjectType);
            return outcome_;
        }
        // Marked invalid before anything runs, so any stop from here on leaves it invalid until a
        // successful debug read.
        c_.debugInfoValid = false;
        c_.host.HaltAndReset();
        c_.host.SuspendPolling();

        std::optional<BuildCommand> command;
        if (type == kAsmProject) {
            command = PrepareAssembler();
            if (!command)
                return Stop(outcome_.end);
        } else if (c_.project.BldLngToolUse) {
            command = PrepareLanguageTool();
            if (!command)
                return Stop(outcome_.end);
        } else {
            // A COD project without a language tool runs no command and goes straight on to
            // reading the debug file.
            c_.console.Add(t::kReadingToolCod);
        }

        if (command) {
            if (const std::optional<BuildEnd> failed = RunToExit(*command, type == kAsmProject))
                return Stop(*failed);
        }

        if (type == kAsmProject) {
            // Exit code 2 is the front end's own failure; a non-empty captured report replaces the
            // generic exit-code text.
            if (outcome_.exitCode == kAssemblerFailure) {
                ErrorBox(t::kAssemblerFailed + (assemblerReport_.empty()
                                                    ? t::kAssemblerExitCode + std::to_string(kAssemblerFailure) + "."
                                                    : assemblerReport_));
                return Stop(BuildEnd::AssemblerFailed);
            }
            if (!AssembledWithoutErrors())
                return Stop(BuildEnd::AssemblyErrors);
        } else {
            // A tool project never stops on its error file.
            CheckToolErrorFile();
        }

        ReadDebugFile();
        c_.host.FillBuildResults();
        c_.host.FillCodeViews();
        c_.host.ResumePolling();
        // Reached whatever the debug read gave; outcome_.cod tells whether it actually succeeded.
        outcome_.end = BuildEnd::DebugFileRead;
        return outcome_;
    }

private:
    // Logs the text to the console and also shows it as an error message with an OK button.
    void ErrorBox(const std::string& text)
    {
        c_.console.Add(text);
        c_.ui.Message(MsgKind::Error, text, MsgButtons::Ok);
    }

    // Early ends leave the loaded program as it was; the main window polls again.
    BuildOutcome Stop(BuildEnd end)
    {
        c_.host.ResumePolling();
        outcome_.end = end;
        return outcome_;
    }

    std::optional<BuildCommand> PrepareAssembler()
    {
        const std::string source = ProjectFilePath(c_.projectDirectory, c_.projectName, ".ASM");
        c_.console.Add(t::kAssemble);
        c_.console.Add(source);
        if (!FileExists(source)) {
            c_.console.Add(t::kAsmSourceMissing);
            c_.ui.Message(MsgKind::Error, std::string(t::kAsmSourceMissing) + "\r\n\r\n" + source, MsgButtons::Ok);
            // Recorded here because the caller only sees an empty optional and stops with
            // outcome_.end.
            outcome_.end = BuildEnd::SourceMissing;
            return std::nullopt;
        }
        const PathParts parts = SplitPath(source);
        const std::string switches =
            AssemblerSwitches(c_.project.BuildOptMpAsm, ProjectProcessorName(c_.project.ProcType));
        // Listings, error and object files go where the switches say: only into the project directory.
        if (const std::optional<std::string> outside = SwitchOutsideDirectory(switches, c_.projectDirectory)) {
            ErrorBox(t::kSwitchOutside + *outside);
            outcome_.end = BuildEnd::OutsideProject;
            return std::nullopt;
        }
        BuildCommand command =
            AssemblerCommand(c_.applicationDirectory, c_.projectDirectory, parts.name + parts.extension, switches);
        c_.console.Add(t::kCommandLine);
        c_.console.Add(command.commandLine);
        return command;
    }

    std::optional<BuildCommand> PrepareLanguageTool()
    {
        const std::string projectFile = ProjectFilePath(c_.projectDirectory, c_.projectName, kProjectFileExtension);
        if (const auto tool =
                ProjectToolRun(c_.project, projectFile, c_.projectDirectory, c_.applicationDirectory)) {
            // Without a trust object nothing can confirm, so the tool is refused and this code
            // logs why. With one, no console line is added here.
            const bool confirmed = c_.trust ? c_.trust->ConfirmBeforeBuild(*tool, c_.ui, c_.console) : false;
            if (!confirmed) {
                if (!c_.trust)
                    c_.console.Add(t::kToolNotConfirmed);
                outcome_.end = BuildEnd::NotConfirmed;
                return std::nullopt;
            }
        } else if (const auto outside = SwitchOutsideDirectory(c_.project.BldLngCmdLine, c_.projectDirectory)) {
            // The application's own assembler needs no confirmation, so its switches are held to the
            // same rule as an ASM project's.
            ErrorBox(t::kSwitchOutside + *outside);
            outcome_.end = BuildEnd::OutsideProject;
            return std::nullopt;
        }
        c_.console.Add(t::kStartingTool);
        if (c_.project.BldLngCtrlFileUse) {
            // The control file must lie inside the project directory before it is written. A
            // failed write is reported, but the tool still runs after the settle pause.
            if (!PathInsideDirectory(c_.project.BldLngCtrlFile, c_.projectDirectory)) {
                ErrorBox(t::kControlFileOutside + c_.project.BldLngCtrlFile);
                outcome_.end = BuildEnd::OutsideProject;
                return std::nullopt;
            }
            c_.console.Add(t::kCreatingControlFile);
            if (!WriteControlFile(c_.project, c_.projectDirectory))
                ErrorBox(t::kControlFileFailed + c_.project.BldLngCtrlFile);
            c_.clock.Sleep(kControlFileSettleMs);
        }
        return LanguageToolCommand(c_.project.BldLngExecutable, c_.project.BldLngCmdLine, c_.projectDirectory);
    }

    // A tool may legitimately run for long; Esc (or closing the window) ends it and everything it
    // started, and so does the time-out when the caller set one.
    std::optional<BuildEnd> RunToExit(const BuildCommand& command, bool assembler)
    {
        // Stored first, so the outcome names the command even when it cannot start.
        outcome_.commandLine = command.commandLine;
        ProcessCommand process = command.process;
        process.ownProcessGroup = true;
        std::optional<CapturedOutput> report;
        // Output is captured only for the assembler, and only when the command names no output
        // file of its own.
        if (assembler && process.outputFile.empty()) {
            report.emplace();
            process.outputFile = report->Path();
        }
        c_.clock.Sleep(kBeforeStartMs);
        ProcessStart start = c_.process.Start(process);
        if (!start.process) {
            ErrorBox(t::kCannotRun + command.commandLine + "\r\n" + t::kSystemErrorMessage + "\r\n" + start.error);
            return BuildEnd::CannotStart;
        }
        c_.host.ToolRunning(true);
        const uint32_t started = c_.clock.TickCount();
        c_.clock.Sleep(kAfterStartMs);
        std::optional<int> exitCode;
        std::optional<BuildEnd> stopped;
        // ExitCode is empty while the tool runs. Each pass lets the UI handle its events, so Esc
        // or closing the window can set StopRequested.
        while (!(exitCode = start.process->ExitCode())) {
            c_.ui.ProcessPendingEvents();
            if (c_.host.StopRequested()) {
                start.process->Kill();
                c_.console.Add(t::kToolStopped);
                // Leaves the loop so ToolRunning is cleared below; the time-out path clears it
                // itself before its error box.
                stopped = BuildEnd::Stopped;
                break;
            }
            // Tick differences are unsigned, so a wrap still measures right: started 0xFFFFFF00
            // and now 0x100 give 512. A zero time-out waits without limit.
            if (c_.toolTimeoutMs != 0 && c_.clock.TickCount() - started >= c_.toolTimeoutMs) {
                start.process->Kill();
                c_.host.ToolRunning(false);
                ErrorBox(t::kToolTimedOut + command.commandLine);
                return BuildEnd::Stopped;
            }
            c_.clock.Sleep(kExitPollMs);
        }
        c_.host.ToolRunning(false);
        if (stopped)
            return stopped;
        outcome_.exitCode = exitCode;
        // The report is read only after a normal exit, not after a stop, a time-out or a failed
        // start.
        if (report)
            assemblerReport_ = report->Text();
        return std::nullopt;
    }

    void ShowErrorsPage()
    {
        // Pauses around bringing the main window forward, then opens the Errors page of the build
        // results.
        c_.clock.Sleep(kForegroundSettleMs);
        c_.host.BringMainWindowToFront();
        c_.clock.Sleep(kForegroundSettleMs);
        c_.console.Add(t::kErrorsFound);
        c_.host.ShowBuildResults(BuildResultsPage::Errors);
    }

    bool AssembledWithoutErrors()
    {
        const int verdict = ClassifyErrorFile(ProjectFilePath(c_.projectDirectory, c_.projectName, ".ERR"), c_.clock);
        outcome_.errorFile = verdict;
        // A negative verdict means errors. Otherwise the verdict is a mask of Warnings and
        // Messages that picks the suffix of the success line; zero adds none.
        if (verdict < 0) {
            ShowErrorsPage();
            c_.ui.Message(MsgKind::Error, t::kErrorsFound, MsgButtons::Ok);
            return false;
        }
        std::string line = t::kAssembledOk;
        if (verdict == (ErrorFileClass::Warnings | ErrorFileClass::Messages))
            line += t::kWarningsAndMessagesDetected;
        else if (verdict == ErrorFileClass::Warnings)
            line += t::kWarningsDetected;
        else if (verdict == ErrorFileClass::Messages)
            line += t::kMessagesDetected;
        c_.console.Add(line);
        return true;
    }

    // A language tool's error file is shown when it has anything in it; the build goes on regardless.
    void CheckToolErrorFile()
    {
        const std::string path = ProjectFilePath(c_.projectDirectory, c_.projectName, ".ERR");
        c_.console.Add(t::kCheckingToolErrorFile + path);
        const int64_t size = ErrorFileSize(path);
        // A negative size (no file) and zero are kept as they are; any content counts as 1, so a
        // 2048-byte file records 1.
        outcome_.errorFile = static_cast<int>(size > 0 ? 1 : size);
        if (size < 0) {
            c_.console.Add(t::kErrorFileNotFound);
        } else if (size == 0) {
            c_.console.Add(t::kErrorFileEmpty);
        } else {
            c_.console.Add(t::kErrorFileHasContent);
            ShowErrorsPage();
        }
    }

    void ReadDebugFile()
    {
        const DebugReadContext readContext{c_.applicationDirectory, c_.projectDirectory, c_.projectName,
                                           c_.project.Equipment, c_.project.CheckCodTime};
        DebugReadTarget target{c_.project.ProcType, c_.processor, c_.image, c_.info, c_.console, c_.ui, c_.icdStatus};
        const CodResult result = ReadDebugInfo(readContext, target);
        outcome_.cod = result;
        // Only a successful read marks the debug info valid, uploads the program and runs the
        // start-up step. The other results only report, from a console line up to an error box.
        switch (result) {
        case CodResult::Read:
            c_.console.Add(t::kCodOk);
            c_.debugInfoValid = true;
            c_.host.UploadWithReport();
            c_.host.StartUpCodeStep();
            break;
        case CodResult::FileMissing:
            c_.console.Add(t::kCodErrorPrefix + t::CodResultText(result));
            break;
        case CodResult::BlockUnreadable:
        case CodResult::NameTableNotOneBlock:
        case CodResult::LineTableReversed:
            ErrorBox(t::kCodErrorPrefix + t::CodResultText(result));
            break;
        case CodResult::FileTooShort: {
            const std::string text = t::kCodErrorPrefix + t::CodResultText(result);
            c_.console.Add(text);
            c_.ui.Message(MsgKind::Information, text, MsgButtons::Ok);
            break;
        }
        case CodResult::UnknownProcessor:
            c_.ui.Message(MsgKind::Warning, t::kUnsupportedProcessor, MsgButtons::Ok);
            // An unsupported processor is replaced by the default, both in the project and in the
            // selected processor.
            c_.project.ProcType = kDefaultProcessor;
            c_.processor = SelectProcessor(kDefaultProcessor);
            break;
        }
    }

    BuildContext& c_;
    BuildOutcome outcome_;
    std::string assemblerReport_;
};

}  // namespace

// Each call makes a fresh BuildRun, so no outcome or assembler report carries over between builds.
BuildOutcome Build(BuildContext& context) { return BuildRun(context).Run(); }

}  // namespace zepa
