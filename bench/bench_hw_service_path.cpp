// The cost of the driver-service path the VX driver uses outside simulation: single port writes and
// reads, and batch requests as the driver sends its frames, through the PELMIo service (installed in a
// temporary system directory, hosting an empty virtual port); and a whole PollEquipment of a VX Beta
// with a PIC16F628 through the service's socket, the service hosting the simulated VX Beta in this
// process. Goal: that poll under 3 ms.

#include "core/device/ProcessorIndexes.h"
#include "core/hw/EquipmentPorts.h"
#include "core/hw/HwCtrl.h"
#include "core/hw/HwLptAccess.h"
#include "core/hw/PelmioClient.h"
#include "core/hw/PelmioDevice.h"
#include "core/hw/PelmioInstaller.h"
#include "core/hw/PelmioServer.h"
#include "core/hw/SystemPortAccess.h"
#include "core/platform/ScriptedUi.h"
#include "sim/vx/SimulatedParallelPorts.h"
#include "sim/vx/VxDesign.h"

#include <benchmark/benchmark.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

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

// A temporary folder: an application directory with the VX Beta's HWX file for the 16F628, and the
// system directory of the service's socket.
class BenchDirectory {
public:
    BenchDirectory()
    {
        std::random_device random;
        path_ = (std::filesystem::temp_directory_path() / ("zepa_bench_svc_" + std::to_string(random()))).string() + "/";
        std::filesystem::create_directories(path_ + "Hardware");
        const sim::VxDesign& design = *sim::FindVxDesign(sim::VxModel::Beta, 'D');
        const std::vector<uint8_t> file = sim::MakeHwxFile(design);
        std::ofstream(path_ + "Hardware/" + design.fileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    ~BenchDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The service's endpoint on its own thread, hosting the simulated parallel ports.
class HostedService {
public:
    HostedService(PortIo& ports, const std::string& endpoint) : device_(ports, clock_), server_(device_)
    {
        stop_ = ::eventfd(0, EFD_CLOEXEC);
        listening_ = server_.Listen(endpoint) == SystemError::Success;
        if (listening_) thread_ = std::thread([this] { server_.Serve(stop_); });
    }
    ~HostedService()
    {
        const uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(stop_, &one, sizeof one);
        if (thread_.joinable()) thread_.join();
        ::close(stop_);
    }
    bool Listening() const { return listening_; }

private:
    SteadyClock clock_;
    pelmio::PelmioDevice device_;
    pelmio::PelmioServer server_;
    std::thread thread_;
    int stop_ = -1;
    bool listening_ = false;
};

// zepa with a VX Beta and a PIC16F628 project, its ports reached through the service.
struct ServiceMachine final : EquipmentPorts {
    explicit ServiceMachine(const std::string& folder)
        : ports(sim::MakeSimulatedParallelPorts(clock)),
          service(ports->Bus(), pelmio::PathsUnder(folder).endpoint),
          link(pelmio::PathsUnder(folder).endpoint),
          access(console, ui, clock, Backends()),
          ctrl(EquipmentBindings{console, ui, clock, options, project, processor, *image, running, *this, folder})
    {
        LptBaseTable table{};
        table[2] = sim::kSimulatedBetaBase;
        access.SetLptBaseTable(table);
        options.BetaModeLPT = 2;
        project.Equipment = EquipmentKind::VxBeta;
        project.ProcType = Proc::PIC16F628;
        project.ShowHeaderInfo = false;
        processor = SelectProcessor(Proc::PIC16F628);
        image->Clear(BlankWord(processor));
        for (int a = 0; a <= processor.programTop; ++a) image->words[a] = static_cast<uint16_t>(a * 7 & 0x3FFF);
    }
    PortAccessBackends Backends()
    {
        PortAccessBackends backends;
        backends.driver = &link;
        return backends;
    }
    HwLptAccess& PortAccessFor(EquipmentKind) override { return access; }
    bool UsbLibraryBound() override { return false; }

    FakeClock clock;  // the equipment's fixed waits cost nothing here; the socket round trips are real
    ScriptedUi ui;
    ConsoleLog console;
    GlobalOptions options;
    ProjectSettings project;
    ProcessorDescriptor processor;
    std::unique_ptr<ProgramImage> image = std::make_unique<ProgramImage>();
    bool running = false;
    std::unique_ptr<sim::SimulatedParallelPorts> ports;
    HostedService service;
    pelmio::PelmioEndpoint link;
    HwLptAccess access;
    HwCtrl ctrl;
};

void BM_ServicePollVxBeta16F628(benchmark::State& state)
{
    BenchDirectory folder;
    ServiceMachine machine(folder.Path());
    if (!machine.service.Listening()) return state.SkipWithError("the service endpoint could not be made");
    machine.ctrl.InitEquipment();
    if (!machine.ctrl.HardwareEnabled()) return state.SkipWithError("the VX Beta did not come up through the service");
    const auto before = machine.ports->Bus().Stats();
    for (auto _ : state) {
        if (!machine.ctrl.PollEquipment()) {
            state.SkipWithError("the poll failed");
            break;
        }
        benchmark::DoNotOptimize(machine.ctrl.Data().Pc());
    }
    const auto& stats = machine.ports->Bus().Stats();
    state.counters["batches"] = static_cast<double>(stats.batches - before.batches) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ServicePollVxBeta16F628)->Unit(benchmark::kMillisecond);

}  // namespace
