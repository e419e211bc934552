// FPGA initialisation, configuration from XICD-TK.HWX and the configured check.

#include "TornikRig.h"

#include "sim/tornik/TornikDesign.h"

#include <gtest/gtest.h>

namespace tktest {
namespace {

TEST(TornikFpga, ShippedFileIsTheDesign)
{
    const std::vector<uint8_t> file = ReadFileBytes(ShippedHwx());
    EXPECT_EQ(file, zepa::sim::MakeTornikHwxFile());
    const auto end = std::find(file.begin(), file.end(), 0x7F);
    ASSERT_NE(end, file.end());
    EXPECT_EQ(std::string(file.begin(), end), zepa::sim::kTornikHwxTitle);
    EXPECT_EQ(file.end() - end - 1, 5302);
}

TEST(TornikFpga, InitialisationThenConfiguration)
{
    Rig rig;
    rig.host.LinkReset();
    const auto init = rig.host.FpgaInit();
    ASSERT_TRUE(init);
    EXPECT_EQ((*init >> 4) & 3, 1);  // bits 4-5: 01
    EXPECT_FALSE(rig.host.FpgaConfigured());
    ASSERT_TRUE(rig.host.Configure(ReadFileBytes(ShippedHwx())));
    EXPECT_TRUE(rig.host.FpgaConfigured());
    EXPECT_TRUE(rig.tornik->FpgaConfigured());
    // The module runs behind it.
    EXPECT_EQ(rig.host.ModuleStart(), TornikHost::Start::Ok);
    // A new initialisation clears the design again.
    EXPECT_EQ(rig.host.FpgaInit(), 0x10);
    EXPECT_FALSE(rig.host.FpgaConfigured());
    EXPECT_EQ(rig.host.ModuleStart(), TornikHost::Start::FpgaNotConfigured);
}

TEST(TornikFpga, RefusedStreams)
{
    const std::vector<uint8_t> good = ReadFileBytes(ShippedHwx());
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    std::vector<uint8_t> changed = good;
    changed[changed.size() / 2] ^= 0x10;
    std::vector<uint8_t> swapped = good;
    std::swap(swapped[200], swapped[201]);
    for (const Case& c : {Case{"changed bit", changed}, Case{"swapped bytes", swapped}}) {
        Rig rig;
        rig.host.LinkReset();
        ASSERT_TRUE(rig.host.FpgaInit());
        ASSERT_TRUE(rig.host.Configure(c.file));
        const auto status = rig.host.Read(8);
        ASSERT_TRUE(status);
        // Not configured, and INIT low: it takes data again only after an initialisation.
        EXPECT_EQ(*status, 0x00) << c.name;
        EXPECT_EQ(rig.host.FpgaInit(), 0x10) << c.name;
    }
}

TEST(TornikFpga, ShortStreamNeedsTheRecovery)
{
    // One byte short: the end byte is taken as the last data byte and the programmer waits for
    // the end byte of a complete stream; commands go nowhere until the link reset.
    std::vector<uint8_t> shortFile = ReadFileBytes(ShippedHwx());
    shortFile.pop_back();
    Rig rig;
    rig.host.LinkReset();
    ASSERT_TRUE(rig.host.FpgaInit());
    ASSERT_TRUE(rig.host.Exchange(5));
    const auto end = std::find(shortFile.begin(), shortFile.end(), 0x7F);
    for (auto it = end + 1; it != shortFile.end(); ++it) ASSERT_TRUE(rig.host.Exchange(*it));
    ASSERT_TRUE(rig.host.Exchange(255));
    EXPECT_FALSE(rig.host.FpgaConfigured());
    EXPECT_NE(rig.host.Identify(), (std::array<uint8_t, 4>{0xC0, 0x33, 0xC0, 0xAA}));
    rig.host.LinkReset();
    EXPECT_EQ(rig.host.Read(8), 0x00);
}

TEST(TornikFpga, ConfigurationWithoutInitialisationIsIgnored)
{
    Rig rig;
    ASSERT_TRUE(rig.BringUp());
    // A second stream into a running design changes nothing.
    std::vector<uint8_t> changed = ReadFileBytes(ShippedHwx());
    changed[changed.size() - 1] ^= 1;
    ASSERT_TRUE(rig.host.Configure(changed));
    EXPECT_TRUE(rig.host.FpgaConfigured());
    EXPECT_EQ(rig.host.ModuleStart(), TornikHost::Start::Ok);
}

}  // namespace
}  // namespace tktest
