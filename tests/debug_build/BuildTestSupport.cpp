/*
 * Backs the build tests: temporary directories removed with their contents, whole-file reads and
 * writes in binary, a host that records each call a build makes, and a bench that gathers
 * everything a build reads and fills and passes it to Build by reference. The bench's console is
 * shared with its host, so the "Halt" and "Reset" lines that HaltAndReset logs land in the same
 * log the tests read.
 */
#include "BuildTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zepa::test {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    // mkdtemp replaces the XXXXXX in place, which is why the pattern is a writable string.
    std::string pattern = (fs::temp_directory_path() / "zepa-build-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    // The trailing slash lets callers append a file name directly.
    path_ = pattern + "/";
}

TempDir::~TempDir()
{
    // The error_code overload keeps remove_all from throwing inside a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const
{
    const std::string path = path_ + name;
    // Creates any subdirectories in the name first, so nested names can be written.
    fs::create_directories(fs::path(path).parent_path());
    WriteFile(path, content);
    return path;
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes exactly as they are, CR LF included. A file that cannot be
    // opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& content)
{
    // Truncates any old content. A path whose directory is missing writes nothing and reports
    // nothing.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool Exists(const std::string& path) { return fs::exists(path); }

void SetFileAge(const std::string& path, int offsetSeconds)
{
    // A negative offset makes the file look older than now.
    fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(offsetSeconds));
}

void RecordingHost::HaltAndReset()
{
    calls.push_back("HaltAndReset");
    // This is why every expected console log begins with "Halt" and then "Reset".
    console_.Add("Halt");
    console_.Add("Reset");
}

void RecordingHost::ShowBuildResults(BuildResultsPage page)
{
    // The page is logged as its number, so tests expect "ShowBuildResults(1)".
    calls.push_back("ShowBuildResults(" + std::to_string(static_cast<int>(page)) + ")");
}

BuildBench::BuildBench(std::string projectDirectory, std::string projectName)
    : directory(std::move(projectDirectory)), name(std::move(projectName))
{
    // Taken from the default ProcType. A test that changes ProcType must select the processor
    // again.
    processor = SelectProcessor(project.ProcType);
    trust.SetMode(ToolTrustMode::TrustAll);
}

BuildOutcome BuildBench::Run(Process& process)
{
    // Everything is passed by reference, so the build's changes to the log, the image, the info
    // and debugInfoValid stay visible on the bench.
    BuildContext context{applicationDirectory, directory, name, project, processor, *image, *info, console,
                         ui, clock, process, host, debugInfoValid};
    context.trust = &trust;
    context.toolTimeoutMs = toolTimeoutMs;
    return Build(context);
}

std::vector<std::string> BuildBench::Lines() const { return {console.Lines().begin(), console.Lines().end()}; }

bool BuildBench::HasLine(const std::string& line) const
{
    for (const std::string& l : console.Lines())
        if (l == line)
            return true;
    return false;
}

std::vector<std::string> BuildBench::LinesFrom(const std::string& from) const
{
    std::vector<std::string> lines = Lines();
    // Only the first equal line counts.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == from)
            return {lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end()};
    return lines;
}

bool Gpasm(const std::string& directory, const std::string& source, const std::string& processor)
{
    // Runs inside the directory so gpasm's outputs land there, and all its output is discarded.
    // Success means the shell returned 0.
    const std::string command = "cd '" + directory + "' && gpasm -q -p " + processor + " '" + source + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// start is at address 0 and loop at 1. The de directive places one data byte at 0x2100.
const char* const kSmallProgram =
    "\tlist\tp=16f84a\n"
    "count\tequ\t0x0c\n"
    "\torg\t0\n"
    "start:\tclrf\tcount\n"
    "loop:\tincf\tcount,f\n"
    "\tgoto\tloop\n"
    "\torg\t0x2100\n"
    "\tde\t0x5a\n"
    "\tend\n";

}  // namespace zepa::test
