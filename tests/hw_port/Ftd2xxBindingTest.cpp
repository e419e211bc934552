// The D2XX binding against made-up libraries: completeness, binding once, the device search.

#include "core/hw/HwFtd2xxEx.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace zepa::test {
namespace {

// The directory macro is joined directly with a subdirectory name, so it must already end with a
// path separator.
const std::string kFakeDir = ZEPA_FAKE_FTD2XX_DIR;
const std::string kComplete = kFakeDir + "complete/libftd2xx.so";
const std::string kLacksOptional = kFakeDir + "lacks_optional/libftd2xx.so";
const std::string kLacksRequired = kFakeDir + "lacks_required/libftd2xx.so";

constexpr uint16_t kVendor = 0xA600;
constexpr uint16_t kProduct = 0xA002;
constexpr uint32_t kVxUsbId = 0xA600A002;

// RTLD_NOLOAD returns a handle only when the library is already in the process, and it adds a
// reference, which the dlclose gives back. The result tells whether a library is still loaded
// without loading it.
bool Loaded(const std::string& path)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

// The made-up library's own controls.
struct FakeControls {
    // The default constructor leaves every pointer null so the fixture can hold a FakeControls
    // before SetUp fills it.
    FakeControls() = default;
    // The symbols are looked up through the handle the binding loaded, so the tests drive the same
    // device table that the binding's entry points read.
    explicit FakeControls(void* library)
    {
        reset = reinterpret_cast<void (*)()>(::dlsym(library, "FakeFtdiReset"));
        add = reinterpret_cast<void (*)(uint32_t, const char*, int, int)>(::dlsym(library, "FakeFtdiAddDevice"));
        failList = reinterpret_cast<void (*)(int)>(::dlsym(library, "FakeFtdiFailList"));
        opens = reinterpret_cast<int (*)()>(::dlsym(library, "FakeFtdiOpens"));
        stillOpen = reinterpret_cast<int (*)()>(::dlsym(library, "FakeFtdiStillOpen"));
    }
    void (*reset)() = nullptr;
    void (*add)(uint32_t, const char*, int, int) = nullptr;
    void (*failList)(int) = nullptr;
    int (*opens)() = nullptr;
    int (*stillOpen)() = nullptr;
};

// matches and index are filled beforehand so that the expectations prove FindDevices clears them
// even when nothing is bound.
TEST(Ftd2xxBinding, MissingLibraryIsNotFound)
{
    HwFtd2xxEx usb;
    EXPECT_EQ(usb.BindFtd2xx(kFakeDir + "absent/libftd2xx.so"), Ftd2xxBindResult::NotFound);
    EXPECT_FALSE(usb.IsBound());
    EXPECT_EQ(usb.LibraryHandle(), nullptr);
    EXPECT_EQ(usb.CountDevices(), 0u);
    std::vector<int32_t> matches = {7};
    int index = 3;
    usb.FindDevices(kVendor, kProduct, "", matches, &index);
    EXPECT_TRUE(matches.empty());
    EXPECT_EQ(index, -1);
}

TEST(Ftd2xxBinding, CompleteLibraryBindsAllEntryPoints)
{
    HwFtd2xxEx usb;
    ASSERT_EQ(usb.BindFtd2xx(kComplete), Ftd2xxBindResult::Bound);
    EXPECT_NE(usb.LibraryHandle(), nullptr);
    // Every name in the entry-point list must resolve against the complete fake, and the failing
    // name is printed with the failure.
    for (std::size_t i = 0; i < ftd2xx::kEntryPoints.size(); ++i) {
        EXPECT_NE(usb.EntryPoint(i), nullptr) << ftd2xx::kEntryPoints[i];
    }
    const Ftd2xxFunctions& f = usb.Functions();
    // The typed function table must hold the very addresses dlsym gives for those names, not
    // wrappers around them.
    EXPECT_EQ(reinterpret_cast<void*>(f.open), ::dlsym(usb.LibraryHandle(), "FT_Open"));
    EXPECT_EQ(reinterpret_cast<void*>(f.setLatencyTimer), ::dlsym(usb.LibraryHandle(), "FT_SetLatencyTimer"));
    EXPECT_TRUE(f.listDevices && f.getDeviceInfo && f.close && f.read && f.write && f.purge && f.getQueueStatus);
}

// The missing device-info-list functions leave null slots, but binding still succeeds, while the
// W32 function that this variant does export is bound.
TEST(Ftd2xxBinding, OlderLibraryWithoutDeviceInfoListBinds)
{
    HwFtd2xxEx usb;
    ASSERT_EQ(usb.BindFtd2xx(kLacksOptional), Ftd2xxBindResult::Bound);
    EXPECT_EQ(usb.EntryPoint(ftd2xx::EntryIndex("FT_CreateDeviceInfoList")), nullptr);
    EXPECT_EQ(usb.EntryPoint(ftd2xx::EntryIndex("FT_GetDeviceInfoList")), nullptr);
    EXPECT_NE(usb.EntryPoint(ftd2xx::EntryIndex("FT_W32_WaitCommEvent")), nullptr);
}

// A library missing a required name gives Incomplete, leaves the function table empty, and is no
// longer loaded afterwards; CountDevices then reports zero.
TEST(Ftd2xxBinding, LibraryLackingARequiredNameIsUnloadedAgain)
{
    HwFtd2xxEx usb;
    EXPECT_EQ(usb.BindFtd2xx(kLacksRequired), Ftd2xxBindResult::Incomplete);
    EXPECT_FALSE(usb.IsBound());
    EXPECT_EQ(usb.Functions().open, nullptr);
    EXPECT_FALSE(Loaded(kLacksRequired));
    EXPECT_EQ(usb.CountDevices(), 0u);
}

// Once bound, later BindFtd2xx calls return Bound without loading anything, even when given the
// path of an incomplete library, and the handle stays the same.
TEST(Ftd2xxBinding, SecondBindDoesNotLoadAgain)
{
    HwFtd2xxEx usb;
    ASSERT_EQ(usb.BindFtd2xx(kComplete), Ftd2xxBindResult::Bound);
    void* first = usb.LibraryHandle();
    EXPECT_EQ(usb.BindFtd2xx(kComplete), Ftd2xxBindResult::Bound);
    EXPECT_EQ(usb.BindFtd2xx(kLacksRequired), Ftd2xxBindResult::Bound);
    EXPECT_EQ(usb.LibraryHandle(), first);
    EXPECT_FALSE(Loaded(kLacksRequired));
    // Loaded once, so one unbind lets it go.
    usb.Unbind();
    EXPECT_FALSE(usb.IsBound());
    EXPECT_FALSE(Loaded(kComplete));
}

TEST(Ftd2xxBinding, WildcardMatching)
{
    struct Case {
        const char* pattern;
        const char* candidate;
        bool matches;
    };
    // The cases show a '?' in either string matching any one character, letters matching
    // regardless of case, and a length difference always failing. Two empty strings match each
    // other.
    const Case cases[] = {
        {"a601????", "A6010001", true},  {"a601????", "a601FFFF", true},  {"a601????", "A60100012", false},
        {"a601????", "B6010001", false}, {"", "", true},                  {"", "A", false},
        {"A6010001", "a6010001", true},  {"A601000?", "A601000", false},  {"????", "?x?y", true},
        {"A6?1", "A6?1", true},          {"ABCD", "AB?D", true},          {"ab-d", "AB-D", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WildcardMatch(c.pattern, c.candidate), c.matches) << c.pattern << " / " << c.candidate;
    }
}

TEST(Ftd2xxBinding, SerialNumbersAsHexValues)
{
    // The expected values drop the first two characters, so "A6010001" yields 0x010001, while a
    // two-character "12" yields 0x12. Non-hex text, an empty string, nine characters or a trailing
    // space all give -1.
    EXPECT_EQ(SerialValue("A6010001"), 0x010001);
    EXPECT_EQ(SerialValue("a601ffff"), 0x01FFFF);
    EXPECT_EQ(SerialValue("12"), 0x12);
    EXPECT_EQ(SerialValue("FTA1B2C3"), -1);
    EXPECT_EQ(SerialValue(""), -1);
    EXPECT_EQ(SerialValue("A60100012"), -1);
    EXPECT_EQ(SerialValue("12 "), -1);
}

class Ftd2xxSearch : public ::testing::Test {
protected:
    // Binding must succeed and every control must resolve before reset clears the fake's static
    // table and counters, so each test starts with no devices.
    void SetUp() override
    {
        ASSERT_EQ(usb.BindFtd2xx(kComplete), Ftd2xxBindResult::Bound);
        fake = FakeControls(usb.LibraryHandle());
        ASSERT_TRUE(fake.reset && fake.add && fake.failList && fake.opens && fake.stillOpen);
        fake.reset();
    }

