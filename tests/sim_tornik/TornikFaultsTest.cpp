// The simulation switches for faults, each seen by the PC exactly as the driver expects it.

#include "TornikRig.h"

#include "core/device/DeviceParams.h"
#include "core/device/ProcessorIndexes.h"
#include "sim/tornik/TornikProtocol.h"

#include <gtest/gtest.h>

namespace tktest {
namespace {

namespace S = zepa::sim::TornikStatus;

TEST(TornikFaults, BusyLineStuck)
{
    Rig rig;
    rig.tornik->SetFaults({.busyStuck = true});
    rig.host.LinkReset();
    const auto before = rig.bus.Stats();
    EXPECT_FALSE(rig.host.Exchange(1));
    // The PC gives up after exactly 299 999 status reads, every one of them busy, and clocks nothing.
    EXPECT_EQ(rig.bus.Stats().reads - before.reads, kBusyLimit);
    EXPECT_EQ(rig.host.LastBusyReads(), kBusyLimit);
    EXPECT_EQ(rig.bus.Stats().writes, before.writes);
    // Freed again, the programmer answers.
    rig.tornik->SetFaults({});
    rig.host.LinkReset();
    EXPECT_EQ(rig.host.Identify(), (std::array<uint8_t, 4>{0xC0, 0x33, 0xC0, 0xAA}));
}

TEST(TornikFaults, NoModulePlugged)
{
    Rig rig;
    rig.tornik->SetFaults({.noModule = true});
    // The programmer itself works: identification and FPGA configuration pass.
    rig.host.LinkReset();
    EXPECT_EQ(rig.host.Identify(), (std::array<uint8_t, 4>{0xC0, 0x33, 0xC0, 0xAA}));
    ASSERT_TRUE(rig.host.FpgaInit());
    ASSERT_TRUE(rig.host.Configure(ReadFileBytes(ShippedHwx())));
    EXPECT_TRUE(rig.host.FpgaConfigured());
    // The loop-back of line 3 does not come back: both reads show the open inputs.
    EXPECT_EQ(rig.host.ModuleStart(), TornikHost::Start::NoModule);
    ASSERT_TRUE(rig.host.Line(0x31));
    EXPECT_EQ(rig.host.Read(22), 0xFF);
    ASSERT_TRUE(rig.host.Line(0x30));
    EXPECT_EQ(rig.host.Read(22), 0xFF);
    rig.tornik->SetFaults({});
    EXPECT_EQ(rig.host.ModuleStart(), TornikHost::Start::Ok);
}

TEST(TornikFaults, TargetPowerOff)
{
    Rig rig;
    ASSERT_TRUE(rig.BringUp());
    EXPECT_EQ(rig.Status() & (S::Power | S::McLrHigh), S::Power | S::McLrHigh);
    rig.tornik->SetFaults({.targetPowerOff = true});
    EXPECT_EQ(rig.Status() & (S::Power | S::McLrHigh | S::Running | S::InDebug), 0);
    EXPECT_FALSE(rig.host.MayAccess());
    // No programming mode without a supply.
    EXPECT_FALSE(rig.host.EnterProgramming());
    ASSERT_TRUE(rig.host.LeaveProgramming());
    // Switched on between the driver's two status reads: the second one passes, and the supply's
    // return shows as a reset the application caused until the PC clears it.
    rig.tornik->SetFaults({});
    const uint8_t status = rig.Status();
    EXPECT_EQ(status & S::Power, S::Power);
    EXPECT_EQ(status & S::ResetFlag, S::ResetFlag);
    ASSERT_TRUE(rig.host.Line(0xB1));
    ASSERT_TRUE(rig.host.Line(0xB0));
    EXPECT_EQ(rig.Status() & S::ResetFlag, 0);
}

TEST(TornikFaults, WrongDeviceId)
{
    Rig rig;
    ASSERT_TRUE(rig.BringUp());
    const zepa::ProcessorDescriptor d = zepa::SelectProcessor(zepa::Proc::PIC16F877);
    for (bool wrong : {false, true}) {
        rig.tornik->SetFaults({.wrongDeviceId = wrong});
        ASSERT_TRUE(rig.host.EnterProgramming());
        const auto config = rig.host.ReadConfiguration();
        ASSERT_TRUE(config);
        ASSERT_TRUE(rig.host.LeaveProgramming());
        EXPECT_EQ(zepa::IcdDeviceCheck(d, *config), !wrong);
        // The revision bits are there either way; the mask drops them.
        EXPECT_EQ((*config)[6] & 0x1F, 0x06);
    }
}

TEST(TornikFaults, Overcurrent)
{
    Rig rig;
    ASSERT_TRUE(rig.BringUp());
    rig.tornik->SetFaults({.overcurrent = true});
    // Preparing for programming trips the protection: no programming voltage, no programming mode.
    EXPECT_FALSE(rig.host.EnterProgramming());
    uint8_t status = rig.Status();
    EXPECT_EQ(status & (S::Overcurrent | S::Programming), S::Overcurrent);
    EXPECT_FALSE(rig.tornik->Module().Line(zepa::sim::TornikLine::Vpp));
    // Cleared while the short is still there, it trips again.
    ASSERT_TRUE(rig.host.Line(0x91));
    ASSERT_TRUE(rig.host.Line(0x90));
    EXPECT_EQ(rig.Status() & S::Overcurrent, 0);
    ASSERT_TRUE(rig.host.Line(0x60));
    EXPECT_FALSE(rig.host.EnterProgramming());
    EXPECT_EQ(rig.Status() & S::Overcurrent, S::Overcurrent);
    // The latch holds until it is cleared, even after the short is gone.
    rig.tornik->SetFaults({});
    ASSERT_TRUE(rig.host.LeaveProgramming());
    EXPECT_FALSE(rig.host.EnterProgramming());
    ASSERT_TRUE(rig.host.Line(0x91));
    ASSERT_TRUE(rig.host.LeaveProgramming());
    EXPECT_TRUE(rig.host.EnterProgramming());
    EXPECT_EQ(rig.Status() & (S::Overcurrent | S::Programming), S::Programming);
}

TEST(TornikFaults, ApplicationHoldsTheTargetInReset)
{
    Rig rig;
    const Program program = AssembleForIcd("        org 0\nloop    goto loop\n");
    ASSERT_TRUE(rig.Load(program));
    rig.tornik->SetApplicationReset(true);
    uint8_t status = rig.Status();
    EXPECT_EQ(status & (S::Power | S::McLrHigh | S::InDebug | S::ResetFlag), S::Power | S::ResetFlag);
    EXPECT_FALSE(rig.host.MayAccess());
    // Released, the target halts at its reset vector for the debugger again.
    rig.tornik->SetApplicationReset(false);
    status = rig.Status();
    EXPECT_EQ(status & (S::McLrHigh | S::InDebug | S::Running), S::McLrHigh | S::InDebug);
}

}  // namespace
}  // namespace tktest
