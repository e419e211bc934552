#include "core/disassembler/DisAssemblerRun.h"

#include "core/disassembler/AsmFileWriter.h"
#include "core/disassembler/DisAsmCommand.h"
#include "core/disassembler/DisAsmHexReader.h"
#include "core/disassembler/DisAsmTexts.h"

#include <filesystem>
#include <fstream>

namespace zepa {

namespace {

namespace T = DisAsmTexts;
namespace fs = std::filesystem;

bool IsReadableFile(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    return static_cast<bool>(std::ifstream(path, std::ios::binary));
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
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
    if (!IsReadableFile(cmd.inFile)) {
        log.Line(T::kFileNotFound + cmd.inFile);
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
    if (SameFile(cmd.outFile, cmd.inFile) || !std::ofstream(cmd.outFile, std::ios::binary | std::ios::trunc)) {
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
    std::ifstream hex(cmd.inFile, std::ios::binary);
    const DisAsmHexLoadResult loaded = LoadDisAsmHex(hex, image);
    if (!loaded.ok) {
        log.Line(T::kHexLoadFailed + std::to_string(loaded.failedLine));
        return log.FinishWithError();
    }
    log.Line(T::kHexLoaded);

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
    if (args.empty() || !IsReadableFile(args[0]))
        return Usage(console);
    const std::optional<DisAsmCommand> cmd = ReadDisAsmCommandFile(args[0]);
    if (!cmd)
        return Usage(console);

    if (cmd->logFile.empty()) {
        console << T::kLogNotSpecified << '\n' << T::kRunWithoutParameters << '\n';
        return kDisAsmError;
    }
    // The log must not overwrite the HEX file it is about to report on.
    if (!cmd->inFile.empty() && SameFile(cmd->logFile, cmd->inFile))
        return kDisAsmError;
    DisAsmLog log(cmd->logFile);
    if (!log.IsOpen())
        return kDisAsmError;

    log.Line(T::kTitle);
    log.Line(T::kTitleUnderline);
    return Translate(*cmd, log);
}

}  // namespace zepa
