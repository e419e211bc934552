/*
 * Finds and opens USB-serial chips through libftdi and libusb. List searches libftdi's default
 * ids, the kVxUsbVendor/kVxUsbProduct pair and any pairs read from the kExtraIdsVariable
 * environment variable. It keeps a libusb reference to each chip in devices_, in the same order as
 * the returned infos. Open takes an index into that latest list, so a List must come first. Each
 * opened chip gets its own ftdi_context, apart from the bus's listing context, and its
 * LibftdiDevice closes and frees it when destroyed.
 */
#include "ftdi/LibftdiBus.h"

#include "ftdi/UsbIds.h"

#include <ftdi.h>
#include <libusb.h>

#include <array>
#include <cstdlib>

namespace zepa::ftdi {

namespace {

// The VXUSB's own USB id; FTDI's are what libftdi looks for when given none.
constexpr uint16_t kVxUsbVendor = 0xA600;
constexpr uint16_t kVxUsbProduct = 0xA002;
// Size of the description and serial buffers given to ftdi_usb_get_strings; D2xxLibrary later cuts
// them to 16 or 64 bytes.
constexpr int kTextRoom = 128;

// bcdDevice tells the chip apart before it is opened.
uint32_t DeviceTypeFromRelease(uint16_t release)
{
    // Only the high byte of bcdDevice matters: 0x0600 gives 5, and any unlisted high byte gives 3.
    switch (release >> 8) {
    case 0x02: return 1;
    case 0x04: return 0;
    case 0x05: return 4;
    case 0x06: return 5;
    case 0x07: return 6;
    case 0x08: return 7;
    case 0x09: return 8;
    case 0x10: return 9;
    default: return 3;
    }
}

class LibftdiDevice final : public UsbSerialDevice {
public:
    explicit LibftdiDevice(ftdi_context* context) : context_(context) {}
    ~LibftdiDevice() override
    {
        ftdi_usb_close(context_);
        ftdi_free(context_);
    }
    // Copying is deleted so that the owned context is closed and freed exactly once.
    LibftdiDevice(const LibftdiDevice&) = delete;
    LibftdiDevice& operator=(const LibftdiDevice&) = delete;

    int Read(uint8_t* buffer, std::size_t size) override
    {
        // Gives libftdi's result unchanged: a byte count, 0 when nothing waits, or a negative
        // error.
        return ftdi_read_data(context_, buffer, static_cast<int>(size));
    }
    int Write(const uint8_t* buffer, std::size_t size) override
    {
        return ftdi_write_data(context_, buffer, static_cast<int>(size));
    }
    // These libftdi calls return 0 on success, which the comparisons turn into true.
    bool FlushReceive() override { return ftdi_tciflush(context_) == 0; }
    bool FlushTransmit() override { return ftdi_tcoflush(context_) == 0; }
    bool SetLatency(uint8_t milliseconds) override { return ftdi_set_latency_timer(context_, milliseconds) == 0; }
    std::optional<uint8_t> Latency() override
    {
        unsigned char latency = 0;
        if (ftdi_get_latency_timer(context_, &latency) != 0) return std::nullopt;
        return latency;
    }
    bool SetBaudRate(uint32_t baud) override { return ftdi_set_baudrate(context_, static_cast<int>(baud)) == 0; }
    bool SetDtr(bool on) override { return ftdi_setdtr(context_, on ? 1 : 0) == 0; }
    bool SetRts(bool on) override { return ftdi_setrts(context_, on ? 1 : 0) == 0; }
    bool Reset() override { return ftdi_usb_reset(context_) == 0; }

private:
    ftdi_context* context_;
};

}  // namespace

// ftdi_new may give null. List then answers nullopt, and the destructor skips the free.
LibftdiBus::LibftdiBus() : context_(ftdi_new()) {}

LibftdiBus::~LibftdiBus()
{
    ForgetDevices();
    if (context_) ftdi_free(context_);
}

// Releases the references List took; every List starts here, so indices from an earlier List no
// longer apply.
void LibftdiBus::ForgetDevices()
{
    for (libusb_device* device : devices_) libusb_unref_device(device);
    devices_.clear();
}

std::optional<std::vector<UsbSerialInfo>> LibftdiBus::List()
{
    ForgetDevices();
    if (!context_) return std::nullopt;

    // 0:0 is FTDI's own ids to libftdi.
    std::vector<std::pair<uint16_t, uint16_t>> ids = {{0, 0}, {kVxUsbVendor, kVxUsbProduct}};
    if (const char* extra = std::getenv(kExtraIdsVariable)) {
        // Extra pairs go after the built-in ones, so chips found by the built-in ids come first in
        // the list.
        for (const auto& id : ParseUsbIds(extra)) ids.push_back(id);
    }

    std::vector<UsbSerialInfo> found;
    bool reached = false;
    for (const auto& [vendor, product] : ids) {
        ftdi_device_list* list = nullptr;
        // A failed search only skips its pair. The result is nullopt only when every search
        // failed; when one ran and found nothing, it is an empty list.
        if (ftdi_usb_find_all(context_, &list, vendor, product) < 0) continue;
        reached = true;
        for (ftdi_device_list* entry = list; entry; entry = entry->next) {
            libusb_device_descriptor descriptor{};
            if (libusb_get_device_descriptor(entry->dev, &descriptor) != 0) continue;
            // A pair given twice, or an FTDI id named again, lists the chip once.
            bool known = false;
            // Compares libusb_device pointers, so one physical chip matched by two pairs is kept
            // once.
            for (libusb_device* device : devices_) known = known || device == entry->dev;
            if (known) continue;

            UsbSerialInfo info;
            info.vendorId = descriptor.idVendor;
            info.productId = descriptor.idProduct;
            info.deviceType = DeviceTypeFromRelease(descriptor.bcdDevice);
            std::array<char, kTextRoom> description{};
            std::array<char, kTextRoom> serial{};
            // Reading the strings needs access to the device; without it they stay empty.
            if (ftdi_usb_get_strings(context_, entry->dev, nullptr, 0, description.data(), kTextRoom, serial.data(),
                                     kTextRoom) == 0) {
                info.description = description.data();
                info.serial = serial.data();
            }
            // The reference is taken before ftdi_list_free, so the device stays valid for a later
            // Open.
            devices_.push_back(libusb_ref_device(entry->dev));
            found.push_back(std::move(info));
        }
        ftdi_list_free(&list);
    }
    if (!reached) return std::nullopt;
    return found;
}

std::unique_ptr<UsbSerialDevice> LibftdiBus::Open(std::size_t index)
{
    // An index past the latest list gives null, which D2xxLibrary reports as kDeviceNotOpened.
    if (index >= devices_.size()) return nullptr;
    ftdi_context* context = ftdi_new();
    if (!context) return nullptr;
    if (ftdi_usb_open_dev(context, devices_[index]) != 0) {
        // No LibftdiDevice owns the context yet, so it is freed here on failure.
        ftdi_free(context);
        return nullptr;
    }
    return std::make_unique<LibftdiDevice>(context);
}

}  // namespace zepa::ftdi
