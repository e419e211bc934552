/*
 * Constants are plain C strings: callers that add a path build a std::string with +, while the
 * functions here return std::string themselves. In message texts \r breaks a line and \r\r leaves
 * an empty one; a few texts use \r\n instead.
 */
#pragma once
// Messages, console lines and captions of the project menu, the start-up chooser and the new and edit
// project dialogs.

#include <string>

namespace zepa::prjtexts {

// File choosers.
inline constexpr const char* kOpenProjectTitle = "Open Project";
inline constexpr const char* kDeleteProjectTitle = "Delete Project";
inline constexpr const char* kBrowseTitle = "Browse";
// Passed with the project directory to the Ui's open-file dialog, for both Open and Delete.
inline constexpr const char* kProjectFilter = "ZEPA Project files (*.ZPP)";
inline constexpr const char* kCodFilter = "COD Debug file (*.COD)";
inline constexpr const char* kAsmFilter = "Assembler files (*.ASM)";

// Open.
inline constexpr const char* kOpenProjectLog = "File -> Open Project";
// The console line after it names the project still open, as its path plus the project file
// extension.
inline constexpr const char* kNoProjectOpened = "No project opened, continuing work with:";
inline constexpr const char* kReopenProjectLog = "Project -> Reopen Project";
// The file's full path is added to it in the error dialog.
inline constexpr const char* kRecentProjectGone = "Project file not found: ";

// Edit.
inline constexpr const char* kRestarting = "Restarting with new project parameters...";
// Builds the confirmation in OfferSourceProcessorUpdate. part is the new processor's display name
// and path is the ASM source. Only a Yes answer lets the file be rewritten.
inline std::string UpdateSourceProcessor(const std::string& path, const std::string& part)
{
    return "The processor of the project is now " + part + ".\r\rUpdate LIST P= and #include in the source file\r" +
           path + "\r\raccordingly?";
}
inline constexpr const char* kSourceProcessorUpdated = "Source file updated for the new processor: ";
// The source path follows after an empty line, in the error dialog shown when writing or renaming
// the new text failed.
inline constexpr const char* kSourceProcessorNotUpdated = "ERROR: Cannot update the source file:\r\r";

// Delete.
inline constexpr const char* kDeleteWarning =
    "Project -> Delete: you will be prompted to select project to delete.\r"
    "Then the files *.LST, *.ERR, *.XRF, *.COD, *.HEX, *.~ZP and *.~ZL\r"
    "will be deleted and files *.ZPP and *.ZLE will be renamed to *.~ZP and *.~ZL.\r\r"
    "Are you sure?";
// Logged at each of the three points where Project -> Delete is cancelled: the warning, the file
// chooser and the last question.
inline constexpr const char* kNoProjectToDelete = "No project selected to delete.";
// Directory and name follow, without extension, on a new indented line.
inline constexpr const char* kGoingToDelete = "Going to delete project:\r\n  ";
inline constexpr const char* kAreYouSure = "Are you sure?";
// Shown only when a file exists and stays. A file that is already missing is passed over silently.
inline constexpr const char* kCannotDeleteFile = "ERROR: Cannot delete file: ";
// Both logged and shown in a dialog when the backup copy of the project file or the layout file
// fails.
inline constexpr const char* kDeleteFailed = "ERROR: Project -> Delete FAILED!";
inline constexpr const char* kProjectDeleted = "Project deleted.";

// The start-up chooser ("Select action...").
inline constexpr const char* kChooserCaption = "Select action...";
inline constexpr const char* kUseExample = "Continue to use an EXAMPLE project";
inline constexpr const char* kOpenExisting = "Open existing project";
inline constexpr const char* kCreateNew = "Create new project";
inline constexpr const char* kQuitZepa = "Quit ZEPA";
// Shown by ApplyStartChoice when the answer is Quit.
inline constexpr const char* kSeeYouLater = "See you later...";

// New project.
inline constexpr const char* kPathMissing = "Path must be specified!";
inline constexpr const char* kNameMissing = "Name must be specified!";
inline constexpr const char* kPartMissing = "Part Type must be specified!";
// No equipment entry chosen (the list has none for the kinds that are never offered).
inline constexpr const char* kEquipmentMissing = "Equipment must be specified!";
// Asked before an existing project of the same name is replaced.
inline constexpr const char* kOverwrite = "Project already exists! Do you want to overwite it?";
inline constexpr const char* kTemplateMissing = "Template file for specified part type not found!";
inline constexpr const char* kQuitConfirmation = "The application ZEPA will be closed. Are you sure?";

inline std::string SourceMissing(const std::string& path)
{
    return "Cannot find the source file:\r\r" + path;
}

// Unlike most messages here, lines are broken with \r\n, and the path stands on a line of its own.
inline std::string DebugFileMissing(const std::string& path)
{
    return "Cannot find the Debug file:\r\n" + path + "\r\n" + "\r\n" +
           "This file contains all information for source level debugging.\r\n"
           "Please, create it either with external language tool or set-up the language tool options\r\n"
           "in Project -> Build Options and run Project -> Build command.";
}

// The template exists but could not be copied (a directory without write access, a full disk).
inline std::string DirectoryNotCreated(const std::string& path)
{
    return "ERROR: Cannot create the project directory:\r\r" + path;
}
inline std::string TemplateCopyFailed(const std::string& path)
{
    return "ERROR: Cannot create the source file:\r\r" + path;
}

// Edit project.
inline std::string RequiredFileMissing(const std::string& path)
{
    return "Required file does not exist:\r\n" + path;
}
inline constexpr const char* kPartNotSupported = "Selected equipment does not support the selected part type!";
inline constexpr const char* kParametersChange =
    "Important project parameters are going to be changed.\r\rAre you sure?";
inline constexpr const char* kTypeAsm = "ASM";
inline constexpr const char* kTypeCod = "COD";
inline constexpr const char* kTypeUnknown = "unknown!";

// Dialog captions and controls.
inline constexpr const char* kNewProjectCaption = "Project -> New";
inline constexpr const char* kEditProjectCaption = "Project -> Edit";
// A letter after & in these captions is the control's keyboard access key.
inline constexpr const char* kPrjTypeGroup = " Project &Type ";
inline constexpr const char* kPrjTypeAsm =
    "ASM - Absolute code generated by built-in MPASM assembler from source *..ASM file";
inline constexpr const char* kPrjTypeCod =
    "COD - Debug file generated by external language tool (e.g. C compiler or MPLINK)";
inline constexpr const char* kMethodGroup = " ASM Type Project Creation &Method ";
inline constexpr const char* kMethodTemplate = "Use template ASM file";
inline constexpr const char* kMethodExisting = "Use existing ASM source file";
inline constexpr const char* kPathLabel = "Path:";
inline constexpr const char* kNameLabel = "&Name:";
inline constexpr const char* kBrowse = "&Browse...";
inline constexpr const char* kPartGroup = " &Part Type ";
inline constexpr const char* kEquipmentGroup = " &Equipment Selection ";
inline constexpr const char* kQuitButton = "&Quit ZEPA";
inline constexpr const char* kImportHexButton = "&Import HEX File";
inline constexpr const char* kOk = "&OK";
inline constexpr const char* kCancel = "&Cancel";
inline constexpr const char* kHelp = "&Help";
inline constexpr const char* kEditNameLabel = "Project name:";
inline constexpr const char* kEditPathLabel = "Project path:";
inline constexpr const char* kEditTypeLabel = "Project type:";
inline constexpr const char* kEditEquipmentLabel = "Equipment:";
inline constexpr const char* kEditPartLabel = "Target part type:";
inline constexpr const char* kNewProjectHelp = "Dialogs_NewProject";
inline constexpr const char* kEditProjectHelp = "Dialogs_EditProject";

}  // namespace zepa::prjtexts
