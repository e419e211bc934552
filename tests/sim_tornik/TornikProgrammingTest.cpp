// In-circuit serial programming through the module: device ID, program memory, EEPROM and the
// configuration area, programmed and read back over the port.

#include "TornikRig.h"

#include "core/device/DeviceParams.h"
#include "core/device/ProcessorIndexes.h"
#include "sim/tornik/TornikProtocol.h"

#include <gtest/gtest.h>

namespace tktest {
namespace {

const char* const kProgram = R"(
counter equ 0x20
        org 0
        goto start
        org 4
        retfie
start   clrf counter
loop    incf counter, f
        goto loop
        org 0x1234
table   retlw 0x12
        retlw 0x34
        org 0x2100
        de 0x11, 0x22, 0x33, 0xFE
        org 0x2000
        dw 1, 2, 3, 4
)";

TEST(TornikProgramming, ImageWrittenAndReadBack)
{
    Rig rig;
    const Program program = AssembleForIcd(kProgram);
    ASSERT_TRUE(program.ok) << program.log;
    rig.dirs.push_back(program.dir);
    ASSERT_TRUE(rig.BringUp());
    ASSERT_TRUE(rig.host.ProgramDevice(program.image));

    const auto read = rig.host.ReadDevice(kProgramWords, kEepromBytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->program, program.image.program);
    EXPECT_EQ(read->eeprom, program.image.eeprom);
    // User IDs, debug vector and configuration word as written; the device ID with its revision.
    for (int i : {0, 1, 2, 3, 4, 7}) EXPECT_EQ(read->config[size_t(i)], program.image.config[size_t(i)]) << i;
    EXPECT_EQ(read->config[6], 0x09A6);

    const zepa::ProcessorDescriptor d = zepa::SelectProcessor(zepa::Proc::PIC16F877);
    EXPECT_TRUE(zepa::IcdDeviceCheck(d, read->config));
    EXPECT_TRUE(zepa::IcdProtectionCheck(d, read->config));

    // The chip holds what the PC read.
    auto& target = rig.tornik->Target();
    EXPECT_EQ(target.Core().ProgramWord(program.Label("table")), 0x3412);
    EXPECT_EQ(target.Core().Eeprom(3), 0xFE);
    EXPECT_EQ(target.Core().ConfigWord(), program.image.config[7]);
}

// Programs words at addresses 0.. (the address counter after entering programming mode), with or
// without the programming pulse, and reads them back.
std::vector<uint16_t> ProgramAndRead(Rig& rig, const std::vector<uint16_t>& words, bool pulse)
{
    EXPECT_TRUE(rig.host.EnterProgramming());
    for (uint16_t w : words) {
        EXPECT_TRUE(rig.host.ProgramWord(w, 0x82, pulse));
        EXPECT_TRUE(rig.host.Write(16, 6));
    }
    EXPECT_TRUE(rig.host.Line(0x60) && rig.host.Line(0x61));
    std::vector<uint16_t> read;
    for (std::size_t i = 0; i < words.size(); ++i) {
        read.push_back(rig.host.ReadWord(4).value_or(0xFFFF));
        EXPECT_TRUE(rig.host.Write(16, 6));
    }
    EXPECT_TRUE(rig.host.LeaveProgramming());
    return read;
}

TEST(TornikProgramming, FlashNeedsTheEraseAndThePulse)
{
    Rig rig;
    ASSERT_TRUE(rig.BringUp());
    ASSERT_TRUE(rig.host.EnterProgramming());
    ASSERT_TRUE(rig.host.ChipErase());
    ASSERT_TRUE(rig.host.LeaveProgramming());
    // Without the pulse the programming cycle never ends: nothing is written.
    EXPECT_EQ(ProgramAndRead(rig, {0x1234, 0x0F0F}, false), (std::vector<uint16_t>{0x3FFF, 0x3FFF}));
    EXPECT_EQ(ProgramAndRead(rig, {0x1234, 0x0F0F}, true), (std::vector<uint16_t>{0x1234, 0x0F0F}));
    // Programming over programmed words without an erase can only clear bits.
    EXPECT_EQ(ProgramAndRead(rig, {0x0FF0, 0x3C3C}, true), (std::vector<uint16_t>{0x0230, 0x0C0C}));
    ASSERT_TRUE(rig.host.EnterProgramming());
    ASSERT_TRUE(rig.host.ChipErase());
    ASSERT_TRUE(rig.host.LeaveProgramming());
    EXPECT_EQ(ProgramAndRead(rig, {0x0FF0, 0x3C3C}, true), (std::vector<uint16_t>{0x0FF0, 0x3C3C}));
}

TEST(TornikProgramming, ProtectedChipReadsZerosUntilErased)
{
    Rig rig;
    const Program program = AssembleForIcd(kProgram, "_CP_ALL & _CPD_ON & _DEBUG_ON & _XT_OSC & _WDT_OFF & _LVP_OFF");
    ASSERT_TRUE(program.ok) << program.log;
    rig.dirs.push_back(program.dir);
    ASSERT_TRUE(rig.BringUp());
    ASSERT_TRUE(rig.host.ProgramDevice(program.image));
    auto read = rig.host.ReadDevice(16, 4);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->program, std::vector<uint16_t>(16, 0));
    EXPECT_EQ(read->eeprom, std::vector<uint8_t>(4, 0));
    const zepa::ProcessorDescriptor d = zepa::SelectProcessor(zepa::Proc::PIC16F877);
    EXPECT_TRUE(zepa::IcdDeviceCheck(d, read->config));
    EXPECT_FALSE(zepa::IcdProtectionCheck(d, read->config));
    // The chip erase takes the protection with the contents.
    ASSERT_TRUE(rig.host.EnterProgramming());
    ASSERT_TRUE(rig.host.ChipErase());
    ASSERT_TRUE(rig.host.LeaveProgramming());
    read = rig.host.ReadDevice(16, 4);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->program, std::vector<uint16_t>(16, 0x3FFF));
    EXPECT_EQ(read->config[7], 0x3FFF);
}

TEST(TornikProgramming, CommandsOutsideProgrammingModeDoNothing)
{
    Rig rig;
    ASSERT_TRUE(rig.BringUp());
    const uint16_t before = rig.tornik->Target().Core().ProgramWord(0);
    // Programming voltage without the reset hold first: the chip does not enter programming mode.
    ASSERT_TRUE(rig.host.Line(0x81) && rig.host.Line(0x61));
    EXPECT_EQ(rig.Status() & zepa::sim::TornikStatus::Programming, 0);
    ASSERT_TRUE(rig.host.ProgramWord(0x0000, 0x82));
    EXPECT_EQ(rig.host.Read(20), 0);  // nothing read either
    ASSERT_TRUE(rig.host.LeaveProgramming());
    EXPECT_EQ(rig.tornik->Target().Core().ProgramWord(0), before);
}

}  // namespace
}  // namespace tktest
