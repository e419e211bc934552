// The D2XX functions of the libftdi1 library over made-up USB-serial chips: listing, opening, the
// receive queue and reads with their time-out, purges and settings, failures of the link, and the
// program's device search through them.

#include "ftdi/D2xxLibrary.h"
#include "ftdi/UsbIds.h"

#include "core/hw/HwFtd2xxEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zepa::test {
namespace {

using namespace zepa::ftdi;

// One simulated USB-serial chip. It is owned by FakeBus and shared by reference with any
// FakeDevice opened on it, so tests read and change its state directly through Unit() or
// bus->chips.
struct FakeChip {
    UsbSerialInfo info;
    bool locked = false;     // held by another program
    bool linkFails = false;  // unplugged while open
    // Bytes the chip has yet to send to the host, handed out at most piece bytes per Read.
    std::deque<uint8_t> toHost;
    std::size_t piece = 64;  // bytes that arrive per USB transfer
    // Everything the host wrote, in order.
    std::vector<uint8_t> fromHost;
    // Milliseconds that a Read with nothing to deliver adds to the fake clock. It starts at 16 and
    // is changed by SetLatency.
    uint8_t latency = 16;
    int rxFlushes = 0;
    int txFlushes = 0;
    // Set while a FakeDevice exists for this chip. Open refuses a second device, and the last test
    // checks that the search closed every chip.
    bool open = false;
};

class FakeDevice final : public UsbSerialDevice {
public:
    // The device marks its chip open for its whole lifetime, so destroying the device is what the
    // tests see as closing.
    FakeDevice(FakeChip& chip, uint64_t& now) : chip_(chip), now_(now) { chip_.open = true; }
    ~FakeDevice() override { chip_.open = false; }

    // The only place where fake time moves, so read time-outs pass only through empty transfers.
    int Read(uint8_t* buffer, std::size_t size) override
    {
        if (chip_.linkFails) return -1;
        // Example: with piece 2, five queued bytes and a large buffer, successive calls return 2,
        // 2, 1 and then 0.
        const std::size_t count = std::min({size, chip_.piece, chip_.toHost.size()});
        // A transfer without data comes back after the chip's latency.
        if (count == 0) now_ += chip_.latency;
        for (std::size_t i = 0; i < count; ++i) {
            buffer[i] = chip_.toHost.front();
            chip_.toHost.pop_front();
        }
        return static_cast<int>(count);
    }
    int Write(const uint8_t* buffer, std::size_t size) override
    {
        if (chip_.linkFails) return -1;
        // Accepts every byte at once, so a write never comes back short.
        chip_.fromHost.insert(chip_.fromHost.end(), buffer, buffer + size);
        return static_cast<int>(size);
    }
    bool FlushReceive() override
    {
        ++chip_.rxFlushes;
        // Drops the bytes still in the chip. The library must also drop its own queue for the
        // purge test to see 0.
        chip_.toHost.clear();
        return !chip_.linkFails;
    }
    bool FlushTransmit() override
    {
        ++chip_.txFlushes;
        return !chip_.linkFails;
    }
    bool SetLatency(uint8_t ms) override
    {
        chip_.latency = ms;
        return !chip_.linkFails;
    }
    // Answers even when the link fails, unlike the setters.
    std::optional<uint8_t> Latency() override { return chip_.latency; }
    bool SetBaudRate(uint32_t) override { return !chip_.linkFails; }
    bool SetDtr(bool) override { return !chip_.linkFails; }
    bool SetRts(bool) override { return !chip_.linkFails; }
    bool Reset() override { return !chip_.linkFails; }

private:
    FakeChip& chip_;
    uint64_t& now_;
};

class FakeBus final : public UsbSerialBus {
public:
    explicit FakeBus(uint64_t& now) : now_(now) {}
    // A deque keeps references to existing chips valid when a test pushes another, and
    // FakeDevice's chip reference depends on that.
    std::deque<FakeChip> chips;
    // Makes List fail, like a bus that cannot be enumerated.
    bool unreachable = false;

