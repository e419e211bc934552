// Polling a VX Beta through the PELMIo service: the service hosts the simulated box's parallel ports
// and the program reaches them only through its socket, as on a machine with the service installed.
// The poll must read what the box holds, with the box seeing exactly the port accesses of the
// in-process driver, and in a handful of requests instead of one or more per register.

#if ZEPA_TEST_SIMULATED_VX

#include "FakePorts.h"
#include "ServiceFixture.h"

#include "core/device/ProcessorIndexes.h"
#include "core/hw/EquipmentPorts.h"
#include "core/hw/EquipmentTexts.h"
#include "core/hw/HwCtrl.h"
#include "core/hw/PelmioClient.h"
#include "core/hw/PelmioDevice.h"
#include "core/hw/PelmioServer.h"
#include "core/platform/ScriptedUi.h"
#include "sim/vx/SimulatedParallelPorts.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>

#include <thread>

namespace zepa::test {
namespace {

// Counts the requests a program sends to its port access.
class CountingPort final : public PortIo {
public:
    CountingPort(std::unique_ptr<PortIo> inner, int& requests) : inner_(std::move(inner)), requests_(requests) {}
    uint8_t Read(uint16_t a) override { return ++requests_, inner_->Read(a); }
    void Write(uint16_t a, uint8_t v) override { ++requests_, inner_->Write(a, v); }
    bool Batch(const uint8_t* r, std::size_t n, std::vector<uint8_t>& reply) override
    {
        return ++requests_, inner_->Batch(r, n, reply);
    }
    FrameBatchResult FrameBatch(const uint8_t* r, std::size_t n, std::vector<uint8_t>& reply) override
    {
        return ++requests_, inner_->FrameBatch(r, n, reply);
    }
    uint16_t DriverVersion() override { return inner_->DriverVersion(); }
    bool CanAccess(uint16_t a) override { return inner_->CanAccess(a); }

private:
    std::unique_ptr<PortIo> inner_;
    int& requests_;
};

// The bus itself as the driver (the program and the simulated boxes in one process), or the service.
class CountingLink final : public PortDriverLink {
public:
    CountingLink(sim::VirtualLptBus& bus, const std::string& endpoint) : bus_(bus), endpoint_(endpoint) {}
    std::unique_ptr<PortIo> Open() override
    {
        if (endpoint_.empty()) return std::make_unique<CountingPort>(std::make_unique<Shared>(bus_), requests);
        auto connection = pelmio::PelmioConnection::Connect(endpoint_);
        if (!connection) return nullptr;
        return std::make_unique<CountingPort>(std::move(connection), requests);
    }
    int requests = 0;

private:
    class Shared final : public PortIo {
    public:
        explicit Shared(sim::VirtualLptBus& bus) : bus_(bus) {}
        uint8_t Read(uint16_t a) override { return bus_.Read(a); }
        void Write(uint16_t a, uint8_t v) override { bus_.Write(a, v); }
        bool Batch(const uint8_t* r, std::size_t n, std::vector<uint8_t>& reply) override
        {
            return bus_.Batch(r, n, reply);
        }
        uint16_t DriverVersion() override { return bus_.DriverVersion(); }

    private:
        sim::VirtualLptBus& bus_;
    };
    sim::VirtualLptBus& bus_;
    std::string endpoint_;
};

// The service on its own thread over the simulated boxes' ports.
class HostedService {
public:
    HostedService(PortIo& ports, const std::string& endpoint) : device_(ports, clock_), server_(device_)
    {
        stop_ = ::eventfd(0, EFD_CLOEXEC);
        listening = server_.Listen(endpoint) == SystemError::Success;
        if (listening) thread_ = std::thread([this] { server_.Serve(stop_); });
    }
    ~HostedService()
    {
        const uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(stop_, &one, sizeof one);
        if (thread_.joinable()) thread_.join();
        ::close(stop_);
    }
    bool listening = false;

private:
    FakeClock clock_;
    pelmio::PelmioDevice device_;
    pelmio::PelmioServer server_;
    std::thread thread_;
    int stop_ = -1;
};

// zepa with a VX Beta project for a PIC16F628; `throughService` puts the service between it and the box.
struct Machine final : EquipmentPorts {
    Machine(bool throughService, const std::string& system)
        : ports(sim::MakeSimulatedParallelPorts(clock)),
          endpoint(throughService ? pelmio::PathsUnder(system).endpoint : std::string()),
          service(throughService ? std::make_unique<HostedService>(ports->Bus(), endpoint) : nullptr),
          link(ports->Bus(), endpoint),
          access(console, ui, clock, Backends()),
          ctrl(EquipmentBindings{console, ui, clock, options, project, processor, *image, running, *this, kAppDir})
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
    }
    PortAccessBackends Backends()
    {
        PortAccessBackends backends;
        backends.driver = &link;
        return backends;
    }
    HwLptAccess& PortAccessFor(EquipmentKind) override { return access; }
    bool UsbLibraryBound() override { return false; }

