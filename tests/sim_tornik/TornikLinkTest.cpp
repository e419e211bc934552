// The byte exchange with the TORNIK programmer: inverted bits, busy line, link reset, replies.

#include "TornikRig.h"

#include <gtest/gtest.h>

namespace tktest {
namespace {

using Replies = std::array<uint8_t, 4>;
constexpr Replies kIdent{0xC0, 0x33, 0xC0, 0xAA};

TEST(TornikLink, IdentificationRepliesInOrder)
{
    Rig rig;
    rig.host.LinkReset();
    EXPECT_EQ(rig.host.Identify(), kIdent);
    // Once the identification bytes are used up the idle reply comes back, so it repeats.
    EXPECT_EQ(rig.host.Identify(), kIdent);
}

TEST(TornikLink, ReplyOfACommandComesWithTheFollowingExchange)
{
    Rig rig;
    rig.host.LinkReset();
    // The command's own exchange carries the idle reply; the data comes with the 0 after it.
    EXPECT_EQ(rig.host.Exchange(8), 0xC0);
    EXPECT_EQ(rig.host.Exchange(0), 0x10);  // FPGA cleared: INIT high, DONE low
    EXPECT_EQ(rig.host.Exchange(0), 0xC0);
    // A new command drops identification bytes nobody collected.
    EXPECT_EQ(rig.host.Exchange(1), 0xC0);
    EXPECT_EQ(rig.host.Exchange(0), 0x33);
    EXPECT_EQ(rig.host.Read(8), 0x10);
}

TEST(TornikLink, BusyAfterEveryByte)
{
    Rig rig;
    rig.host.LinkReset();
    ASSERT_TRUE(rig.host.Exchange(1));
    // The programmer works on the byte longer than the PC's three delay reads.
    ASSERT_TRUE(rig.host.Exchange(0));
    EXPECT_GE(rig.host.LastBusyReads(), 1u);
    EXPECT_LT(rig.host.LastBusyReads(), 10u);
}

TEST(TornikLink, ClockingWhileBusyLosesBits)
{
    Rig rig;
    rig.host.LinkReset();
    ASSERT_TRUE(rig.host.Exchange(1));
    // A PC that does not wait for the busy line: the first bit's clock pulse goes unseen.
    for (int bit = 0; bit < 8; ++bit) {
        rig.bus.Write(kBase, 7);
        rig.bus.Write(kBase, 5);
        rig.bus.Write(kBase, 7);
        rig.bus.Read(kBase + 1);
    }
    for (int i = 0; i < 3; ++i) rig.bus.Read(kBase + 1);
    // The programmer took only seven bits: the next exchange is out of step.
    EXPECT_NE(rig.host.Identify(), kIdent);
    rig.host.LinkReset();
    EXPECT_EQ(rig.host.Identify(), kIdent);
}

TEST(TornikLink, LinkResetRestartsTheFirmware)
{
    Rig rig;
    rig.bus.Write(kBase, 0x03);
    rig.clock.Sleep(20);
    rig.bus.Write(kBase, 0x07);
    // Busy while the firmware starts, ready well within the PC's 200 ms.
    EXPECT_TRUE(rig.bus.Read(kBase + 1) & 0x40);
    rig.clock.Advance(99);
    EXPECT_TRUE(rig.bus.Read(kBase + 1) & 0x40);
    rig.clock.Advance(1);
    EXPECT_FALSE(rig.bus.Read(kBase + 1) & 0x40);
    EXPECT_EQ(rig.host.Identify(), kIdent);
}

TEST(TornikLink, LinkResetAbandonsAConfigurationStream)
{
    Rig rig;
    rig.host.LinkReset();
    ASSERT_TRUE(rig.host.FpgaInit());
    ASSERT_TRUE(rig.host.Exchange(5));
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(rig.host.Exchange(uint8_t(i)));
    // Identification bytes sent now would be configuration data; after the reset they are commands.
    rig.host.LinkReset();
    EXPECT_EQ(rig.host.Identify(), kIdent);
    EXPECT_FALSE(rig.host.FpgaConfigured());
}

TEST(TornikLink, StatusLinesAsThePcSeesThem)
{
    Rig rig;
    rig.host.LinkReset();
    // Ready and idle: bits 0-4 high, bit 7 low, bit 6 (busy) low; bit 5 carries a 0 bit as 1.
    EXPECT_EQ(rig.bus.Read(kBase + 1), 0x3F);
}

}  // namespace
}  // namespace tktest