    std::optional<std::vector<UsbSerialInfo>> List() override
    {
        if (unreachable) return std::nullopt;
        std::vector<UsbSerialInfo> infos;
        for (const FakeChip& chip : chips) infos.push_back(chip.info);
        return infos;
    }
    std::unique_ptr<UsbSerialDevice> Open(std::size_t index) override
    {
        // Returns null for an index past the end, a locked chip or one already open. The library
        // has to tell these apart, because the open test expects DeviceNotFound only past the end.
        if (index >= chips.size() || chips[index].locked || chips[index].open) return nullptr;
        return std::make_unique<FakeDevice>(chips[index], now_);
    }

private:
    uint64_t& now_;
};

FakeChip Chip(uint16_t vendor, uint16_t product, const std::string& serial, const std::string& description = "VXUSB")
{
    FakeChip chip;
    // Fields in order: vendor, product, 5 (which comes back as the device type in the info test),
    // serial and description.
    chip.info = {vendor, product, 5, serial, description};
    return chip;
}

class D2xxOverUsb : public ::testing::Test {
protected:
    D2xxOverUsb()
    {
        // The library takes ownership of the bus. The raw pointer stays usable for as long as
        // library lives.
        auto owned = std::make_unique<FakeBus>(now);
        bus = owned.get();
        // The library's clock reads the fixture's now, the same variable FakeDevice advances, so
        // time-outs are measured in fake milliseconds.
        library = std::make_unique<D2xxLibrary>(std::move(owned), [this] { return now; });
        // Chip 0 has other ids than the searched unit. Chip 1 is the unit that Unit() and OpenUnit
        // use.
        bus->chips.push_back(Chip(0x0403, 0x6001, "FT123456", "USB Serial"));
        bus->chips.push_back(Chip(0xA600, 0xA002, "a6010001"));
    }

    FT_HANDLE OpenUnit()
    {
        FT_HANDLE handle = nullptr;
        // EXPECT is used because a gtest ASSERT cannot appear in a function that returns a value.
        // A failed open returns whatever the library left in handle.
        EXPECT_EQ(library->Open(1, &handle), status::kOk);
        return handle;
    }
    FakeChip& Unit() { return bus->chips[1]; }

