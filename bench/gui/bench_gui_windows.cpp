// The windows' share of the poll: filling the program memory window for 8192 addresses (a PIC16F877
// program of 8192 instructions with its source lines), and one tick of the main timer with the source
// code, program memory and console windows open - in DEMO with the PC moving every tick (the program
// memory window patches two lines, the source window follows), and on the simulated VX Beta with the
// example project (the poll reads the halted target). Goals: fill under 50 ms, tick under 5 ms. The
// "repaint" variant adds the drawing that follows the tick.

#include "core/hw/HwCtrl.h"
#include "gui/ColorTagList.h"
#include "gui/TMDIConsole.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "support/ZepaRig.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace zepa;
using namespace zepa::gui;
using namespace zepa::gui::test;

// A PIC16F877 program filling all 8192 words, every instruction with its own source line.
std::string FullProgram()
{
    std::string text = "        LIST    P=16F877, R=DEC\n        #include <p16f877.inc>\n        ERRORLEVEL -306\n"
                       "        ORG     0\n";
    const char* body[] = {"        movlw   %d              ; load the constant\n",
                          "        addwf   0x20, F         ; add it up\n",
                          "        btfss   STATUS, Z       ; zero yet?\n",
                          "        incf    0x21, F         ; count\n"};
    char line[96];
    for (int i = 0; i < 8192; ++i) {
        std::snprintf(line, sizeof line, body[i % 4], i & 0xFF);
        text += line;
    }
    return text + "        END\n";
}

// zepa on a project of a temporary work directory, wired as the program wires it (the installation
// and start-up the window tests use).
class Zepa {
public:
    // `demo`: the /DEMO parameter; `procType` replaces the example's processor, `source` its source
    // (empty: the example's own).
    Zepa(bool demo, const std::string& procType, const std::string& source)
    {
        const auto setProcessor = [&procType](std::string& project) { ReplaceKey(project, "ProcType", procType); };
        std::vector<std::string> parameters = {"Example"};
        if (demo)
            parameters.push_back("/DEMO");
        ok_ = rig_.Init("zepa_bench_gui") && rig_.MakeAppDir() &&
              rig_.MakeProject("Example", source.empty() ? ExampleSource() : source, setProcessor) &&
              rig_.Launch(parameters);
        if (!ok_)
            return;
        rig_.window->resize(1000, 720);
        ok_ = rig_.window->StartProject();
        // The poll is driven by the benchmark, not by the timer.
        rig_.window->PausePoll();
        for (TMDIWindow* w : rig_.window->DebugWindows())
            w->Zobrazit();
        QApplication::processEvents();
    }

    bool Ok() const { return ok_; }
    Session& GetSession() { return *rig_.session; }
    TMain& Window() { return *rig_.window; }
    FakeClock& GetClock() { return *rig_.clock; }

private:
    ZepaRig rig_;
    bool ok_ = false;
};

constexpr const char* kPic16F877 = "0x00000028";
constexpr const char* kPic16F84A = "0x00000002";

void BM_ProgramMemoryFill8K(benchmark::State& state)
{
    Zepa zepa(true, kPic16F877, FullProgram());
    if (!zepa.Ok() || zepa.Window().ProgMem()->List() == nullptr) {
        state.SkipWithError("the 8K project did not load (is gpasm installed?)");
        return;
    }
    ColorTagList* list = zepa.Window().ProgMem()->List();
    for (auto _ : state) {
        // Every line anew, as after a project was loaded or built.
        state.PauseTiming();
        list->SetLines({});
        QApplication::processEvents();
        state.ResumeTiming();
        zepa.Window().ProgMem()->Naplnit();
        QApplication::processEvents();  // and the window repaints
    }
    state.counters["addresses"] = zepa.GetSession().Processor().programTop + 1.0;
}
BENCHMARK(BM_ProgramMemoryFill8K)->Unit(benchmark::kMillisecond);

void BM_TickDemoPcMoves(benchmark::State& state)
{
    Zepa zepa(true, kPic16F877, FullProgram());
    if (!zepa.Ok()) {
        state.SkipWithError("the 8K project did not load (is gpasm installed?)");
        return;
    }
    HwCtrl& hw = zepa.GetSession().Hw();
    const bool repaint = state.range(0) != 0;
    uint16_t pc = 0;
    for (auto _ : state) {
        pc = static_cast<uint16_t>((pc + 37) & 0x1FFF);  // a new place each tick, often far away
        hw.Data().SetPc(pc);
        zepa.Window().GetAndUpdateAll();
        if (repaint)
            QApplication::processEvents();  // the windows repaint what changed
    }
    if (!repaint)
        QApplication::processEvents();
}
BENCHMARK(BM_TickDemoPcMoves)->ArgName("repaint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TickVxBetaHalted(benchmark::State& state)
{
    Zepa zepa(false, kPic16F84A, "");
    if (!zepa.Ok() || !zepa.GetSession().Hw().HardwareEnabled()) {
        state.SkipWithError("the example did not start on the simulated VX Beta");
        return;
    }
    for (auto _ : state) {
        zepa.GetClock().Advance(300);
        zepa.Window().GetAndUpdateAll();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TickVxBetaHalted)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // No display is needed: the windows draw offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
