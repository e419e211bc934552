// The session's equipment: which ports a kind reaches (the simulated boxes' virtual ports or the
// machine's), start-up as project loading runs it, and the shipped first ZEPA.INI with the example
// project, which debug on the simulated VX Beta out of the box.

#include "core/hw/HwCtrl.h"
#include "core/hw/LptBase.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"
#include "core/session/SessionEquipment.h"
#include "core/session/ProjectShell.h"
#include "core/session/Shutdown.h"
#include "sim/vx/SimulatedParallelPorts.h"
#include "sim/vx/VxDesign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace zepa::test {
namespace {

class SessionEquipmentTest : public ::testing::Test {
protected:
    // Each test gets a fresh session over the shipped application directory, with the temp
    // directory as its second path.
    SessionEquipmentTest() : session(ui, clock, ZEPA_APP_DIR, std::filesystem::temp_directory_path().string(), 1280) {}

    std::vector<std::string> Lines() const
    {
        return {session.Console().Lines().begin(), session.Console().Lines().end()};
    }
    // True when some console line equals `line` exactly.
    bool Has(const std::string& line) const
    {
        const auto lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Any non-zero base in the machine's LPT table counts as a real parallel port; the Auto
    // expectations below depend on it.
    static bool MachineHasParallelPort()
    {
        const LptBaseTable bases = ReadLptBaseTable();
        return std::any_of(bases.begin(), bases.end(), [](uint16_t base) { return base != 0; });
    }

    FakeClock clock{1000};
    ScriptedUi ui;
    Session session;
};

TEST_F(SessionEquipmentTest, ShippedSettingsDebugTheExampleOnTheSimulatedVxBeta)
{
    // The shipped default settings and example project select the VX Beta on LPT2, with its FPGA
    // file Beta_A14b-0C.HWX.
    ASSERT_TRUE(ReadGlobalOptions(session.Options(), std::string(ZEPA_SOURCE_DIR) + "share/ZEPA.INI.default"));
    ASSERT_EQ(ReadProjectFile(session.Project(), std::string(ZEPA_SOURCE_DIR) + "share/Projects/Examples/Example"),
              ProjectFileResult::Read);
    ASSERT_EQ(session.Project().Equipment, EquipmentKind::VxBeta);
    session.Processor() = SelectProcessor(session.Project().ProcType);

    SessionEquipment& equipment = session.Equipment();
    // Under the shipped settings all three kinds use the simulated ports.
    EXPECT_TRUE(equipment.Simulated(EquipmentKind::VxBeta));
    EXPECT_TRUE(equipment.Simulated(EquipmentKind::VxAlpha));
    EXPECT_TRUE(equipment.Simulated(EquipmentKind::XicdTk));

    ui.QueueAnswer(MsgAnswer::Ok);  // the confirmation
    equipment.StartEquipment(session);
    EXPECT_TRUE(Has("Port selection     : LPT2, LPT base address: 0x0278")) << ::testing::PrintToString(Lines());
    EXPECT_TRUE(Has("LPT Access: OK"));
    EXPECT_TRUE(Has("Hardware access: Checking / establishing connection... OK"));
    EXPECT_TRUE(Has("FPGA config file   : " + std::string(ZEPA_APP_DIR) + "Hardware/Beta_A14b-0C.HWX"));
    EXPECT_TRUE(Has("FPGA configuration done."));
    EXPECT_EQ(session.Flags().status, StartupStatus::Normal);
    EXPECT_TRUE(session.Hw().HardwareEnabled());
    EXPECT_TRUE(equipment.SimulatedPorts().Beta().Fpga().Configured());

    // The session's running flag is the one the equipment layer keeps.
    session.Hw().Run();
    // Run and Halt in the equipment layer flip the session's own running flag, so the two flags
    // cannot drift apart.
    EXPECT_TRUE(session.Run().running);
    session.Hw().Halt();
    EXPECT_FALSE(session.Run().running);
    ASSERT_TRUE(session.Hw().PollEquipment());
    // The equipment is released before the session is destroyed.
    equipment.Release(session);
}

// The shipped settings also put the TORNIK with its XICD-TK module on the simulated LPT3.
TEST_F(SessionEquipmentTest, ShippedSettingsReachTheSimulatedTornik)
{
    ASSERT_TRUE(ReadGlobalOptions(session.Options(), std::string(ZEPA_SOURCE_DIR) + "share/ZEPA.INI.default"));
    // XICD-TK with header info off, so no confirmation answer is queued; the shipped settings
    // place it on LPT3 at 0x0268.
    session.Project().Equipment = EquipmentKind::XicdTk;
    session.Project().ProcType = static_cast<uint8_t>(FindProcessor("16F877"));
    session.Project().ShowHeaderInfo = false;
    session.Processor() = SelectProcessor(session.Project().ProcType);

    session.Equipment().StartEquipment(session);
    EXPECT_TRUE(Has("Port selection     : LPT3, LPT base address: 0x0268")) << ::testing::PrintToString(Lines());
    EXPECT_TRUE(Has("LPT Access: OK"));
    EXPECT_TRUE(session.Equipment().SimulatedPorts().Tornik().FpgaConfigured()) << ::testing::PrintToString(Lines());
    session.Equipment().Release(session);
}

TEST_F(SessionEquipmentTest, FailureMarksTheStartUp)
{
    session.Options().SimulateVxBeta = SimulationChoice::On;
    session.Options().BetaModeLPT = 2;
    session.Project().Equipment = EquipmentKind::VxBeta;
    // An unpowered box fails the connection check, which selects demo mode and marks the start-up
    // as failed.
    session.Equipment().SimulatedPorts().Beta().SetPowered(false);
    session.Equipment().StartEquipment(session);
    EXPECT_EQ(session.Flags().status, StartupStatus::EquipmentFailed);
    EXPECT_TRUE(Has("Hardware access: Checking / establishing connection... Equipment not found! DEMO MODE SELECTED."));
}

TEST_F(SessionEquipmentTest, DemoRequestReachesNoPort)
{
    session.Options().SimulateVxBeta = SimulationChoice::On;
    session.Options().BetaModeLPT = 2;
    session.Project().Equipment = EquipmentKind::VxBeta;
    // With demo requested, start-up shows one message and leaves hardware disabled without a
    // failure; the box's FPGA is never configured, so no port was used.
    session.Flags().demoRequested = true;
    session.Equipment().StartEquipment(session);
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_FALSE(session.Hw().HardwareEnabled());
    EXPECT_EQ(session.Flags().status, StartupStatus::Normal);
    EXPECT_FALSE(session.Equipment().SimulatedPorts().Beta().Fpga().Configured());
}

TEST_F(SessionEquipmentTest, MachinePortsWhenSimulationIsOffOrNotNeeded)
{
    // Off never simulates; Auto simulates VX Beta kinds only when the machine has no parallel
    // port. Demo and VxUsb are never simulated.
    session.Options().SimulateVxBeta = SimulationChoice::Off;
    EXPECT_FALSE(session.Equipment().Simulated(EquipmentKind::VxBeta));
    EXPECT_FALSE(session.Equipment().Simulated(EquipmentKind::XicdVxBeta));
    session.Options().SimulateVxBeta = SimulationChoice::Auto;
    EXPECT_EQ(session.Equipment().Simulated(EquipmentKind::VxBeta), !MachineHasParallelPort());
    EXPECT_EQ(session.Equipment().Simulated(EquipmentKind::XicdVxBeta), !MachineHasParallelPort());
    EXPECT_FALSE(session.Equipment().Simulated(EquipmentKind::Demo));
    EXPECT_FALSE(session.Equipment().Simulated(EquipmentKind::VxUsb));

    // The rest needs a machine without any parallel port.
    if (MachineHasParallelPort()) GTEST_SKIP() << "the machine's LPT2 would be used";
    // Without simulation, LPT2 of a machine that has none: no hardware access, and no failure.
    session.Options().SimulateVxBeta = SimulationChoice::Off;
    session.Options().BetaModeLPT = 2;
    session.Project().Equipment = EquipmentKind::VxBeta;
    session.Equipment().StartEquipment(session);
    // LPT2 resolves to base 0x0000, so access falls back to demo mode while the start-up status
    // stays Normal.
    EXPECT_TRUE(Has("Port selection     : LPT2, LPT base address: 0x0000"));
    EXPECT_TRUE(Has("LPT Access: DEMO mode - no hardware access."));
    EXPECT_EQ(session.Flags().status, StartupStatus::Normal);
}

// Project shell whose window calls do nothing, so Shutdown can run without a UI; the reduced
// chooser always answers None.
class QuietShell final : public ProjectShell {
public:
    void HideDebugWindows() override {}
    void SetMainCaption(const std::string&) override {}
    void ApplyLayout(const WindowLayout&) override {}
    WindowLayout CollectLayout() override { return {}; }
    void SetEquipmentLabel(const std::string&) override {}
    ReducedChoice ShowReducedChooser() override { return ReducedChoice::None; }
};

// Saving the project at the end gives the equipment the project's new signature, so the program
// counts as loaded at the next start.
TEST(SessionEquipmentShutdown, SavedSignatureGoesToTheEquipment)
{
    std::random_device random;
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("zepa_hw_shutdown_" + std::to_string(random()))).string() + "/";
    // A private application directory whose Hardware folder gets a generated HWX for VX Beta
    // design 'A', saved under the design's file name, so start-up can configure the FPGA from it.
    std::filesystem::create_directories(dir + "Hardware");
    const sim::VxDesign& design = *sim::FindVxDesign(sim::VxModel::Beta, 'A');
    const std::vector<uint8_t> hwx = sim::MakeHwxFile(design);
    std::ofstream(dir + "Hardware/" + design.fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(hwx.data()), static_cast<std::streamsize>(hwx.size()));

    FakeClock clock(5000000);  // a signature of 5000000 / 1024 = 4882
    ScriptedUi ui;
    {
        Session session(ui, clock, dir, dir, 1280);
        session.Options().SimulateVxBeta = SimulationChoice::On;
        session.Options().BetaModeLPT = 2;
        session.Project().Equipment = EquipmentKind::VxBeta;
        session.Project().ShowHeaderInfo = false;
        session.Dirs().project = dir;
        session.Dirs().projectName = "Saved";
        session.SetProjectOpen(true);
        session.Equipment().StartEquipment(session);
        ASSERT_TRUE(session.Hw().HardwareEnabled());

        QuietShell shell;
        // Shutdown saves the project with a signature taken from the fake clock, 4882, and the
        // same value is written into the box.
        Shutdown(session, shell);
        EXPECT_EQ(session.Project().Signature, 4882);
        EXPECT_EQ(session.Equipment().SimulatedPorts().Beta().Signature(), 4882);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zepa::test
