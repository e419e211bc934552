/*
 * Holds the fixed English texts of start-up, project loading and shutdown, as constants and small
 * functions that place a path or number inside a fixed message. In the message texts "\r"
 * separates lines and "\r\r" leaves an empty line between paragraphs. Console lines are plain
 * single lines instead. Nothing here has state or logic beyond string concatenation, so a text can
 * be changed without affecting any code path.
 */
#pragma once
// Messages and console lines of start-up, project loading and shutdown.

#include <string>

namespace zepa::texts {

inline constexpr const char* kApplicationTitle = "ZEPA";
// Put before a dialog's own title to form its caption.
inline constexpr const char* kCaptionPrefix = "ZEPA: ";

inline constexpr const char* kBanner = "ZEPA - Integrated Development Environment by PELM";
inline constexpr const char* kApplicationDirectory = "Application directory:  ";
inline constexpr const char* kInitialWorkDirectory = "Initial work directory: ";

inline constexpr const char* kCommandLineHelp =
    "Allowed ZEPA command line parameters:\r\r"
    "[ProjectPath]<ProjectName>[.ZPP]\r"
    "     start project in the specified or current directory\r\r"
    "/DEMO\r"
    "     use the demo mode (no hardware access)\r\r"
    "If no parameters are specified, the last opened project is started.\r\r"
    "If no project exists a new project is created.";
// A std::string rather than constexpr because it is concatenated at static initialisation; being
// inline, one object serves every translation unit.
inline const std::string kBadCommandLine =
    std::string("FATAL ERROR during ZEPA startup: Bad command line parameters.\r\r") + kCommandLineHelp;
inline constexpr const char* kDemoParameter = "/DEMO";
inline constexpr const char* kNoProject = "Sorry, cannot continue with no project specified.";

// The path is shown on its own line between the fixed sentences.
inline std::string InvalidProjectSpecification(const std::string& path)
{
    return "FATAL ERROR: Invalid project specification:\r" + path + "\r\rCannot continue.";
}

inline std::string CreateMissingProject(const std::string& path)
{
    // Worded as a question, so the caller shows it with buttons that let the user agree or refuse.
    return "The project specified in command line does not exist!\r" + path + "\r\rCreate the new project?";
}

inline std::string GlobalOptionsRecreated(const std::string& path)
{
    // The path is followed by a single "\r", so the advice continues on the next line without a
    // blank line.
    return "ZEPA Global Options file does not exist:\r" + path + "\rCreating the new one - please review Options -> Global.";
}

inline std::string HelpNotAvailable(const std::string& path)
{
    return "On-line help not available. File not found:\r" + path;
}

// Used where a project has no name yet.
inline constexpr const char* kNoName = "NoName";

inline std::string ProblemLoadingProject(const std::string& projectFile)
{
    return "Problem while loading project file:\r" + projectFile + "\r" + "\r" +
           "Now you will be asked to resolve this unpleasant situation...";
}

// The labels are padded to one width so the values after them line up in the console.
inline constexpr const char* kProjectSelected = "Project selected   : ";
inline constexpr const char* kEquipment = "Equipment          : ";
inline constexpr const char* kDeviceType = "Device type        : ";
inline constexpr const char* kProjectLoaded = "Project loaded     : ";
inline constexpr const char* kStartupProblems =
    "Problems during start-up occured. Please, carefully read console window and the error messages.";

}  // namespace zepa::texts

// Reading the debug information while a project is loaded; every failure is followed by a build.
namespace zepa::texts {

// Uses "\r\n" because it is printed as well as shown, and the second line says what follows.
inline constexpr const char* kCodNotFound = "Warning: COD file not found!\r\n => Going to assemble source file(s).";
inline constexpr const char* kCodBlockRead = "Error2: Error in BlockRead (size <> 512)!";
inline constexpr const char* kCodTooManySources = "Error3: Too many source files specified!";
inline constexpr const char* kCodLineTable = "Error6: Error during assignment location in code mem to src file line!";
// procType is printed in decimal by std::to_string.
inline std::string UnknownProjectProcessor(int procType)
{
    return "Unknown processor type " + std::to_string(procType) +
           " in the project file!\r\rPIC16F84A will be used; please choose the processor with Project -> Edit.";
}
inline constexpr const char* kCodUnsupportedProcessor =
    "ERROR: Unsupported processor type!\r\rPIC16F84A will be used, but you need to specify\r"
    "the proper type either in source code or using Project -> Edit.";
inline constexpr const char* kCodTooShort = "Error8: Invalid COD file (size < 512 B).";
// Starts with two line breaks so it can be appended to another message as a separate paragraph.
inline constexpr const char* kReassembling = "\r\rReassembling source files.";
// Ends with a line break; the reason for the failure is appended after it.
inline constexpr const char* kUseCodNotSuccessful = "UseCOD not successful:\r";

}  // namespace zepa::texts
