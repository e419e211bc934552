// In-circuit programming through the TORNIK as the programming dialog uses it: programming over an
// older program, the configuration memory for debugging (checked against gpasm's configuration
// words), reading the chip back, the demonstration without hardware, cancel and overcurrent; and the
// byte link's port accesses, the same whether they travel through the port driver or directly.

#include "XicdRig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

namespace zepa::xtest {
namespace {

// gpasm's configuration word (0x2007) for a 16F877 with `flags`.
std::optional<uint16_t> GpasmConfigWord(const std::string& flags)
{
    std::random_device random;
    const auto dir = std::filesystem::temp_directory_path() / ("zepa_hw_xicd_cfg_" + std::to_string(random()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "cfg.asm");
        out << "    list p=16f877\n    #include <p16f877.inc>\n    __config " << flags << "\n    end\n";
    }
    const std::string command = "cd " + dir.string() + " && gpasm -p 16f877 -o cfg.hex cfg.asm > /dev/null 2>&1";
    std::optional<uint16_t> word;
    if (std::system(command.c_str()) == 0) {
        std::ifstream hex(dir / "cfg.hex");
        // The word at 0x2007 is the record at byte address 0x400E, low byte first.
        for (std::string line; std::getline(hex, line);)
            if (line.rfind(":02400E00", 0) == 0 && line.size() >= 13)
                word = static_cast<uint16_t>(std::stoi(line.substr(9, 2), nullptr, 16) |
                                             (std::stoi(line.substr(11, 2), nullptr, 16) << 8));
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return word;
}

TEST(XicdConfiguration, WordsForDebuggingMatchGpasm)
{
    struct Case {
        uint16_t setUpXicd;
        const char* flags;
    };
    const Case cases[] = {
        {0xE061, "_XT_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_ON"},  // the project default
        {0x0000, "_LP_OSC & _WDT_OFF & _PWRTE_OFF & _BODEN_OFF"},
        {0x0012, "_HS_OSC & _WDT_ON & _PWRTE_OFF & _BODEN_OFF"},
        {0xF073, "_RC_OSC & _WDT_ON & _PWRTE_ON & _BODEN_ON"},  // monitor and supply bits do not matter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const std::optional<uint16_t> gpasm =
            GpasmConfigWord(std::string("_CP_OFF & _DEBUG_ON & _LVP_OFF & _CPD_OFF & _WRT_ENABLE_ON & ") + c.flags);
        ASSERT_TRUE(gpasm) << "gpasm gave no configuration word";
        const IcdConfigArea area = IcdConfigurationWords(c.setUpXicd);
        EXPECT_EQ(area[7], *gpasm);
        EXPECT_EQ(area[4], 0x2F00);
        for (int id = 0; id < 4; ++id) EXPECT_EQ(area[id], 0x3FFF);
        // The debugger's own checks accept it on both chips of the family.
        for (int processor : {Proc::PIC16F877, Proc::PIC16F877A}) {
            IcdConfigArea chip = area;
            EXPECT_TRUE(IcdProtectionCheck(SelectProcessor(processor), chip)) << processor;
        }
    }
}

class XicdProgramming : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(rig.LoadProgram(CounterProgram()), "");
        rig.User().QueueAnswer(MsgAnswer::Yes);
        rig.ctrl.InitEquipment();
        ASSERT_TRUE(rig.ctrl.HardwareEnabled());
        rig.console.Clear();
        rig.User().ClearRecords();
    }
    XicdRig rig;
};

TEST_F(XicdProgramming, NewProgramReplacesTheOldOne)
{
    // Words and EEPROM bytes that need bits back at 1 (movlw 5 -> movlw 7, EEPROM 1 -> 9): only a
    // chip erase before programming gets them there.
    std::string program = OtherProgram();
    program.replace(program.find("de 1, 2, 3"), 10, "de 9, 8, 7");
    ASSERT_EQ(rig.LoadProgram(program), "");
    ASSERT_EQ(rig.image->words[7], 0x3007);
    rig.project.SetUpXicd = 0x0012;
    EXPECT_EQ(rig.Driver().ProgramDevice(), IcdOpResult::Ok);
    EXPECT_EQ(rig.ChipProgram(), rig.ImageProgram());
    const std::vector<uint8_t> eeprom = rig.ChipEeprom();
    EXPECT_EQ(std::vector<uint8_t>(eeprom.begin(), eeprom.begin() + 3), (std::vector<uint8_t>{9, 8, 7}));
    EXPECT_EQ(rig.Tornik().Target().ConfigArea(7), IcdConfigurationWords(0x0012)[7]);
    EXPECT_TRUE(rig.console.Lines().empty());
    EXPECT_TRUE(rig.User().Messages().empty());

    // Read back, the chip gives what it holds, device ID included.
    rig.Tornik().Target().Core().SetProgramWord(0x123, 0x0ABC);
    IcdDeviceImage chip;
    ASSERT_EQ(rig.Driver().ReadDevice(chip), IcdOpResult::Ok);
    ASSERT_EQ(chip.program.size(), 8192u);
    ASSERT_EQ(chip.eeprom.size(), 256u);
    EXPECT_EQ(chip.program[0x123], 0x0ABC);
    EXPECT_EQ(chip.program[7], 0x3007);
    EXPECT_EQ(chip.eeprom[0], 9);
    EXPECT_EQ(chip.config[6], rig.Tornik().Target().DeviceIdWord());
    EXPECT_EQ(chip.config[7], IcdConfigurationWords(0x0012)[7]);
    // The chip left programming mode and waits at its reset vector again.
    EXPECT_EQ(rig.ChipStatus() & 0x47, 0x07);
}

// Cancels at the second look at the cancel request.
class CancellingView final : public IcdProgrammingView {
public:
    void ShowAction(const std::string& text) override { actions.push_back(text); }
    void ShowGauge(int percent) override { gauges.push_back(percent); }
    void ProcessPendingEvents() override {}
    bool CancelRequested() override { return ++asked >= 2; }
    std::vector<std::string> actions;
    std::vector<int> gauges;
    int asked = 0;
};

TEST_F(XicdProgramming, CancelLeavesProgrammingModeQuietly)
{
    CancellingView view;
    rig.Driver().SetProgrammingView(&view);
    EXPECT_EQ(rig.Driver().ProgramDevice(), IcdOpResult::Cancelled);
    rig.Driver().SetProgrammingView(nullptr);
    EXPECT_EQ(view.actions, std::vector<std::string>{"Programming PIC Program Memory"});
    EXPECT_EQ(view.gauges, (std::vector<int>{1, 3}));  // every 128 of 8192 words
    EXPECT_EQ(rig.ChipStatus() & 0x40, 0);
    EXPECT_TRUE(rig.console.Lines().empty());
    EXPECT_TRUE(rig.User().Messages().empty());
    EXPECT_TRUE(rig.User().ProgressLog().empty());
}

TEST_F(XicdProgramming, OvercurrentStopsBeforeAnythingIsWritten)
{
    const std::vector<uint16_t> before = rig.ChipProgram();
    rig.Tornik().SetFaults({.overcurrent = true});
    EXPECT_EQ(rig.Driver().ProgramDevice(), IcdOpResult::Overcurrent);
    const char* text = "ERROR: Overcurrent detected! Device inserted incorrectly or damaged.";
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{text});
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Error), std::vector<std::string>{text});
    EXPECT_EQ(rig.ChipProgram(), before);
    // The short removed, the next attempt clears the protection and goes through.
    rig.Tornik().SetFaults({});
    EXPECT_EQ(rig.Driver().ProgramDevice(), IcdOpResult::Ok);
}

