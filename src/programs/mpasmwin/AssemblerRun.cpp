/*
 * Runs gpasm as a front end that behaves like MPASM. After the options are checked and old outputs
 * deleted, gpasm runs in a private work directory next to the source, and its exit is polled until
 * it ends or times out. Its error lines are counted, and the cross-reference, listing and error
 * files are written under the names the options give. Images and the object file are moved beside
 * the source only when there were no errors. When the processor named on the command line causes
 * only warnings that repeat the source's own processor, gpasm is run again without it.
 */
#include "AssemblerRun.h"

#include "CrossReference.h"
#include "ErrorLines.h"

#include "core/platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace zepa::mpasm {

namespace fs = std::filesystem;

namespace {

// Milliseconds slept between checks of gpasm's exit code.
constexpr uint32_t kExitPollMs = 5;
constexpr int kFrontEndErrorNumber = 0;
// Diagnostic numbers for lines made here; 215 is also the gpasm warning that
// OnlySameProcessorWarnings looks for.
constexpr int kCannotOpenFileNumber = 105;
constexpr int kProcessorSupersededNumber = 215;

// Binary mode keeps any "\r"; nullopt only when the file cannot be opened, and an empty file gives
// an empty string.
std::optional<std::string> ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates or truncates the file; the stream state after close covers a failed open as well as a
// failed write.
bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

// Drops one trailing '\r' per line, so CRLF and LF texts give the same lines: "a\r\nb" gives {"a",
// "b"}. A final newline adds no empty line, and an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// Every line, the last included, ends in "\n"; no lines give an empty string.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// When rename fails, for example across file systems, the file is copied and the original removed;
// a failed removal after a good copy still counts as moved.
bool MoveFile(const std::string& from, const std::string& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return false;
    fs::remove(from, ec);
    return true;
}

// A private directory next to the source for gpasm's outputs, removed with everything in it.
class WorkDirectory {
public:
    // mkdtemp replaces the XXXXXX in place, hence pattern.data(). The parent is used as a bare
    // prefix, so it must be empty or end in a separator. On failure path_ stays empty and error_
    // holds the reason.
    explicit WorkDirectory(const std::string& parent)
    {
        std::string pattern = (parent.empty() ? std::string("./") : parent) + ".MPASMWIN-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern + "/";
        else
            error_ = std::strerror(errno);
    }
    // Errors during removal are ignored.
    ~WorkDirectory()
    {
        if (!path_.empty()) {
            std::error_code ec;
            fs::remove_all(path_, ec);
        }
    }
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;

    bool Ok() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    const std::string& Error() const { return error_; }
    // Keeps the directory but deletes its contents, so a second gpasm run finds nothing left over
    // from the first.
    void Empty() const
    {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(path_, ec))
            fs::remove_all(entry.path(), ec);
    }

private:
    std::string path_;
    std::string error_;
};

struct OutputNames {
    std::string base;  // directory + name of the source
    std::string errorFile, listFile, crossReference, objectFile;
};

// An output with no path of its own gets the base plus a fixed upper-case extension: source
// "prog.asm" with no error-file path gives "prog.ERR".
OutputNames NamesFor(const MpasmOptions& options)
{
    const PathParts parts = SplitPath(options.source);
    OutputNames names;
    names.base = parts.directory + parts.name;
    const auto pick = [&](const OutputSwitch& output, const char* extension) {
        return output.path.empty() ? names.base + extension : output.path;
    };
    names.errorFile = pick(options.errorFile, ".ERR");
    names.listFile = pick(options.listFile, ".LST");
    names.crossReference = pick(options.crossReference, ".XRF");
    names.objectFile = pick(options.objectFile, ".O");
    return names;
}

// Each pair holds the lower-case extension gpasm writes in the work directory and the upper-case
// one the result gets beside the source.
constexpr const char* kImageExtensions[][2] = {{".cod", ".COD"}, {".hex", ".HEX"}, {".hxl", ".HXL"}, {".hxh", ".HXH"}};

// Removing missing files is not an error; this runs before the source is even checked, so a failed
// run leaves no stale images or reports.
void RemoveOldOutputs(const OutputNames& names)
{
    std::error_code ec;
    for (const auto& extension : kImageExtensions)
        fs::remove(names.base + extension[1], ec);
    for (const std::string* path : {&names.errorFile, &names.listFile, &names.crossReference, &names.objectFile})
        fs::remove(*path, ec);
}

// number is 1-based; an unreadable file or an out-of-range number gives an empty string.
std::string LineOfFile(const std::string& path, int number)
{
    const auto text = ReadText(path);
    if (!text || number < 1)
        return {};
    const std::vector<std::string> lines = SplitLines(*text);
    return number <= static_cast<int>(lines.size()) ? lines[number - 1] : std::string();
}

