// Presence loop-back, FPGA initialisation and configuration from the shipped HWX files.

#include "VxRig.h"

#include "sim/vx/VxDesign.h"

#include <gtest/gtest.h>

using namespace zepa::sim;
using namespace vxtest;

TEST(VxPresence, CableVariantFollowsTheLoopedBackDataBit)
{
    struct Case {
        VxLoopback loop;
        int variant;
    };
    const Case cases[] = {{VxLoopback::Bit4, 1}, {VxLoopback::Bit5, 2}, {VxLoopback::Both, 2}, {VxLoopback::None, -1}};
    for (const Case& c : cases) {
        VxRig rig;
        rig.ports->Beta().SetLoopback(c.loop);
        rig.beta.Out(0x44);
        EXPECT_EQ(rig.beta.ConnectionCheck(), c.variant) << int(c.loop);
        EXPECT_EQ(rig.beta.DataRegister(), 0x44);  // the original byte is written back
    }
    VxRig rig;
    EXPECT_EQ(rig.alpha.ConnectionCheck(), 1);
    EXPECT_EQ(rig.beta.ConnectionCheck(), 2);
    rig.ports->Beta().SetPowered(false);
    EXPECT_EQ(rig.beta.ConnectionCheck(), -1);
}

TEST(VxFpga, ProgramLineHoldsTheDataLineLowUntilReleased)
{
    VxRig rig;
    EXPECT_EQ(rig.beta.FpgaInit(), 0);
    rig.beta.Out(0x08);
    EXPECT_FALSE(rig.beta.Bit5());
    EXPECT_EQ(rig.ports->Beta().Fpga().State(), VxFpgaState::Erasing);
    rig.beta.Out(0x00);
    EXPECT_TRUE(rig.beta.Bit5());
    // A box without power reads as an open port: the line is high while the program line is set.
    rig.ports->Alpha().SetPowered(false);
    EXPECT_EQ(rig.alpha.FpgaInit(), 2);
}

TEST(VxFpga, EveryShippedHwxFileConfiguresItsModel)
{
    VxRig rig;
    for (const VxDesign& design : VxDesigns()) {
        const auto file = ReadFileBytes(HwxPath(design.fileName));
        std::string id;
        std::vector<uint8_t> config;
        ASSERT_TRUE(VxHostWire::SplitHwx(file, id, config)) << design.fileName;
        EXPECT_EQ(id, design.title);
        ASSERT_EQ(config.size(), ConfigBytes(design.model)) << design.fileName;
        VxHostWire& wire = design.model == VxModel::Alpha ? rig.alpha : rig.beta;
        VxBox& box = design.model == VxModel::Alpha ? rig.ports->Alpha() : rig.ports->Beta();
        EXPECT_EQ(rig.Configure(wire, design.fileName), design.title);
        EXPECT_EQ(box.Fpga().Design(), &design);
        EXPECT_EQ(box.Fpga().BytesReceived(), design.model == VxModel::Alpha ? 69900u : 166980u);
    }
}

TEST(VxFpga, DataThatIsNotAValidDesignLeavesItUnconfigured)
{
    std::string id;
    std::vector<uint8_t> beta, alpha;
    ASSERT_TRUE(VxHostWire::SplitHwx(ReadFileBytes(HwxPath("Beta_A14b-20.HWX")), id, beta));
    ASSERT_TRUE(VxHostWire::SplitHwx(ReadFileBytes(HwxPath("Alpha_16F84A.HWX")), id, alpha));

    auto send = [](VxRig& rig, const std::vector<uint8_t>& bytes, bool msbFirst = false) {
        EXPECT_EQ(rig.beta.FpgaInit(), 0);
        for (uint8_t b : bytes) {
            uint8_t sent = b;
            if (msbFirst) {
                sent = 0;
                for (int i = 0; i < 8; ++i) sent = uint8_t(sent | (((b >> i) & 1) << (7 - i)));
            }
            rig.beta.ConfigureByte(sent);
        }
        rig.beta.ConfigureEnd();
    };

    {
        VxRig rig;  // one byte short: still loading, nothing answers
        send(rig, std::vector<uint8_t>(beta.begin(), beta.end() - 1));
        EXPECT_EQ(rig.ports->Beta().Fpga().State(), VxFpgaState::Loading);
        EXPECT_FALSE(rig.beta.FpgaConfigured());
    }
    {
        VxRig rig;  // one bit flipped: the checksum fails and the line stays low
        auto bad = beta;
        bad[bad.size() / 2] ^= 0x10;
        send(rig, bad);
        EXPECT_EQ(rig.ports->Beta().Fpga().State(), VxFpgaState::Failed);
        EXPECT_FALSE(rig.beta.Bit5());
        EXPECT_FALSE(rig.beta.FpgaConfigured());
        // The recovery (program line) and a good configuration bring it up.
        rig.beta.Out(0x08);
        EXPECT_FALSE(rig.Configure(rig.beta, "Beta_A14b-20.HWX").empty());
    }
    {
        VxRig rig;  // bits sent in the wrong order
        send(rig, beta, true);
        EXPECT_FALSE(rig.beta.FpgaConfigured());
    }
    {
        VxRig rig;  // a VX Alpha design padded to the VX Beta's length
        auto padded = alpha;
        padded.resize(beta.size(), 0);
        send(rig, padded);
        EXPECT_EQ(rig.ports->Beta().Fpga().State(), VxFpgaState::Failed);
    }
}

TEST(VxFpga, ProgramLineErasesARunningDesign)
{
    VxRig rig;
    ASSERT_TRUE(rig.BringUpBeta(19));
    rig.beta.WriteSignature(0x1234);
    rig.beta.Out(0x08);
    rig.beta.Out(0x00);
    EXPECT_FALSE(rig.beta.FpgaConfigured());
    EXPECT_FALSE(rig.ports->Beta().Emulation().Active());
    EXPECT_FALSE(rig.Configure(rig.beta, "Beta_A14b-20.HWX").empty());
    EXPECT_EQ(rig.beta.ReadSignature(), 0);  // a fresh design knows no signature
}
