// libftd2xx.so of the simulated machine, loaded by name the way the program loads it, and the two
// incomplete builds of it under the binding's completeness rule.

#include "VxUsbHost.h"

#include "core/hw/HwFtd2xxEx.h"
#include "sim/ftd2xx/SimVxUsbList.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace vxusbtest {
namespace {

constexpr uint16_t kVendor = 0xA600;
constexpr uint16_t kProduct = 0xA002;
const std::string kVariants = ZEPA_SIM_FTD2XX_VARIANTS_DIR;
#ifdef __SANITIZE_ADDRESS__
// The address sanitizer's dlopen wrapper hides this program's run path: name the directory.
const std::string kByName = std::string(ZEPA_APP_DIR) + zepa::HwFtd2xxEx::kLibraryName;
#else
// A bare name makes dlopen search the run path, the same way the program loads the library.
const std::string kByName = zepa::HwFtd2xxEx::kLibraryName;
#endif

// Sets the device list for the test and restores what was there.
class DeviceListVariable {
public:
    // The old value is saved before it is overwritten, so the destructor can put the environment
    // back for later tests.
    explicit DeviceListVariable(const char* text)
    {
        if (const char* old = std::getenv(zepa::sim::kSimVxUsbVariable)) saved_ = old;
        Set(text);
    }
    ~DeviceListVariable()
    {
        if (saved_)
            ::setenv(zepa::sim::kSimVxUsbVariable, saved_->c_str(), 1);
        else
            ::unsetenv(zepa::sim::kSimVxUsbVariable);
    }
    void Set(const char* text)
    {
        if (text)
            ::setenv(zepa::sim::kSimVxUsbVariable, text, 1);
        else
            ::unsetenv(zepa::sim::kSimVxUsbVariable);
    }

private:
    // Empty when the variable was unset, in which case the destructor unsets it again.
    std::optional<std::string> saved_;
};

std::string LoadedFrom(void* address)
{
    Dl_info info{};
    // dladdr maps a code address to the shared object that holds it, which shows which
    // libftd2xx.so the binding actually opened.
    if (!::dladdr(address, &info) || !info.dli_fname) return "";
    return info.dli_fname;
}

bool Loaded(const std::string& path)
{
    // RTLD_NOLOAD returns a handle only if the library is already resident and never loads it. The
    // dlclose drops the reference that the probe took.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

TEST(Ftd2xxLibrary, LoadsByNameFromTheApplicationDirectoryAndListsTwoUnits)
{
    DeviceListVariable units("a6010001,a6010002");
    zepa::HwFtd2xxEx usb;
    ASSERT_EQ(usb.BindFtd2xx(kByName), zepa::Ftd2xxBindResult::Bound);
    ASSERT_NE(usb.LibraryHandle(), nullptr);
    const std::string from = LoadedFrom(usb.EntryPoint(0));
    ASSERT_FALSE(from.empty());
    // filesystem::equivalent compares the files themselves, so a relative path or a symlink in
    // dli_fname still matches.
    EXPECT_TRUE(std::filesystem::equivalent(from, std::string(ZEPA_APP_DIR) + "libftd2xx.so")) << from;
    for (std::size_t i = 0; i < zepa::ftd2xx::kEntryPoints.size(); ++i)
        EXPECT_NE(usb.EntryPoint(i), nullptr) << zepa::ftd2xx::kEntryPoints[i];

    EXPECT_EQ(usb.CountDevices(), 2u);
    std::vector<int32_t> matches;
    // The index starts at 7 to show that FindDevices overwrites it: -1 for the two wildcard
    // matches, 1 for the exact serial, which is second in the list.
    int index = 7;
    usb.FindDevices(kVendor, kProduct, "a601????", matches, &index);
    // Each match is the serial's last six hex digits, so a6010001 gives 0x010001.
    EXPECT_EQ(matches, (std::vector<int32_t>{0x010001, 0x010002}));
    EXPECT_EQ(index, -1);
    usb.FindDevices(kVendor, kProduct, "a6010002", matches, &index);
    EXPECT_EQ(index, 1);
    // Naming unit 0x010001 in the extra argument picks the first of the two matches, giving index
    // 0.
    usb.FindDevices(kVendor, kProduct, "a601????", matches, &index, nullptr, 0x010001);
    EXPECT_EQ(index, 0);
}

TEST(Ftd2xxLibrary, UnitsFollowTheVariableWhenCounted)
{
    DeviceListVariable units("");
    zepa::HwFtd2xxEx usb;
    ASSERT_EQ(usb.BindFtd2xx(kByName), zepa::Ftd2xxBindResult::Bound);
    EXPECT_EQ(usb.CountDevices(), 0u);
    // Spaces around entries are ignored. The third entry has another id, so it is counted but not
    // matched.
    units.Set("a6010001, a6010002 ,FT000001:id=04036001");
    EXPECT_EQ(usb.CountDevices(), 3u);
    std::vector<int32_t> matches;
    usb.FindDevices(kVendor, kProduct, "", matches);
    EXPECT_EQ(matches.size(), 2u);  // the third is not a VXUSB
    units.Set(nullptr);
    EXPECT_EQ(usb.CountDevices(), 1u);  // one unit unless told otherwise
}

TEST(Ftd2xxLibrary, UnitAnswersThroughTheLoadedLibrary)
{
    // The locked unit keeps index 0 but cannot be opened, so Open(1) and Open(2) reach a6010003
    // and a6010004.
    DeviceListVariable units("a6010001:locked,a6010003,a6010004:off");
    zepa::HwFtd2xxEx usb;
    ASSERT_EQ(usb.BindFtd2xx(kByName), zepa::Ftd2xxBindResult::Bound);
    std::vector<int32_t> matches;
    int index = -1;
    usb.FindDevices(kVendor, kProduct, "a601????", matches, &index);
    EXPECT_EQ(matches, (std::vector<int32_t>{0x010003, 0x010004}));  // the locked one cannot be opened

    zepa::FakeClock clock;
    VxUsbHost host(usb.Functions(), clock);
    ASSERT_TRUE(host.Open(1));
    EXPECT_EQ(host.Connect(), (Bytes{0x00, 0x01, 0x10, 0x00}));
    EXPECT_EQ(host.FpgaInit(), std::optional<uint8_t>(0));
    ASSERT_TRUE(host.Open(2));
    // Marking a unit "off" leaves its USB side answering. The box being unpowered shows in the
    // last byte of the reply and in FpgaInit returning 1.
    EXPECT_EQ(host.Connect(), (Bytes{0x00, 0x01, 0x10, 0x01}));  // its VX Beta is off
    EXPECT_EQ(host.FpgaInit(), std::optional<uint8_t>(1));
}

TEST(Ftd2xxLibrary, IncompleteLibrariesUnderTheCompletenessRule)
{
    // One variant lacks only the two device-info-list functions and still binds. The other lacks a
    // required W32 function and must be refused.
    const std::string older = kVariants + "lacks_optional/libftd2xx.so";
    const std::string broken = kVariants + "lacks_required/libftd2xx.so";
    {
        // A plain dlopen first proves that the broken variant loads and lacks just that one
        // symbol. This way the Incomplete result below comes from the missing symbol and not from
        // a failed load.
        void* lib = ::dlopen(broken.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << "the variant exists";
        EXPECT_EQ(::dlsym(lib, "FT_W32_WaitCommEvent"), nullptr);
        EXPECT_NE(::dlsym(lib, "FT_W32_SetupComm"), nullptr);
        ::dlclose(lib);
    }

    zepa::HwFtd2xxEx withoutList;
    ASSERT_EQ(withoutList.BindFtd2xx(older), zepa::Ftd2xxBindResult::Bound);
    EXPECT_EQ(withoutList.EntryPoint(zepa::ftd2xx::EntryIndex("FT_CreateDeviceInfoList")), nullptr);
    EXPECT_EQ(withoutList.EntryPoint(zepa::ftd2xx::EntryIndex("FT_GetDeviceInfoList")), nullptr);
    DeviceListVariable units("a6010001");
    // Even without the list functions, counting still reports the one listed unit.
    EXPECT_EQ(withoutList.CountDevices(), 1u);

    zepa::HwFtd2xxEx incomplete;
    EXPECT_EQ(incomplete.BindFtd2xx(broken), zepa::Ftd2xxBindResult::Incomplete);
    EXPECT_FALSE(incomplete.IsBound());
    EXPECT_EQ(incomplete.LibraryHandle(), nullptr);
    EXPECT_EQ(incomplete.CountDevices(), 0u);
    // A refused binding must dlclose the library again, so no handle to it stays resident.
    EXPECT_FALSE(Loaded(broken));  // unloaded again
}

}  // namespace
}  // namespace vxusbtest