    uint64_t now = 1000;
    FakeBus* bus = nullptr;
    std::unique_ptr<D2xxLibrary> library;
};

TEST_F(D2xxOverUsb, ListsTheChipsByNumberIndexAndAll)
{
    DWORD count = 99;
    // In number-only mode the count is written through the first argument, and the preset 99 shows
    // that it was overwritten.
    EXPECT_EQ(library->ListDevices(&count, nullptr, flags::kListNumberOnly), status::kOk);
    EXPECT_EQ(count, 2u);

    struct Case {
        uintptr_t index;
        DWORD flags;
        FT_STATUS status;
        const char* text;
    };
    // With ListByIndex the first argument is the index itself, cast to a pointer, and the text
    // goes to the second. Index 2 is past the two chips and leaves the buffer empty.
    const Case cases[] = {
        {0, flags::kListByIndex | flags::kOpenBySerialNumber, status::kOk, "FT123456"},
        {1, flags::kListByIndex | flags::kOpenBySerialNumber, status::kOk, "a6010001"},
        {0, flags::kListByIndex | flags::kOpenByDescription, status::kOk, "USB Serial"},
        {2, flags::kListByIndex | flags::kOpenBySerialNumber, status::kDeviceNotFound, ""},
    };
    for (const Case& c : cases) {
        char text[kInfoTextSize + 1] = {};
        EXPECT_EQ(library->ListDevices(reinterpret_cast<void*>(c.index), text, c.flags), c.status) << c.index;
        EXPECT_STREQ(text, c.text) << c.index;
    }

    char first[kInfoTextSize] = {};
    char second[kInfoTextSize] = {};
    // ListAll takes an array of buffers ended by a null pointer, with the count as the second
    // argument.
    char* buffers[] = {first, second, nullptr};
    count = 0;
    EXPECT_EQ(library->ListDevices(buffers, &count, flags::kListAll | flags::kOpenBySerialNumber), status::kOk);
    EXPECT_EQ(count, 2u);
    EXPECT_STREQ(second, "a6010001");

    // A null count pointer is rejected.
    EXPECT_EQ(library->ListDevices(nullptr, nullptr, flags::kListNumberOnly), status::kInvalidParameter);
    bus->unreachable = true;
    // On an unreachable bus the listing fails with some status other than Ok.
    EXPECT_NE(library->ListDevices(&count, nullptr, flags::kListNumberOnly), status::kOk);
}

TEST_F(D2xxOverUsb, OpenGivesTheChipsIdAndStrings)
{
    FT_HANDLE handle = OpenUnit();
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(Unit().open);
    // The type has the room of an unsigned long in some builds: only 4 bytes are written.
    uint64_t type = 0xFFFFFFFF00000000ull;
    DWORD id = 0;
    char serial[kInfoTextSize + 1];
    char description[kInfoTextSize + 1];
    std::memset(serial, 'x', sizeof serial);
    ASSERT_EQ(library->GetDeviceInfo(handle, &type, &id, serial, description), status::kOk);
    // The vendor goes in the high 16 bits and the product in the low 16: 0xA600 and 0xA002 give
    // 0xA600A002.
    EXPECT_EQ(id, 0xA600A002u);
    // Only the low 4 bytes changed from their preset value.
    EXPECT_EQ(type, 0xFFFFFFFF00000005ull);
    EXPECT_STREQ(serial, "a6010001");
    EXPECT_STREQ(description, "VXUSB");

    // A second open of the same chip, a chip held elsewhere, an index past the end.
    FT_HANDLE other = reinterpret_cast<FT_HANDLE>(1);
    EXPECT_EQ(library->Open(1, &other), status::kDeviceNotOpened);
    EXPECT_EQ(other, nullptr);
    bus->chips[0].locked = true;
    EXPECT_EQ(library->Open(0, &other), status::kDeviceNotOpened);
    EXPECT_EQ(library->Open(2, &other), status::kDeviceNotFound);
    EXPECT_EQ(library->Open(-1, &other), status::kDeviceNotFound);

    EXPECT_EQ(library->Close(handle), status::kOk);
    EXPECT_FALSE(Unit().open);
    DWORD queued = 0;
    // After Close the library no longer knows the handle, and every call with it is refused with
    // InvalidHandle.
    EXPECT_EQ(library->Close(handle), status::kInvalidHandle);
    EXPECT_EQ(library->GetQueueStatus(handle, &queued), status::kInvalidHandle);
    EXPECT_EQ(library->GetDeviceInfo(handle, &type, &id, serial, description), status::kInvalidHandle);
}

TEST_F(D2xxOverUsb, LongSerialNumbersFitTheLibrarysBuffer)
{
    // A 20-character serial, longer than the info buffer holds.
    bus->chips.push_back(Chip(0xA600, 0xA002, "0123456789ABCDEFGHIJ"));
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(library->Open(2, &handle), status::kOk);
    char serial[kInfoTextSize + 1];
    std::memset(serial, 'x', sizeof serial);
    ASSERT_EQ(library->GetDeviceInfo(handle, nullptr, nullptr, serial, nullptr), status::kOk);
    // Cut to 15 characters plus the terminator, so 16 bytes at most are written, and serial[16]
    // still holds the preset 'x'.
    EXPECT_STREQ(serial, "0123456789ABCDE");
    EXPECT_EQ(serial[16], 'x');
    library->Close(handle);
}

TEST_F(D2xxOverUsb, QueueFillsAsTransfersComeAndReadsKeepTheOrder)
{
    FT_HANDLE handle = OpenUnit();
    Unit().toHost = {1, 2, 3, 4, 5};
    // Two bytes per transfer, and each GetQueueStatus call pulls one transfer, so the count grows
    // 2, 4, 5 and stays at 5 once the chip is empty.
    Unit().piece = 2;
    std::vector<DWORD> seen;
    for (int i = 0; i < 4; ++i) {
        DWORD queued = 0;
        ASSERT_EQ(library->GetQueueStatus(handle, &queued), status::kOk);
        seen.push_back(queued);
    }
    EXPECT_EQ(seen, (std::vector<DWORD>{2, 4, 5, 5}));

    uint8_t buffer[8] = {};
    DWORD read = 0;
    // Three bytes come from the library's queue, which leaves 4 and 5 in it.
    ASSERT_EQ(library->Read(handle, buffer, 3, &read), status::kOk);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 3), (std::vector<uint8_t>{1, 2, 3}));
    // Bytes still on their way are waited for.
    Unit().toHost = {6, 7};
    ASSERT_EQ(library->Read(handle, buffer, 4, &read), status::kOk);
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{4, 5, 6, 7}));
    library->Close(handle);
}

