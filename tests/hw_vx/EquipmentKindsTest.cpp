// The equipment table across all kinds: names, configuration files per processor group, and what
// start-up and the operations do for DEMO, the command-line DEMO request, the XICD-VX kinds that have
// names only, and the kinds whose driver this build does not have yet.

#include "EquipmentRig.h"

#include "core/device/ProcessorIndexes.h"
#include "core/hw/EquipmentNames.h"
#include "core/hw/EquipmentTable.h"

#include <gtest/gtest.h>

namespace zepa::test {
namespace {

// Each kind has a short and a long name, and code 7, one past the seven named kinds, falls back to
// "ERROR" and an empty long name.
TEST(EquipmentTable, NamesPerKind)
{
    // The index in this list is the EquipmentKind code (0 is DEMO, 6 is VXUSB), because the loop
    // casts the index straight to the enum; reordering the pairs breaks the check.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"DEMO", "DEMO mode (no hardware access)"}, {"XICD-TK", "XICD-TK @ TORNIK"},
        {"VX Alpha", "VX Alpha"},                   {"XICD-VX @ A", "XICD-VX @ VX Alpha"},
        {"VX Beta", "VX Beta"},                     {"XICD-VX @ B", "XICD-VX @ VX Beta"},
        {"VXUSB", "VXUSB (VX Beta USB Interface)"}};
    for (std::size_t code = 0; code < names.size(); ++code) {
        EXPECT_EQ(EquipmentShortName(static_cast<EquipmentKind>(code)), names[code].first);
        EXPECT_EQ(EquipmentLongName(static_cast<EquipmentKind>(code)), names[code].second);
    }
    // Seven entries cover codes 0 to 6, so 7 is the first code with no name of its own.
    EXPECT_EQ(EquipmentShortName(static_cast<EquipmentKind>(7)), "ERROR");
    EXPECT_EQ(EquipmentLongName(static_cast<EquipmentKind>(7)), "");
}

// HwxFileName picks the configuration file from the kind and the processor's group, and gives
// "!error!" for any pair it has no file for, including every processor on DEMO and the XICD-VX
// kinds.
TEST(EquipmentTable, ConfigurationFilePerProcessorGroup)
{
    struct Row {
        EquipmentKind kind;
        int processor;
        const char* file;
    };
    // For example, VX Alpha gives 16F84A and 16C711 the same file but has none for 16F628, and
    // VXUSB maps 16F676 to a VX Beta file.
    const Row rows[] = {
        {EquipmentKind::VxAlpha, Proc::PIC16F84A, "Alpha_16F84A.HWX"},
        {EquipmentKind::VxAlpha, Proc::PIC16C711, "Alpha_16F84A.HWX"},
        {EquipmentKind::VxAlpha, Proc::PIC12C509A, "Alpha_12C5xx.HWX"},
        {EquipmentKind::VxAlpha, Proc::PIC16C58B, "Alpha_16C5x.HWX"},
        {EquipmentKind::VxAlpha, Proc::PIC16F628, "!error!"},
        {EquipmentKind::VxBeta, 0, "Beta_A14b-0C.HWX"},
        {EquipmentKind::VxBeta, Proc::PIC12CE519, "Beta_12C5xx.HWX"},
        {EquipmentKind::VxBeta, Proc::PIC16C54C, "Beta_16C5x.HWX"},
        {EquipmentKind::VxBeta, Proc::PIC16C716, "Beta_A14b-20.HWX"},
        {EquipmentKind::VxBeta, Proc::PIC12F675, "Beta_12F6xx.HWX"},
        {EquipmentKind::VxBeta, Proc::PIC16F630, "Beta_16F6xx.HWX"},
        {EquipmentKind::VxBeta, Proc::PIC10F206, "Beta_10F2xx.HWX"},
        {EquipmentKind::VxBeta, Proc::PIC16CE624, "!error!"},
        {EquipmentKind::VxBeta, Proc::PIC16F877, "!error!"},
        {EquipmentKind::VxBeta, 48, "!error!"},
        {EquipmentKind::VxUsb, Proc::PIC16F676, "Beta_16F6xx.HWX"},
        {EquipmentKind::XicdTk, Proc::PIC16F877A, "XICD-TK.HWX"},
        {EquipmentKind::XicdTk, Proc::PIC16F84A, "!error!"},
        {EquipmentKind::XicdVxBeta, Proc::PIC16F628, "!error!"},
        {EquipmentKind::Demo, Proc::PIC16F84A, "!error!"},
    };
    // The kind is streamed as an int so that a failing row names itself.
    for (const Row& row : rows)
        EXPECT_EQ(HwxFileName(row.kind, row.processor), row.file)
            << "kind " << static_cast<int>(row.kind) << " processor " << row.processor;
}

// Start-up of a project on `kind` with the VX Beta's port selection (LPT2, where the simulated VX
// Beta is) for every kind that uses it.
class KindStartUp : public ::testing::Test {
protected:
    // All three LPT options point at LPT2, so whichever option a kind reads, start-up finds the
    // port where the simulated VX Beta is plugged; they are set after UseProject and before
    // InitEquipment, which reads them.
    void Start(EquipmentKind kind, const EquipmentStart& start = {})
    {
        rig.UseProject(kind, Proc::PIC16F628);
        rig.options.BetaModeLPT = 2;
        rig.options.AlphaModeLPT = 2;
        rig.options.TKModeLPT = 2;
        rig.ctrl.InitEquipment(start);
    }
    // Nothing reached the box: no frame, no configuration.
    void ExpectBoxUntouched()
    {
        // An unconfigured FPGA that has received zero bytes shows that neither a configuration nor
        // any frame reached the box.
        EXPECT_FALSE(rig.Beta().Fpga().Configured());
        EXPECT_EQ(rig.Beta().Fpga().BytesReceived(), 0u);
    }