TEST(XicdProgrammingDemo, WithoutHardwareOnlyShowsTheGauge)
{
    XicdRig rig;
    const uint32_t start = rig.clock.TickCount();
    EXPECT_EQ(rig.Driver().ProgramDevice(), IcdOpResult::NoHardware);
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{"Programming: Demo..."});
    const auto& progress = rig.User().ProgressLog();
    ASSERT_EQ(progress.size(), 103u);
    EXPECT_EQ(progress.front(), "begin Programming: Demo... 100");
    EXPECT_EQ(progress[1], "step 0");
    EXPECT_EQ(progress[101], "step 100");
    EXPECT_EQ(progress.back(), "end");
    EXPECT_EQ(rig.clock.TickCount() - start, 101u * 10 + 500);
    EXPECT_EQ(rig.ChipProgram(), std::vector<uint16_t>(8192, 0x3FFF));
}

// Every port access of a start-up that stops at the chip check (the target has no power): the link
// reset, identification, FPGA configuration and module start.
std::vector<uint16_t> StartUpAccesses(PortAccessMode mode)
{
    XicdRig rig(mode);
    CountingCable cable(rig.Tornik());
    rig.UseSpareBase(cable);
    rig.Tornik().SetFaults({.targetPowerOff = true});
    cable.trace.clear();
    rig.ctrl.InitEquipment();
    EXPECT_EQ(rig.User().MessageTexts(MsgKind::Warning).size(), 2u);
    return cable.trace;
}

TEST(XicdLink, DriverBatchesMakeTheSameAccessesAsDirectPortAccess)
{
    const std::vector<uint16_t> viaDriver = StartUpAccesses(PortAccessMode::Driver);
    const std::vector<uint16_t> direct = StartUpAccesses(PortAccessMode::Direct);
    // 5302 configuration bytes alone are 24 writes and 11 reads each.
    EXPECT_GT(viaDriver.size(), 5302u * 35);
    EXPECT_TRUE(viaDriver == direct);
}

}  // namespace
}  // namespace zepa::xtest
