// A session told by ZEPA_FTD2XX to use the libftdi1 build of libftd2xx.so binds it instead of the
// simulated one beside the programs, and on a machine without a VXUSB ends in DEMO with the verdict
// and its reason.

#include "core/device/ProcessorIndexes.h"
#include "core/hw/HwCtrl.h"
#include "core/hw/HwFtd2xxEx.h"
#include "core/platform/ScriptedUi.h"
#include "core/session/Session.h"
#include "core/session/SessionEquipment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace zepa::test {
namespace {

#ifdef ZEPA_FTDI_LIBRARY

TEST(FtdiLibrarySession, WithoutAUnitTheSessionSaysNoneWasFound)
{
    // A simulated unit that the simulated library would report: the libftdi1 one must not see it.
    ::setenv("ZEPA_SIM_VXUSB", "a6010001", 1);
    ::setenv(kFtd2xxVariable, ZEPA_FTDI_LIBRARY, 1);
    {
        HwFtd2xxEx probe;
        ASSERT_EQ(probe.BindFtd2xx(ZEPA_FTDI_LIBRARY), Ftd2xxBindResult::Bound);
        if (probe.CountDevices() > 0) {
            ::unsetenv(kFtd2xxVariable);
            GTEST_SKIP() << "this machine has USB-serial chips attached";
        }
    }
    FakeClock clock{1000};
    ScriptedUi ui;
    Session session(ui, clock, ZEPA_APP_DIR, std::filesystem::temp_directory_path().string(), 1280);
    session.Project().Equipment = EquipmentKind::VxUsb;
    session.Project().ProcType = Proc::PIC16F628;
    session.Project().ShowHeaderInfo = false;
    session.Processor() = SelectProcessor(Proc::PIC16F628);
    session.Image().Clear(BlankWord(session.Processor()));

    session.Equipment().StartEquipment(session);
    ::unsetenv(kFtd2xxVariable);
    ::unsetenv("ZEPA_SIM_VXUSB");

    const std::vector<std::string> lines(session.Console().Lines().begin(), session.Console().Lines().end());
    const std::string verdict =
        "Hardware access: Checking / establishing connection... Equipment not found! DEMO MODE SELECTED.";
    EXPECT_EQ(lines, (std::vector<std::string>{"", "Port selection     : USB", "USB Driver Access: OK", verdict,
                                               verdict, "No VXUSB unit found: check its USB cable."}));
    EXPECT_EQ(ui.MessageTexts(MsgKind::Warning), std::vector<std::string>{verdict});
    EXPECT_EQ(session.Flags().status, StartupStatus::EquipmentFailed);
    EXPECT_FALSE(session.Hw().HardwareEnabled());
    session.Equipment().Release(session);
}

#endif

}  // namespace
}  // namespace zepa::test
