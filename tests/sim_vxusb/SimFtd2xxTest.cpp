// The simulated D2XX library in the program's own process: device list, open and close, device
// information, the receive queue, latency, the entry table, and the device list text.

#include "VxUsbRig.h"

#include "sim/ftd2xx/SimVxUsbList.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vxusbtest {
namespace {

using namespace zepa::sim;
namespace fd = zepa::ftd2xx;

// Builds a device spec with the given serial and id, which defaults to the VXUSB id. Every other
// field keeps the spec's default.
SimFtdiDeviceSpec Device(const std::string& serial, uint32_t id = kVxUsbUsbId)
{
    SimFtdiDeviceSpec s;
    s.serial = serial;
    s.id = id;
    return s;
}

TEST(SimFtd2xx, ListsTheAttachedDevices)
{
    zepa::FakeClock clock;
    SimFtd2xx usb(clock);
    usb.Attach({Device("a6010001"), Device("a60100FF"), Device("FT123456", 0x04036001)});

    fd::DWORD count = 0;
    // With NumberOnly, the first argument receives the count and the second is unused.
    ASSERT_EQ(usb.ListDevices(&count, nullptr, FtList::NumberOnly), FtStatus::Ok);
    EXPECT_EQ(count, 3u);

    char text[64] = {};
    // With ByIndex, the first argument carries the index itself cast to a pointer, not an address.
    // Index 1 gives the second serial.
    EXPECT_EQ(usb.ListDevices(reinterpret_cast<void*>(uintptr_t(1)), text, FtList::ByIndex | FtList::BySerialNumber),
              FtStatus::Ok);
    EXPECT_STREQ(text, "a60100FF");
    EXPECT_EQ(usb.ListDevices(reinterpret_cast<void*>(uintptr_t(0)), text, FtList::ByIndex | FtList::ByDescription),
              FtStatus::Ok);
    EXPECT_STREQ(text, "VXUSB");
    // Index 3 is one past the three attached devices.
    EXPECT_EQ(usb.ListDevices(reinterpret_cast<void*>(uintptr_t(3)), text, FtList::ByIndex | FtList::BySerialNumber),
              FtStatus::DeviceNotFound);

    char a[16], b[16], c[16];
    // The null after the three buffers is kept in the array, as the All form is given a
    // null-terminated buffer list.
    char* buffers[] = {a, b, c, nullptr};
    count = 0;
    ASSERT_EQ(usb.ListDevices(buffers, &count, FtList::All | FtList::BySerialNumber), FtStatus::Ok);
    EXPECT_EQ(count, 3u);
    EXPECT_STREQ(a, "a6010001");
    EXPECT_STREQ(c, "FT123456");
    fd::DWORD locations[3] = {};
    // Each device gets its own location id.
    ASSERT_EQ(usb.ListDevices(locations, &count, FtList::All | FtList::ByLocation), FtStatus::Ok);
    EXPECT_NE(locations[0], locations[1]);

    // ByIndex with no buffer for the text is rejected, as is a null count for NumberOnly.
    EXPECT_EQ(usb.ListDevices(&count, nullptr, FtList::ByIndex), FtStatus::InvalidParameter);
    EXPECT_EQ(usb.ListDevices(nullptr, nullptr, FtList::NumberOnly), FtStatus::InvalidParameter);
}

TEST(SimFtd2xx, OpenAndCloseByIndex)
{
    zepa::FakeClock clock;
    SimFtd2xx usb(clock);
    SimFtdiDeviceSpec locked = Device("a6010002");
    locked.locked = true;
    usb.Attach({Device("a6010001"), locked});

    fd::FT_HANDLE h = nullptr;
    ASSERT_EQ(usb.Open(0, &h), FtStatus::Ok);
    EXPECT_TRUE(usb.IsOpen(0));
    fd::FT_HANDLE again = nullptr;
    // A second open of the same device is refused with DeviceNotOpened, the same status a locked
    // device gives, while an index outside the list gives DeviceNotFound.
    EXPECT_EQ(usb.Open(0, &again), FtStatus::DeviceNotOpened);  // already open
    EXPECT_EQ(usb.Open(1, &again), FtStatus::DeviceNotOpened);  // held by another program
    EXPECT_EQ(usb.Open(2, &again), FtStatus::DeviceNotFound);
    EXPECT_EQ(usb.Open(-1, &again), FtStatus::DeviceNotFound);

    ASSERT_EQ(usb.Close(h), FtStatus::Ok);
    EXPECT_FALSE(usb.IsOpen(0));
    // Closing twice fails, because the first close invalidates the handle.
    EXPECT_EQ(usb.Close(h), FtStatus::InvalidHandle);
    fd::FT_HANDLE reopened = nullptr;
    ASSERT_EQ(usb.Open(0, &reopened), FtStatus::Ok);
    // Reopening hands out a new handle, so the stale one reaches nothing even though the device is
    // open again.
    EXPECT_NE(reopened, h);
    fd::DWORD queued = 0;
    EXPECT_EQ(usb.GetQueueStatus(h, &queued), FtStatus::InvalidHandle);  // a stale handle reaches nothing
    EXPECT_EQ(usb.GetQueueStatus(nullptr, &queued), FtStatus::InvalidHandle);
    EXPECT_EQ(usb.GetQueueStatus(reopened, &queued), FtStatus::Ok);
}

TEST(SimFtd2xx, DeviceInformation)
{
    zepa::FakeClock clock;
    SimFtd2xx usb(clock);
    usb.Attach({Device("a60101F3")});
    fd::FT_HANDLE h = nullptr;
    ASSERT_EQ(usb.Open(0, &h), FtStatus::Ok);
    uint64_t type = 0;
    fd::DWORD id = 0;
    char serial[65];
    char description[65];
    // The serial buffer is prefilled with 'x' so that the string check also proves the terminating
    // null was written.
    std::memset(serial, 'x', sizeof serial);
    ASSERT_EQ(usb.GetDeviceInfo(h, &type, &id, serial, description), FtStatus::Ok);
    // 0xA600A002 is the vendor 0xA600 in the high half and the product 0xA002 in the low half.
    EXPECT_EQ(id, 0xA600A002u);
    EXPECT_STREQ(serial, "a60101F3");
    EXPECT_STREQ(description, "VXUSB");
    EXPECT_EQ(type, kVxUsbDeviceType);
}

TEST(SimFtd2xx, ReceiveQueueReadAndPurge)
{
    zepa::FakeClock clock;
    SimFtd2xx usb(clock);
    usb.Attach({Device("a6010001"), Device("FT000001", 0x04036001)});
    fd::FT_HANDLE h = nullptr;
    ASSERT_EQ(usb.Open(0, &h), FtStatus::Ok);

    // The three queued bytes are the unit's answer to these bytes, not an echo: the third one read
    // is 0x10.
    uint8_t out[] = {0x00, 0x01, 0x02};
    fd::DWORD written = 0;
    ASSERT_EQ(usb.Write(h, out, 3, &written), FtStatus::Ok);
    EXPECT_EQ(written, 3u);
    fd::DWORD queued = 0;
    ASSERT_EQ(usb.GetQueueStatus(h, &queued), FtStatus::Ok);
    EXPECT_EQ(queued, 3u);

    uint8_t in[8] = {};
    fd::DWORD got = 0;
    ASSERT_EQ(usb.Read(h, in, 2, &got), FtStatus::Ok);
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(in[1], 1);
    // Asking for eight bytes with one queued returns just that one at once, because Read does not
    // wait for the rest.
    ASSERT_EQ(usb.Read(h, in, 8, &got), FtStatus::Ok);  // what is there, without waiting
    EXPECT_EQ(got, 1u);
    EXPECT_EQ(in[0], 0x10);

    usb.Write(h, out, 3, &written);
    // Purging both directions leaves nothing queued, even though a fresh answer to the second
    // write was waiting.
    ASSERT_EQ(usb.Purge(h, fd::kPurgeRx | fd::kPurgeTx), FtStatus::Ok);
    usb.GetQueueStatus(h, &queued);
    EXPECT_EQ(queued, 0u);
    EXPECT_EQ(usb.Write(h, nullptr, 3, &written), FtStatus::InvalidParameter);

    // Another FTDI device takes the bytes and never answers.
    fd::FT_HANDLE other = nullptr;
    // A non-VXUSB device has no unit behind it, so written bytes are accepted and dropped and
    // nothing ever queues.
    ASSERT_EQ(usb.Open(1, &other), FtStatus::Ok);
    EXPECT_EQ(usb.Unit(1), nullptr);
    ASSERT_EQ(usb.Write(other, out, 3, &written), FtStatus::Ok);
    usb.GetQueueStatus(other, &queued);
    EXPECT_EQ(queued, 0u);
}

TEST(SimFtd2xx, LatencyTimer)
{
    zepa::FakeClock clock;
    SimFtd2xx usb(clock);
    usb.Attach({Device("a6010001")});
    fd::FT_HANDLE h = nullptr;
    ASSERT_EQ(usb.Open(0, &h), FtStatus::Ok);
    // A new device starts at 16. Values 2 and 255 are accepted and 1 is refused, and a refused
    // value leaves the last setting in place.
    EXPECT_EQ(usb.LatencyTimer(0), 16);
    EXPECT_EQ(usb.SetLatencyTimer(h, 2), FtStatus::Ok);
    EXPECT_EQ(usb.LatencyTimer(0), 2);
    EXPECT_EQ(usb.SetLatencyTimer(h, 1), FtStatus::InvalidParameter);
    EXPECT_EQ(usb.SetLatencyTimer(h, 255), FtStatus::Ok);
    EXPECT_EQ(usb.LatencyTimer(0), 255);
}

TEST(SimFtd2xx, AttachKeepsDevicesThatStayPluggedIn)
{
    zepa::FakeClock clock;
    SimFtd2xx usb(clock);
    usb.Attach({Device("a6010001"), Device("a6010002")});
    VxUsbUnit* first = usb.Unit(0);
    fd::FT_HANDLE h1 = nullptr, h2 = nullptr;
    ASSERT_EQ(usb.Open(0, &h1), FtStatus::Ok);
    ASSERT_EQ(usb.Open(1, &h2), FtStatus::Ok);

    SimFtdiDeviceSpec off = Device("a6010001");
    off.boxPowered = false;
    // Attach reconciles by serial. a6010001 stays the same unit object, moves to index 1, keeps
    // its open handle and takes the new unpowered state. a6010002 is gone, so its handle dies.
    usb.Attach({Device("a6010003"), off});
    ASSERT_EQ(usb.DeviceCount(), 2u);
    EXPECT_EQ(usb.Unit(1), first);  // the same unit, now second in the list
    EXPECT_TRUE(usb.IsOpen(1));
    EXPECT_FALSE(first->Box().Powered());
    fd::DWORD queued = 0;
    EXPECT_EQ(usb.GetQueueStatus(h1, &queued), FtStatus::Ok);
    EXPECT_EQ(usb.GetQueueStatus(h2, &queued), FtStatus::InvalidHandle);  // unplugged
    // FindUnit looks up by serial and gives null for a device no longer attached.
    EXPECT_EQ(usb.FindUnit("a6010003"), usb.Unit(0));
    EXPECT_EQ(usb.FindUnit("a6010002"), nullptr);
}

TEST(SimFtd2xx, EntryTableHasEveryNameAndAnswersNotSupported)
{
    const auto& table = SimFtd2xxEntryPoints();
    // Every slot in the table is filled, even for functions the simulation does not implement.
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_NE(table[i], nullptr) << fd::kEntryPoints[i];

    auto entry = [&table](const char* name) { return table[fd::EntryIndex(name)]; };
    using SetBaudRate = fd::FT_STATUS (*)(fd::FT_HANDLE, fd::DWORD);
    using ReadFile = int (*)(fd::FT_HANDLE, void*, fd::DWORD, fd::DWORD*, void*);
    using CreateFile = fd::FT_HANDLE (*)(const char*, fd::DWORD, fd::DWORD, void*, fd::DWORD, fd::DWORD, void*);
    // Unimplemented calls fail in their own return convention. A status function returns
    // NotSupported, a W32 read returns 0, and W32 CreateFile returns the all-ones invalid handle.
    EXPECT_EQ(reinterpret_cast<SetBaudRate>(entry("FT_SetBaudRate"))(nullptr, 9600), FtStatus::NotSupported);
    EXPECT_EQ(reinterpret_cast<ReadFile>(entry("FT_W32_ReadFile"))(nullptr, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(reinterpret_cast<CreateFile>(entry("FT_W32_CreateFile"))(nullptr, 0, 0, nullptr, 0, 0, nullptr),
              reinterpret_cast<fd::FT_HANDLE>(~uintptr_t(0)));
}

TEST(SimFtd2xx, NothingAttachedWithoutAnInstalledLibrary)
{
    // The function table forwards to whichever simulated library is installed. With none
    // installed, the list is empty and opening fails.
    ASSERT_EQ(InstalledSimFtd2xx(), nullptr);
    const zepa::Ftd2xxFunctions f = SimFtd2xxFunctions();
    fd::DWORD count = 7;
    EXPECT_EQ(f.listDevices(&count, nullptr, fd::kListNumberOnly), fd::kOk);
    EXPECT_EQ(count, 0u);
    fd::FT_HANDLE h = nullptr;
    EXPECT_NE(f.open(0, &h), fd::kOk);

    zepa::FakeClock clock;
    // Installs nest like a stack: leaving an inner scope restores the outer instance, and leaving
    // the last scope clears it.
    SimFtd2xx outer(clock), inner(clock);
    outer.AddUnit("a6010001");
    {
        SimFtd2xxInstall a(outer);
        {
            SimFtd2xxInstall b(inner);
            EXPECT_EQ(InstalledSimFtd2xx(), &inner);
        }
        EXPECT_EQ(InstalledSimFtd2xx(), &outer);
        EXPECT_EQ(f.listDevices(&count, nullptr, fd::kListNumberOnly), fd::kOk);
        EXPECT_EQ(count, 1u);
    }
    EXPECT_EQ(InstalledSimFtd2xx(), nullptr);
}

TEST(SimFtd2xx, BindingTakesTheInProcessTable)
{
    // The rig binds the in-process table, so there is no shared library handle. Binding the table
    // again is also accepted.
    VxUsbRig rig({"a6010001", "a6010002"});
    ASSERT_TRUE(rig.binding.IsBound());
    EXPECT_EQ(rig.binding.LibraryHandle(), nullptr);
    EXPECT_EQ(rig.binding.BindEntryPoints(SimFtd2xxEntryPoints()), zepa::Ftd2xxBindResult::Bound);
    EXPECT_EQ(rig.binding.CountDevices(), 2u);

    std::vector<int32_t> matches;
    int index = 5;
    zepa::FtMatchSummary summary;
    rig.binding.FindDevices(kVendor, kProduct, "a601????", matches, &index, &summary);
    EXPECT_EQ(matches, (std::vector<int32_t>{0x010001, 0x010002}));
    // Two units match the wildcard, so no single index is chosen, while summary.total still counts
    // both.
    EXPECT_EQ(index, -1);  // two units: no unique match
    EXPECT_EQ(summary.total, 2u);
    rig.binding.FindDevices(kVendor, kProduct, "a6010002", matches, &index);
    EXPECT_EQ(index, 1);
    // FindDevices opens devices to inspect them and must close every one before returning.
    EXPECT_FALSE(rig.usb.IsOpen(0) || rig.usb.IsOpen(1));  // the search closes what it opened

    // The completeness rule holds for in-process tables too.
    auto table = SimFtd2xxEntryPoints();
    // Dropping the two device-info-list functions still binds. Dropping FT_W32_WaitCommEvent as
    // well makes the table incomplete, which leaves the binding unbound and counting nothing.
    table[fd::EntryIndex("FT_CreateDeviceInfoList")] = nullptr;
    table[fd::EntryIndex("FT_GetDeviceInfoList")] = nullptr;
    zepa::HwFtd2xxEx older;
    EXPECT_EQ(older.BindEntryPoints(table), zepa::Ftd2xxBindResult::Bound);
    table[fd::EntryIndex("FT_W32_WaitCommEvent")] = nullptr;
    zepa::HwFtd2xxEx broken;
    EXPECT_EQ(broken.BindEntryPoints(table), zepa::Ftd2xxBindResult::Incomplete);
    EXPECT_FALSE(broken.IsBound());
    EXPECT_EQ(broken.CountDevices(), 0u);
}

TEST(SimVxUsbList, EntriesAndFlags)
{
    struct Case {
        const char* text;
        std::vector<std::string> serials;
    };
    // Entries are split on commas and trimmed, and blank entries vanish. An entry with an unknown
    // flag, a short id, a trailing colon, an inner space or a serial of 16 characters is dropped
    // on its own, while its neighbours stay.
    const Case cases[] = {
        {"a6010001,a6010002", {"a6010001", "a6010002"}},
        {" a6010001 , ,a601FFFF,", {"a6010001", "a601FFFF"}},
        {"", {}},
        {"a6010001:bogus,a6010002:id=123,a6010003:", {}},
        {"0123456789abcdef,0123456789abcde", {"0123456789abcde"}},  // 16 characters do not fit
        {"a60 10001,a6010001:off:locked", {"a6010001"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> serials;
        for (const auto& d : ParseSimVxUsbList(c.text)) serials.push_back(d.serial);
        EXPECT_EQ(serials, c.serials) << c.text;
    }
    // Flags can be chained. The id is read as hex, so 04036001 gives 0x04036001, which is not the
    // VXUSB id.
    const auto d = ParseSimVxUsbList("a6010001:off:locked,FT000001:id=04036001");
    ASSERT_EQ(d.size(), 2u);
    // off clears boxPowered, and an entry without off stays powered.
    EXPECT_FALSE(d[0].boxPowered);
    EXPECT_TRUE(d[0].locked);
    EXPECT_TRUE(d[0].IsVxUsb());
    EXPECT_TRUE(d[1].boxPowered);
    EXPECT_EQ(d[1].id, 0x04036001u);
    EXPECT_FALSE(d[1].IsVxUsb());
}

}  // namespace
}  // namespace vxusbtest
