/*
 * Backs the new-project and edit-project dialogs: it builds the five-entry equipment list, filters
 * processors by entry and turns a checked request into a created or edited project in the session.
 * CreateNewProject runs its checks in order (path, name, source or processor, equipment, overwrite
 * question, directory), copies a processor template when asked and then hands over to Create.
 * Create saves the open project and history before it replaces the session's directories, settings
 * and processor and writes the new project file. ApplyProjectEdit checks, asks for confirmation
 * and changes the settings in memory only.
 */
#include "core/session/NewProjectSetup.h"

#include "core/hw/HwCtrl.h"
#include "core/platform/Paths.h"
#include "core/session/ProjectFileOps.h"
#include "core/session/ProjectShell.h"
#include "core/session/ProjectTexts.h"
#include "core/session/Session.h"
#include "core/session/StartUp.h"

#include <filesystem>

namespace zepa {

namespace {

// A template is application directory + this + processor name + ".ASM", e.g. app + "Template/T" +
// "<name>" + ".ASM": the "T" is a prefix of the file name, not a folder.
constexpr const char* kTemplateFolder = "Template/T";
constexpr const char* kAsmExtension = ".ASM";
constexpr const char* kCodExtension = ".COD";
// The stored ProjectType values; Create derives them from NewProjectType, and ProjectTypeText
// shows any other value as unknown.
constexpr int kAsmProject = 0;
constexpr int kCodProject = 1;

// Reports the error and returns false, so a check can fail in a single return statement.
bool Fail(Ui& ui, const std::string& text)
{
    ui.Message(MsgKind::Error, text, MsgButtons::Ok);
    return false;
}

// An entry is a position in EquipmentChoices, so 0 to 4; kNoSelection (-1) fails.
bool ValidEntry(int entry)
{
    return entry >= 0 && entry < static_cast<int>(kEquipmentChoices);
}

// Index 0 means no processor chosen; an index inside kProcessorSlots still fails when its table
// row has no name, so gaps in the list can never be chosen.
bool ValidProcessor(int procType)
{
    return procType > 0 && procType < kProcessorSlots && !ProcessorList()[procType].name.empty();
}

// The overwrite question, when there is something to overwrite. From a template the source file is
// replaced too, so a source without its project file counts as well.
bool MayOverwrite(Ui& ui, const std::string& base, const NewProjectRequest& request)
{
    const bool templateSource =
        request.type == NewProjectType::Asm && request.method == NewProjectMethod::Template;
    // E.g. an ExistingSource or COD request where only the base .ASM file exists gets no question,
    // since that source is kept.
    if (!FileExists(base + kProjectFileExtension) && !(templateSource && FileExists(base + kAsmExtension)))
        return true;
    return ui.Message(MsgKind::Confirmation, prjtexts::kOverwrite, MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool CopyTemplate(Session& session, const std::string& base, int procType)
{
    Ui& ui = session.GetUi();
    const std::string source =
        session.Dirs().application + kTemplateFolder + ProcessorList()[procType].name + kAsmExtension;
    // Checked on its own so that a missing template gets its own message rather than the
    // copy-failure text.
    if (!FileExists(source))
        return Fail(ui, prjtexts::kTemplateMissing);
    const std::string target = base + kAsmExtension;
    if (!CopyFileBytes(source, target))
        return Fail(ui, prjtexts::TemplateCopyFailed(target));
    return true;
}

// Runs only after CreateNewProject's checks. An open project whose file still exists is saved
// first, and its signature goes to the equipment only when that save succeeded; the history
// records the old project before the directories switch to the new one.
void Create(Session& session, ProjectShell& shell, const NewProjectRequest& request)
{
    SessionDirectories& dirs = session.Dirs();
    Ui& ui = session.GetUi();
    HwCtrl& hw = session.Hw();
    if (session.ProjectOpen() && FileExists(session.ProjectPath() + kProjectFileExtension)) {
        if (WriteProjectFile(session.Project(), session.ProjectPath(), shell.CollectLayout(), session.DebugFiles(),
                             session.GetClock(), ui))
            hw.WriteSignature(session.Project().Signature);
        hw.CloseUsbHandle();
        WriteProjectHistory(session.Options(), dirs.project, dirs.projectName, session.GlobalOptionsFile(), ui);
    }

    dirs.project = WithTrailingSlash(request.path);
    dirs.projectName = request.name;
    ProjectSettings& project = session.Project();
    SetProjectDefaults(project, session.Options().DefaultLayout);
    project.ProjectType = request.type == NewProjectType::Cod ? kCodProject : kAsmProject;
    // For ASM from an existing source CreateNewProject skips the processor check, so an invalid or
    // zero index is stored here as 0.
    project.ProcType = static_cast<uint8_t>(ValidProcessor(request.procType) ? request.procType : 0);
    session.Processor() = SelectProcessor(project.ProcType);
    // The entry was checked by ValidEntry in CreateNewProject, so the index is within the array.
    project.Equipment = EquipmentChoices()[static_cast<std::size_t>(request.equipmentEntry)].kind;
    project.MemoryBankSelector = MemoryBankSelectorFor(project.Equipment);
    session.DebugFiles() = DebugFileRecord{};

    // The default layout is put on the windows first so that CollectLayout writes it into the new
    // project file.
    shell.ApplyLayout(session.Options().DefaultLayout);
    WriteProjectFile(project, session.ProjectPath(), shell.CollectLayout(), session.DebugFiles(), session.GetClock(),
                     ui);
    session.SetProjectOpen(true);
    hw.CloseUsbHandle();
}

}  // namespace

const std::array<EquipmentChoice, kEquipmentChoices>& EquipmentChoices()
{
    // Built once on the first call. The position of each entry is what the dialogs and ValidEntry
    // use; it is not the kind's code.
    static const std::array<EquipmentChoice, kEquipmentChoices> choices = {{
        {"DEMO (no hardware access)", EquipmentKind::Demo},
        {"VX Alpha", EquipmentKind::VxAlpha},
        {"VX Beta", EquipmentKind::VxBeta},
        {std::string("XICD-TK") + " @ " + "TORNIK", EquipmentKind::XicdTk},
        {"VXUSB (VX Beta USB Interface)", EquipmentKind::VxUsb},
    }};
    return choices;
}

// Linear search of the five entries; an XICD-VX code, or any other code that is not offered, gives
// kNoSelection.
int EquipmentEntryFor(int equipmentCode)
{
    const auto& choices = EquipmentChoices();
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (static_cast<int>(choices[i].kind) == equipmentCode)
            return static_cast<int>(i);
    return kNoSelection;
}

std::vector<PartChoice> PartsForEntry(int equipmentEntry)
{
    if (!ValidEntry(equipmentEntry))
        return {};
    return PartsForEquipment(EquipmentChoices()[static_cast<std::size_t>(equipmentEntry)].kind);
}

// Matches the processor index, not the position: a processor listed second gives 1.
int PartPosition(const std::vector<PartChoice>& parts, int procType)
{
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].index == procType)
            return static_cast<int>(i);
    return kNoSelection;
}

NewProjectStart BeginNewProject(Session& session)
{
    SessionDirectories& dirs = session.Dirs();
    // The empty directory is replaced in the session itself, not only in the proposal.
    if (dirs.project.empty())
        dirs.project = dirs.application + kExampleProjectFolder;
    NewProjectStart start;
    start.path = dirs.project;
    start.equipmentEntry = EquipmentEntryFor(session.Options().EqpPrim);
    // The list follows the proposed equipment even when the list of entries has none for it.
    const std::vector<PartChoice> parts = PartsForEquipment(static_cast<EquipmentKind>(session.Options().EqpPrim));
    constexpr int kProposedPart = 1;
    // Position 1 is proposed only when the list holds at least two processors; a shorter or empty
    // list gets kNoSelection.
    start.partPosition = static_cast<int>(parts.size()) > kProposedPart ? kProposedPart : kNoSelection;
    return start;
}

std::string BrowseFilter(NewProjectType type, NewProjectMethod method)
{
    // A COD project always browses for debug files, whatever the method.
    if (type == NewProjectType::Cod)
        return prjtexts::kCodFilter;
    return method == NewProjectMethod::ExistingSource ? prjtexts::kAsmFilter : prjtexts::kProjectFilter;
}

bool CreateNewProject(Session& session, ProjectShell& shell, const NewProjectRequest& request)
{
    Ui& ui = session.GetUi();
    // The checks stop at the first failure, so the user sees one message at a time, and nothing is
    // touched on disk before the overwrite question.
    if (request.path.empty())
        return Fail(ui, prjtexts::kPathMissing);
    if (request.name.empty())
        return Fail(ui, prjtexts::kNameMissing);
    const std::string base = WithTrailingSlash(request.path) + request.name;
    const bool fromTemplate = request.type == NewProjectType::Asm && request.method == NewProjectMethod::Template;

    // Only ASM from an existing source needs its source present and skips the processor check;
    // template ASM and COD need a valid processor.
    if (request.type == NewProjectType::Asm && request.method == NewProjectMethod::ExistingSource) {
        if (!FileExists(base + kAsmExtension))
            return Fail(ui, prjtexts::SourceMissing(base + kAsmExtension));
    } else if (!ValidProcessor(request.procType)) {
        return Fail(ui, prjtexts::kPartMissing);
    }
    if (!ValidEntry(request.equipmentEntry))
        return Fail(ui, prjtexts::kEquipmentMissing);
    if (!MayOverwrite(ui, base, request))
        return false;
    // A project may start in a folder that does not exist yet (named in the Browse dialog or on the
    // command line).
    if (!DirectoryExists(WithTrailingSlash(request.path))) {
        std::error_code error;
        // The error code keeps create_directories from throwing; success is judged by looking for
        // the directory again instead.
        std::filesystem::create_directories(request.path, error);
        if (!DirectoryExists(WithTrailingSlash(request.path)))
            return Fail(ui, prjtexts::DirectoryNotCreated(request.path));
    }

    // Copied before Create, so a missing template or a failed copy leaves the open project
    // untouched.
    if (fromTemplate && !CopyTemplate(session, base, request.procType))
        return false;
    // A missing debug file for COD is only reported; creation goes on.
    if (request.type == NewProjectType::Cod && !FileExists(base + kCodExtension))
        ui.Message(MsgKind::Information, prjtexts::DebugFileMissing(base + kCodExtension), MsgButtons::Ok);

    Create(session, shell, request);
    return true;
}

std::string ProjectTypeText(int32_t projectType)
{
    switch (projectType) {
    case kAsmProject: return prjtexts::kTypeAsm;
    case kCodProject: return prjtexts::kTypeCod;
    default: return prjtexts::kTypeUnknown;
    }
}

// Checks equipment, processor, the source for an ASM project, then the pairing; only VX Alpha and
// VX Beta are checked against the processor's support bits.
EditOutcome ApplyProjectEdit(Session& session, const EditProjectRequest& request)
{
    Ui& ui = session.GetUi();
    if (!ValidEntry(request.equipmentEntry)) {
        Fail(ui, prjtexts::kEquipmentMissing);
        return EditOutcome::Refused;
    }
    if (!ValidProcessor(request.procType)) {
        Fail(ui, prjtexts::kPartMissing);
        return EditOutcome::Refused;
    }
    // Looked for under the current project's path, since an edit keeps its name and directory.
    const std::string source = session.ProjectPath() + kAsmExtension;
    if (request.projectType == kAsmProject && !FileExists(source)) {
        Fail(ui, prjtexts::RequiredFileMissing(source));
        return EditOutcome::Refused;
    }
    const EquipmentKind kind = EquipmentChoices()[static_cast<std::size_t>(request.equipmentEntry)].kind;
    const uint8_t support = ProcessorList()[static_cast<std::size_t>(request.procType)].support;
    if ((kind == EquipmentKind::VxAlpha && !(support & EquipmentSupport::VxAlpha)) ||
        (kind == EquipmentKind::VxBeta && !(support & EquipmentSupport::VxBeta))) {
        Fail(ui, prjtexts::kPartNotSupported);
        return EditOutcome::Refused;
    }
    // Confirmation is asked only after every check passed, so the question never follows an error.
    if (ui.Message(MsgKind::Confirmation, prjtexts::kParametersChange, MsgButtons::YesNo) != MsgAnswer::Yes)
        return EditOutcome::Declined;

    ProjectSettings& project = session.Project();
    project.ProjectType = request.projectType;
    project.Equipment = kind;
    project.MemoryBankSelector = MemoryBankSelectorFor(kind);
    project.ProcType = static_cast<uint8_t>(request.procType);
    // The processor model is selected again so that it matches the new index.
    session.Processor() = SelectProcessor(project.ProcType);
    return EditOutcome::Changed;
}

}  // namespace zepa
