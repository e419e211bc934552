// Simulated instruction cycles per second of host time, on four programs: a tight loop, calls with
// table lookups, timer-0 interrupts, and the tight loop beside busy Timer1, Timer2 and USART. The same programs also run in gpsim (when installed) for a
// side-by-side figure. Hooks that are not set must cost nothing: the tight loop also runs with a
// code break at an address it never reaches and with a register break on a register it never uses.

#include "core/device/DeviceParams.h"
#include "sim/pic/PicCore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>

namespace {

using zepa::sim::PicCore;

const char* kTightLoop = R"(
        include "p16f84.inc"
        __config _WDT_OFF & _XT_OSC
        org 0
        clrf 0x20
loop    decfsz 0x20,f
        goto loop
        incf 0x21,f
        goto loop
        end
)";

const char* kCallTable = R"(
        include "p16f84.inc"
        __config _WDT_OFF & _XT_OSC
        org 0
        clrf 0x22
loop    movf 0x22,w
        andlw 0x07
        call table
        addwf 0x23,f
        incf 0x22,f
        goto loop
table   addwf PCL,f
        retlw 1
        retlw 2
        retlw 3
        retlw 4
        retlw 5
        retlw 6
        retlw 7
        retlw 8
        end
)";

const char* kTimerInterrupts = R"(
        include "p16f84.inc"
        __config _WDT_OFF & _XT_OSC
        org 0
        goto start
        org 4
        bcf INTCON,T0IF
        incf 0x21,f
        retfie
start   bsf STATUS,RP0
        movlw 0x80
        movwf OPTION_REG
        bcf STATUS,RP0
        movlw 0xA0
        movwf INTCON
main    incf 0x20,f
        goto main
        end
)";

// The tight loop of a program that keeps the peripherals of a 16F877 at 4 MHz busy: Timer1
// interrupts every 1024 cycles, Timer2 every 1024 and starts an A/D conversion each time, and the
// USART sends a byte every frame at 9600 baud (1040 cycles) from its transmit interrupt. The
// peripherals cost only when they change state.
const char* kPeripherals = R"(
        include "p16f877.inc"
        __config _WDT_OFF & _XT_OSC & _LVP_OFF
        errorlevel -302
        org 0
        goto start
        org 4
        movwf 0x70
        btfss PIR1,TMR1IF
        goto t2
        bcf PIR1,TMR1IF
        movlw 0xFC
        movwf TMR1H
        incf 0x22,f
t2      btfss PIR1,TMR2IF
        goto tx
        bcf PIR1,TMR2IF
        incf 0x23,f
        bsf ADCON0,GO
tx      btfss PIR1,TXIF
        goto out
        incf 0x24,f
        movf 0x24,w
        movwf TXREG
out     movf 0x70,w
        retfie
start   bsf STATUS,RP0
        movlw 0x8E
        movwf ADCON1
        movlw D'25'
        movwf SPBRG
        movlw (1<<TXEN)|(1<<BRGH)
        movwf TXSTA
        movlw 0xFF
        movwf PR2
        movlw (1<<TMR1IE)|(1<<TMR2IE)|(1<<TXIE)
        movwf PIE1
        bcf STATUS,RP0
        bsf RCSTA,SPEN
        movlw 0x41
        movwf ADCON0
        movlw 0x05
        movwf T2CON
        movlw 0x01
        movwf T1CON
        movlw 0xC0
        movwf INTCON
        clrf 0x20
loop    decfsz 0x20,f
        goto loop
        incf 0x21,f
        goto loop
        end
)";

struct Program {
    std::string dir;
    std::map<uint32_t, uint16_t> words;
    bool ok = false;
};

std::map<uint32_t, uint16_t> ParseHex(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::map<uint32_t, uint16_t> words;
    while (std::getline(in, line)) {
        if (line.size() < 11 || line[0] != ':') continue;
        auto at = [&](size_t i) { return static_cast<uint32_t>(std::stoul(line.substr(1 + 2 * i, 2), nullptr, 16)); };
        if (at(3) != 0) continue;
        uint32_t addr = (at(1) << 8) | at(2);
        for (uint32_t i = 0; i + 1 < at(0); i += 2)
            words[(addr + i) / 2] = static_cast<uint16_t>(at(4 + i) | (at(5 + i) << 8));
    }
    return words;
}

Program Assemble(const std::string& name, const char* source, const std::string& processor) {
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zepa-bench-XXXXXX").string();
        char* d = mkdtemp(pattern.data());
        return std::string(d ? d : "");
    }();
    Program p;
    p.dir = root + "/" + name;
    std::filesystem::create_directories(p.dir);
    std::ofstream(p.dir + "/prog.asm") << source;
    std::string cmd = "cd '" + p.dir + "' && gpasm -p" + processor + " prog.asm > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return p;
    p.words = ParseHex(p.dir + "/prog.hex");
    p.ok = true;
    return p;
}

