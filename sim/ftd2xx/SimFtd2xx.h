#pragma once
// The simulated D2XX library: the FTDI devices attached to the simulated machine and the calls the
// program makes on them, with the library's own status codes. Each device with the VXUSB's USB id is
// a VxUsbUnit (firmware and VX Beta); devices with another id stand for other FTDI equipment, which
// opens but does not answer.
//
// Reads never wait: the unit answers while FT_Write runs, so whatever is not queued by then will not
// come, and FT_Read returns what there is, as the library does when its read time-out expires.

#include "core/hw/Ftd2xxTypes.h"
#include "core/platform/Clock.h"
#include "sim/vx/VxBox.h"
#include "sim/vxusb/VxUsbUnit.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zepa::sim {

// The library's status codes beyond FT_OK.
namespace FtStatus {
using zepa::ftd2xx::FT_STATUS;
constexpr FT_STATUS Ok = 0;
constexpr FT_STATUS InvalidHandle = 1;
constexpr FT_STATUS DeviceNotFound = 2;
constexpr FT_STATUS DeviceNotOpened = 3;
constexpr FT_STATUS IoError = 4;
constexpr FT_STATUS InvalidParameter = 6;
constexpr FT_STATUS NotSupported = 17;
}  // namespace FtStatus

// FT_ListDevices flags.
namespace FtList {
constexpr uint32_t NumberOnly = 0x80000000;
constexpr uint32_t ByIndex = 0x40000000;
constexpr uint32_t All = 0x20000000;
constexpr uint32_t BySerialNumber = 1;
constexpr uint32_t ByDescription = 2;
constexpr uint32_t ByLocation = 4;
}  // namespace FtList

// The USB identity of a VXUSB: vendor id 0xA600, product id 0xA002.
constexpr uint32_t kVxUsbUsbId = 0xA600A002;
constexpr const char* kVxUsbDescription = "VXUSB";
// The chip's device type as FT_GetDeviceInfo reports it (an FT245BM-class chip).
constexpr uint32_t kVxUsbDeviceType = 0;
// Room the library fills for a serial number (15 characters and the terminating zero).
constexpr std::size_t kFtSerialRoom = 16;
constexpr uint8_t kFtDefaultLatencyMs = 16;

struct SimFtdiDeviceSpec {
    std::string serial;          // at most 15 characters
    uint32_t id = kVxUsbUsbId;   // vendor id in the high half, product id in the low half
    bool locked = false;         // held open by another program: FT_Open fails
    bool boxPowered = true;      // the VX Beta behind the unit is switched on

    bool IsVxUsb() const { return id == kVxUsbUsbId; }
};

class SimFtd2xx {
public:
    explicit SimFtd2xx(zepa::Clock& clock, VxBoxOptions boxOptions = {});
    SimFtd2xx(const SimFtd2xx&) = delete;
    SimFtd2xx& operator=(const SimFtd2xx&) = delete;

    // ---- The simulated machine -----------------------------------------------------------------
    // Plugs in exactly these devices, in this order. A device already attached (same serial number
    // and id) stays as it is, open or not, with its unit's state; the others are unplugged, and their
    // handles become invalid.
    void Attach(const std::vector<SimFtdiDeviceSpec>& devices);
    VxUsbUnit& AddUnit(const std::string& serial);
    std::size_t DeviceCount() const;
    // The unit behind device `index` or with this serial number; nullptr when there is none.
    VxUsbUnit* Unit(std::size_t index);
    VxUsbUnit* FindUnit(const std::string& serial);
    bool IsOpen(std::size_t index) const;
    uint8_t LatencyTimer(std::size_t index) const;

    // ---- The D2XX calls ------------------------------------------------------------------------
    using FT_STATUS = zepa::ftd2xx::FT_STATUS;
    using FT_HANDLE = zepa::ftd2xx::FT_HANDLE;
    using DWORD = zepa::ftd2xx::DWORD;

    FT_STATUS ListDevices(void* arg1, void* arg2, DWORD flags);
    FT_STATUS Open(int index, FT_HANDLE* handle);
    FT_STATUS Close(FT_HANDLE handle);
    // The device type is written as 32 bits.
    FT_STATUS GetDeviceInfo(FT_HANDLE handle, void* type, DWORD* id, char* serial, char* description);
    FT_STATUS Read(FT_HANDLE handle, void* buffer, DWORD toRead, DWORD* read);
    FT_STATUS Write(FT_HANDLE handle, const void* buffer, DWORD toWrite, DWORD* written);
    FT_STATUS Purge(FT_HANDLE handle, DWORD mask);
    FT_STATUS GetQueueStatus(FT_HANDLE handle, DWORD* queued);
    FT_STATUS SetLatencyTimer(FT_HANDLE handle, uint8_t milliseconds);

private:
    struct Device {
        SimFtdiDeviceSpec spec;
        std::unique_ptr<VxUsbUnit> unit;  // nullptr: not a VXUSB
        uintptr_t handle = 0;             // 0 while closed
        uint8_t latencyMs = kFtDefaultLatencyMs;
    };

    std::unique_ptr<Device> MakeDevice(const SimFtdiDeviceSpec& spec);
    Device* Find(FT_HANDLE handle);
    FT_STATUS ListOne(const Device& d, DWORD index, void* out, DWORD what) const;

    zepa::Clock& clock_;
    VxBoxOptions boxOptions_;
    std::vector<std::unique_ptr<Device>> devices_;
    uintptr_t nextHandle_ = 1;
    // The real library may be called from several threads; the simulation is not reentrant.
    mutable std::recursive_mutex mutex_;
};

}  // namespace zepa::sim