// gpasm warns about every processor directive once the command line names one; MPASM only when the
// source asks for a different processor. True when all such warnings name the same one.
bool OnlySameProcessorWarnings(const std::vector<std::string>& errorLines, const std::string& processor)
{
    // Each processor warning is traced to the source line it points at, and the processor declared
    // there must match the normalised command-line name. A line with no declaration, or a
    // different one, makes the warnings real. With no such warnings at all the result is false, so
    // no second run happens.
    bool any = false;
    for (const std::string& line : errorLines) {
        const Diagnostic d = ParseDiagnostic(line);
        if (d.kind != DiagnosticKind::Warning || d.number != kProcessorSupersededNumber)
            continue;
        any = true;
        const auto declared = DeclaredProcessor(LineOfFile(d.file, d.line));
        if (!declared || *declared != NormalProcessorName(processor))
            return false;
    }
    return any;
}

class Assembly {
public:
    Assembly(const MpasmOptions& options, AssemblerEnvironment& environment)
        : o_(options), env_(environment), names_(NamesFor(options)), stem_(SplitPath(options.source).name)
    {
    }

    // Help wins over everything and exits clean; option problems exit with kExitFailure, and a
    // missing source exits with kExitErrors.
    int Run()
    {
        if (o_.help) {
            env_.out << MpasmUsage();
            return kExitClean;
        }
        if (!o_.problems.empty()) {
            std::vector<std::string> lines;
            for (const std::string& problem : o_.problems)
                lines.push_back(FrontEndError(kFrontEndErrorNumber, problem));
            return Fail(lines, kExitFailure);
        }
        RemoveOldOutputs(names_);
        if (!FileExists(o_.source))
            return Fail({FrontEndError(kCannotOpenFileNumber, "Cannot open file. Source file \"" + o_.source +
                                                                  "\" not found.")},
                        kExitErrors);

        // Removed when Run returns on any path, taking all of gpasm's intermediate files with it.
        WorkDirectory work(SplitPath(o_.source).directory);
        if (!work.Ok())
            return Fail({FrontEndError(kFrontEndErrorNumber, "Cannot create a work directory next to " + o_.source +
                                                                 ": " + work.Error())},
                        kExitFailure);
        // A path prefix: gpasm's files are this plus ".err", ".lst", ".d", ".o" or an image
        // extension.
        const std::string output = work.Path() + stem_;

        std::string startError;
        std::optional<int> exitCode = RunGpasm(output, !o_.processor.empty(), startError);
        if (!exitCode)
            return Fail({FrontEndError(kFrontEndErrorNumber, startError)}, kExitFailure);
        std::vector<std::string> errorLines = SplitLines(ReadText(output + ".err").value_or(""));
        // The second run starts from an empty directory and replaces the error lines of the first.
        if (!o_.processor.empty() && OnlySameProcessorWarnings(errorLines, o_.processor)) {
            work.Empty();
            exitCode = RunGpasm(output, false, startError);
            if (!exitCode)
                return Fail({FrontEndError(kFrontEndErrorNumber, startError)}, kExitFailure);
            errorLines = SplitLines(ReadText(output + ".err").value_or(""));
        }

        DiagnosticCounts counts = CountDiagnostics(errorLines);
        // A failed exit with no counted error still makes the run fail, through one added error
        // line.
        if (*exitCode != 0 && counts.errors == 0) {
            errorLines.push_back(FrontEndError(kFrontEndErrorNumber, "The assembler " + env_.gpasm +
                                                                         " ended with exit code " +
                                                                         std::to_string(*exitCode) + "."));
            ++counts.errors;
        }
        const bool errors = counts.errors > 0;

        const std::string listing = ReadText(output + ".lst").value_or("");
        bool written = true;
        if (o_.crossReference.enabled)
            written = WriteText(names_.crossReference, CrossReferenceOf(listing, output + ".d")) && written;
        // No list file is written when gpasm produced no listing.
        if (o_.listFile.enabled && !listing.empty())
            written = WriteText(names_.listFile, ExpandTabs(listing, o_.tabSize)) && written;
        if (o_.errorFile.enabled)
            written = WriteText(names_.errorFile, JoinLines(errorLines)) && written;
        // Only the images gpasm actually wrote are moved; with errors, all of them stay in the
        // work directory and are deleted with it.
        if (!errors) {
            for (const auto& extension : kImageExtensions)
                if (FileExists(output + extension[0]))
                    written = MoveFile(output + extension[0], names_.base + extension[1]) && written;
            if (o_.objectFile.enabled && FileExists(output + ".o"))
                written = MoveFile(output + ".o", names_.objectFile) && written;
        }
        if (!written)
            env_.err << "MPASMWIN: cannot write the output files of " << o_.source << "\n";
        if (!o_.quiet) {
            for (const std::string& line : errorLines)
                env_.out << line << "\n";
            env_.out << "MPASMWIN: " << o_.source << ": " << counts.errors << " errors, " << counts.warnings
                     << " warnings, " << counts.messages << " messages\n";
        }
        // Assembly errors outweigh write failures: kExitErrors even when writing also failed.
        return errors ? kExitErrors : (written ? kExitClean : kExitFailure);
    }

private:
    // The lines also go to standard error, for a user who runs the front end by hand.
    int Fail(const std::vector<std::string>& lines, int exitCode)
    {
        for (const std::string& line : lines)
            env_.err << line << "\n";
        // The error file needs a source name as well, since the default names come from it.
        if (o_.errorFile.enabled && !o_.source.empty())
            WriteText(names_.errorFile, JoinLines(lines));
        return exitCode;
    }

