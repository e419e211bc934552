// Bringing up a simulated VXUSB through the equipment layer, the way start-up does: USB port
// selection, library, the unit search and identification, FPGA initialisation and configuration from
// the shipped HWX file through the unit, signature comparison, upload in the unit's fast forms and the
// settings; the start that finds the program still in the emulator; choosing the unit by its serial
// number; and the command bytes of the connection sequence and of the configuration stream.

#include "Programs.h"
#include "UsbRig.h"

#include "core/device/ProcessorIndexes.h"
#include "core/hw/HwVxUsb.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zepa::test {
namespace {

const std::string kCheck = "Hardware access: Checking / establishing connection... ";

std::vector<std::string> ConnectedLines()
{
    return {"", "Port selection     : USB", "USB Driver Access: OK", kCheck, " > VXUSB Found: OK ", kCheck,
            " > VX Beta connected to VXUSB: OK"};
}

std::vector<std::string> StartLines(const std::string& hwx)
{
    std::vector<std::string> lines = ConnectedLines();
    for (const std::string& line :
         {"FPGA config file   : " + std::string(ZEPA_APP_DIR) + "Hardware/" + hwx, std::string("FPGA initialization: OK"),
          std::string("FPGA configuration..."), std::string("FPGA ID:"), HwxIdentification(hwx),
          std::string("FPGA configuration done.")})
        lines.push_back(line);
    return lines;
}

struct UnitCase {
    const char* label;
    int processor;
    const char* gpasmProcessor;
    const char* source;
    const char* hwx;
};

const UnitCase kUnits[] = {
    {"Pic16F628", Proc::PIC16F628, "16f628", kProgram628, "Beta_A14b-20.HWX"},
    {"Pic16F84A", Proc::PIC16F84A, "16f84a", kProgram84A, "Beta_A14b-0C.HWX"},
};

class UsbInitEquipment : public ::testing::TestWithParam<UnitCase> {
protected:
    void SetUp() override
    {
        const UnitCase& c = GetParam();
        rig.UseProject(c.processor);
        rig.options.VxUsbPrgKitUse = true;
        const LoadedProgram program = rig.LoadProgram(c.gpasmProcessor, c.source);
        ASSERT_TRUE(program.ok) << program.log;
        rig.image->addressAttributes[kBreakAddress] |= AddressAttribute::Break;
        for (int a = kLoopFirst; a <= kLoopLast; ++a) rig.image->addressAttributes[a] |= AddressAttribute::Trace;
        rig.project.Signature = 0x1234;
        rig.project.SetUpEquip = 0x0003;
        rig.project.WDGTime = 0;  // out of range: the emulator gets 6
        rig.project.BreakEn = 0x0021;
        rig.project.FiBrkAdr = 0x20;
        rig.project.TrigOut = 0x8004;
    }

