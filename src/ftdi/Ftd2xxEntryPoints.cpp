// libftd2xx.so over libftdi1: the D2XX library's 63 entry points for real USB-serial chips (the VXUSB
// among them) without the chip maker's own library. The functions the program calls, and a few plain
// neighbours, work as the library's do; every other one answers that it is not supported
// (FT_NOT_SUPPORTED, or FALSE / an invalid handle for the Win32-style ones).

#include "ftdi/D2xxLibrary.h"
#include "ftdi/LibftdiBus.h"

#include <chrono>

using zepa::ftdi::D2xxLibrary;
using zepa::ftdi::DWORD;
using zepa::ftdi::FT_HANDLE;
using zepa::ftdi::FT_STATUS;
using BOOL = int;

namespace {

// Short name for the status every unsupported D2XX stub returns.
constexpr FT_STATUS kNotSupported = zepa::ftdi::status::kNotSupported;
constexpr BOOL kFalse = 0;
constexpr DWORD kErrorNotSupported = 50;  // the Win32 error code FT_W32_GetLastError reports

// A steady clock, so changes to the wall clock neither shorten nor stretch a Read's wait. Only
// differences between readings matter.
uint64_t NowMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The library's state lives as long as the library is loaded, as the chip maker's does.
D2xxLibrary& Library()
{
    // A function-local static, built on the first call from any entry point; C++ makes that first
    // construction thread-safe. The LibftdiBus, and its libftdi context, is created at that
    // moment.
    static D2xxLibrary library(std::make_unique<zepa::ftdi::LibftdiBus>(), NowMs);
    return library;
}

}  // namespace

// C linkage keeps the names unmangled, and default visibility exports them even when the build
// hides symbols by default.
#define ZEPA_FT_ENTRY extern "C" __attribute__((visibility("default")))

// ---- Used by the program -----------------------------------------------------------------------

ZEPA_FT_ENTRY FT_STATUS FT_ListDevices(void* arg1, void* arg2, DWORD flags) { return Library().ListDevices(arg1, arg2, flags); }
// Opening is by list index only. A negative or too-large number answers FT_DEVICE_NOT_FOUND
// through D2xxLibrary::Open.
ZEPA_FT_ENTRY FT_STATUS FT_Open(int deviceNumber, FT_HANDLE* handle) { return Library().Open(deviceNumber, handle); }
ZEPA_FT_ENTRY FT_STATUS FT_Close(FT_HANDLE handle) { return Library().Close(handle); }
// The trailing reserved pointer is accepted and never used.
ZEPA_FT_ENTRY FT_STATUS FT_GetDeviceInfo(FT_HANDLE handle, void* type, DWORD* id, char* serial, char* description,
                                         void* /*reserved*/)
{
    return Library().GetDeviceInfo(handle, type, id, serial, description);
}
ZEPA_FT_ENTRY FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, DWORD toRead, DWORD* read)
{
    return Library().Read(handle, buffer, toRead, read);
}
// The signature takes a non-const buffer, but the bytes are only read, through a const pointer.
ZEPA_FT_ENTRY FT_STATUS FT_Write(FT_HANDLE handle, void* buffer, DWORD toWrite, DWORD* written)
{
    return Library().Write(handle, buffer, toWrite, written);
}
// Bit 1 of mask clears received bytes and bit 2 clears bytes waiting to send. Other bits are
// ignored.
ZEPA_FT_ENTRY FT_STATUS FT_Purge(FT_HANDLE handle, DWORD mask) { return Library().Purge(handle, mask); }
ZEPA_FT_ENTRY FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, DWORD* queued) { return Library().GetQueueStatus(handle, queued); }
// Values below 2 are refused, so a caller asking for the lowest timer gets FT_INVALID_PARAMETER.
ZEPA_FT_ENTRY FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, uint8_t milliseconds)
{
    return Library().SetLatencyTimer(handle, milliseconds);
}

// ---- Plain neighbours --------------------------------------------------------------------------

ZEPA_FT_ENTRY FT_STATUS FT_GetLatencyTimer(FT_HANDLE handle, uint8_t* milliseconds)
{
    return Library().GetLatencyTimer(handle, milliseconds);
}
ZEPA_FT_ENTRY FT_STATUS FT_SetTimeouts(FT_HANDLE handle, DWORD readMs, DWORD writeMs)
{
    // A read time-out of 0 becomes the 5000 ms default, and the write time-out is dropped.
    return Library().SetTimeouts(handle, readMs, writeMs);
}
ZEPA_FT_ENTRY FT_STATUS FT_SetBaudRate(FT_HANDLE handle, DWORD baud) { return Library().SetBaudRate(handle, baud); }
ZEPA_FT_ENTRY FT_STATUS FT_ResetDevice(FT_HANDLE handle) { return Library().ResetDevice(handle); }
// Each Set/Clr pair shares one method with an on flag, so the pairs behave alike in every error
// case.
ZEPA_FT_ENTRY FT_STATUS FT_SetDtr(FT_HANDLE handle) { return Library().SetDtr(handle, true); }
ZEPA_FT_ENTRY FT_STATUS FT_ClrDtr(FT_HANDLE handle) { return Library().SetDtr(handle, false); }
ZEPA_FT_ENTRY FT_STATUS FT_SetRts(FT_HANDLE handle) { return Library().SetRts(handle, true); }
ZEPA_FT_ENTRY FT_STATUS FT_ClrRts(FT_HANDLE handle) { return Library().SetRts(handle, false); }

