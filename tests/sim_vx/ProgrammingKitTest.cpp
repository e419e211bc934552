// Programming a PIC16F84A through the programming-kit register of the box, with the programmer's
// sequence of phases, and reading it back.

#include "TestPrograms.h"
#include "VxRig.h"

#include <gtest/gtest.h>

using namespace zepa::sim;
using namespace vxtest;

namespace {

// The programmer's side: every step is a 6-bit write of register 27; the data line is status
// register 0 bit 6.
class KitProgrammer {
public:
    KitProgrammer(VxHostWire& wire, zepa::Clock& clock) : wire_(wire), clock_(clock) {}

    void Reg(uint8_t v) { wire_.ControlWrite(27, v, 6); }
    void Enter()
    {
        // Four writes with a 20-tick sleep after each; Leave ends on 0x20, the first value here,
        // which the first test checks afterwards.
        for (uint8_t v : {0x20, 0x30, 0x32, 0x3A}) {
            Reg(v);
            clock_.Sleep(20);
        }
    }
    void Leave()
    {
        for (uint8_t v : {0x32, 0x20}) {
            Reg(v);
            clock_.Sleep(20);
        }
    }
    // Sends the six bits of c low bit first, each as two writes that differ only in bit 2, then
    // ends with the data bit low.
    void Command(uint8_t c)
    {
        for (int i = 0; i < 6; ++i) {
            const uint8_t bit = (c >> i) & 1;
            Reg(uint8_t(0x3E | bit));
            Reg(uint8_t(0x3A | bit));
        }
        Reg(0x3A);
    }
    // Fourteen data bits low first, framed by one zero slot before and after, 16 slots in all;
    // bits above 13 of data are never sent.
    void Load(uint16_t data)
    {
        Reg(0x3E);
        Reg(0x3A);
        for (int i = 0; i < 14; ++i) {
            const uint8_t bit = (data >> i) & 1;
            Reg(uint8_t(0x3E | bit));
            Reg(uint8_t(0x3A | bit));
        }
        Reg(0x3E);
        Reg(0x3A);
    }
    // One lead slot, then 14 slots each sampled on status register 0 bit 6 after its second write
    // and stored low bit first, then a trailing slot; 0x38/0x3C keep bit 1 clear until the closing
    // 0x3A.
    uint16_t Read()
    {
        Reg(0x38);
        Reg(0x3C);
        Reg(0x38);
        uint16_t v = 0;
        for (int i = 0; i < 14; ++i) {
            Reg(0x3C);
            Reg(0x38);
            if (wire_.StatusRead(0, 9) & 0x40) v = uint16_t(v | (1u << i));
        }
        Reg(0x3C);
        Reg(0x38);
        Reg(0x3A);
        return v & 0x3FFF;
    }

    // The phases of Tools -> Program Target Device; returns the first failure message or "".
    std::string Program(const std::vector<uint16_t>& words, const std::vector<uint8_t>& eeprom, uint16_t config)
    {
        // ok is shared by every phase, but each failing check returns at once, so at the last
        // return it reflects only the configuration check.
        bool ok = true;
        Enter();
        // Command 0 with a load moves to the configuration area, where seven increments reach the
        // word at 0x2007; the first test reads the device ID after six, at 0x2006.
        Command(0);
        Load(0x3FFF);
        for (int i = 0; i < 7; ++i) Command(6);
        Command(1);
        Command(7);
        Command(8);
        clock_.Sleep(30);
        Command(1);
        Command(7);
        Leave();

        Enter();
        // Every word must read 0x3FFF after the erase; the 0 planted at 0x123 by the first test
        // fails here unless the erase worked.
        for (size_t a = 0; a < words.size(); ++a) {
            Command(4);
            if (Read() != 0x3FFF) ok = false;
            Command(6);
        }
        Leave();
        if (!ok) return "Blank Check Failed. Unable to program the device.";

        Enter();
        for (size_t a = 0; a < words.size(); ++a) {
            // Blank words are not written but the address still advances, keeping each index
            // aligned with its chip address.
            if (words[a] != 0x3FFF) {
                Command(2);
                Load(words[a]);
                Command(24);
                clock_.Sleep(10);
            }
            Command(6);
        }
        Leave();

        Enter();
        for (size_t a = 0; a < words.size(); ++a) {
            Command(4);
            // Blank words are compared too and pass because the programming phase left them
            // erased.
            if (Read() != words[a]) ok = false;
            Command(6);
        }
        Leave();
        if (!ok) return "Program memory verification failed!";

        Enter();
        for (uint8_t b : eeprom) {
            Command(3);
            Load(b);
            Command(8);
            clock_.Sleep(20);
            Command(6);
        }
        Leave();
        Enter();
        for (uint8_t b : eeprom) {
            Command(5);
            if ((Read() & 0xFF) != b) ok = false;
            Command(6);
        }
        Leave();
        if (!ok) return "EEPROM verification failed!";

        Enter();
        Command(0);
        Load(0x3FFF);
        for (int i = 0; i < 7; ++i) Command(6);
        Command(2);
        Load(config);
        Command(8);
        clock_.Sleep(26);
        Command(4);
        if (Read() != config) ok = false;
        clock_.Sleep(26);
        Leave();
        return ok ? "" : "Configuration Word verification failed!";
    }

private:
    VxHostWire& wire_;
    zepa::Clock& clock_;
};

constexpr const char* kProgram84 = R"(
    #include <p16f84a.inc>
    __config _XT_OSC & _WDT_ON & _PWRTE_ON & _CP_OFF
    org 0
    bsf STATUS, RP0
    clrf TRISB ^ 0x80
    bcf STATUS, RP0
loop:
    incf PORTB, f
    goto loop
    org 0x3FF
    retlw 0x42
    org 0x2100
    de "ZEPA", 0x00, 0xFF, 0x5A
    end
)";

}  // namespace