    EquipmentRig rig;
};

// These are the console lines printed when the port driver opens and LPT access succeeds; the
// tests that reach the port append them after the port selection line.
const std::string kPortAccess[] = {"Linux platform: driver (PELMIo service)", "Driver \"pelmio.sys\" opened OK.",
                                   "LPT Access: OK"};

// DEMO starts with base address 0x0000 and no message box, and DemoForced stays false, since that
// flag is set only when a failed start falls back to DEMO, as in the VXUSB and XICD-TK tests.
TEST_F(KindStartUp, DemoAndItsOperations)
{
    Start(EquipmentKind::Demo);
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"", "Port selection     : DEMO, LPT base address: 0x0000",
                                                     "Hardware access: Checking / establishing connection... (DEMO) "}));
    EXPECT_TRUE(rig.ui.Messages().empty());
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    EXPECT_FALSE(rig.ctrl.DemoForced());
    EXPECT_EQ(TargetStateText(rig.ctrl.State()), "off-line");
    ExpectBoxUntouched();

    // Only the program counter in the image moves.
    rig.ctrl.Data().SetPc(0x7FF);
    rig.ctrl.SingleStep();
    EXPECT_EQ(rig.ctrl.ReadPc(), 0);  // wraps at the 16F628's 2K words
    rig.ctrl.SingleStep();
    EXPECT_EQ(rig.ctrl.ReadPc(), 1);
    rig.ctrl.Run();
    EXPECT_TRUE(rig.running);
    // A step while running changes nothing, so the PC stays 1.
    rig.ctrl.SingleStep();
    EXPECT_EQ(rig.ctrl.ReadPc(), 1);
    rig.ctrl.Halt();
    EXPECT_FALSE(rig.running);
    rig.ctrl.Reset();
    EXPECT_EQ(rig.ctrl.ReadPc(), 0);
    // Without hardware, each read gives a neutral value, and SetTemporaryBreak returns the address
    // it was given without leaving a break pending.
    EXPECT_FALSE(rig.ctrl.PollHalted());
    EXPECT_EQ(rig.ctrl.ReadSignature(), 0);
    EXPECT_EQ(rig.ctrl.Upload(), 0);
    EXPECT_EQ(rig.ctrl.SetTemporaryBreak(0x12), 0x12);
    EXPECT_FALSE(rig.ctrl.TemporaryBreakPending());
    EXPECT_TRUE(rig.ctrl.ReadTraceMemory().empty());
    rig.ctrl.SetTraceCapture(false);
    EXPECT_FALSE(rig.ctrl.TraceCaptureOn());
    EXPECT_FALSE(rig.ctrl.PollEquipment());
    // DecodeBreak adds no line, so the console still holds only the three start-up lines.
    rig.ctrl.DecodeBreak();
    EXPECT_EQ(rig.Lines().size(), 3u);
    ExpectBoxUntouched();
}

TEST_F(KindStartUp, DemoRequestedOnTheCommandLine)
{
    // The first field of EquipmentStart requests DEMO as if from the command line; the LPT2
    // selection is still printed, but no connection is tried.
    Start(EquipmentKind::VxBeta, EquipmentStart{true, false});
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"", "Port selection     : LPT2, LPT base address: 0x0278",
                                                     "Hardware access: Checking / establishing connection... (DEMO) "}));
    ASSERT_EQ(rig.ui.Messages().size(), 1u);
    EXPECT_EQ(rig.ui.Messages()[0].text, "DEMO mode request from command line!\r\rNO HARDWARE ACCESS!");
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    // A requested DEMO is not a forced one, which sets it apart from a failed start.
    EXPECT_FALSE(rig.ctrl.DemoForced());
    ExpectBoxUntouched();
}