    UsbRig rig;
};

const std::string kConfirmation =
    "Please, ensure that you use the proper hardware:\r\n\r\nVXH20\r\n\r\nUse ZORVEX whenever possible!\r\n\r\n"
    "[OK] to continue\r\n[Cancel] to disable hardware";

TEST_P(UsbInitEquipment, ConfiguresUploadsAndSetsUpTheUnit)
{
    const UnitCase& c = GetParam();
    rig.ui.QueueAnswer(MsgAnswer::Ok);
    rig.ctrl.InitEquipment();

    EXPECT_EQ(rig.Lines(), StartLines(c.hwx));
    ASSERT_EQ(rig.ui.Messages().size(), 1u);
    EXPECT_EQ(rig.ui.Messages()[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(rig.ui.Messages()[0].text, kConfirmation);
    ASSERT_EQ(rig.ui.ProgressLog().size(), 166980u / 1669 + 2);
    EXPECT_EQ(rig.ui.ProgressLog().front(), "begin VXUSB FPGA Configuration 100");
    EXPECT_EQ(rig.ui.ProgressLog().back(), "end");
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    EXPECT_FALSE(rig.ctrl.DemoForced());
    EXPECT_EQ(rig.ctrl.PortSelection(), 6);
    EXPECT_TRUE(rig.usb.IsOpen(0));
    EXPECT_EQ(rig.usb.LatencyTimer(0), 2);

    const sim::VxUsbFirmware& firmware = rig.usb.Unit(0)->Firmware();
    EXPECT_EQ(firmware.ConfigBytesSent(), 166980u);
    EXPECT_EQ(firmware.UnknownCommands(), 0u);
    EXPECT_EQ(firmware.HandshakeTimeouts(), 0u);
    EXPECT_EQ(rig.Box().RejectedFrames(), 0u);

    sim::VxBox& box = rig.Box();
    ASSERT_TRUE(box.Fpga().Configured());
    const sim::VxEmulation& emulation = box.Emulation();
    EXPECT_EQ(emulation.Processor(), c.processor);
    for (int a = 0; a <= rig.processor.programTop; ++a) {
        const uint16_t expected = static_cast<uint16_t>((rig.image->words[a] & rig.processor.wordMask) |
                                                        ((rig.image->addressAttributes[a] << 8) & rig.processor.complementMask));
        ASSERT_EQ(emulation.ReadProgram(static_cast<uint16_t>(a)), expected) << "address " << a;
    }
    EXPECT_EQ(emulation.ReadProgram(kBreakAddress) & 0x4000, 0x4000);
    EXPECT_EQ(emulation.ReadProgram(kLoopFirst) & 0x8000, 0x8000);
    for (int i = 0; i <= rig.processor.eepromTop; ++i)
        ASSERT_EQ(emulation.ReadDebug(static_cast<uint16_t>(768 + i)), rig.image->eeprom[i]) << "EEPROM " << i;
    EXPECT_EQ(rig.image->eeprom[2], 3);

    EXPECT_EQ(emulation.EquipmentSetup(), 0x0003 | (c.processor << 6) | (6 << 12));
    EXPECT_EQ(emulation.Breaks().enables, 0x0021);
    EXPECT_EQ(emulation.Breaks().address, 0x20);
    EXPECT_EQ(emulation.Trigger(), 0x8004);
    EXPECT_EQ(box.ClockGenerator().Value(), 85899u);  // 3 276 800 Hz / (40 MHz / 2^20)
    EXPECT_EQ(box.ControlValue(27), 0x20);             // the training board's connector

    EXPECT_FALSE(rig.running);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(rig.ctrl.Data().Pc(), 0);
    EXPECT_EQ(TargetStateText(rig.ctrl.State()), "Halted...");
}

TEST_P(UsbInitEquipment, SignatureStillInTheEmulatorSkipsTheDownload)
{
    rig.ui.QueueAnswer(MsgAnswer::Ok);
    rig.ctrl.InitEquipment();
    ASSERT_TRUE(rig.ctrl.HardwareEnabled());
    rig.ctrl.WriteSignature(rig.project.Signature);
    EXPECT_EQ(rig.Box().Signature(), 0x1234);
    rig.ctrl.SingleStep();
    rig.ctrl.SingleStep();
    rig.console.Clear();
    rig.ui.ClearRecords();
    rig.ClearWrites();

    rig.ctrl.InitEquipment();
    EXPECT_EQ(rig.Lines(), ConnectedLines());
    EXPECT_TRUE(rig.ui.Messages().empty());
    EXPECT_TRUE(rig.ui.ProgressLog().empty());
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    // Nothing as long as a program image went out.
    for (const Bytes& write : rig.Writes()) EXPECT_LT(write.size(), 129u);
    ASSERT_TRUE(rig.ctrl.PollEquipment());
    EXPECT_EQ(rig.ctrl.Data().Pc(), 2);  // where the steps left it: no reset
}

INSTANTIATE_TEST_SUITE_P(Units, UsbInitEquipment, ::testing::ValuesIn(kUnits),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- Command bytes ------------------------------------------------------------------------------------

class UsbStartUpBytes : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.UseProject(Proc::PIC16F628);
        rig.project.ShowHeaderInfo = false;
        rig.ctrl.InitEquipment();
        ASSERT_TRUE(rig.ctrl.HardwareEnabled());
    }

    std::size_t IndexOf(const Bytes& bytes, std::size_t from = 0) const
    {
        const auto& w = rig.Writes();
        return static_cast<std::size_t>(std::find(w.begin() + std::ptrdiff_t(from), w.end(), bytes) - w.begin());
    }

    UsbRig rig;
};

// Status register 3 (address bits 1 1 0 0 0), tail 1 0, latch, read 6 bits, end of request.
const Bytes kFpgaStateRead = {0x09, 0x09, 0x08, 0x08, 0x08, 0x09, 0x08, 0x0A, 0x0F + 6, 0x0D};

TEST_F(UsbStartUpBytes, ConnectionSequence)
{
    const std::vector<Bytes>& w = rig.Writes();
    ASSERT_GE(w.size(), 4u);
    Bytes resets(16, 0x00);
    resets.push_back(0x01);
    EXPECT_EQ(w[0], resets);
    EXPECT_EQ(w[1], (Bytes{0x00, 0x01, 0x02, 0x03}));
    EXPECT_EQ(w[2], kFpgaStateRead);  // is the FPGA configured?
    EXPECT_EQ(w[3], Bytes{0x05});     // no: initialise it
    // The purges and drains wait 20 + 100 + 3 x 100 + 100 ms on the clock.
    EXPECT_GE(rig.clock.TotalSlept(), 520u);
}

TEST_F(UsbStartUpBytes, ConfigurationGoesOutIn62ByteBlocks)
{
    const std::vector<Bytes>& w = rig.Writes();
    const std::size_t init = IndexOf(Bytes{0x05});
    ASSERT_LT(init + 2695, w.size());
    // 0x0E and 61 bytes, 2692 more blocks of 62, the last 15 bytes.
    EXPECT_EQ(w[init + 1].front(), 0x0E);
    for (std::size_t block = 1; block <= 2693; ++block) ASSERT_EQ(w[init + block].size(), 62u) << "block " << block;
    EXPECT_EQ(w[init + 2694].size(), 15u);
    EXPECT_EQ(w[init + 2695], kFpgaStateRead);  // configured now?
    EXPECT_EQ(IndexOf(Bytes{0x04}), w.size());   // so no recovery
}

TEST_F(UsbStartUpBytes, UploadInFastWritesOfJustOver128Bytes)
{
    rig.ClearWrites();
    rig.image->words[kSubAddress] = 0x2A5C;  // any word: the write carries it in four nibbles
    ASSERT_EQ(rig.ctrl.Upload(), 0);
    // 2048 fast program writes of 8 bytes, sent once more than 128 bytes wait; then the 128 EEPROM
    // bytes as data writes of 22 bytes, likewise.
    std::vector<std::size_t> sizes;
    for (const Bytes& write : rig.Writes()) sizes.push_back(write.size());
    std::vector<std::size_t> expected(120, 136);
    expected.push_back(64);
    expected.insert(expected.end(), 21, 132);
    expected.push_back(44);
    EXPECT_EQ(sizes, expected);
    rig.ClearWrites();
    rig.ctrl.RewriteProgramWord(kSubAddress);
    ASSERT_EQ(rig.Writes().size(), 1u);
    // Word 0x2A5C in nibbles from the lowest, address 5 in 4 + 4 + 3 bits, write with flag 0.
    EXPECT_EQ(rig.Writes()[0], (Bytes{0x4C, 0x45, 0x4A, 0x42, 0x45, 0x40, 0x30, 0x54}));
    EXPECT_EQ(rig.Box().Emulation().ReadProgram(kSubAddress), 0x2A5C);
}

TEST_F(UsbStartUpBytes, ControlWriteBitByBit)
{
    rig.ClearWrites();
    rig.ctrl.Run();
    // Value 1, address 0 in six bits, tail 1 1, latch: one transfer.
    EXPECT_EQ(rig.Writes(), std::vector<Bytes>{(Bytes{0x09, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x09, 0x09, 0x0A})});
    rig.ctrl.Halt();
}

// ---- Which unit ---------------------------------------------------------------------------------------

TEST(VxUsbSerialNumber, PatternFromTheGlobalOption)
{
    EXPECT_EQ(HwVxUsb::SerialPattern(0), "a601????");
    EXPECT_EQ(HwVxUsb::SerialPattern(0x1F3), "a60101F3");
    EXPECT_EQ(HwVxUsb::SerialPattern(9999), "a601270F");
    EXPECT_EQ(HwVxUsb::SerialPattern(1), "a6010001");
}

TEST(VxUsbSerialNumber, TheNumberPicksOneOfTwoUnits)
{
    UsbRig rig({"a6010001", "A60101F3"});
    rig.UseProject(Proc::PIC16F628);
    rig.project.ShowHeaderInfo = false;
    rig.options.VxUsbSerialNo = 0x1F3;
    rig.ctrl.InitEquipment();
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    EXPECT_FALSE(rig.usb.IsOpen(0));
    EXPECT_TRUE(rig.usb.IsOpen(1));
    EXPECT_FALSE(rig.Box(0).Fpga().Configured());
    EXPECT_TRUE(rig.Box(1).Fpga().Configured());
}

TEST(VxUsbSerialNumber, AStartUpAgainOpensTheUnitAfresh)
{
    UsbRig rig;
    rig.UseProject(Proc::PIC16F628);
    rig.project.ShowHeaderInfo = false;
    rig.ctrl.InitEquipment();
    ASSERT_TRUE(rig.ctrl.HardwareEnabled());
    // The unit still open from the first start is let go before the search, so it is found again.
    rig.ctrl.InitEquipment();
    EXPECT_TRUE(rig.ctrl.HardwareEnabled());
    EXPECT_FALSE(rig.ctrl.DemoForced());
    EXPECT_TRUE(rig.usb.IsOpen(0));
}

}  // namespace
}  // namespace zepa::test