TEST_F(D2xxOverUsb, ReadsEndAtTheirTimeOutWithWhatCame)
{
    FT_HANDLE handle = OpenUnit();
    uint8_t buffer[8] = {};
    DWORD read = 99;

    // No time-out given: a read of bytes that never come still ends.
    Unit().toHost = {9};
    // Only one byte exists, so the read polls empty transfers, each adding 16 ms, until the
    // default time-out passes. The upper bound of 100 ms checks that it stops soon after.
    uint64_t start = now;
    ASSERT_EQ(library->Read(handle, buffer, 4, &read), status::kOk);
    EXPECT_EQ(read, 1u);
    EXPECT_EQ(buffer[0], 9);
    EXPECT_GE(now - start, D2xxLibrary::kDefaultReadTimeoutMs);
    EXPECT_LT(now - start, D2xxLibrary::kDefaultReadTimeoutMs + 100);

    // With a 100 ms read time-out and nothing to deliver, the read returns 0 bytes after at least
    // 100 ms and less than 200 ms.
    ASSERT_EQ(library->SetTimeouts(handle, 100, 100), status::kOk);
    start = now;
    ASSERT_EQ(library->Read(handle, buffer, 4, &read), status::kOk);
    EXPECT_EQ(read, 0u);
    EXPECT_GE(now - start, 100u);
    EXPECT_LT(now - start, 200u);

    // A zero-byte read succeeds with a count of 0.
    ASSERT_EQ(library->Read(handle, buffer, 0, &read), status::kOk);
    EXPECT_EQ(read, 0u);
    library->Close(handle);
}

TEST_F(D2xxOverUsb, WritesPurgesAndSettingsReachTheChip)
{
    FT_HANDLE handle = OpenUnit();
    uint8_t bytes[] = {0x10, 0x20, 0x30};
    DWORD written = 0;
    ASSERT_EQ(library->Write(handle, bytes, 3, &written), status::kOk);
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(Unit().fromHost, (std::vector<uint8_t>{0x10, 0x20, 0x30}));

    // Purging the receive side drops what was queued here as well as in the chip.
    Unit().toHost = {1, 2, 3};
    DWORD queued = 0;
    ASSERT_EQ(library->GetQueueStatus(handle, &queued), status::kOk);
    ASSERT_EQ(queued, 3u);
    // {4} replaces what was left in the chip, so the purge must drop both the three bytes already
    // queued and this one.
    Unit().toHost = {4};
    ASSERT_EQ(library->Purge(handle, flags::kPurgeRx), status::kOk);
    ASSERT_EQ(library->GetQueueStatus(handle, &queued), status::kOk);
    EXPECT_EQ(queued, 0u);
    EXPECT_EQ(Unit().rxFlushes, 1);
    EXPECT_EQ(Unit().txFlushes, 0);
    // With both flags, each side is flushed once more.
    ASSERT_EQ(library->Purge(handle, flags::kPurgeRx | flags::kPurgeTx), status::kOk);
    EXPECT_EQ(Unit().rxFlushes, 2);
    EXPECT_EQ(Unit().txFlushes, 1);

    ASSERT_EQ(library->SetLatencyTimer(handle, 2), status::kOk);
    EXPECT_EQ(Unit().latency, 2);
    uint8_t latency = 0;
    ASSERT_EQ(library->GetLatencyTimer(handle, &latency), status::kOk);
    EXPECT_EQ(latency, 2);
    // A latency of 1 is rejected without reaching the chip.
    EXPECT_EQ(library->SetLatencyTimer(handle, 1), status::kInvalidParameter);
    EXPECT_EQ(Unit().latency, 2);
    // A baud rate of 0 is rejected with its own status.
    EXPECT_EQ(library->SetBaudRate(handle, 0), status::kInvalidBaudRate);
    library->Close(handle);
}

TEST_F(D2xxOverUsb, ALostLinkIsAnIoError)
{
    FT_HANDLE handle = OpenUnit();
    // From here on, every FakeDevice call except Latency fails, as if the cable were unplugged.
    Unit().linkFails = true;
    uint8_t buffer[4] = {};
    DWORD count = 0;
    EXPECT_EQ(library->GetQueueStatus(handle, &count), status::kIoError);
    EXPECT_EQ(library->Read(handle, buffer, 4, &count), status::kIoError);
    EXPECT_EQ(library->Write(handle, buffer, 4, &count), status::kIoError);
    // A failed write reports 0 bytes written.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(library->Purge(handle, flags::kPurgeRx), status::kIoError);
    EXPECT_EQ(library->SetLatencyTimer(handle, 2), status::kIoError);
    // Close still succeeds, so the handle is released after a lost link.
    EXPECT_EQ(library->Close(handle), status::kOk);
}

