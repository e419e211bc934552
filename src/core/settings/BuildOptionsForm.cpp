/*
 * Moves the build options dialog's state between ProjectSettings and a BuildOptionsForm. Load
 * parses the assembler option string and copies the language tool fields and memo lines into the
 * form. The dialog edits the form, and Store writes everything back, rebuilding the option string
 * from the switches. The two default buttons change only the form, so nothing reaches the project
 * until Store runs.
 */
#include "core/settings/BuildOptionsForm.h"

#include "core/device/DeviceParams.h"
#include "core/platform/Ui.h"
#include "core/settings/BuildOptionTexts.h"
#include "core/settings/LanguageTool.h"

#include <algorithm>

namespace zepa {

namespace t = build_option_texts;

namespace {

// The project type value that opens the dialog on the language tool page.
constexpr int32_t kCodProject = 1;

// The processor as the tools name it: the table's name without "PIC"; nothing while it is not known.
std::string ToolProcessorName(int procType)
{
    // Slot 0 and anything past the table count as unknown, so the tool presets get an empty
    // processor name instead of an index outside ProcessorList.
    if (procType <= 0 || procType >= kProcessorSlots)
        return {};
    return ProcessorList()[static_cast<std::size_t>(procType)].name;
}

}  // namespace

BuildOptionsPage FirstBuildOptionsPage(int32_t projectType)
{
    return projectType == kCodProject ? BuildOptionsPage::LanguageTool : BuildOptionsPage::Assembler;
}

LanguageToolEnabling LanguageToolControls(bool use, bool useControlFile)
{
    // With the tool off, the control file controls stay disabled whatever useControlFile says;
    // with it on, they follow useControlFile.
    if (!use)
        return {t::kBuildReloadsCod, false, false};
    return {t::kBuildRunsTool, true, useControlFile};
}

std::vector<std::string> LimitControlLines(std::vector<std::string> lines)
{
    // Lines past the limit are dropped; nothing is joined onto the last kept line.
    if (lines.size() > static_cast<std::size_t>(kBldLngLinesMax))
        lines.resize(kBldLngLinesMax);
    return lines;
}

BuildOptionsForm BuildOptionsForm::Load(const ProjectSettings& project)
{
    BuildOptionsForm form;
    form.assembler = ParseBuildOptions(project.BuildOptMpAsm);
    LanguageToolSettings& tool = form.tool;
    tool.use = project.BldLngToolUse;
    tool.suite = project.BldLngToolSuite;
    tool.executable = project.BldLngExecutable;
    tool.commandLine = project.BldLngCmdLine;
    tool.useControlFile = project.BldLngCtrlFileUse;
    tool.controlFile = project.BldLngCtrlFile;
    const int last = std::min(project.BldLngLineNum, kBldLngLinesMax - 1);
    for (int i = 0; i <= last; ++i)
        tool.controlLines.push_back(project.BldLngLines[static_cast<std::size_t>(i)]);
    return form;
}

void BuildOptionsForm::Store(ProjectSettings& project) const
{
    // Only the assembler controls feed the string; the listing boxes are not stored anywhere.
    project.BuildOptMpAsm = OptionString();
    project.BldLngToolUse = tool.use;
    project.BldLngToolSuite = tool.suite;
    project.BldLngExecutable = tool.executable;
    project.BldLngCmdLine = tool.commandLine;
    project.BldLngCtrlFileUse = tool.useControlFile;
    project.BldLngCtrlFile = tool.controlFile;
    StoreControlFileLines(project, tool.controlLines);
}

void BuildOptionsForm::ShowOptionString(Ui& ui) const
{
    ui.Message(MsgKind::Information, OptionString(), MsgButtons::Ok);
}

bool BuildOptionsForm::SetAssemblerDefaults(Ui& ui)
{
    // Any answer but Yes leaves the form untouched.
    if (ui.Message(MsgKind::Confirmation, t::kAreYouSure, MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    assembler = DefaultBuildOptions();
    // The listing boxes go back to ListingFiles' member defaults together with the switches.
    listing = ListingFiles{};
    return true;
}

void BuildOptionsForm::SetToolDefaults(Ui& ui, int procType, const std::string& projectDirectory,
                                       const std::string& projectName)
{
    const LanguageToolPreset preset =
        LanguageToolDefaults(tool.suite, ToolProcessorName(procType), projectDirectory, projectName);
    switch (preset.outcome) {
    case LanguageToolPreset::Outcome::EnterManually:
        ui.Message(MsgKind::Information, preset.message, MsgButtons::Ok);
        return;
    case LanguageToolPreset::Outcome::InvalidSelection:
        ui.Message(MsgKind::Error, preset.message, MsgButtons::Ok);
        return;
    case LanguageToolPreset::Outcome::Filled: break;
    }
    // Only the values the preset carries overwrite the form; whatever it leaves empty keeps what
    // the user had entered.
    if (preset.executable)
        tool.executable = *preset.executable;
    if (preset.commandLine)
        tool.commandLine = *preset.commandLine;
    if (preset.useControlFile)
        tool.useControlFile = *preset.useControlFile;
    if (preset.controlFile)
        tool.controlFile = *preset.controlFile;
    if (preset.controlLines)
        tool.controlLines = *preset.controlLines;
}

}  // namespace zepa