// The program of the peripherals runs on the 16F877, the others on the 16F84A.
std::string GpasmName(const char* name) { return std::string(name) == "peripherals" ? "16f877" : "16f84"; }

const Program& Get(const char* name, const char* source) {
    static std::map<std::string, Program> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, Assemble(name, source, GpasmName(name))).first;
    return it->second;
}

std::unique_ptr<PicCore> Load(const Program& p, const char* name) {
    const char* processor = GpasmName(name) == "16f877" ? "16F877" : "16F84A";
    auto core = PicCore::Create(zepa::SelectProcessor(zepa::FindProcessor(processor)));
    for (auto [a, w] : p.words) {
        if (a < 0x2000) core->SetProgramWord(static_cast<uint16_t>(a), w);
        if (a == 0x2007) core->SetConfigWord(w);
    }
    core->Reset(zepa::sim::ResetKind::PowerOn);
    return core;
}

constexpr uint64_t kSlice = 10'000'000;

void RunOurs(benchmark::State& state, const char* name, const char* source,
             void (*setup)(PicCore&) = nullptr) {
    const Program& p = Get(name, source);
    if (!p.ok) {
        state.SkipWithError("gpasm is needed to build the benchmark programs");
        return;
    }
    auto core = Load(p, name);
    if (setup) setup(*core);
    uint64_t cycles = 0;
    for (auto _ : state) {
        uint64_t before = core->Cycles();
        core->Run(kSlice);
        cycles += core->Cycles() - before;
    }
    state.counters["cycles_per_second"] = benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kIsRate);
}

// Processor time (user + system) of the finished child processes so far.
double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// gpsim's rate: processor time of a long run minus that of a very short one (start-up and
// loading). Processor time, as the simulator's own rate counts it, so that other work on the
// machine does not take the comparison's side.
void RunGpsim(benchmark::State& state, const char* name, const char* source) {
    const Program& p = Get(name, source);
    if (!p.ok || std::system("command -v gpsim > /dev/null 2>&1") != 0) {
        state.SkipWithError("gpasm and gpsim are needed for the comparison");
        return;
    }
    auto timed = [&](uint64_t cycles) {
        std::ofstream(p.dir + "/bench.stc") << "break c " << cycles << "\nrun\nquit\n";
        std::string cmd = "cd '" + p.dir + "' && gpsim -i -s prog.cod -c bench.stc > /dev/null 2>&1 < /dev/null";
        const double before = ChildCpuSeconds();
        std::system(cmd.c_str());
        return ChildCpuSeconds() - before;
    };
    const uint64_t longRun = 50'000'000;
    double rate = 0;
    for (auto _ : state) {
        double base = timed(1000);
        double full = timed(longRun);
        rate = static_cast<double>(longRun) / std::max(full - base, 1e-6);
        state.SetIterationTime(std::max(full - base, 1e-6));
    }
    state.counters["cycles_per_second"] = rate;
}

void BM_Ours_TightLoop(benchmark::State& s) { RunOurs(s, "tight", kTightLoop); }
void BM_Ours_TightLoop_UnreachedCodeBreak(benchmark::State& s) {
    RunOurs(s, "tight", kTightLoop, [](PicCore& c) { c.SetAttributes(0x200, zepa::sim::AddressAttr::Break); });
}
void BM_Ours_TightLoop_UnusedRegisterBreak(benchmark::State& s) {
    RunOurs(s, "tight", kTightLoop, [](PicCore& c) {
        zepa::sim::EventBreaks b;
        b.enables = zepa::sim::BreakEnable::RegisterRead | zepa::sim::BreakEnable::RegisterWrite;
        b.address = 0x30;
        c.SetEventBreaks(b);
    });
}
void BM_Ours_CallTable(benchmark::State& s) { RunOurs(s, "calltable", kCallTable); }
void BM_Ours_Timer0Interrupts(benchmark::State& s) { RunOurs(s, "timer0", kTimerInterrupts); }
void BM_Ours_Peripherals(benchmark::State& s) { RunOurs(s, "peripherals", kPeripherals); }
void BM_Gpsim_TightLoop(benchmark::State& s) { RunGpsim(s, "tight", kTightLoop); }
void BM_Gpsim_Peripherals(benchmark::State& s) { RunGpsim(s, "peripherals", kPeripherals); }
void BM_Gpsim_CallTable(benchmark::State& s) { RunGpsim(s, "calltable", kCallTable); }
void BM_Gpsim_Timer0Interrupts(benchmark::State& s) { RunGpsim(s, "timer0", kTimerInterrupts); }

BENCHMARK(BM_Ours_TightLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_TightLoop_UnreachedCodeBreak)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_TightLoop_UnusedRegisterBreak)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_CallTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_Timer0Interrupts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_Peripherals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gpsim_TightLoop)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gpsim_CallTable)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gpsim_Timer0Interrupts)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gpsim_Peripherals)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