TEST(ProgrammingKit, ProgramsTheTrainingBoardChipAndReadsItBack)
{
    VxRig rig;
    ASSERT_FALSE(rig.Configure(rig.alpha, "Alpha_16F84A.HWX").empty());
    // 1024 words and 64 EEPROM bytes, blank 0x3FFF, are the sizes the checks below walk in full.
    const Assembled prog = Assemble("16f84a", kProgram84, 1024, 64, 0x3FFF);
    ASSERT_TRUE(prog.ok) << prog.log;
    ASSERT_EQ(prog.config, 0x3FF5);

    // The programmer's precondition: board switch at the emulator and Vapp on.
    EXPECT_EQ(rig.alpha.StatusRead(1, 8) & 0x81, 0x01u);

    auto& target = rig.ports->Alpha().Kit().Target();
    target.SetProgramWord(0x123, 0x0000);  // something to erase first
    KitProgrammer kit(rig.alpha, rig.clock);
    // An empty string means every phase passed; otherwise the first failing phase's message is
    // shown.
    EXPECT_EQ(kit.Program(prog.words, prog.eeprom, prog.config), "");

    for (uint16_t a = 0; a < 1024; ++a) ASSERT_EQ(target.ProgramWord(a), prog.words[a]) << a;
    for (uint16_t i = 0; i < 64; ++i) ASSERT_EQ(target.Eeprom(i), prog.eeprom[i]) << i;
    EXPECT_EQ(target.ConfigWord(), 0x3FF5);
    EXPECT_EQ(target.ConfigArea(0x2006), ProgrammingKitTarget::kDeviceId);  // not erased
    EXPECT_FALSE(target.InProgrammingMode());
    EXPECT_EQ(rig.ports->Alpha().Kit().Register(), 0x20);

    // Reading the device ID goes through the configuration area as well.
    kit.Enter();
    kit.Command(0);
    kit.Load(0x3FFF);
    // Six increments from the configuration area's start reach 0x2006, the word checked against
    // kDeviceId above.
    for (int i = 0; i < 6; ++i) kit.Command(6);
    kit.Command(4);
    EXPECT_EQ(kit.Read(), ProgrammingKitTarget::kDeviceId);
    kit.Leave();
}

TEST(ProgrammingKit, BoardSwitchInTheApplicationPositionCutsTheChipOff)
{
    VxRig rig;
    ASSERT_FALSE(rig.Configure(rig.alpha, "Alpha_16F84A.HWX").empty());
    rig.ports->Alpha().SetBoardAtEmulator(false);
    // The opposite of the first test, where the same two bits read 0x01.
    EXPECT_EQ(rig.alpha.StatusRead(1, 8) & 0x81, 0x80u);
    KitProgrammer kit(rig.alpha, rig.clock);
    kit.Enter();
    kit.Command(4);
    EXPECT_EQ(kit.Read(), 0x3FFF);  // only the pull-up answers
    kit.Command(2);
    kit.Load(0x0000);
    kit.Command(8);
    kit.Leave();
    // Command 8 after loading 0 left word 0 blank: nothing reached the chip.
    EXPECT_EQ(rig.ports->Alpha().Kit().Target().ProgramWord(0), 0x3FFF);
    // With the kit not in use the data line reads 0.
    kit.Reg(0);
    EXPECT_EQ(rig.alpha.StatusRead(0, 9) & 0x40, 0u);
}