    // Returns gpasm's exit code, or nullopt with startError set when it cannot be started or runs
    // past the timeout. With the object file enabled, -c is passed and the output is named ".o";
    // otherwise ".hex".
    std::optional<int> RunGpasm(const std::string& output, bool withProcessor, std::string& startError)
    {
        std::vector<std::string> args{"-k"};
        if (o_.crossReference.enabled)
            args.push_back("-M");
        args.insert(args.end(), {"-a", o_.hexFormat});
        if (!o_.radix.empty())
            args.insert(args.end(), {"-r", o_.radix});
        if (o_.warningLevel)
            args.insert(args.end(), {"-w", std::to_string(*o_.warningLevel)});
        if (o_.macroExpansion)
            args.insert(args.end(), {"-e", *o_.macroExpansion ? "ON" : "OFF"});
        if (!o_.caseSensitive)
            args.push_back("-i");
        if (o_.extendedMode)
            args.push_back("-y");
        // Include files are looked for next to the source first, wherever the assembler runs.
        if (const std::string directory = SplitPath(o_.source).directory; !directory.empty())
            args.insert(args.end(), {"-I", directory});
        for (const std::string& define : o_.defines)
            args.insert(args.end(), {"-D", define});
        if (withProcessor)
            args.insert(args.end(), {"-p", o_.processor});
        if (o_.objectFile.enabled)
            args.push_back("-c");
        args.insert(args.end(), {"-o", output + (o_.objectFile.enabled ? ".o" : ".hex"), o_.source});

        // gpasm's report goes aside: a second run would repeat it, and the error file holds it all.
        // (Its quiet switch would empty the error file too.)
        ProcessStart start = env_.process.Start(ProcessCommand{env_.gpasm, args, {}, output + ".out"});
        if (!start.process) {
            startError = "Cannot run the assembler " + env_.gpasm + ": " + start.error;
            return std::nullopt;
        }
        // A timeout of 0 waits without limit; the message gives whole seconds, so 30500 ms reads
        // as 30 s.
        const uint32_t started = env_.clock.TickCount();
        std::optional<int> exitCode;
        while (!(exitCode = start.process->ExitCode())) {
            if (env_.timeoutMs != 0 && env_.clock.TickCount() - started >= env_.timeoutMs) {
                start.process->Kill();
                startError = "The assembler " + env_.gpasm + " did not finish within " +
                             std::to_string(env_.timeoutMs / 1000) + " s and was ended.";
                return std::nullopt;
            }
            env_.clock.Sleep(kExitPollMs);
        }
        return exitCode;
    }

    // The files come from the dependency file gpasm writes under -M, or only the source when it
    // lists none. An unreadable file counts as an empty text, and every file is named without its
    // directory.
    std::string CrossReferenceOf(const std::string& listing, const std::string& dependencyFile) const
    {
        std::vector<std::string> files = ReadDependencyFiles(ReadText(dependencyFile).value_or(""));
        if (files.empty())
            files.push_back(o_.source);
        std::vector<SourceText> sources;
        for (const std::string& file : files) {
            const PathParts parts = SplitPath(file);
            sources.push_back(SourceText{parts.name + parts.extension, ReadText(file).value_or("")});
        }
        const PathParts source = SplitPath(o_.source);
        return CrossReferenceListing(source.name + source.extension, ReadListingSymbols(listing), sources,
                                     o_.caseSensitive);
    }

    const MpasmOptions& o_;
    AssemblerEnvironment& env_;
    OutputNames names_;
    std::string stem_;
};

}  // namespace

int RunAssembler(const MpasmOptions& options, AssemblerEnvironment& environment)
{
    return Assembly(options, environment).Run();
}

// A tab size of 0 or less means 8. A tab pads to the next multiple of the size: at column 3 with
// size 8 it adds 5 blanks and reaches column 8. '\n', '\r' and '\f' reset the column to 0.
std::string ExpandTabs(const std::string& text, int tabSize)
{
    const std::size_t size = tabSize > 0 ? static_cast<std::size_t>(tabSize) : 8;
    std::string out;
    out.reserve(text.size());
    std::size_t column = 0;
    for (char c : text) {
        if (c == '\t') {
            const std::size_t blanks = size - column % size;
            out.append(blanks, ' ');
            column += blanks;
        } else {
            out += c;
            column = (c == '\n' || c == '\r' || c == '\f') ? 0 : column + 1;
        }
    }
    return out;
}

}  // namespace zepa::mpasm
