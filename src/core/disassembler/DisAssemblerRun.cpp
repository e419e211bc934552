#include "core/disassembler/DisAssemblerRun.h"

#include "core/disassembler/AsmFileWriter.h"
#include "core/disassembler/DisAsmCommand.h"
#include "core/disassembler/DisAsmHexReader.h"
#include "core/disassembler/DisAsmTexts.h"

#include "core/platform/UserFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zepa {

namespace {

namespace T = DisAsmTexts;
namespace fs = std::filesystem;

// A command file is a handful of lines; a HEX file of the whole 64K image is well under 200 KB.
constexpr uint64_t kMaxHexFileSize = 8u * 1024u * 1024u;

// The same file under two names; a file not created yet is compared by its full path.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec)
        return true;
    std::error_code ecA, ecB;
    const fs::path fullA = fs::weakly_canonical(fs::absolute(a, ecA), ecA);
    const fs::path fullB = fs::weakly_canonical(fs::absolute(b, ecB), ecB);
    return !ecA && !ecB && fullA == fullB;
}

// The log: every line ends with CR LF and is written at once, so a crash of the machine still leaves
// what happened so far.
class DisAsmLog {
public:
    explicit DisAsmLog(const std::string& path) : file_(path, std::ios::binary | std::ios::trunc) {}
    bool IsOpen() const { return file_.is_open(); }
    void Line(const std::string& text) { file_ << text << "\r\n" << std::flush; }

    // Closing lines of every run.
    int Finish(int exitCode)
    {
        Line("");
        Line(T::kDone);
        file_.close();
        return exitCode;
    }
    int FinishWithError()
    {
        Line(T::kTerminatedWithError);
        return Finish(kDisAsmError);
    }

private:
    std::ofstream file_;
};

int Usage(std::ostream& console)
{
    for (const char* line : T::kUsage)
        console << line << '\n';
    return kDisAsmError;
}

int Translate(const DisAsmCommand& cmd, DisAsmLog& log)
{
    if (cmd.inFile.empty()) {
        log.Line(T::kInputNotSpecified);
        return log.FinishWithError();
    }
    UserFileText hexFile = ReadUserFile(cmd.inFile, kMaxHexFileSize);
    if (hexFile.status == UserFileStatus::Missing) {
        log.Line(T::kFileNotFound + cmd.inFile);
        return log.FinishWithError();
    }
    if (hexFile.status != UserFileStatus::Ok) {
        log.Line(UserFileProblem(hexFile.status, cmd.inFile, kMaxHexFileSize));
        return log.FinishWithError();
    }

    const std::optional<DisAsmProcessor> processor = FindDisAsmProcessor(cmd.procType);
    if (!processor) {
        log.Line(T::kUnsupportedProcessor);
        return log.FinishWithError();
    }

    if (cmd.outFile.empty()) {
        log.Line(T::kOutputNotSpecified);
        return log.FinishWithError();
    }
    // Creating the output would wipe the input when both name the same file.
    // Opening a FIFO for writing would wait for a reader for good; only a regular file is replaced.
    std::error_code ec;
    const bool special = fs::exists(fs::symlink_status(cmd.outFile, ec)) && !fs::is_regular_file(cmd.outFile, ec);
    if (special || SameFile(cmd.outFile, cmd.inFile) ||
        !std::ofstream(cmd.outFile, std::ios::binary | std::ios::trunc)) {
        log.Line(T::kCannotCreateOutput + cmd.outFile);
        return log.FinishWithError();
    }

    log.Line(T::kProcessorType);
    log.Line(T::kValueIndent + processor->canonicalName);
    log.Line(T::kInputHexFile);
    log.Line(T::kValueIndent + cmd.inFile);
    log.Line(T::kOutputAsmFile);
    log.Line(T::kValueIndent + cmd.outFile);
    log.Line("");

    std::vector<uint8_t> image = BlankDisAsmImage();
    std::istringstream hex(std::move(hexFile.data));
    const DisAsmHexLoadResult loaded = LoadDisAsmHex(hex, image);
    if (!loaded.ok) {
        log.Line(T::kHexLoadFailed + std::to_string(loaded.failedLine));
        return log.FinishWithError();
    }
    log.Line(T::kHexLoaded);
    for (const std::string& warning : ImageWarnings(*processor, image))
        log.Line(warning);

    const DisAsmListing listing = Disassemble(*processor, image);

    log.Line(T::kCreatingAsm);
    const auto lines = ComposeAsmFile({*processor, cmd.outFile, cmd.inFile, image, listing});
    if (!WriteCrLfLines(cmd.outFile, lines)) {
        log.Line(T::kCannotCreateOutput + cmd.outFile);
        return log.FinishWithError();
    }
    return log.Finish(kDisAsmSuccess);
}

}  // namespace

int RunDisAssembler(const std::vector<std::string>& args, std::ostream& console)
{
    if (args.empty())
        return Usage(console);
    const UserFileText commandFile = ReadUserFile(args[0], kMaxDisAsmCommandFileSize);
    if (commandFile.status != UserFileStatus::Ok) {
        if (commandFile.status != UserFileStatus::Missing)
            console << UserFileProblem(commandFile.status, args[0], kMaxDisAsmCommandFileSize) << '\n';
        return Usage(console);
    }
    std::istringstream commandText(commandFile.data);
    const std::optional<DisAsmCommand> cmd = ParseDisAsmCommand(commandText);

    if (cmd->logFile.empty()) {
        console << T::kLogNotSpecified << '\n' << T::kRunWithoutParameters << '\n';
        return kDisAsmError;
    }
    // The log must not overwrite the HEX file it is about to report on, nor the command file, nor end up
    // in the middle of the ASM file.
    const bool logOnInput = !cmd->inFile.empty() && SameFile(cmd->logFile, cmd->inFile);
    const bool logOnOutput = !cmd->outFile.empty() && SameFile(cmd->logFile, cmd->outFile);
    if (logOnInput || logOnOutput || SameFile(cmd->logFile, args[0])) {
        console << T::kEqualLogFile << '\n';
        return kDisAsmError;
    }
    // Opening a FIFO for writing would wait for a reader for good.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(cmd->logFile, ec)) && !fs::is_regular_file(cmd->logFile, ec))
        return kDisAsmError;
    DisAsmLog log(cmd->logFile);
    if (!log.IsOpen())
        return kDisAsmError;

    log.Line(T::kTitle);
    log.Line(T::kTitleUnderline);
    return Translate(*cmd, log);
}

}  // namespace zepa
