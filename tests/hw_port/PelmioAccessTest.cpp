// Who and what the PELMIo service lets in: only the parallel-port spans it knows, one program per port
// at a time (with the holder named to the one turned away), and only root and the service's group.

#include "FakePorts.h"
#include "ServiceFixture.h"

#include "core/hw/HwLptAccess.h"
#include "core/hw/HwLptTexts.h"
#include "core/hw/PelmioClient.h"
#include "core/hw/PelmioDevice.h"
#include "core/hw/PelmioInstaller.h"
#include "core/hw/PelmioPorts.h"
#include "core/hw/PelmioServer.h"
#include "core/hw/SystemError.h"
#include "core/platform/ScriptedUi.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace zepa::test {
namespace {

using pelmio::IoControl;

// Turns an IoControl into the numeric code that PelmioDevice::Handle takes.
uint32_t Ctl(IoControl c) { return static_cast<uint32_t>(c); }

TEST(PelmioPorts, UserBasesJoinTheStandardOnesButNeverReachSystemPorts)
{
    // A default PelmioPorts already serves spans such as 0x378 to 0x37F, but not 0x380. AddBase
    // opens an eight-port span too: after adding 0x2E8, 0x2EF is served. Bases in the
    // keyboard-controller and PCI configuration ranges are refused, and stay unserved afterwards.
    pelmio::PelmioPorts ports;
    EXPECT_TRUE(ports.Contains(0x378));
    EXPECT_TRUE(ports.Contains(0x37F));
    EXPECT_FALSE(ports.Contains(0x380));
    EXPECT_TRUE(ports.Contains(0x3BC));
    EXPECT_TRUE(ports.Contains(0x268));
    EXPECT_FALSE(ports.Contains(0x2E8));
    EXPECT_TRUE(ports.AddBase(0x2E8));
    EXPECT_TRUE(ports.Contains(0x2EF));
    for (const uint16_t refused : {0x60, 0x64, 0xCF8, 0xCF4, 0xCFC}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(ports.AddBase(refused));
        EXPECT_FALSE(ports.Contains(refused));
    }
    EXPECT_FALSE(ports.AddBase(0x37A));  // not a base
}

TEST(PelmioDevice, RefusesEveryAddressOutsideTheParallelPortSpans)
{
    FakePortIo port;
    FakeClock clock;
    pelmio::PelmioDevice device(port, clock);
    // Each input starts with a port address in two bytes, low byte first. {0x7F, 0x03, 0x11} is
    // port 0x037F and value 0x11, which the fake logs as "W 037F 11".
    const uint8_t keyboard[] = {0x64, 0x00, 0xFE};        // the keyboard controller's reset command
    const uint8_t pci[] = {0xF8, 0x0C, 0x00, 0x00};        // PCI configuration address
    const uint8_t pastTheSpan[] = {0x78, 0x03, 0x00, 0x01, 0x08, 0x02};  // 0x378, then 0x380
    const uint8_t fromBadBase[] = {0xF8, 0x0C, 0x10};
    const uint8_t cmos[] = {0x70, 0x00};
    const uint8_t frameOnKeyboard[] = {0x60, 0x00, 0x00, 0x01, 0x24, 0x02, 0x10, 0x00, 0x00};
    struct Case {
        const char* what;
        IoControl code;
        const uint8_t* input;
        std::size_t length;
    };
    const Case cases[] = {
        {"write to the keyboard controller", IoControl::WritePort, keyboard, sizeof keyboard},
        {"read of the PCI configuration", IoControl::ReadPort, pci, 2},
        {"batch running past its span", IoControl::Batch, pastTheSpan, sizeof pastTheSpan},
        {"batch on a system port", IoControl::Batch, fromBadBase, sizeof fromBadBase},
        {"claim of the CMOS index", IoControl::ClaimPort, cmos, sizeof cmos},
        {"frame request waiting on the keyboard controller", IoControl::FrameBatch, frameOnKeyboard,
         sizeof frameOnKeyboard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case must fail with InvalidAddress, whatever the control code: single write, read,
        // batch, claim or frame batch.
        const auto result = device.Handle(Ctl(c.code), c.input, c.length, 255);
        EXPECT_EQ(result.status, Code(SystemError::InvalidAddress));
    }
    // Nothing of a refused request reached the ports.
    EXPECT_TRUE(port.log.empty());

    // An address inside a served span goes through, and it is the only access the port log
    // records.
    const uint8_t lpt[] = {0x7F, 0x03, 0x11};
    EXPECT_EQ(device.Handle(Ctl(IoControl::WritePort), lpt, sizeof lpt, 0).status, 0u);
    EXPECT_EQ(port.log, std::vector<std::string>{"W 037F 11"});
}

TEST(PelmioDevice, APortBelongsToOneProgramUntilItEndsOrFallsIdle)
{
    FakePortIo port;
    FakeClock clock;
    pelmio::PelmioDevice device(port, clock);
    // The second field of a Requester is what a refused program is told. 4321 comes back in the
    // output as E1 10 00 00, since 0x10E1 is 4321.
    const pelmio::Requester first{1, 4321}, second{2, 8765};
    const uint8_t data378[] = {0x78, 0x03};
    const uint8_t status379[] = {0x79, 0x03};
    const uint8_t data278[] = {0x78, 0x02};
    const uint8_t batch378[] = {0x78, 0x03, 0x00, 0x01, 0x11};

    ASSERT_EQ(device.Handle(Ctl(IoControl::ReadPort), data378, 2, 1, first).status, 0u);
    // The first program's read of 0x378 claims the whole span, so the second is refused even at
    // 0x379.
    EXPECT_EQ(device.Handle(Ctl(IoControl::ReadPort), status379, 2, 1, second).status,
              Code(SystemError::SharingViolation));
    const auto refused = device.Handle(Ctl(IoControl::ClaimPort), status379, 2, 4, second);
    EXPECT_EQ(refused.status, Code(SystemError::SharingViolation));
    // The claim answer names the holder's 4321, low byte first.
    EXPECT_EQ(refused.output, (std::vector<uint8_t>{0xE1, 0x10, 0x00, 0x00}));  // 4321
    EXPECT_EQ(device.Handle(Ctl(IoControl::Batch), batch378, sizeof batch378, 255, second).status,
              Code(SystemError::SharingViolation));
    // Another port is free for the second program.
    EXPECT_EQ(device.Handle(Ctl(IoControl::ReadPort), data278, 2, 1, second).status, 0u);

    // Still in use just before the idle limit; free after it.
    clock.Advance(pelmio::PelmioDevice::kClaimIdleMs - 1);
    // kClaimIdleMs - 1 ms after the first program's last use, the claim still holds. One more
    // millisecond frees it, and the second program's batch then takes the port over.
    EXPECT_EQ(device.Handle(Ctl(IoControl::ClaimPort), data378, 2, 4, second).status,
              Code(SystemError::SharingViolation));
    clock.Advance(1);
    EXPECT_EQ(device.Handle(Ctl(IoControl::Batch), batch378, sizeof batch378, 255, second).status, 0u);
    EXPECT_EQ(device.Handle(Ctl(IoControl::ReadPort), data378, 2, 1, first).status,
              Code(SystemError::SharingViolation));

    // A program that ends gives its ports back at once.
    device.Release(second.client);
    // Release is keyed by the client number (2 here), not the pid. The first program gets 0x378
    // back without waiting out the idle time.
    EXPECT_EQ(device.Handle(Ctl(IoControl::ReadPort), data378, 2, 1, first).status, 0u);
}

// A service on its own thread; root and the given group may use it.
class Served {
public:
    // port and clock are declared before device_, and device_ before server_. Members are built in
    // declaration order, so each reference is to an object that already exists. The eventfd is the
    // stop signal for Serve. A thread is started only when Listen succeeded.
    Served(const std::string& endpoint, pelmio::PelmioPorts ports = {}, std::optional<gid_t> group = std::nullopt)
        : device_(port, clock, std::move(ports)), server_(device_, group)
    {
        stop_ = ::eventfd(0, EFD_CLOEXEC);
        listening = server_.Listen(endpoint) == SystemError::Success;
        if (listening) thread_ = std::thread([this] { server_.Serve(stop_); });
    }
    // Writing 1 to the eventfd ends Serve. join then waits for the thread. When Listen failed
    // there is no thread to join.
    ~Served()
    {
        const uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(stop_, &one, sizeof one);
        if (thread_.joinable()) thread_.join();
        ::close(stop_);
    }
    const pelmio::PelmioServer& Server() const { return server_; }

    FakePortIo port;
    FakeClock clock;
    bool listening = false;

private:
    pelmio::PelmioDevice device_;
    pelmio::PelmioServer server_;
    std::thread thread_;
    int stop_ = -1;
};

// zepa's start-up of port access over the service, recording where it ends.
struct Program {
    // clock, ui and console are declared before access, and access before demo, so both get
    // members that are already built.
    explicit Program(pelmio::PelmioEndpoint& link)
        : access(console, ui, clock, Backends(link)), demo(access, console, ui)
    {
    }
    // Only the driver link is set. With no installer, start-up can only use a service that is
    // already running.
    static PortAccessBackends Backends(pelmio::PelmioEndpoint& link)
    {
        PortAccessBackends backends;
        backends.driver = &link;
        return backends;
    }
    // The tests read 0 as port access gained and 1 as a fall into demo mode.
    int Start(uint16_t base)
    {
        access.SetSelectedPortBase(base);
        return access.InitHardwareAccess(demo);
    }
    FakeClock clock;
    ScriptedUi ui;
    ConsoleLog console;
    HwLptAccess access;
    RecordingDemoSwitch demo;
};

TEST(PelmioServiceAccess, SecondProgramOnTheSamePortIsToldWhoHoldsIt)
{
    TempDir system;
    const std::string endpoint = pelmio::PathsUnder(system.Path()).endpoint;
    Served served(endpoint);
    ASSERT_TRUE(served.listening);
    pelmio::PelmioEndpoint firstLink(endpoint), secondLink(endpoint);
    Program first(firstLink), second(secondLink);

    // first and second connect from the same process. The holder named to the second program is
    // therefore this test's own pid.
    ASSERT_EQ(first.Start(0x378), 0);
    EXPECT_TRUE(first.access.HardwareEnabled());

    EXPECT_EQ(second.Start(0x378), 1);
    char expected[200];
    std::snprintf(expected, sizeof expected, hwtexts::kPortInUse, 0x378, static_cast<unsigned>(::getpid()));
    EXPECT_EQ(second.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{expected});
    // The demo switch records one call, the fall into demo mode after the refusal.
    EXPECT_EQ(second.demo.calls, 1);
    // The first program was not disturbed, and the second one may use another port.
    EXPECT_EQ(first.access.PortRead(0x378), served.port.registers[0x378]);
    EXPECT_EQ(second.Start(0x278), 0);
}

TEST(PelmioServiceAccess, PortTheServiceDoesNotServeEndsInDemoWithTheReason)
{
    TempDir system;
    const std::string endpoint = pelmio::PathsUnder(system.Path()).endpoint;
    Served served(endpoint);
    ASSERT_TRUE(served.listening);
    pelmio::PelmioEndpoint link(endpoint);
    Program program(link);

    // 0x2E8 is not among the default ports, so start-up falls into demo. The warning gives the
    // port, and no port access reaches the fake.
    EXPECT_EQ(program.Start(0x2E8), 1);
    char expected[300];
    std::snprintf(expected, sizeof expected, hwtexts::kPortNotServed, 0x2E8);
    EXPECT_EQ(program.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{expected});
    EXPECT_TRUE(served.port.log.empty());
}

TEST(PelmioServiceAccess, SocketIsForRootAndTheGroupOnly)
{
    TempDir system;
    const std::string endpoint = pelmio::PathsUnder(system.Path()).endpoint;
    // Group 4242 is handed to the server. The socket's group can only be changed to it by root, so
    // st_gid is checked just then.
    Served served(endpoint, {}, gid_t{4242});
    ASSERT_TRUE(served.listening);
    struct stat info {};
    ASSERT_EQ(::stat(endpoint.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0660u);
    if (::geteuid() == 0) {
        EXPECT_EQ(info.st_gid, 4242u);
    }

    const pelmio::PelmioServer& server = served.Server();
    // Permitted takes a uid, a primary gid and supplementary groups. Root passes with no group.
    // Uid 1000 passes when 4242 is its primary group or among its groups, and fails when it is in
    // neither.
    EXPECT_TRUE(server.Permitted(0, 0, {}));
    EXPECT_TRUE(server.Permitted(1000, 4242, {}));
    EXPECT_TRUE(server.Permitted(1000, 1000, {27, 4242}));
    EXPECT_FALSE(server.Permitted(1000, 1000, {27, 100}));
}

}  // namespace
}  // namespace zepa::test
