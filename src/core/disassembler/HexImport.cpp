#include "core/disassembler/HexImport.h"

#include "core/disassembler/DisAssemblerRun.h"
#include "core/disassembler/DisAsmProcessor.h"
#include "core/disassembler/HexImportTexts.h"
#include "core/platform/Paths.h"
#include "core/platform/Ui.h"
#include "core/platform/UserFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zepa {

namespace {

namespace T = HexImportTexts;

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// Two names of one file: the same text, or (through links) the same existing file.
bool SameFile(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

HexImportOutcome Refuse(Ui& ui, const std::string& text)
{
    ui.Message(MsgKind::Error, text);
    return HexImportOutcome::Refused;
}

bool CreateEmptyFile(const std::string& path)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    return file.is_open();
}

bool WriteCommandFile(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    for (const std::string& line : lines)
        file << line << "\r\n";
    file.close();
    return !file.fail();
}

// The log as the view shows it: its lines without their ends, then whatever the run said on its console
// (only the errors before a log exists go there).
constexpr uint64_t kMaxLogFileSize = 1024u * 1024u;

std::vector<std::string> LogLines(const std::string& logPath, const std::string& console)
{
    std::vector<std::string> lines;
    auto add = [&lines](std::istream& in) {
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(std::move(line));
        }
    };
    // The log is ours, but its name comes from the user's destination: only a regular file is shown.
    std::istringstream log(ReadUserFile(logPath, kMaxLogFileSize).data);
    add(log);
    std::istringstream rest(console);
    add(rest);
    return lines;
}

}  // namespace

std::vector<PartChoice> HexImportParts()
{
    // Only what the DisAssembler can translate: any other choice could only end in an error log.
    std::vector<PartChoice> parts = PartsForEquipment(EquipmentKind::Demo);
    std::erase_if(parts, [](const PartChoice& part) { return !FindDisAsmProcessor(part.displayName); });
    return parts;
}

std::string ChangeExtension(const std::string& path, const std::string& extension)
{
    const PathParts parts = SplitPath(path);
    return parts.directory + parts.name + extension;
}

std::string ForceExtension(const std::string& path, const std::string& extension)
{
    if (EqualNoCase(SplitPath(path).extension, extension))
        return path;
    return ChangeExtension(path, extension);
}

std::string HexImportStartDirectory(const std::string& text, const std::string& projectDirectory,
                                    const std::string& baseDirectory)
{
    const std::string directory = SplitPath(text).directory;
    if (!directory.empty()) {
        const std::string full = WithTrailingSlash(FullPath(directory, baseDirectory));
        if (DirectoryExists(full))
            return full;
    }
    return projectDirectory;
}

std::optional<std::string> ChooseHexImportFile(Ui& ui, HexImportFile which, const std::string& text,
                                               const std::string& projectDirectory,
                                               const std::string& baseDirectory)
{
    const std::string directory = HexImportStartDirectory(text, projectDirectory, baseDirectory);
    // The destination usually does not exist yet: it is named, not opened.
    const std::optional<std::string> chosen =
        which == HexImportFile::Source ? ui.OpenFileName(T::kSourceTitle, directory, T::kHexFilter)
                                       : ui.SaveFileName(T::kDestinationTitle, directory, T::kAsmFilter);
    if (!chosen || chosen->empty())
        return std::nullopt;
    return ForceExtension(*chosen, which == HexImportFile::Source ? T::kHexExtension : T::kAsmExtension);
}

HexImportOutcome TranslateHexImport(Ui& ui, const HexImportRequest& request, const HexImportLogView& showLog)
{
    if (request.source.empty())
        return Refuse(ui, T::kSourceMissing);
    const std::string source = FullPath(request.source, request.baseDirectory);
    if (!FileExists(source))
        return Refuse(ui, T::kSourceNotFound);
    if (request.destination.empty())
        return Refuse(ui, T::kDestinationMissing);
    const std::string destination = FullPath(request.destination, request.baseDirectory);
    if (FileExists(destination) &&
        ui.Message(MsgKind::Confirmation, T::kOverwrite, MsgButtons::YesNo) != MsgAnswer::Yes)
        return HexImportOutcome::Declined;

    // The companion files are created empty: neither may be the HEX file or the ASM file itself.
    const std::string logPath = ChangeExtension(destination, T::kLogExtension);
    if (SameFile(logPath, source) || SameFile(logPath, destination) || !CreateEmptyFile(logPath))
        return Refuse(ui, T::kLogFailed + logPath);
    const std::string commandPath = ChangeExtension(destination, T::kCommandExtension);
    if (SameFile(commandPath, source) || SameFile(commandPath, destination) ||
        !WriteCommandFile(commandPath, {T::kProcTypeKey + request.part, T::kLogFileKey + logPath,
                                        T::kInFileKey + source, T::kOutFileKey + destination}))
        return Refuse(ui, T::kCommandFailed + commandPath);

    showLog({T::kBeingDisassembled});
    ui.SetBusy(true);
    ui.ProcessPendingEvents();  // the line is on screen while the translation runs
    std::ostringstream console;
    const int exitCode = RunDisAssembler({commandPath}, console);
    ui.SetBusy(false);
    // The command file served this run only.
    std::error_code ignored;
    std::filesystem::remove(commandPath, ignored);

    showLog(LogLines(logPath, console.str()));
    return exitCode == kDisAsmSuccess ? HexImportOutcome::Translated : HexImportOutcome::Failed;
}

}  // namespace zepa