    FakeClock clock{1000};
    ScriptedUi ui;
    ConsoleLog console;
    GlobalOptions options;
    ProjectSettings project;
    ProcessorDescriptor processor;
    std::unique_ptr<ProgramImage> image = std::make_unique<ProgramImage>();
    bool running = false;
    std::unique_ptr<sim::SimulatedParallelPorts> ports;
    std::string endpoint;
    std::unique_ptr<HostedService> service;
    CountingLink link;
    HwLptAccess access;
    HwCtrl ctrl;
};

// Registers of both banks the test writes and expects back.
const std::vector<std::pair<uint16_t, uint8_t>> kWritten = {
    {0x20, 0x5A}, {0x21, 0xA5}, {0x4F, 0x3C}, {0x7F, 0x81}, {0xA0, 0x12}, {0xEF, 0xFE}};

class ServicePollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(served.service && served.service->listening);
        for (Machine* m : {&local, &served}) {
            m->ctrl.InitEquipment();
            ASSERT_TRUE(m->ctrl.HardwareEnabled()) << ::testing::PrintToString(m->console.Lines());
            for (const auto& [address, value] : kWritten) m->ctrl.WriteDataRegister(address, value);
        }
    }
    // One poll; the port accesses the box saw and the requests the program sent.
    struct Poll {
        bool ok = false;
        uint64_t reads = 0, writes = 0;
        int requests = 0;
    };
    static Poll PollOnce(Machine& m)
    {
        const auto before = m.ports->Bus().Stats();
        const int requests = m.link.requests;
        Poll poll;
        poll.ok = m.ctrl.PollEquipment();
        poll.reads = m.ports->Bus().Stats().reads - before.reads;
        poll.writes = m.ports->Bus().Stats().writes - before.writes;
        poll.requests = m.link.requests - requests;
        return poll;
    }

    TempDir system;
    Machine local{false, system.Path()};
    Machine served{true, system.Path()};
};

TEST_F(ServicePollTest, PollReadsTheBoxInAFewRequestsWithTheSameAccesses)
{
    for (const int busyReads : {1, 7}) {
        SCOPED_TRACE(busyReads);
        local.ports->Beta().SetHandshakeDelay(busyReads);
        served.ports->Beta().SetHandshakeDelay(busyReads);
        const Poll direct = PollOnce(local);
        const Poll service = PollOnce(served);
        ASSERT_TRUE(direct.ok);
        ASSERT_TRUE(service.ok);
        for (const auto& [address, value] : kWritten) EXPECT_EQ(served.ctrl.Data().Get(address), value) << address;
        for (uint16_t a = 0; a < 0x200; ++a) ASSERT_EQ(served.ctrl.Data().Get(a), local.ctrl.Data().Get(a)) << a;
        EXPECT_EQ(service.reads, direct.reads);
        EXPECT_EQ(service.writes, direct.writes);
        // Every register was one or more requests of its own; now whole frames travel together.
        EXPECT_LE(service.requests, 40) << "in-process driver: " << direct.requests;
    }
}

TEST_F(ServicePollTest, BoxThatNeverAnswersEndsThePollAsWithoutTheService)
{
    constexpr int kNever = 1 << 20;
    local.ports->Beta().SetHandshakeDelay(kNever);
    served.ports->Beta().SetHandshakeDelay(kNever);
    const Poll direct = PollOnce(local);
    const Poll service = PollOnce(served);
    EXPECT_FALSE(direct.ok);
    EXPECT_FALSE(service.ok);
    EXPECT_EQ(service.reads, direct.reads);
    EXPECT_EQ(service.writes, direct.writes);
    EXPECT_EQ(served.console.Lines().back(), local.console.Lines().back());
    EXPECT_EQ(served.console.Lines().back().rfind(eqtexts::kRdDebugTimeout, 0), 0u) << served.console.Lines().back();
}

}  // namespace
}  // namespace zepa::test

#endif
