// The windows' share of the poll: filling the program memory window for 8192 addresses (a PIC16F877
// program of 8192 instructions with its source lines), and one tick of the main timer with the source
// code, program memory and console windows open - in DEMO with the PC moving every tick (the program
// memory window patches two lines, the source window follows), and on the simulated VX Beta with the
// example project (the poll reads the halted target). Goals: fill under 50 ms, tick under 5 ms. The
// "repaint" variant adds the drawing that follows the tick.

#include "core/hw/HwCtrl.h"
#include "core/platform/Process.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"
#include "core/session/StartUp.h"
#include "gui/ColorTagList.h"
#include "gui/TMDIConsole.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "gui/TMain.h"
#include "gui/ZepaEngine.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace zepa;
using namespace zepa::gui;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void SetKey(std::string& ini, const std::string& key, const std::string& value)
{
    const std::size_t at = ini.find("\n" + key + "=");
    const std::size_t end = ini.find('\n', at + 1);
    ini.replace(at + 1, end - at - 1, key + "=" + value + (ini[end - 1] == '\r' ? "\r" : ""));
}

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

// zepa on a project of a temporary work directory, wired as the program wires it.
class Zepa {
public:
    // `demo`: the /DEMO parameter; `edit` changes the example's project file, `source` replaces its
    // source (empty: the example's own).
    Zepa(bool demo, const std::string& procType, const std::string& source)
    {
        std::random_device random;
        root_ = (std::filesystem::temp_directory_path() / ("zepa_bench_gui_" + std::to_string(random()))).string() + "/";
        const std::string app = root_ + "app/", work = root_ + "work/";
        std::filesystem::create_directories(app);
        std::filesystem::create_directory_symlink(std::string(ZEPA_APP_DIR) + "Hardware", app + "Hardware");
        WriteFile(app + "ZEPA.INI", ReadFile(std::string(ZEPA_SOURCE_DIR) + "share/ZEPA.INI.default"));
        WriteFile(app + "Info/Help/Index.htm", "<html></html>");
        const std::string examples = std::string(ZEPA_SOURCE_DIR) + "share/Projects/Examples/";
        std::string project = ReadFile(examples + "Example.ZPP");
        SetKey(project, "ShowHeaderInfo", "0");
        SetKey(project, "ProcType", procType);
        WriteFile(work + "Example.ZPP", project);
        WriteFile(work + "Example.ASM", source.empty() ? ReadFile(examples + "Example.ASM") : source);
        const std::string command = "cd '" + work + "' && gpasm -q Example.ASM > gpasm.log 2>&1";
        ok_ = std::system(command.c_str()) == 0;

        session_ = std::make_unique<Session>(ui_, clock_, app, work, 1280);
        LoadGlobalOptionsAtStart(*session_);
        CheckHelpFile(*session_);
        window_ = std::make_unique<TMain>(*session_, ui_);
        engine_ = std::make_unique<ZepaEngine>(*session_, *window_, process_);
        std::vector<std::string> parameters = {"Example"};
        if (demo)
            parameters.push_back("/DEMO");
        ok_ = ok_ && SelectStartProject(*session_, parameters) == StartupResult::Continue;
        window_->resize(1000, 720);
        window_->show();
        ok_ = ok_ && window_->StartProject();
        // The poll is driven by the benchmark, not by the timer.
        window_->PausePoll();
        for (TMDIWindow* w : window_->DebugWindows())
            w->Zobrazit();
        QApplication::processEvents();
    }

    ~Zepa()
    {
        engine_.reset();
        window_.reset();
        session_.reset();
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    bool Ok() const { return ok_; }
    Session& GetSession() { return *session_; }
    TMain& Window() { return *window_; }
    FakeClock& GetClock() { return clock_; }

private:
    std::string root_;
    ScriptedUi ui_;
    FakeClock clock_{5000};
    PosixProcess process_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<TMain> window_;
    std::unique_ptr<ZepaEngine> engine_;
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
