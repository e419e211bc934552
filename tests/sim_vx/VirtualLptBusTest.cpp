// The virtual parallel port as the port I/O layer sees it: single bytes and the driver's batch
// requests.

#include "sim/lpt/PortIoHandle.h"
#include "sim/lpt/VirtualLptBus.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zepa::sim;

namespace {

// Records what the PC drives and answers a fixed status byte.
class Recorder final : public LptDevice {
public:
    void DataWritten(uint8_t data) override { data_.push_back(data); }
    uint8_t StatusRead() override { return uint8_t(0x80 | reads_++); }
    void ControlWritten(uint8_t control) override { control_.push_back(control); }
    std::vector<uint8_t> data_, control_;
    uint8_t reads_ = 0;
};

std::vector<uint8_t> Request(uint16_t base, std::initializer_list<uint8_t> entries)
{
    std::vector<uint8_t> r;
    r.reserve(2 + entries.size());
    r.push_back(uint8_t(base));
    r.push_back(uint8_t(base >> 8));
    for (uint8_t e : entries) r.push_back(e);
    return r;
}

}  // namespace

TEST(VirtualLptBus, DataRegisterReadsBackAndReachesTheDevice)
{
    VirtualLptBus bus;
    Recorder dev;
    ASSERT_TRUE(bus.Plug(0x378, &dev));
    bus.Write(0x378, 0x5A);
    bus.Write(0x37A, 0x0C);
    EXPECT_EQ(bus.Read(0x378), 0x5A);
    EXPECT_EQ(bus.Read(0x37A), 0x0C);
    EXPECT_EQ(bus.Read(0x379), 0x80);
    EXPECT_EQ(bus.Read(0x379), 0x81);
    // Plugging in drives the present levels once, then every data write follows.
    EXPECT_EQ(dev.data_, (std::vector<uint8_t>{0x00, 0x5A}));
    EXPECT_EQ(dev.control_, (std::vector<uint8_t>{0x0C}));
}

TEST(VirtualLptBus, OpenPortsAndUnknownAddresses)
{
    VirtualLptBus bus;
    ASSERT_TRUE(bus.AddPort(0x278));
    EXPECT_EQ(bus.Read(0x279), kLptStatusOpen);
    EXPECT_EQ(bus.Read(0x27C), 0xFF);   // extended registers of a plain port
    EXPECT_EQ(bus.Read(0x3BC), 0xFF);   // no port at all
    bus.Write(0x3BC, 1);                // dropped
    EXPECT_FALSE(bus.AddPort(0x27C));   // overlaps 0x278..0x27F
    EXPECT_TRUE(bus.AddPort(0x280));
    EXPECT_EQ(bus.DriverVersion(), kVirtualDriverVersion);
}

TEST(VirtualLptBus, BatchRunsEntriesInOrderAndRepliesPerRead)
{
    VirtualLptBus bus;
    Recorder dev;
    bus.Plug(0x378, &dev);
    const auto req = Request(0x378, {0x00, 0x11, 0x11, 0x00, 0x22, 0x10, 0x02, 0x03, 0x11});
    std::vector<uint8_t> reply{9, 9};
    ASSERT_TRUE(bus.Batch(req.data(), req.size(), reply));
    EXPECT_EQ(reply, (std::vector<uint8_t>{0x80, 0x22, 0x81}));
    EXPECT_EQ(dev.data_, (std::vector<uint8_t>{0x00, 0x11, 0x22}));
    EXPECT_EQ(dev.control_, (std::vector<uint8_t>{0x03}));
}

TEST(VirtualLptBus, RefusedBatchesRunNothing)
{
    VirtualLptBus bus;
    Recorder dev;
    bus.Plug(0x378, &dev);
    struct Case {
        const char* what;
        std::vector<uint8_t> request;
    };
    std::vector<uint8_t> tooLong = Request(0x378, {});
    while (tooLong.size() < 256) tooLong.push_back(0x11);
    const std::vector<Case> cases = {
        {"header only", Request(0x378, {})},
        {"write cut short", Request(0x378, {0x00, 0x44, 0x00})},
        {"entry with bits 4-7 other than 0 or 1", Request(0x378, {0x00, 0x44, 0x20, 0x01})},
        {"longer than 255 bytes", tooLong},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> reply{1};
        EXPECT_FALSE(bus.Batch(c.request.data(), c.request.size(), reply)) << c.what;
        EXPECT_TRUE(reply.empty()) << c.what;
    }
    EXPECT_EQ(dev.data_, (std::vector<uint8_t>{0x00}));
    EXPECT_EQ(dev.reads_, 0);

    // The longest request the driver takes: 253 read entries, 253 reply bytes.
    std::vector<uint8_t> longest = Request(0x378, {});
    while (longest.size() < 255) longest.push_back(0x11);
    std::vector<uint8_t> reply;
    EXPECT_TRUE(bus.Batch(longest.data(), longest.size(), reply));
    EXPECT_EQ(reply.size(), 253u);
}

TEST(VirtualLptBus, HandlesReachTheSamePortsAndOutliveNothing)
{
    VirtualLptBus bus;
    Recorder dev;
    bus.Plug(0x278, &dev);
    {
        PortIoHandle handle(bus);
        handle.Write(0x278, 0x33);
        EXPECT_EQ(handle.Read(0x278), 0x33);
        EXPECT_EQ(handle.DriverVersion(), kVirtualDriverVersion);
        const auto req = Request(0x278, {0x11});
        std::vector<uint8_t> reply;
        EXPECT_TRUE(handle.Batch(req.data(), req.size(), reply));
        EXPECT_EQ(reply.size(), 1u);
    }
    // Closing a handle leaves the ports as they are.
    EXPECT_EQ(bus.Read(0x278), 0x33);
    EXPECT_EQ(dev.data_.back(), 0x33);
}