TEST_F(KindStartUp, XicdVxKindsHaveNoDriver)
{
    for (const EquipmentKind kind : {EquipmentKind::XicdVxAlpha, EquipmentKind::XicdVxBeta}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Each kind gets a fresh rig, so the first run's console, messages and FPGA state cannot
        // leak into the second.
        EquipmentRig machine;
        machine.UseProject(kind, Proc::PIC16F628);
        machine.options.AlphaModeLPT = 2;
        machine.options.BetaModeLPT = 2;
        machine.project.ShowHeaderInfo = false;
        machine.ctrl.InitEquipment();
        std::vector<std::string> expected = {"", "Port selection     : LPT2, LPT base address: 0x0278"};
        expected.insert(expected.end(), std::begin(kPortAccess), std::end(kPortAccess));
        // The port opens, but no driver exists for the kind, so start-up ends with this error line
        // instead of a connection check.
        expected.push_back("! ERROR_NO_SUCH_EQUIPMENT !");
        EXPECT_EQ(machine.Lines(), expected);
        EXPECT_TRUE(machine.ui.Messages().empty());
        // The port answered, so hardware counts as in use; no operation reaches anything.
        EXPECT_TRUE(machine.ctrl.HardwareEnabled());
        EXPECT_TRUE(machine.ctrl.PollEquipment());
        machine.ctrl.Run();
        machine.ctrl.WriteDataRegister(0x20, 1);
        EXPECT_EQ(machine.ctrl.Upload(), 0);
        EXPECT_FALSE(machine.Beta().Fpga().Configured());
        EXPECT_EQ(machine.Beta().Fpga().BytesReceived(), 0u);

        // Asked to configure anyway, it finds no file.
        machine.ui.ClearRecords();
        // After a reconfiguration request, start-up looks for the configuration file, which
        // HwxFileName names "!error!" for these kinds; the missing file gives the fatal warning
        // and drops the rig to DEMO.
        machine.ctrl.RequestFpgaReconfiguration();
        machine.ctrl.InitEquipment();
        EXPECT_EQ(machine.ui.MessageTexts(MsgKind::Warning),
                  std::vector<std::string>{"FATAL ERROR: File not found: " + std::string(ZEPA_APP_DIR) +
                                           "Hardware/!error!\r\rDEMO mode selected, no hardware access."});
        EXPECT_FALSE(machine.ctrl.HardwareEnabled());
    }
}

// Here usbBound is left at its default, so USB driver access fails before any unit is sought, and
// start-up falls back to DEMO; DemoForced then reads true.
TEST_F(KindStartUp, VxUsbWithoutTheUsbLibrary)
{
    Start(EquipmentKind::VxUsb);
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"", "Port selection     : USB", "USB Driver Access: ERROR!",
                                                     " => Switching to DEMO MODE!",
                                                     "Hardware access: Checking / establishing connection... (DEMO) "}));
    EXPECT_EQ(rig.ui.MessageTexts(MsgKind::Warning),
              std::vector<std::string>{"USB Driver Access: ERROR!\r\n => Switching to DEMO MODE!"});
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    EXPECT_TRUE(rig.ctrl.DemoForced());
}

// Drivers this build does not have behave as equipment that does not answer.
TEST_F(KindStartUp, KindsWhoseDriverIsNotInThisBuild)
{
    {
        // The VXUSB driver is there; this machine has no unit on its USB.
        const std::string notFound = "Hardware access: Checking / establishing connection... "
                                     "Equipment not found! DEMO MODE SELECTED.";
        EquipmentRig machine;
        // With the USB library bound but no unit answering, the not-found line appears twice on
        // the console and once as a warning, followed by the cable hint.
        machine.usbBound = true;
        machine.UseProject(EquipmentKind::VxUsb, Proc::PIC16F628);
        machine.ctrl.InitEquipment();
        EXPECT_EQ(machine.Lines(), (std::vector<std::string>{"", "Port selection     : USB", "USB Driver Access: OK",
                                                             notFound, notFound,
                                                             "No VXUSB unit found: check its USB cable."}));
        EXPECT_EQ(machine.ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{notFound});
        EXPECT_FALSE(machine.ctrl.HardwareEnabled());
    }
    // The XICD-TK driver is there; the VX Beta's port has no TORNIK behind it.
    Start(EquipmentKind::XicdTk);
    std::vector<std::string> expected = {"", "Port selection     : LPT2, LPT base address: 0x0278"};
    expected.insert(expected.end(), std::begin(kPortAccess), std::end(kPortAccess));
    // The XICD-TK connection is tried twice, and each try prints these three lines before DEMO is
    // forced.
    for (int twice = 0; twice < 2; ++twice)
        expected.insert(expected.end(), {"Hardware access: Checking / establishing connection... ",
                                         "ERROR: Cannot communicate with TORNIK!",
                                         "Equipment not found! DEMO MODE SELECTED."});
    EXPECT_EQ(rig.Lines(), expected);
    EXPECT_FALSE(rig.ctrl.HardwareEnabled());
    EXPECT_TRUE(rig.ctrl.DemoForced());
    // The VX Beta on LPT2 never answered as a TORNIK, so its FPGA received no configuration.
    EXPECT_FALSE(rig.Beta().Fpga().Configured());
}

}  // namespace
}  // namespace zepa::test
