// The VXUSB unit seen from the host: link reset and identification, FPGA initialisation,
// configuration in blocks, recovery.

#include "VxUsbRig.h"

#include "core/device/ProcessorIndexes.h"
#include "sim/vxusb/VxUsbUnit.h"

#include <gtest/gtest.h>

namespace vxusbtest {
namespace {

using zepa::sim::VxFpgaState;

TEST(VxUsbConnection, IdentificationAnswersTheUnitAndTheStateOfItsBeta)
{
    VxUsbRig rig;
    ASSERT_TRUE(rig.OpenUnit());
    const auto id = rig.host.Connect();
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, (Bytes{0x00, 0x01, 0x10, 0x00}));
    EXPECT_TRUE(VxUsbHost::IsVxUsbWithBeta(*id));
    EXPECT_EQ(rig.usb.LatencyTimer(0), 2);

    Bytes reset(16, 0x00);
    reset.push_back(0x01);
    ASSERT_EQ(rig.host.Sent().size(), 2u);
    EXPECT_EQ(rig.host.Sent()[0], reset);
    EXPECT_EQ(rig.host.Sent()[1], (Bytes{0x00, 0x01, 0x02, 0x03}));
    EXPECT_EQ(rig.host.QueuedBytes(), 0u);  // the answers to the reset were drained

    // A VX Beta that is switched off does not loop the presence line back: reply[3] = 1.
    rig.Box().SetPowered(false);
    const auto off = rig.host.Connect();
    ASSERT_TRUE(off);
    EXPECT_EQ(*off, (Bytes{0x00, 0x01, 0x10, 0x01}));
    EXPECT_FALSE(VxUsbHost::IsVxUsbWithBeta(*off));
}

TEST(VxUsbConnection, ConfiguredBetaAnswersTwo)
{
    VxUsbRig rig;
    ASSERT_TRUE(rig.BringUp(zepa::Proc::PIC16F628));
    const auto id = rig.host.Connect();
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, (Bytes{0x00, 0x01, 0x10, 0x02}));
    // The connection sequence leaves the running design alone.
    EXPECT_TRUE(rig.host.FpgaConfigured());

    rig.Box().SetPowered(false);
    rig.Box().SetPowered(true);  // the design is lost with the power
    EXPECT_EQ(rig.host.Connect(), (Bytes{0x00, 0x01, 0x10, 0x00}));
}

TEST(VxUsbConnection, LinkResetDropsAnUnfinishedRequest)
{
    VxUsbRig rig;
    ASSERT_TRUE(rig.BringUp(zepa::Proc::PIC16F628));
    // A status read cut off before its end of request: its answer must not reach the host.
    Bytes cut;
    VxUsbHost::AppendBits(cut, 0, 5);
    cut.insert(cut.end(), {0x09, 0x08, 0x0A, 0x0F + 9});
    rig.host.Send(cut);
    EXPECT_EQ(rig.host.QueuedBytes(), 0u);
    EXPECT_EQ(rig.host.Connect(), (Bytes{0x00, 0x01, 0x10, 0x02}));
    const auto status = rig.host.StatusRead(3, 6);
    ASSERT_TRUE(status);
    EXPECT_EQ((*status >> 4) & 3, 2);
}

TEST(VxUsbConnection, FpgaInitialisationAnswersOneByte)
{
    VxUsbRig rig;
    ASSERT_TRUE(rig.OpenUnit());
    rig.host.ClearLog();
    EXPECT_EQ(rig.host.FpgaInit(), std::optional<uint8_t>(0));
    EXPECT_EQ(rig.host.Sent(), std::vector<Bytes>{Bytes{0x05}});
    EXPECT_EQ(rig.Box().Fpga().State(), VxFpgaState::Loading);

    // Without power the program line never pulls the FPGA's line low: failed at -PROG=0.
    rig.Box().SetPowered(false);
    EXPECT_EQ(rig.host.FpgaInit(), std::optional<uint8_t>(1));
}

