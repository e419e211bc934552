#pragma once
// The D2XX functions the program uses (and a few plain neighbours) over a UsbSerialBus, with the
// library's handles, status codes and receive queue. libftd2xx.so of the libftdi1 build exports them;
// tests drive it with made-up chips.

#include "ftdi/UsbSerialBus.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace zepa::ftdi {

using FT_STATUS = uint32_t;
using FT_HANDLE = void*;
using DWORD = uint32_t;

namespace status {
constexpr FT_STATUS kOk = 0;
constexpr FT_STATUS kInvalidHandle = 1;
constexpr FT_STATUS kDeviceNotFound = 2;
constexpr FT_STATUS kDeviceNotOpened = 3;
constexpr FT_STATUS kIoError = 4;
constexpr FT_STATUS kInvalidParameter = 6;
constexpr FT_STATUS kInvalidBaudRate = 7;
constexpr FT_STATUS kInvalidArgs = 16;
constexpr FT_STATUS kNotSupported = 17;
constexpr FT_STATUS kOtherError = 18;
}  // namespace status

namespace flags {
constexpr DWORD kListNumberOnly = 0x80000000;
constexpr DWORD kListByIndex = 0x40000000;
constexpr DWORD kListAll = 0x20000000;
constexpr DWORD kOpenBySerialNumber = 1;
constexpr DWORD kOpenByDescription = 2;
constexpr DWORD kPurgeRx = 1;
constexpr DWORD kPurgeTx = 2;
}  // namespace flags

// Room the callers give for a serial number or description.
constexpr std::size_t kInfoTextSize = 64;

class D2xxLibrary {
public:
    // A read that was given no time-out waits this long at most for its bytes, not for ever.
    static constexpr uint32_t kDefaultReadTimeoutMs = 5000;

    // `nowMs` is a steady clock in milliseconds; reads wait against it.
    D2xxLibrary(std::unique_ptr<UsbSerialBus> bus, std::function<uint64_t()> nowMs);
    ~D2xxLibrary();

    FT_STATUS ListDevices(void* arg1, void* arg2, DWORD flags);
    FT_STATUS Open(int index, FT_HANDLE* handle);
    FT_STATUS Close(FT_HANDLE handle);
    FT_STATUS GetDeviceInfo(FT_HANDLE handle, void* deviceType, DWORD* id, char* serial, char* description);
    FT_STATUS Read(FT_HANDLE handle, void* buffer, DWORD toRead, DWORD* read);
    FT_STATUS Write(FT_HANDLE handle, const void* buffer, DWORD toWrite, DWORD* written);
    FT_STATUS Purge(FT_HANDLE handle, DWORD mask);
    FT_STATUS GetQueueStatus(FT_HANDLE handle, DWORD* queued);
    FT_STATUS SetLatencyTimer(FT_HANDLE handle, uint8_t milliseconds);
    FT_STATUS GetLatencyTimer(FT_HANDLE handle, uint8_t* milliseconds);
    FT_STATUS SetTimeouts(FT_HANDLE handle, DWORD readMs, DWORD writeMs);
    FT_STATUS SetBaudRate(FT_HANDLE handle, DWORD baud);
    FT_STATUS SetDtr(FT_HANDLE handle, bool on);
    FT_STATUS SetRts(FT_HANDLE handle, bool on);
    FT_STATUS ResetDevice(FT_HANDLE handle);

private:
    struct Opened {
        UsbSerialInfo info;
        std::unique_ptr<UsbSerialDevice> device;
        std::deque<uint8_t> received;  // bytes the chip sent that nobody has read yet
        uint32_t readTimeoutMs = kDefaultReadTimeoutMs;
    };

    Opened* Find(FT_HANDLE handle);
    // Takes what the chip has sent into the queue; false when the link failed.
    bool Pull(Opened& opened);
    FT_STATUS ListOne(std::size_t index, char* text, DWORD flags);
    FT_STATUS Simple(FT_HANDLE handle, const std::function<bool(UsbSerialDevice&)>& call);

    std::mutex mutex_;
    std::unique_ptr<UsbSerialBus> bus_;
    std::function<uint64_t()> nowMs_;
    std::map<FT_HANDLE, std::unique_ptr<Opened>> opened_;
};

}  // namespace zepa::ftdi
