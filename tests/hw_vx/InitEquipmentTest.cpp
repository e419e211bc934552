// Bringing up the simulated VX Alpha and VX Beta through the equipment layer, the way start-up does:
// port selection, access, connection check, FPGA from the shipped HWX file, signature comparison,
// upload with read-back, settings and the confirmation; and the signature-equal start that skips all
// of the download.

#include "EquipmentRig.h"
#include "Programs.h"

#include "core/device/ProcessorIndexes.h"
#include "core/hw/VxOptionRegisters.h"

#include <gtest/gtest.h>

namespace zepa::test {
namespace {

// One row per simulated box: project equipment and processor, gpasm processor name and source, LPT
// number, the expected port line and the HWX file the start should load.
struct BoxCase {
    const char* label;
    EquipmentKind kind;
    int processor;
    const char* gpasmProcessor;
    const char* source;
    int lpt;
    const char* portLine;
    const char* hwx;
};

const BoxCase kBoxes[] = {
    {"VxBeta16F628", EquipmentKind::VxBeta, Proc::PIC16F628, "16f628", kProgram628, 2,
     "Port selection     : LPT2, LPT base address: 0x0278", "Beta_A14b-20.HWX"},
    {"VxAlpha16F84A", EquipmentKind::VxAlpha, Proc::PIC16F84A, "16f84a", kProgram84A, 1,
     "Port selection     : LPT1, LPT base address: 0x0378", "Alpha_16F84A.HWX"},
};

// Parameterised over kBoxes. Box() returns whichever simulated box matches the case's equipment
// kind.
class InitEquipment : public ::testing::TestWithParam<BoxCase> {
protected:
    sim::VxBox& Box() { return GetParam().kind == EquipmentKind::VxBeta ? rig.Beta() : rig.Alpha(); }

    void SetUp() override
    {
        const BoxCase& c = GetParam();
        rig.UseProject(c.kind, c.processor);
        // VX Beta reads its port from BetaModeLPT and also uses the programming kit flag; VX Alpha
        // only needs AlphaModeLPT.
        if (c.kind == EquipmentKind::VxBeta) {
            rig.options.BetaModeLPT = c.lpt;
            rig.options.BetaPrgKitUse = true;
        } else {
            rig.options.AlphaModeLPT = c.lpt;
        }
        const LoadedProgram program = rig.LoadProgram(c.gpasmProcessor, c.source);
        ASSERT_TRUE(program.ok) << program.log;
        // A break request at the return and trace requests over the loop body, so the upload has
        // to carry attribute bits in the program words.
        rig.image->addressAttributes[kBreakAddress] |= AddressAttribute::Break;
        for (int a = kLoopFirst; a <= kLoopLast; ++a) rig.image->addressAttributes[a] |= AddressAttribute::Trace;
        // Distinct project values that the first test finds again in the box's registers after the
        // start.
        rig.project.Signature = 0x1234;
        rig.project.SetUpEquip = 0x0003;
        rig.project.WDGTime = 0;  // out of range: the box gets 6
        rig.project.BreakEn = 0x0021;
        rig.project.FiBrkAdr = 0x20;
        rig.project.FiBrkVal = 0x05;
        rig.project.FiBrkMsk = 0xF0;
        rig.project.TrigOut = 0x8004;
    }

    // Console lines of a full start, from the port line through FPGA configuration; the ID line
    // comes from HwxIdentification of the case's HWX file.
    std::vector<std::string> ExpectedStartLines() const
    {
        const BoxCase& c = GetParam();
        return {"",
                c.portLine,
                "Linux platform: driver (PELMIo service)",
                "Driver \"pelmio.sys\" opened OK.",
                "LPT Access: OK",
                "Hardware access: Checking / establishing connection... OK",
                "FPGA config file   : " + std::string(ZEPA_APP_DIR) + "Hardware/" + c.hwx,
                "FPGA initialization: OK",
                "FPGA configuration...",
                "FPGA ID:",
                HwxIdentification(c.hwx),
                "FPGA configuration done."};
    }

