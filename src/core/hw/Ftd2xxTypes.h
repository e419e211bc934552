#pragma once
// The part of the D2XX interface of the USB-serial chip's library that the program calls: types,
// status and flag values and the signatures of the functions used. Both the real libftd2xx.so and our
// simulated one are reached through these.

#include <cstdint>

namespace zepa::ftd2xx {

using FT_STATUS = uint32_t;
using FT_HANDLE = void*;
using DWORD = uint32_t;

constexpr FT_STATUS kOk = 0;
constexpr DWORD kListNumberOnly = 0x80000000;  // FT_ListDevices: only count the devices
constexpr DWORD kListByIndex = 0x40000000;     // FT_ListDevices: one device, its index in the first argument
constexpr DWORD kOpenBySerialNumber = 1;       // with kListByIndex: list the serial number
constexpr DWORD kPurgeRx = 1;
constexpr DWORD kPurgeTx = 2;
// Room the library fills for a serial number or description (FT_GetDeviceInfo).
constexpr int kInfoTextSize = 64;

using FnOpen = FT_STATUS (*)(int deviceNumber, FT_HANDLE* handle);
using FnListDevices = FT_STATUS (*)(void* arg1, void* arg2, DWORD flags);
// The device type is an unsigned long in some builds of the library: callers give it 8 bytes.
using FnGetDeviceInfo = FT_STATUS (*)(FT_HANDLE handle, void* deviceType, DWORD* id, char* serialNumber,
                                      char* description, void* reserved);
using FnClose = FT_STATUS (*)(FT_HANDLE handle);
using FnRead = FT_STATUS (*)(FT_HANDLE handle, void* buffer, DWORD bytesToRead, DWORD* bytesReturned);
using FnWrite = FT_STATUS (*)(FT_HANDLE handle, void* buffer, DWORD bytesToWrite, DWORD* bytesWritten);
using FnPurge = FT_STATUS (*)(FT_HANDLE handle, DWORD mask);
using FnGetQueueStatus = FT_STATUS (*)(FT_HANDLE handle, DWORD* rxBytes);
using FnSetLatencyTimer = FT_STATUS (*)(FT_HANDLE handle, uint8_t latencyMs);

}  // namespace zepa::ftd2xx
