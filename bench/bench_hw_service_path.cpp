// The cost of the driver-service path the VX driver uses outside simulation: single port writes and
// reads, and batch requests as the driver sends its frames, through the PELMIo service (installed in a
// temporary system directory, hosting an empty virtual port). The driver sends each frame in a few
// batch requests; bench_hw_equipment counts them (about 1.1k per poll of a 16F628, 26k per start-up
// of a VX Beta), which with the times here give the poll and start-up times over the service.

#include "core/hw/HwLptAccess.h"
#include "core/hw/PelmioInstaller.h"
#include "core/hw/SystemPortAccess.h"
#include "core/platform/ScriptedUi.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

namespace {

using namespace zepa;

constexpr uint16_t kPort = 0x378;

// The application directory next to the bench directory of the build tree, with pelmio.sys in it.
std::string ApplicationDirectory()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : (exe.parent_path().parent_path() / "app").string() + "/";
}

class ServicePort {
public:
    ServicePort()
    {
        std::random_device random;
        system_ = (std::filesystem::temp_directory_path() / ("zepa_bench_sys_" + std::to_string(random()))).string() + "/";
        std::filesystem::create_directories(system_);
        ::setenv("PELMIO_BACKEND", "virtual", 1);
        ::setenv("PELMIO_VIRTUAL_PORTS", "0x378", 1);
        // An existing group, so that the installer makes none on the machine; no unit at boot either.
        ::setenv(kServiceGroupVariable, "root", 1);
        ::setenv(kUnitDirectoryVariable, (system_ + "units/").c_str(), 1);
        installer_ = std::make_unique<PelmioInstaller>(system_);
        installed_ = installer_->InstallDriver(ApplicationDirectory());
        if (!installed_) return;
        ports_ = std::make_unique<SystemPortAccess>(system_);
        access_ = std::make_unique<HwLptAccess>(console_, ui_, clock_,
                                                ports_->Backends(PortAccessMode::Driver, ApplicationDirectory()));
        installed_ = access_->OpenDriver();
    }
    ~ServicePort()
    {
        if (access_) access_->CloseDriver();
        if (installer_) installer_->RemoveDriver();
        std::error_code ignored;
        std::filesystem::remove_all(system_, ignored);
    }
    bool Ready() const { return installed_; }
    HwLptAccess& Access() { return *access_; }

private:
    std::string system_;
    SteadyClock clock_;
    ScriptedUi ui_;
    ConsoleLog console_;
    std::unique_ptr<PelmioInstaller> installer_;
    std::unique_ptr<SystemPortAccess> ports_;
    std::unique_ptr<HwLptAccess> access_;
    bool installed_ = false;
};

void BM_ServicePortWrite(benchmark::State& state)
{
    ServicePort service;
    if (!service.Ready()) return state.SkipWithError("the PELMIo service could not be started");
    uint8_t value = 0;
    for (auto _ : state) service.Access().PortWrite(kPort, value++);
}
BENCHMARK(BM_ServicePortWrite)->Unit(benchmark::kMicrosecond);

void BM_ServicePortRead(benchmark::State& state)
{
    ServicePort service;
    if (!service.Ready()) return state.SkipWithError("the PELMIo service could not be started");
    for (auto _ : state) benchmark::DoNotOptimize(service.Access().PortRead(kPort + 1));
}
BENCHMARK(BM_ServicePortRead)->Unit(benchmark::kMicrosecond);

// A full batch request: 126 writes (almost eight configuration bytes), or a debug read's frame and
// handshake start (42 writes and a read).
void BM_ServiceBatch(benchmark::State& state)
{
    ServicePort service;
    if (!service.Ready()) return state.SkipWithError("the PELMIo service could not be started");
    HwLptAccess& access = service.Access();
    const int writes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        access.BatchBegin(kPort);
        for (int i = 0; i < writes; ++i) access.BatchAddWrite(0, static_cast<uint8_t>(i));
        if (state.range(1)) access.BatchAddRead(1);
        benchmark::DoNotOptimize(access.BatchFlush());
    }
}
BENCHMARK(BM_ServiceBatch)->Args({126, 0})->Args({42, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
