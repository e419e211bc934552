#include "core/debug/Build.h"

#include "core/debug/BuildCommand.h"
#include "core/debug/BuildTexts.h"
#include "core/image/ErrorFile.h"
#include "core/image/ProjectFiles.h"
#include "core/platform/Paths.h"
#include "core/settings/LanguageTool.h"

namespace zepa {

namespace t = build_texts;

namespace {

constexpr int32_t kAsmProject = 0;
constexpr int32_t kCodProject = 1;

constexpr uint32_t kBeforeStartMs = 100;
constexpr uint32_t kAfterStartMs = 200;
constexpr uint32_t kExitPollMs = 10;
constexpr uint32_t kControlFileSettleMs = 300;
constexpr uint32_t kForegroundSettleMs = 100;

// The processor switch names the project's processor as the table spells it, without "PIC".
std::string ProjectProcessorName(int procType)
{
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
        c_.debugInfoValid = false;
        c_.host.HaltAndReset();
        c_.host.SuspendPolling();

        std::optional<BuildCommand> command;
        if (type == kAsmProject) {
            command = PrepareAssembler();
            if (!command)
                return Stop(BuildEnd::SourceMissing);
        } else if (c_.project.BldLngToolUse) {
            command = PrepareLanguageTool();
        } else {
            c_.console.Add(t::kReadingToolCod);
        }

        if (command && !RunToExit(*command))
            return Stop(BuildEnd::CannotStart);

        if (type == kAsmProject) {
            if (!AssembledWithoutErrors())
                return Stop(BuildEnd::AssemblyErrors);
        } else {
            CheckToolErrorFile();
        }

        ReadDebugFile();
        c_.host.FillBuildResults();
        c_.host.FillCodeViews();
        c_.host.ResumePolling();
        outcome_.end = BuildEnd::DebugFileRead;
        return outcome_;
    }

private:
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
            return std::nullopt;
        }
        const PathParts parts = SplitPath(source);
        const std::string switches =
            AssemblerSwitches(c_.project.BuildOptMpAsm, ProjectProcessorName(c_.project.ProcType));
        BuildCommand command =
            AssemblerCommand(c_.applicationDirectory, c_.projectDirectory, parts.name + parts.extension, switches);
        c_.console.Add(t::kCommandLine);
        c_.console.Add(command.commandLine);
        return command;
    }

    BuildCommand PrepareLanguageTool()
    {
        c_.console.Add(t::kStartingTool);
        if (c_.project.BldLngCtrlFileUse) {
            c_.console.Add(t::kCreatingControlFile);
            if (!WriteControlFile(c_.project, c_.projectDirectory))
                ErrorBox(t::kControlFileFailed + c_.project.BldLngCtrlFile);
            c_.clock.Sleep(kControlFileSettleMs);
        }
        return LanguageToolCommand(c_.project.BldLngExecutable, c_.project.BldLngCmdLine, c_.projectDirectory);
    }

    // No time-out: a tool may legitimately run for long, and the user sees which one is running.
    bool RunToExit(const BuildCommand& command)
    {
        outcome_.commandLine = command.commandLine;
        c_.clock.Sleep(kBeforeStartMs);
        ProcessStart start = c_.process.Start(command.process);
        if (!start.process) {
            ErrorBox(t::kCannotRun + command.commandLine + "\r\n" + t::kSystemErrorMessage + "\r\n" + start.error);
            return false;
        }
        c_.clock.Sleep(kAfterStartMs);
        std::optional<int> exitCode;
        while (!(exitCode = start.process->ExitCode()))
            c_.clock.Sleep(kExitPollMs);
        outcome_.exitCode = exitCode;
        return true;
    }

    void ShowErrorsPage()
    {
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
            c_.project.ProcType = kDefaultProcessor;
            c_.processor = SelectProcessor(kDefaultProcessor);
            break;
        }
    }

    BuildContext& c_;
    BuildOutcome outcome_;
};

}  // namespace

BuildOutcome Build(BuildContext& context) { return BuildRun(context).Run(); }

}  // namespace zepa