    HwFtd2xxEx usb;
    FakeControls fake;
    std::vector<int32_t> matches;
    // 99 is a start value that no expected result equals, so each test can see that FindDevices
    // overwrote index.
    int index = 99;
    FtMatchSummary summary;
};

TEST_F(Ftd2xxSearch, NoDeviceAttached)
{
    EXPECT_EQ(usb.CountDevices(), 0u);
    usb.FindDevices(kVendor, kProduct, "A601????", matches, &index, &summary);
    EXPECT_TRUE(matches.empty());
    EXPECT_EQ(index, -1);
    EXPECT_EQ(summary.wantedId, kVxUsbId);
    EXPECT_EQ(summary.pattern, "A601????");
    EXPECT_EQ(summary.total, 0u);
    EXPECT_EQ(summary.matches, 0u);
}

TEST_F(Ftd2xxSearch, UniqueMatchGivesItsIndex)
{
    // The search opens every listed device, this one included, which is why fake.opens() below
    // expects 3 rather than 1.
    fake.add(0x04036001, "A6010003", 1, 0);  // another maker's id
    fake.add(kVxUsbId, "B6010001", 1, 0);    // pattern does not match
    fake.add(kVxUsbId, "a6010002", 1, 0);
    EXPECT_EQ(usb.CountDevices(), 3u);

    usb.FindDevices(kVendor, kProduct, "A601????", matches, &index, &summary);
    // The single match is the third device, so index is its position 2 in the full device list,
    // not its place among the matches.
    EXPECT_EQ(matches, std::vector<int32_t>{0x010002});
    EXPECT_EQ(index, 2);
    EXPECT_EQ(summary.total, 3u);
    EXPECT_EQ(summary.matches, 1u);
    // Each of the three devices was opened once, and none is left open after the search.
    EXPECT_EQ(fake.opens(), 3);
    EXPECT_EQ(fake.stillOpen(), 0);
}

TEST_F(Ftd2xxSearch, TwoMatchesGiveNoIndex)
{
    fake.add(kVxUsbId, "A6010001", 1, 0);
    fake.add(kVxUsbId, "A6010002", 1, 0);
    usb.FindDevices(kVendor, kProduct, "A601????", matches, &index, &summary);
    // With two matches index stays at -1, because an index is given only when exactly one device
    // matches.
    EXPECT_EQ(matches, (std::vector<int32_t>{0x010001, 0x010002}));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(summary.matches, 2u);

    // Asking for one serial value picks it out.
    usb.FindDevices(kVendor, kProduct, "A601????", matches, &index, nullptr, 0x7F010002);
    // Passing a wanted serial value narrows the matches to the device whose value is 0x010002, and
    // that single match gives index 1.
    EXPECT_EQ(matches, std::vector<int32_t>{0x010002});
    EXPECT_EQ(index, 1);
}

// With an empty pattern any serial matches, so only the two failures decide the outcome. The
// device whose info query fails must still be closed, as stillOpen of 0 checks.
TEST_F(Ftd2xxSearch, DevicesThatCannotBeOpenedOrAskedAreSkipped)
{
    fake.add(kVxUsbId, "A6010001", 0, 0);  // open in another program
    fake.add(kVxUsbId, "A6010002", 1, 1);  // info fails: closed again, no match
    fake.add(kVxUsbId, "A6010003", 1, 0);
    usb.FindDevices(kVendor, kProduct, "", matches, &index, &summary);
    // Skipped devices keep their places in the count, so the one match still reports index 2 and
    // the total stays 3.
    EXPECT_EQ(matches, std::vector<int32_t>{0x010003});
    EXPECT_EQ(index, 2);
    EXPECT_EQ(summary.total, 3u);
    EXPECT_EQ(fake.stillOpen(), 0);
}

TEST_F(Ftd2xxSearch, NonHexSerialMatchesOnlyWhenAnySerialWillDo)
{
    fake.add(kVxUsbId, "FTXYZ123", 1, 0);
    usb.FindDevices(kVendor, kProduct, "", matches, &index);
    // A serial with no hex value enters the matches as -1 and still gives index 0.
    EXPECT_EQ(matches, std::vector<int32_t>{-1});
    EXPECT_EQ(index, 0);

    // Once a serial value is asked for, the -1 of a non-hex serial can never equal it, so nothing
    // matches.
    usb.FindDevices(kVendor, kProduct, "", matches, &index, nullptr, 0x123);
    EXPECT_TRUE(matches.empty());
    EXPECT_EQ(index, -1);
}

TEST_F(Ftd2xxSearch, SerialOfFullLengthIsReadWithoutTerminator)
{
    const std::string serial(64, 'a');
    fake.add(kVxUsbId, serial.c_str(), 1, 0);
    // The 64 wildcards match only if all 64 serial characters are read and nothing beyond them.
    // The 64-character serial has no hex value, so its entry is -1.
    usb.FindDevices(kVendor, kProduct, std::string(64, '?'), matches, &index);
    EXPECT_EQ(matches, std::vector<int32_t>{-1});
    EXPECT_EQ(index, 0);
}

TEST_F(Ftd2xxSearch, FailingCountMeansNoDevices)
{
    fake.add(kVxUsbId, "A6010001", 1, 0);
    // With the count failing, CountDevices reports zero and the search opens nothing.
    fake.failList(1);
    EXPECT_EQ(usb.CountDevices(), 0u);
    usb.FindDevices(kVendor, kProduct, "", matches, &index);
    EXPECT_TRUE(matches.empty());
    EXPECT_EQ(fake.opens(), 0);
}

}  // namespace
}  // namespace zepa::test