TEST(VxUsbConnection, ConfigurationGoesOutInBlocksOf62Bytes)
{
    VxUsbRig rig;
    ASSERT_TRUE(rig.OpenUnit());
    ASSERT_TRUE(rig.host.Connect());
    ASSERT_EQ(rig.host.FpgaInit(), std::optional<uint8_t>(0));
    const HwxImage hwx = BetaHwxFor(zepa::Proc::PIC16F628);
    ASSERT_EQ(hwx.config.size(), 166980u);
    rig.host.ClearLog();
    rig.host.Configure(hwx.config);

    const auto& blocks = rig.host.Sent();
    ASSERT_EQ(blocks.size(), 2694u);
    EXPECT_EQ(blocks.front().front(), 0x0E);
    EXPECT_TRUE(std::all_of(blocks.begin(), blocks.end() - 1, [](const Bytes& b) { return b.size() == 62; }));
    EXPECT_EQ(blocks.back().size(), 15u);
    EXPECT_EQ(rig.usb.Unit(0)->Firmware().ConfigBytesSent(), 166980u);
    EXPECT_FALSE(rig.usb.Unit(0)->Firmware().Configuring());
    EXPECT_EQ(rig.Box().Fpga().State(), VxFpgaState::Configured);
    EXPECT_TRUE(rig.host.FpgaConfigured());
}

TEST(VxUsbConnection, DamagedConfigurationIsRecoveredAndRedone)
{
    VxUsbRig rig;
    ASSERT_TRUE(rig.OpenUnit());
    ASSERT_TRUE(rig.host.Connect());
    ASSERT_EQ(rig.host.FpgaInit(), std::optional<uint8_t>(0));
    HwxImage hwx = BetaHwxFor(zepa::Proc::PIC16F628);
    ASSERT_FALSE(hwx.config.empty());
    Bytes damaged = hwx.config;
    damaged[1000] ^= 0x10;
    rig.host.Configure(damaged);
    EXPECT_FALSE(rig.host.FpgaConfigured());
    EXPECT_EQ(rig.Box().Fpga().State(), VxFpgaState::Failed);

    rig.host.Recover();  // 0x04: the program line erases the FPGA
    EXPECT_EQ(rig.Box().Fpga().State(), VxFpgaState::Erasing);
    EXPECT_EQ(rig.host.FpgaInit(), std::optional<uint8_t>(0));
    rig.host.Configure(hwx.config);
    EXPECT_TRUE(rig.host.FpgaConfigured());
}

TEST(VxUsbConnection, StalledConfigurationStreamIsGivenUp)
{
    VxUsbRig rig;
    ASSERT_TRUE(rig.OpenUnit());
    ASSERT_EQ(rig.host.FpgaInit(), std::optional<uint8_t>(0));
    const HwxImage hwx = BetaHwxFor(zepa::Proc::PIC16F628);
    ASSERT_FALSE(hwx.config.empty());
    rig.host.Configure({hwx.config.data(), 1000});  // the host gives up half-way
    EXPECT_TRUE(rig.usb.Unit(0)->Firmware().Configuring());

    // Within the stall limit further bytes still count as configuration data ...
    rig.clock.Advance(500);
    rig.host.Send({0x00, 0x01, 0x02, 0x03});
    EXPECT_EQ(rig.host.QueuedBytes(), 0u);
    EXPECT_EQ(rig.usb.Unit(0)->Firmware().ConfigBytesSent(), 1004u);

    // ... after it the unit takes commands again.
    rig.clock.Advance(1001);
    EXPECT_EQ(rig.host.Connect(), (Bytes{0x00, 0x01, 0x10, 0x00}));
    EXPECT_FALSE(rig.usb.Unit(0)->Firmware().Configuring());
}

}  // namespace
}  // namespace vxusbtest
