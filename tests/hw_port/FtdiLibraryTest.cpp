// The libftd2xx.so built over libftdi1, loaded as the program loads a D2XX library: every entry point
// is there, and on a machine without USB-serial chips it lists none and opens none.

#include "core/hw/HwFtd2xxEx.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace zepa::test {
namespace {

#ifdef ZEPA_FTDI_LIBRARY

constexpr ftd2xx::FT_STATUS kDeviceNotFound = 2;

TEST(FtdiLibrary, BindsWithEveryEntryPoint)
{
    HwFtd2xxEx usb;
    ASSERT_EQ(usb.BindFtd2xx(ZEPA_FTDI_LIBRARY), Ftd2xxBindResult::Bound);
    ASSERT_NE(usb.LibraryHandle(), nullptr);
    for (std::size_t i = 0; i < ftd2xx::kEntryPoints.size(); ++i) {
        EXPECT_NE(usb.EntryPoint(i), nullptr) << ftd2xx::kEntryPoints[i];
        // Found in this library, not in another one loaded into the process.
        Dl_info where{};
        ASSERT_NE(::dladdr(usb.EntryPoint(i), &where), 0);
        EXPECT_EQ(std::string(where.dli_fname), ZEPA_FTDI_LIBRARY) << ftd2xx::kEntryPoints[i];
    }
    // Only the D2XX names are exported, not the code under them.
    EXPECT_EQ(::dlsym(usb.LibraryHandle(), "_ZN4zepa4ftdi11D2xxLibrary4OpenEiPPv"), nullptr);
}

TEST(FtdiLibrary, NoChipAttachedListsAndOpensNothing)
{
    HwFtd2xxEx usb;
    ASSERT_EQ(usb.BindFtd2xx(ZEPA_FTDI_LIBRARY), Ftd2xxBindResult::Bound);
    if (usb.CountDevices() > 0) GTEST_SKIP() << "this machine has USB-serial chips attached";

    const Ftd2xxFunctions& f = usb.Functions();
    ftd2xx::FT_HANDLE handle = reinterpret_cast<ftd2xx::FT_HANDLE>(1);
    EXPECT_EQ(f.open(0, &handle), kDeviceNotFound);
    EXPECT_EQ(handle, nullptr);
    char serial[ftd2xx::kInfoTextSize + 1] = {};
    EXPECT_NE(f.listDevices(nullptr, serial, ftd2xx::kListByIndex | ftd2xx::kOpenBySerialNumber), ftd2xx::kOk);

    std::vector<int32_t> matches = {5};
    int index = 3;
    FtMatchSummary summary;
    usb.FindDevices(0xA600, 0xA002, "a601????", matches, &index, &summary);
    EXPECT_TRUE(matches.empty());
    EXPECT_EQ(index, -1);
    EXPECT_EQ(summary.total, 0u);
    EXPECT_EQ(summary.unopened, 0u);
}

#endif

}  // namespace
}  // namespace zepa::test
