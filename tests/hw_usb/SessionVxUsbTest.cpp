// A session whose project uses a VXUSB reaches the units of the simulated libftd2xx.so in the
// application directory, loaded by name as the program loads it; ZEPA_SIM_VXUSB says which units are
// plugged in.

#include "core/device/ProcessorIndexes.h"
#include "core/hw/HwCtrl.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"
#include "core/session/SessionEquipment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace zepa::test {
namespace {

class SessionVxUsb : public ::testing::Test {
protected:
    SessionVxUsb() : session(ui, clock, ZEPA_APP_DIR, std::filesystem::temp_directory_path().string(), 1280) {}

    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's dlopen does not look in the run path, so the library is not found by name.
        GTEST_SKIP() << "libftd2xx.so is loaded by name through the run path";
#endif
        session.Project().Equipment = EquipmentKind::VxUsb;
        session.Project().ProcType = Proc::PIC16F628;
        session.Project().ShowHeaderInfo = false;
        session.Processor() = SelectProcessor(Proc::PIC16F628);
        session.Image().Clear(BlankWord(session.Processor()));
    }

    void TearDown() override { ::unsetenv("ZEPA_SIM_VXUSB"); }

    std::vector<std::string> Lines() const
    {
        return {session.Console().Lines().begin(), session.Console().Lines().end()};
    }

    FakeClock clock{1000};
    ScriptedUi ui;
    Session session;
};

TEST_F(SessionVxUsb, StartsTheUnitOfTheLibrary)
{
    ::setenv("ZEPA_SIM_VXUSB", "a6010001", 1);
    session.Equipment().StartEquipment(session);
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[2], "USB Driver Access: OK");
    EXPECT_EQ(lines[6], " > VX Beta connected to VXUSB: OK");
    EXPECT_EQ(lines.back(), "FPGA configuration done.");
    EXPECT_EQ(session.Flags().status, StartupStatus::Normal);
    EXPECT_TRUE(session.Hw().HardwareEnabled());
    ASSERT_TRUE(session.Hw().PollEquipment());
    EXPECT_EQ(session.Hw().Data().Pc(), 0);
    session.Equipment().Release(session);
}

TEST_F(SessionVxUsb, ClosingTheHandleLetsTheUnitGoUntilTheNextStart)
{
    ::setenv("ZEPA_SIM_VXUSB", "a6010001", 1);
    session.Equipment().StartEquipment(session);
    ASSERT_TRUE(session.Hw().HardwareEnabled());

    session.Hw().CloseUsbHandle();
    EXPECT_FALSE(session.Hw().HardwareEnabled());
    EXPECT_FALSE(session.Hw().PollEquipment());
    session.Hw().CloseUsbHandle();  // closing twice is harmless

    // Project switches and Initialize Equipment start the unit again after closing it.
    session.Console().Clear();
    session.Equipment().StartEquipment(session);
    EXPECT_TRUE(session.Hw().HardwareEnabled());
    EXPECT_EQ(session.Flags().status, StartupStatus::Normal);
    ASSERT_TRUE(session.Hw().PollEquipment());
    session.Equipment().Release(session);
}

// Every way the library's units can keep the session off-line says which it was, in one console line
// after the verdict that all of them share.
TEST_F(SessionVxUsb, UnusableUnitsForceDemoAndSayWhy)
{
    struct Case {
        const char* attached;  // ZEPA_SIM_VXUSB
        int32_t serialNo;      // VxUsbSerialNo
        const char* reason;
    };
    const Case cases[] = {
        {"", 0, "No VXUSB unit found: check its USB cable."},
        {"a6010001,a6010002", 0, "2 VXUSB units found: set the serial number in Options -> Global"},
        {"a6010001", 0x1F3,
         "No VXUSB unit with the serial number a60101F3 found: check the serial number in Options -> Global"},
        {"a6010001:locked", 0,
         "The VXUSB unit is in use by another program: close it there, then use Tools -> Initialize Equipment."},
        {"a6010001:off", 0, "The VX Beta behind the VXUSB does not answer: check that it is connected and switched on."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attached);
        ::setenv("ZEPA_SIM_VXUSB", c.attached, 1);
        session.Options().VxUsbSerialNo = c.serialNo;
        session.Console().Clear();
        session.Equipment().StartEquipment(session);
        const std::vector<std::string> lines = Lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "Hardware access: Checking / establishing connection... "
                                           "Equipment not found! DEMO MODE SELECTED.");
        EXPECT_EQ(lines.back(), c.reason);
        EXPECT_EQ(session.Flags().status, StartupStatus::EquipmentFailed);
        EXPECT_FALSE(session.Hw().HardwareEnabled());
        session.Flags().status = StartupStatus::Normal;
    }
}

}  // namespace
}  // namespace zepa::test