    EquipmentRig rig;
};

// The text of the one confirmation a full start shows, answered by the queued Ok.
const std::string kConfirmation =
    "Please, ensure that you use the proper hardware:\r\n\r\nVXH20\r\n\r\nUse ZORVEX whenever possible!\r\n\r\n"
    "[OK] to continue\r\n[Cancel] to disable hardware";

TEST_P(InitEquipment, ConfiguresUploadsAndSetsUpTheBox)
{
    const BoxCase& c = GetParam();
    rig.ui.QueueAnswer(MsgAnswer::Ok);  // the confirmation
    rig.ctrl.InitEquipment();

    EXPECT_EQ(rig.Lines(), ExpectedStartLines());
    ASSERT_EQ(rig.ui.Messages().size(), 1u);
    EXPECT_EQ(rig.ui.Messages()[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(rig.ui.Messages()[0].text, kConfirmation);
    EXPECT_EQ(rig.ui.ProgressLog().front(), std::string("begin ") + (c.kind == EquipmentKind::VxBeta ? "VX Beta" : "VX Alpha") +
                                                 " FPGA Configuration 100");
    // begin, a step per 1669 (VX Beta) or 692 (VX Alpha) bytes, end; the gauge ends full.
    const std::size_t steps = c.kind == EquipmentKind::VxBeta ? 166980 / 1669 : 69900 / 692;
    ASSERT_EQ(rig.ui.ProgressLog().size(), steps + 2);
    EXPECT_EQ(rig.ui.ProgressLog()[steps], "step 100");
    EXPECT_EQ(rig.ui.ProgressLog().back(), "end");
    // One pending-events call per progress step.
    EXPECT_EQ(rig.ui.PendingEventCalls(), static_cast<int>(steps));
    EXPECT_FALSE(rig.ui.Busy());
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    EXPECT_FALSE(rig.ctrl.DemoForced());

    sim::VxBox& box = Box();
    ASSERT_TRUE(box.Fpga().Configured());
    EXPECT_EQ(rig.ctrl.PortSelection(), c.lpt);
    const sim::VxEmulation& emulation = box.Emulation();
    EXPECT_EQ(emulation.Processor(), c.processor);

    // Every program word with its break and trace requests above the instruction.
    for (int a = 0; a <= rig.processor.programTop; ++a) {
        // Instruction bits are masked by wordMask, and the attribute byte is shifted up 8 and
        // masked by complementMask. That is how a break shows as 0x4000 and a trace as 0x8000 in
        // the two checks below.
        const uint16_t expected = static_cast<uint16_t>((rig.image->words[a] & rig.processor.wordMask) |
                                                        ((rig.image->addressAttributes[a] << 8) & rig.processor.complementMask));
        ASSERT_EQ(emulation.ReadProgram(static_cast<uint16_t>(a)), expected) << "address " << a;
    }
    EXPECT_EQ(emulation.ReadProgram(kBreakAddress) & 0x4000, 0x4000);
    EXPECT_EQ(emulation.ReadProgram(kLoopFirst) & 0x8000, 0x8000);
    // The EEPROM appears in debug space from address 768. eeprom[0] == 1 confirms that the
    // program's `de 1, 2, 3` data reached the image.
    for (int i = 0; i <= rig.processor.eepromTop; ++i)
        ASSERT_EQ(emulation.ReadDebug(static_cast<uint16_t>(768 + i)), rig.image->eeprom[i]) << "EEPROM " << i;
    EXPECT_EQ(rig.image->eeprom[0], 1);

    // Option registers as the project sets them.
    EXPECT_EQ(emulation.EquipmentSetup(), 0x0003 | (c.processor << 6) | (6 << 12));
    EXPECT_EQ(emulation.ProcessorSetup(), rig.project.SetUpProc);
    EXPECT_EQ(emulation.Breaks().enables, 0x0021);
    EXPECT_EQ(emulation.Breaks().address, 0x20);
    EXPECT_EQ(emulation.Breaks().value, 0x05);
    EXPECT_EQ(emulation.Breaks().mask, 0xF0);
    EXPECT_EQ(emulation.Trigger(), 0x8004);
    // 3 276 800 Hz / (40 MHz / 2^20) = 85 899.3
    EXPECT_EQ(box.ClockGenerator().Value(), 85899u);
    EXPECT_EQ(box.ControlValue(27), c.kind == EquipmentKind::VxBeta ? 0x20 : 0x00);

    // Reset after the download: halted at the reset vector, nothing running.
    EXPECT_FALSE(rig.running);
    // Polling reads the target state. A PC of 0 and "Halted..." show the box was reset after the
    // download.
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(rig.ctrl.Data().Pc(), 0);
    EXPECT_EQ(TargetStateText(rig.ctrl.State()), "Halted...");
}

// After a full start and a stored signature, a second start stops after the connection check: no
// FPGA lines, no confirmation, no progress and no reset.
TEST_P(InitEquipment, SignatureStillInTheBoxSkipsTheDownload)
{
    rig.ui.QueueAnswer(MsgAnswer::Ok);
    rig.ctrl.InitEquipment();
    ASSERT_TRUE(rig.ctrl.HardwareEnabled());
    // The project was saved: its signature went to the box. The target is moved off the reset vector.
    rig.ctrl.WriteSignature(rig.project.Signature);
    // Two steps from the reset vector run clrf and incf, leaving the PC at 2; the second start
    // must not move it back.
    rig.ctrl.SingleStep();
    rig.ctrl.SingleStep();
    rig.console.Clear();
    rig.ui.ClearRecords();

    rig.ctrl.InitEquipment();
    const BoxCase& c = GetParam();
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"", c.portLine, "Linux platform: driver (PELMIo service)",
                                                     "Driver \"pelmio.sys\" opened OK.", "LPT Access: OK",
                                                     "Hardware access: Checking / establishing connection... OK"}));
    EXPECT_TRUE(rig.ui.Messages().empty());  // no confirmation
    EXPECT_TRUE(rig.ui.ProgressLog().empty());
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    // No reset: the target is where the steps left it.
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(rig.ctrl.Data().Pc(), 2);
}

// A reconfiguration request overrides the matching signature, so the second start repeats every
// line of the first and downloads the break bits again.
TEST_P(InitEquipment, ForcedReconfigurationLoadsTheFpgaAgain)
{
    rig.ui.QueueAnswer(MsgAnswer::Ok);
    rig.ctrl.InitEquipment();
    rig.ctrl.WriteSignature(rig.project.Signature);
    rig.console.Clear();

    rig.ctrl.RequestFpgaReconfiguration();
    rig.ui.QueueAnswer(MsgAnswer::Ok);
    rig.ctrl.InitEquipment();
    // A new configuration erases the box, signature included: everything is downloaded again.
    EXPECT_EQ(rig.Lines(), ExpectedStartLines());
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    EXPECT_EQ(Box().Emulation().ReadProgram(kBreakAddress) & 0x4000, 0x4000);
}

// With direct port access every access is made on its own, configuration bytes included.
TEST(InitEquipmentDirect, SameStartAndPollWithoutTheDriver)
{
    EquipmentRig rig(ZEPA_APP_DIR, {}, PortAccessMode::Direct);
    rig.UseProject(EquipmentKind::VxBeta, Proc::PIC16F628);
    rig.options.BetaModeLPT = 2;
    rig.project.ShowHeaderInfo = false;
    const LoadedProgram program = rig.LoadProgram("16f628", kProgram628);
    ASSERT_TRUE(program.ok) << program.log;
    rig.image->addressAttributes[kBreakAddress] |= AddressAttribute::Break;
    rig.ctrl.InitEquipment();
    const std::vector<std::string> lines = rig.Lines();
    // Ensures lines[2] and lines[3] exist. In direct mode there is no driver-open line, so "LPT
    // Access: OK" is at index 3 instead of 4.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[2], "Linux platform: direct (ioperm)");
    EXPECT_EQ(lines[3], "LPT Access: OK");
    EXPECT_EQ(lines.back(), "FPGA configuration done.");
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    // Zero batches shows that direct access made each port access on its own.
    EXPECT_EQ(rig.ports->Bus().Stats().batches, 0u);
    EXPECT_EQ(rig.Beta().Emulation().ReadProgram(kBreakAddress) & 0x4000, 0x4000);

    rig.ctrl.Run();
    rig.Wait(50);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    // In 50 ms the target runs clrf (count 0), incf (count 1), movf and the call, then stops at
    // the return's break request, so count is 1.
    EXPECT_EQ(rig.ctrl.Data().Pc(), kBreakAddress);
    EXPECT_EQ(rig.ctrl.Data().Get(kCountRegister), 1);
}

// Each instantiation is named after its case label.
INSTANTIATE_TEST_SUITE_P(Boxes, InitEquipment, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace zepa::test
