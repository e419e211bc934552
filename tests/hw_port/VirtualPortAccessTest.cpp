// Port access start-up against the virtual parallel ports of the simulated equipment: in this process,
// and through the real PELMIo service hosting them.

#include "FakePorts.h"
#include "ServiceFixture.h"

#include "core/hw/HwLptAccess.h"
#include "core/hw/PelmioInstaller.h"
#include "core/hw/SystemPortAccess.h"
#include "core/platform/ScriptedUi.h"

#include <gtest/gtest.h>

#if ZEPA_TEST_VIRTUAL_PORTS
#include "sim/lpt/VirtualLptBus.h"

namespace zepa::test {
namespace {

// The exact console log of a successful driver start, in this order; tests compare whole logs with
// it, so any added or reworded line fails them.
const std::vector<std::string> kDriverOpened = {"Linux platform: driver (PELMIo service)",
                                                "Driver \"pelmio.sys\" opened OK."};

// The virtual ports opened as the driver: every opening shares the one bus.
class VirtualDriverLink final : public PortDriverLink {
public:
    // Holds the bus by reference, so the bus must outlive the link and every port it opens.
    explicit VirtualDriverLink(sim::VirtualLptBus& bus) : bus_(bus) {}
    // Each opening gets its own Shared over the same bus, so what one opening writes the next one
    // reads back.
    std::unique_ptr<PortIo> Open() override { return std::make_unique<Shared>(bus_); }

private:
    class Shared final : public PortIo {
    public:
        explicit Shared(sim::VirtualLptBus& bus) : bus_(bus) {}
        uint8_t Read(uint16_t a) override { return bus_.Read(a); }
        void Write(uint16_t a, uint8_t v) override { bus_.Write(a, v); }
        bool Batch(const uint8_t* r, std::size_t n, std::vector<uint8_t>& reply) override { return bus_.Batch(r, n, reply); }
        uint16_t DriverVersion() override { return bus_.DriverVersion(); }

    private:
        sim::VirtualLptBus& bus_;
    };
    sim::VirtualLptBus& bus_;
};

// The members are built in declaration order: access needs console, ui and clock first, and demo
// is built last because it takes access and console by reference.
struct Harness {
    explicit Harness(PortAccessBackends backends) : access(console, ui, clock, std::move(backends)) {}
    // Copies the console's lines into a vector so that a whole log can be compared with EXPECT_EQ.
    std::vector<std::string> Lines() const { return {console.Lines().begin(), console.Lines().end()}; }
    int Init(uint32_t base)
    {
        // The base must be selected before InitHardwareAccess, which tests the port at that base
        // and returns 0 on success or -1 on failure.
        access.SetSelectedPortBase(base);
        return access.InitHardwareAccess(demo);
    }

    FakeClock clock;
    ScriptedUi ui;
    ConsoleLog console;
    HwLptAccess access;
    RecordingDemoSwitch demo{access, console, ui};
};

TEST(VirtualPortAccess, EmptyVirtualPortPassesAndAMissingOneFails)
{
    sim::VirtualLptBus bus;
    ASSERT_TRUE(bus.AddPort(0x378));
    VirtualDriverLink link(bus);
    FakeInstaller installer;
    PortAccessBackends backends;
    backends.driver = &link;
    backends.installer = &installer;

    // Both harnesses share one backends value, so they reach the same link, bus and installer.
    Harness ok(backends);
    EXPECT_EQ(ok.Init(0x378), 0);
    EXPECT_EQ(ok.Lines(), kDriverOpened);
    EXPECT_TRUE(ok.access.HardwareEnabled());

    // Nothing answers at 0x278: the floating bus cannot hold the patterns.
    Harness missing(backends);
    EXPECT_EQ(missing.Init(0x278), -1);
    EXPECT_EQ(missing.console.Lines().back(), "Hardware access attempt failed!");
    // A port that fails its test is not treated as a missing driver, so nothing is installed.
    EXPECT_TRUE(installer.calls.empty());
}

TEST(VirtualPortAccess, OldVirtualDriverIsUpdated)
{
    // The bus reports driver version 0x0103, older than the 0x0104 the service reports below, so
    // the start updates the driver with two installer calls.
    sim::VirtualLptBus bus(0x0103);
    ASSERT_TRUE(bus.AddPort(0x378));
    VirtualDriverLink link(bus);
    FakeInstaller installer;
    PortAccessBackends backends;
    backends.driver = &link;
    backends.installer = &installer;
    Harness h(backends);
    EXPECT_EQ(h.Init(0x378), 0);
    EXPECT_EQ(h.Lines()[1], "Old \"pelmio.sys\" driver found. Going to update it.");
    EXPECT_EQ(installer.calls.size(), 2u);
}

using ServiceWithVirtualPorts = ServiceFixture;

TEST_F(ServiceWithVirtualPorts, InstalledServiceCarriesThePortTest)
{
    ::setenv("PELMIO_BACKEND", "virtual", 1);
    ::setenv("PELMIO_VIRTUAL_PORTS", "0x378,0x3BC", 1);
    // The fixture has already pointed the service group and unit folder at its own, so installing
    // changes nothing on the machine.
    PelmioInstaller installer(SystemPath());
    ASSERT_TRUE(installer.InstallDriver(kAppDir)) << SystemErrorText(installer.LastError());

    SystemPortAccess system(SystemPath());
    Harness h(system.Backends(PortAccessMode::Driver, kAppDir));
    EXPECT_EQ(h.Init(0x3BC), 0);
    EXPECT_EQ(h.Lines(), kDriverOpened);
    EXPECT_EQ(h.access.DriverVersionWord(), 0x0104);

    // The configuration bytes of the emulator drivers travel as batches of 16 writes.
    h.access.BatchBegin(0x378);
    // The sixteen writes go to offset 0 of base 0x378, and the read that follows returns the last
    // value written, 15; after that one result, BatchNextResult gives -1.
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(h.access.BatchAddWrite(0, static_cast<uint8_t>(i)));
    ASSERT_TRUE(h.access.BatchAddRead(0));
    ASSERT_TRUE(h.access.BatchFlush());
    EXPECT_EQ(h.access.BatchNextResult(), 15);
    EXPECT_EQ(h.access.BatchNextResult(), -1);
    h.access.CloseDriver();
}

TEST_F(ServiceWithVirtualPorts, RootInstallsTheMissingDriverFromTheApplicationDirectory)
{
    // Without root nothing can be installed, so the test is skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "installing needs root";
    ::setenv("PELMIO_BACKEND", "virtual", 1);
    SystemPortAccess system(SystemPath());
    Harness h(system.Backends(PortAccessMode::Driver, kAppDir));
    EXPECT_EQ(h.Init(0x378), 0);
    EXPECT_EQ(h.Lines(), (std::vector<std::string>{"Linux platform: driver (PELMIo service)",
                                                   "Driver \"pelmio.sys\" not found or removed OK.",
                                                   "Driver \"pelmio.sys\" installed OK", "Driver \"pelmio.sys\" opened OK."}));
    // The install leaves the service running; the fixture's TearDown stops it.
    EXPECT_TRUE(registry.IsRunning(pelmio::kServiceName));
    h.access.CloseDriver();
}

}  // namespace
}  // namespace zepa::test

#endif
