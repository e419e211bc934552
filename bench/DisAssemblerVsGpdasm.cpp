// Whole-process wall time: DisAssembler and gputils' gpdasm on the same full PIC16F628 HEX file
// (all 2K program words, the configuration word and the 128 EEPROM bytes).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// Declared here so that posix_spawnp can hand this process's environment to each child.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Builds one Intel HEX record: the byte count, the high and then the low byte of the 16-bit
// address, the type, the data, and a checksum that makes all the bytes sum to zero modulo 256. For
// example, Record(0, {0, 0}, 4) has the bytes 02 00 00 04 00 00, which sum to 6, giving checksum
// FA and the line ":020000040000FA". Only the low 16 bits of the address are written.
std::string Record(unsigned address, const std::vector<uint8_t>& data, unsigned type = 0)
{
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                                  static_cast<uint8_t>(address), static_cast<uint8_t>(type)};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    std::string line = ":";
    char buf[3];
    for (uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        line += buf;
        sum += b;
    }
    // The outer mask turns a byte sum of 0 into checksum 00 rather than 0x100.
    std::snprintf(buf, sizeof buf, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + buf + "\n";
}

struct Workspace {
    // The process id in the name keeps two runs at the same time from sharing files.
    fs::path dir = fs::temp_directory_path() / ("zepa_bench_disasm_" + std::to_string(getpid()));
    std::string hex = (dir / "FULL.HEX").string();
    std::string command = (dir / "FULL.TMP").string();
    std::string disassembler;

    Workspace()
    {
        fs::create_directories(dir);
        // A fixed seed writes the same program words and EEPROM bytes on every run.
        std::mt19937 rng(628);
        std::ofstream out(hex);
        // A type 4 record sets the upper 16 address bits to zero for the records that follow.
        out << Record(0, {0, 0}, 4);
        std::vector<uint8_t> data;
        // The 2048 words are masked to 14 bits and stored low byte first, so word address w sits
        // at byte address 2*w.
        for (unsigned w = 0; w < 2048; ++w) {
            const unsigned word = rng() & 0x3FFF;
            data.push_back(static_cast<uint8_t>(word));
            data.push_back(static_cast<uint8_t>(word >> 8));
        }
        // The 4096 bytes go out as 256 records of 16 bytes, each addressed by its byte offset.
        for (unsigned i = 0; i < data.size(); i += 16)
            out << Record(i, {data.begin() + i, data.begin() + i + 16});
        // Byte address 0x400E is word 0x2007, where the configuration word 0x3F71 goes.
        out << Record(0x400E, {0x71, 0x3F});
        // Each EEPROM byte takes a word whose high byte is zero, so 8 cells fill a 16-byte record
        // at byte address 0x4200 + 2*e (word 0x2100 + e).
        for (unsigned e = 0; e < 128; e += 8) {
            std::vector<uint8_t> cells;
            for (unsigned i = 0; i < 8; ++i) {
                cells.push_back(static_cast<uint8_t>(rng()));
                cells.push_back(0);
            }
            out << Record(0x4200 + 2 * e, cells);
        }
        out << ":00000001FF\n";

        // The DisAssembler reads its job from this file of key=value lines, which is its only
        // argument.
        std::ofstream(command) << "ProcType=PIC16F628\nLogFile=" << (dir / "FULL.LOG").string()
                               << "\nInFile=" << hex << "\nOutFile=" << (dir / "FULL.ASM").string() << "\n";
        // The benchmarks live in <build>/bench, the programs in <build>/app.
        disassembler = (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "DisAssembler").string();
    }
    // Runs at static destruction and deletes every generated file.
    ~Workspace() { fs::remove_all(dir); }
};

Workspace& Files()
{
    // Built on the first call, in the benchmark function before its timed loop, so writing the
    // files is never timed.
    static Workspace w;
    return w;
}

// Runs a program with its output sent to /dev/null; the exit code, or -1 when it could not start.
int Run(const std::vector<std::string>& args)
{
    // The pointers point into args, which must outlive the spawn.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // With no slash in argv[0], posix_spawnp searches PATH, which is how "gpdasm" is found.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal counts as a failure, as a failed start does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BenchProcess(benchmark::State& state, const std::vector<std::string>& args)
{
    // One untimed run checks that the program starts and exits with 0, and warms the file cache.
    if (Run(args) != 0) {
        state.SkipWithError(("cannot run " + args[0]).c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Run(args));
}

void BM_DisAssembler_PIC16F628_Full(benchmark::State& state)
{
    BenchProcess(state, {Files().disassembler, Files().command});
}

void BM_Gpdasm_PIC16F628_Full(benchmark::State& state)
{
    BenchProcess(state, {"gpdasm", "-p16f628", Files().hex});
}

// Real time, because nearly all the work runs in child processes, whose processor time this
// process does not count.
BENCHMARK(BM_DisAssembler_PIC16F628_Full)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gpdasm_PIC16F628_Full)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