TEST(UsbIds, FurtherIdsFromTheEnvironment)
{
    using Ids = std::vector<std::pair<uint16_t, uint16_t>>;
    struct Case {
        const char* text;
        Ids expected;
    };
    // Entries are hex vendor:product pairs separated by commas, with either case of hex allowed
    // and a trailing comma accepted. An entry is dropped when a part is missing or not hex, when
    // the vendor is 0, when a value exceeds 16 bits, or when there is extra text such as a leading
    // space or a third field. Valid entries after a dropped one still count.
    const Case cases[] = {
        {"0403:6001,a600:A002", {{0x0403, 0x6001}, {0xA600, 0xA002}}},
        {"ffff:fffe,", {{0xFFFF, 0xFFFE}}},
        {"", {}},
        {"0403", {}},
        {"0403:", {}},
        {":6001", {}},
        {"0:6001", {}},          // no vendor has id 0
        {"10000:1,0403:6015", {{0x0403, 0x6015}}},  // too big for 16 bits
        {" 0403:6001", {}},
        {"0403:6001:1", {}},
        {"04o3:6001,1234:5678", {{0x1234, 0x5678}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseUsbIds(c.text), c.expected) << c.text;
}

// The program's device search, through entry points that call the library under test.
D2xxLibrary* searched = nullptr;
// These free functions forward to searched, so HwFtd2xxEx can bind them as D2XX entry points.
// searched must be set before the search runs.
FT_STATUS ListDevices(void* a, void* b, DWORD f) { return searched->ListDevices(a, b, f); }
FT_STATUS Open(int i, FT_HANDLE* h) { return searched->Open(i, h); }
FT_STATUS Close(FT_HANDLE h) { return searched->Close(h); }
// The last argument is accepted and ignored.
FT_STATUS GetDeviceInfo(FT_HANDLE h, void* t, DWORD* id, char* s, char* d, void*)
{
    return searched->GetDeviceInfo(h, t, id, s, d);
}
// Fills every entry point that the search does not bind to the library.
FT_STATUS Unused() { return status::kNotSupported; }

TEST_F(D2xxOverUsb, TheProgramFindsTheVxUsbAmongOtherChips)
{
    searched = library.get();
    // One slot per entry in ftd2xx::kEntryPoints. EntryIndex maps a function name to its slot.
    std::array<void*, ftd2xx::kEntryPoints.size()> entries{};
    entries.fill(reinterpret_cast<void*>(&Unused));
    entries[ftd2xx::EntryIndex("FT_ListDevices")] = reinterpret_cast<void*>(&ListDevices);
    entries[ftd2xx::EntryIndex("FT_Open")] = reinterpret_cast<void*>(&Open);
    entries[ftd2xx::EntryIndex("FT_Close")] = reinterpret_cast<void*>(&Close);
    entries[ftd2xx::EntryIndex("FT_GetDeviceInfo")] = reinterpret_cast<void*>(&GetDeviceInfo);
    HwFtd2xxEx usb;
    ASSERT_EQ(usb.BindEntryPoints(entries), Ftd2xxBindResult::Bound);

    // A second unit with the searched ids at index 2, locked so that it cannot be opened.
    bus->chips.push_back(Chip(0xA600, 0xA002, "a6010002"));
    bus->chips[2].locked = true;
    std::vector<int32_t> matches;
    // index starts at -7 so the check below shows that the search set it to 1, the position of
    // chip 1.
    int index = -7;
    FtMatchSummary summary;
    usb.FindDevices(0xA600, 0xA002, "a601????", matches, &index, &summary);
    EXPECT_EQ(matches, std::vector<int32_t>{0x010001});
    EXPECT_EQ(index, 1);
    EXPECT_EQ(summary.total, 3u);
    EXPECT_EQ(summary.sameId, 1u);
    EXPECT_EQ(summary.unopened, 1u);  // the locked unit, listed by its serial number
    for (const FakeChip& chip : bus->chips) EXPECT_FALSE(chip.open);  // every chip the search opened is closed
    // Reset so the forwarding functions do not keep pointing at a library the fixture is about to
    // destroy.
    searched = nullptr;
}

}  // namespace
}  // namespace zepa::test
