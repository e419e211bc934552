// The driver's four I/O-control requests: the device's answers, and the same requests carried over
// the service socket between a connection and a server running in this process.

#include "FakePorts.h"

#include "core/hw/HwLptAccess.h"
#include "core/hw/PelmioClient.h"
#include "core/hw/PelmioDevice.h"
#include "core/hw/PelmioPorts.h"
#include "core/hw/PelmioDriver.h"
#include "core/hw/PelmioServer.h"
#include "core/hw/PelmioWire.h"
#include "core/hw/SystemError.h"
#include "core/platform/ScriptedUi.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <thread>

namespace zepa::test {
namespace {

using pelmio::IoControl;

// Handle and IoControl take the raw 32-bit request code, so each enumerator is converted here
// before it is passed on.
uint32_t Code(IoControl c) { return static_cast<uint32_t>(c); }

TEST(PelmioDevice, AnswersTheFourRequests)
{
    FakePortIo port;
    port.registers[0x379] = 0x7F;
    FakeClock clock;
    pelmio::PelmioDevice device(port, clock, pelmio::PelmioPorts(), 0x0104);

    // The device was built with version 0x0104, and the two-byte output carries it low byte first,
    // {0x04, 0x01}; a capacity of 2 is exactly enough.
    auto version = device.Handle(Code(IoControl::GetVersion), nullptr, 0, 2);
    EXPECT_EQ(version.status, 0u);
    EXPECT_EQ(version.output, (std::vector<uint8_t>{0x04, 0x01}));

    // The first two bytes are the port 0x0378 low byte first and the third is the value; a write
    // answers with no output, so a capacity of 0 suffices.
    const uint8_t write[] = {0x78, 0x03, 0xA5};
    auto written = device.Handle(Code(IoControl::WritePort), write, sizeof write, 0);
    EXPECT_EQ(written.status, 0u);
    EXPECT_TRUE(written.output.empty());
    EXPECT_EQ(port.registers[0x378], 0xA5);

    const uint8_t read[] = {0x79, 0x03};
    auto status = device.Handle(Code(IoControl::ReadPort), read, sizeof read, 1);
    EXPECT_EQ(status.status, 0u);
    EXPECT_EQ(status.output, std::vector<uint8_t>{0x7F});

    // Base 0x0378, then write 0x11 to offset 0 (0x00 0x11), read offset 1 (0x11) and read offset 0
    // (0x10): the reply is the status 0x7F followed by the 0x11 just written, in entry order.
    const uint8_t batch[] = {0x78, 0x03, 0x00, 0x11, 0x11, 0x10};
    auto reply = device.Handle(Code(IoControl::Batch), batch, sizeof batch, 255);
    EXPECT_EQ(reply.status, 0u);
    EXPECT_EQ(reply.output, (std::vector<uint8_t>{0x7F, 0x11}));
}

TEST(PelmioDevice, RefusesWhatItCannotDo)
{
    FakePortIo port;
    FakeClock clock;
    pelmio::PelmioDevice device(port, clock);
    const uint8_t shortArgument[] = {0x78};
    const uint8_t batch[] = {0x78, 0x03, 0x10, 0x11};
    const uint8_t badBatch[] = {0x78, 0x03, 0x40};
    struct Case {
        const char* what;
        uint32_t code;
        const uint8_t* input;
        std::size_t length, capacity;
        SystemError expected;
    };
    // Each refusal must leave the output empty; "write without value" sends only the two port
    // bytes, and "batch reply without room" has two read entries but room for one reply byte.
    const Case cases[] = {
        {"unknown function", pelmio::CtlCode(9), nullptr, 0, 16, SystemError::InvalidFunction},
        {"other device type", 0x00220004, nullptr, 0, 16, SystemError::InvalidFunction},
        {"version without room", Code(IoControl::GetVersion), nullptr, 0, 1, SystemError::InsufficientBuffer},
        {"read without port", Code(IoControl::ReadPort), shortArgument, 1, 1, SystemError::InvalidParameter},
        {"write without value", Code(IoControl::WritePort), batch, 2, 0, SystemError::InvalidParameter},
        {"batch reply without room", Code(IoControl::Batch), batch, sizeof batch, 1, SystemError::InsufficientBuffer},
        {"malformed batch", Code(IoControl::Batch), badBatch, sizeof badBatch, 255, SystemError::InvalidParameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = device.Handle(c.code, c.input, c.length, c.capacity);
        // zepa::Code is qualified because the local Code(IoControl) hides it inside this
        // namespace.
        EXPECT_EQ(result.status, zepa::Code(c.expected));
        EXPECT_TRUE(result.output.empty());
    }
    // None of the refused requests reached the port log, so each is rejected before any register
    // is accessed.
    EXPECT_TRUE(port.log.empty());

    // With the port marked inaccessible, a well-formed read is refused with AccessDenied instead
    // of being carried out, and again nothing is logged.
    port.accessible = false;
    const uint8_t read[] = {0x78, 0x03};
    EXPECT_EQ(device.Handle(Code(IoControl::ReadPort), read, 2, 1).status, zepa::Code(SystemError::AccessDenied));
    EXPECT_TRUE(port.log.empty());
}

// A server on its own thread, stopped by an event.
class ServedDevice {
public:
    // device_ takes port and clock, which are declared before it and so already exist when it is
    // built; server_ follows device_ for the same reason, and the event descriptor is made before
    // the thread that waits on it starts.
    explicit ServedDevice(const std::string& endpoint) : device_(port, clock), server_(device_)
    {
        stop_ = ::eventfd(0, EFD_CLOEXEC);
        listening = server_.Listen(endpoint) == SystemError::Success;
        // Serve runs only when Listen succeeded; otherwise no thread exists and listening stays
        // false for the test to assert on.
        if (listening) thread_ = std::thread([this] { server_.Serve(stop_); });
    }
    ~ServedDevice()
    {
        // An eventfd takes writes of exactly eight bytes; adding one to its counter is the event
        // that ends Serve, and join then waits for the thread to return.
        const uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(stop_, &one, sizeof one);
        if (thread_.joinable()) thread_.join();
        ::close(stop_);
    }

    // Public so that tests can preset registers and inspect the log of the device the server
    // answers for.
    FakePortIo port;
    FakeClock clock;
    bool listening = false;

private:
    pelmio::PelmioDevice device_;
    pelmio::PelmioServer server_;
    std::thread thread_;
    int stop_ = -1;
};

TEST(PelmioService, PortAccessOverTheEndpoint)
{
    TempDir system;
    const std::string endpoint = pelmio::PathsUnder(system.Path()).endpoint;
    ServedDevice served(endpoint);
    ASSERT_TRUE(served.listening);
    // 0x379 is the status register of the port at 0x378; the connection should read this value
    // back through the server.
    served.port.registers[0x379] = 0x5F;

    auto driver = pelmio::PelmioConnection::Connect(endpoint);
    ASSERT_TRUE(driver);
    EXPECT_EQ(driver->DriverVersion(), pelmio::kServiceVersion);
    driver->Write(0x378, 0x3C);
    EXPECT_EQ(driver->Read(0x378), 0x3C);
    EXPECT_EQ(driver->Read(0x379), 0x5F);

    // Write 0x08 to 0x378, read 0x379 (0x5F), write 0x02 to 0x378 and read 0x378 (0x02): the two
    // read entries give the two-byte reply, and the last access logged is that final read.
    const uint8_t batch[] = {0x78, 0x03, 0x00, 0x08, 0x11, 0x00, 0x02, 0x10};
    std::vector<uint8_t> reply;
    ASSERT_TRUE(driver->Batch(batch, sizeof batch, reply));
    EXPECT_EQ(reply, (std::vector<uint8_t>{0x5F, 0x02}));
    EXPECT_EQ(served.port.log.back(), "R 0378");

    // A refused request leaves the connection usable.
    const uint8_t badBatch[] = {0x78, 0x03, 0xF0};
    EXPECT_FALSE(driver->Batch(badBatch, sizeof badBatch, reply));
    EXPECT_TRUE(reply.empty());
    std::vector<uint8_t> output;
    // An unknown function number is refused over the socket just as the device itself refuses it.
    EXPECT_FALSE(driver->IoControl(pelmio::CtlCode(9), nullptr, 0, 4, output));
    EXPECT_TRUE(driver->Connected());
    // 0x02 is the value the batch left in the data register, so the earlier requests took effect.
    EXPECT_EQ(driver->Read(0x378), 0x02);
}

TEST(PelmioService, SeveralProgramsAreServedAndAPortGoesFreeWithItsProgram)
{
    TempDir system;
    const std::string endpoint = pelmio::PathsUnder(system.Path()).endpoint;
    ServedDevice served(endpoint);
    ASSERT_TRUE(served.listening);

    auto first = pelmio::PelmioConnection::Connect(endpoint);
    ASSERT_TRUE(first);
    auto second = pelmio::PelmioConnection::Connect(endpoint);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->DriverVersion(), pelmio::kServiceVersion);
    EXPECT_EQ(second->DriverVersion(), pelmio::kServiceVersion);

    // Each on its own port; the port the first one uses is refused to the second.
    first->Write(0x378, 0x3C);
    second->Write(0x278, 0x5A);
    EXPECT_EQ(first->Read(0x378), 0x3C);
    EXPECT_EQ(second->Read(0x278), 0x5A);
    // 0x378 is held by the first connection, so the second is refused it and told why; both
    // connections live in this process, so the holder reported is this test's own process ID.
    EXPECT_FALSE(second->CanAccess(0x378));
    EXPECT_EQ(second->LastRefusal().reason, PortRefusal::Reason::InUse);
    EXPECT_EQ(second->LastRefusal().holder, static_cast<uint32_t>(::getpid()));
    // 0x379 belongs to the same held port, so the read is refused and yields 0, while the
    // connection itself stays up.
    EXPECT_EQ(second->Read(0x379), 0);
    EXPECT_TRUE(second->Connected());

    // Once the first program has closed the device, the next one gets its port.
    first.reset();
    EXPECT_EQ(second->DriverVersion(), pelmio::kServiceVersion);  // the service has seen the close by now
    EXPECT_TRUE(second->CanAccess(0x378));
    // The 0x3C written by the first program is still in the fake register and is now readable by
    // the second.
    EXPECT_EQ(second->Read(0x378), 0x3C);
}

TEST(PelmioService, NoServiceMeansNoDriver)
{
    TempDir system;
    const std::string endpoint = pelmio::PathsUnder(system.Path()).endpoint;
    EXPECT_EQ(pelmio::PelmioConnection::Connect(endpoint), nullptr);
    pelmio::PelmioEndpoint link(endpoint);
    EXPECT_EQ(link.Open(), nullptr);
    // A 200-character path is longer than sockaddr_un's sun_path can hold; Connect must give null
    // for it as well.
    EXPECT_EQ(pelmio::PelmioConnection::Connect(std::string(200, 'x')), nullptr);
}

TEST(PelmioService, LostServiceMakesEveryRequestFail)
{
    TempDir system;
    const std::string endpoint = pelmio::PathsUnder(system.Path()).endpoint;
    std::unique_ptr<pelmio::PelmioConnection> driver;
    {
        ServedDevice served(endpoint);
        ASSERT_TRUE(served.listening);
        served.port.registers[0x378] = 0x44;
        driver = pelmio::PelmioConnection::Connect(endpoint);
        ASSERT_TRUE(driver);
        EXPECT_EQ(driver->Read(0x378), 0x44);
    }
    // Leaving the block destroyed the server, so every later request on the still-open connection
    // fails: reads and the version give 0.
    EXPECT_EQ(driver->Read(0x378), 0);
    EXPECT_EQ(driver->DriverVersion(), 0);
    EXPECT_FALSE(driver->Connected());
    driver->Write(0x378, 1);  // dropped, and no SIGPIPE
}

TEST(PelmioService, DriverHandleOfAnEndedServiceIsOpenedAnew)
{
    TempDir system;
    const std::string endpoint = pelmio::PathsUnder(system.Path()).endpoint;
    pelmio::PelmioEndpoint link(endpoint);
    FakeClock clock;
    ScriptedUi ui;
    ConsoleLog console;
    PortAccessBackends backends;
    backends.driver = &link;
    HwLptAccess access(console, ui, clock, backends);
    {
        ServedDevice served(endpoint);
        ASSERT_TRUE(served.listening);
        ASSERT_TRUE(access.OpenDriver());
        EXPECT_EQ(access.QueryDriverVersion(), pelmio::kServiceVersion);
    }
    // After the service ended, the version query gives 0 and OpenDriver cannot reach the endpoint;
    // with a new server on the same path OpenDriver succeeds again, so the ended handle is not
    // kept.
    EXPECT_EQ(access.QueryDriverVersion(), 0);
    EXPECT_FALSE(access.OpenDriver());

    ServedDevice restarted(endpoint);
    ASSERT_TRUE(restarted.listening);
    ASSERT_TRUE(access.OpenDriver());
    EXPECT_EQ(access.QueryDriverVersion(), pelmio::kServiceVersion);
}

TEST(PelmioService, MalformedFrameDropsOnlyThatProgram)
{
    TempDir system;
    const std::string endpoint = pelmio::PathsUnder(system.Path()).endpoint;
    ServedDevice served(endpoint);
    ASSERT_TRUE(served.listening);

    // A raw socket bypasses PelmioConnection so that a frame no connection would build can be
    // sent.
    int raw = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, endpoint.c_str());
    ASSERT_EQ(::connect(raw, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The server sends one byte, kOpened, before it reads any request.
    uint8_t greeting = 0;
    ASSERT_TRUE(pelmio::ReceiveAll(raw, &greeting, 1));
    EXPECT_EQ(greeting, pelmio::kOpened);
    // An input length beyond any request of the driver.
    const std::vector<uint8_t> frame = {0x10, 0x00, 0x3E, 0xA2, 0xFF, 0xFF, 0xFF, 0x00};
    ASSERT_TRUE(pelmio::SendAll(raw, frame.data(), frame.size()));
    uint8_t reply = 0;
    // The server answers the frame by closing this connection, so no reply byte arrives.
    EXPECT_FALSE(pelmio::ReceiveAll(raw, &reply, 1));
    ::close(raw);

    // A fresh connection still gets the version, so only the offending program was dropped and the
    // server kept serving.
    auto driver = pelmio::PelmioConnection::Connect(endpoint);
    ASSERT_TRUE(driver);
    EXPECT_EQ(driver->DriverVersion(), pelmio::kServiceVersion);
}

}  // namespace
}  // namespace zepa::test