// ---- Not supported -----------------------------------------------------------------------------

ZEPA_FT_ENTRY FT_STATUS FT_OpenEx(void*, DWORD, FT_HANDLE*) { return kNotSupported; }
// From here on, the status stubs check neither the handle nor the pointers. They write nothing
// through output arguments, so callers must not read them.
ZEPA_FT_ENTRY FT_STATUS FT_CreateDeviceInfoList(DWORD*) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_GetDeviceInfoList(void*, DWORD*) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_IoCtl(FT_HANDLE, DWORD, void*, DWORD, void*, DWORD, DWORD*, void*) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_SetDivisor(FT_HANDLE, uint16_t) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_SetDataCharacteristics(FT_HANDLE, uint8_t, uint8_t, uint8_t) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_SetFlowControl(FT_HANDLE, uint16_t, uint8_t, uint8_t) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_GetModemStatus(FT_HANDLE, DWORD*) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_SetChars(FT_HANDLE, uint8_t, uint8_t, uint8_t, uint8_t) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_SetEventNotification(FT_HANDLE, DWORD, void*) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_GetStatus(FT_HANDLE, DWORD*, DWORD*, DWORD*) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_SetBreakOn(FT_HANDLE) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_SetBreakOff(FT_HANDLE) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_SetWaitMask(FT_HANDLE, DWORD) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_WaitOnMask(FT_HANDLE, DWORD*) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_GetEventStatus(FT_HANDLE, DWORD*) { return kNotSupported; }
// EEPROM access is refused entirely, for reading as well as writing.
ZEPA_FT_ENTRY FT_STATUS FT_ReadEE(FT_HANDLE, DWORD, uint16_t*) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_WriteEE(FT_HANDLE, DWORD, uint16_t) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_EraseEE(FT_HANDLE) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_EE_Program(FT_HANDLE, void*) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_EE_Read(FT_HANDLE, void*) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_EE_UASize(FT_HANDLE, DWORD*) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_EE_UAWrite(FT_HANDLE, uint8_t*, DWORD) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_EE_UARead(FT_HANDLE, uint8_t*, DWORD, DWORD*) { return kNotSupported; }
// Bit modes are refused, so only plain serial reads and writes through FT_Read and FT_Write work.
ZEPA_FT_ENTRY FT_STATUS FT_SetBitMode(FT_HANDLE, uint8_t, uint8_t) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_GetBitMode(FT_HANDLE, uint8_t*) { return kNotSupported; }
ZEPA_FT_ENTRY FT_STATUS FT_SetUSBParameters(FT_HANDLE, DWORD, DWORD) { return kNotSupported; }

ZEPA_FT_ENTRY FT_HANDLE FT_W32_CreateFile(const char*, DWORD, DWORD, void*, DWORD, DWORD, void*)
{
    // An all-ones pointer value, so a caller testing for INVALID_HANDLE_VALUE sees the open as
    // failed.
    return reinterpret_cast<FT_HANDLE>(~uintptr_t(0));  // INVALID_HANDLE_VALUE
}
// The Win32-style stubs report failure as FALSE, and leave their output arguments untouched.
ZEPA_FT_ENTRY BOOL FT_W32_CloseHandle(FT_HANDLE) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_ReadFile(FT_HANDLE, void*, DWORD, DWORD*, void*) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_WriteFile(FT_HANDLE, void*, DWORD, DWORD*, void*) { return kFalse; }
// The same code comes back for any handle, valid or not, and on every call.
ZEPA_FT_ENTRY DWORD FT_W32_GetLastError(FT_HANDLE) { return kErrorNotSupported; }
ZEPA_FT_ENTRY BOOL FT_W32_GetOverlappedResult(FT_HANDLE, void*, DWORD*, BOOL) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_ClearCommBreak(FT_HANDLE) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_ClearCommError(FT_HANDLE, DWORD*, void*) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_EscapeCommFunction(FT_HANDLE, DWORD) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_GetCommModemStatus(FT_HANDLE, DWORD*) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_GetCommState(FT_HANDLE, void*) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_GetCommTimeouts(FT_HANDLE, void*) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_PurgeComm(FT_HANDLE, DWORD) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_SetCommBreak(FT_HANDLE) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_SetCommMask(FT_HANDLE, DWORD) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_SetCommState(FT_HANDLE, void*) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_SetCommTimeouts(FT_HANDLE, void*) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_SetupComm(FT_HANDLE, DWORD, DWORD) { return kFalse; }
ZEPA_FT_ENTRY BOOL FT_W32_WaitCommEvent(FT_HANDLE, DWORD*, void*) { return kFalse; }
