/*
 * Keeps one process-wide pointer to the SimFtd2xx that the in-process D2XX entry points reach.
 * SimFtd2xxInstall sets it and restores the previous pointer, so installations stack. The entry
 * functions are included into ftd2xx_entry right after CurrentLibrary, which returns that pointer.
 * MakeTable places each function's address at the slot named by its entry name, built once on
 * first use. SimFtd2xxFunctions hands out the nine calls the program uses directly.
 */
#include "sim/ftd2xx/SimFtd2xxEntryPoints.h"

namespace zepa::sim {

namespace {

// The process's simulated library (see the header for why there is one).
SimFtd2xx* installed = nullptr;

}  // namespace

// The previous pointer is saved before it is replaced. After installing A and then B, ending B
// restores A, so installations must end in reverse order, as scoped objects do.
SimFtd2xxInstall::SimFtd2xxInstall(SimFtd2xx& library) : previous_(installed) { installed = &library; }

SimFtd2xxInstall::~SimFtd2xxInstall() { installed = previous_; }

// nullptr while nothing is installed.
SimFtd2xx* InstalledSimFtd2xx() { return installed; }

namespace ftd2xx_entry {

// The argument is ignored: every entry point reaches the same installed library.
SimFtd2xx* CurrentLibrary(bool /*enumerate*/) { return InstalledSimFtd2xx(); }

#define ZEPA_FT_ENTRY
#include "sim/ftd2xx/Ftd2xxEntryPoints.inc"
#undef ZEPA_FT_ENTRY

}  // namespace ftd2xx_entry

namespace {

// Turns a function pointer into the untyped slot the table stores, the form a symbol lookup would
// return.
template <typename Fn>
void* Address(Fn fn)
{
    return reinterpret_cast<void*>(fn);
}

Ftd2xxEntryTable MakeTable()
{
    namespace e = ftd2xx_entry;
    // Value-initialised, so any slot not set below stays nullptr.
    Ftd2xxEntryTable t{};
    // The slot comes from the entry name through EntryIndex, so the order of the lines below does
    // not decide the table order.
    auto set = [&t](const char* name, void* address) { t[zepa::ftd2xx::EntryIndex(name)] = address; };
// The same token gives both the lookup name (stringised) and the function address.
#define ZEPA_SET_ENTRY(name) set(#name, Address(&e::name))
    ZEPA_SET_ENTRY(FT_Open);
    ZEPA_SET_ENTRY(FT_OpenEx);
    ZEPA_SET_ENTRY(FT_ListDevices);
    ZEPA_SET_ENTRY(FT_CreateDeviceInfoList);
    ZEPA_SET_ENTRY(FT_GetDeviceInfoList);
    ZEPA_SET_ENTRY(FT_Close);
    ZEPA_SET_ENTRY(FT_Read);
    ZEPA_SET_ENTRY(FT_Write);
    ZEPA_SET_ENTRY(FT_IoCtl);
    ZEPA_SET_ENTRY(FT_SetBaudRate);
    ZEPA_SET_ENTRY(FT_SetDivisor);
    ZEPA_SET_ENTRY(FT_SetDataCharacteristics);
    ZEPA_SET_ENTRY(FT_SetFlowControl);
    ZEPA_SET_ENTRY(FT_ResetDevice);
    ZEPA_SET_ENTRY(FT_SetDtr);
    ZEPA_SET_ENTRY(FT_ClrDtr);
    ZEPA_SET_ENTRY(FT_SetRts);
    ZEPA_SET_ENTRY(FT_ClrRts);
    ZEPA_SET_ENTRY(FT_GetModemStatus);
    ZEPA_SET_ENTRY(FT_SetChars);
    ZEPA_SET_ENTRY(FT_Purge);
    ZEPA_SET_ENTRY(FT_SetTimeouts);
    ZEPA_SET_ENTRY(FT_GetQueueStatus);
    ZEPA_SET_ENTRY(FT_SetEventNotification);
    ZEPA_SET_ENTRY(FT_GetStatus);
    ZEPA_SET_ENTRY(FT_SetBreakOn);
    ZEPA_SET_ENTRY(FT_SetBreakOff);
    ZEPA_SET_ENTRY(FT_SetWaitMask);
    ZEPA_SET_ENTRY(FT_WaitOnMask);
    ZEPA_SET_ENTRY(FT_GetEventStatus);
    ZEPA_SET_ENTRY(FT_ReadEE);
    ZEPA_SET_ENTRY(FT_WriteEE);
    ZEPA_SET_ENTRY(FT_EraseEE);
    ZEPA_SET_ENTRY(FT_EE_Program);
    ZEPA_SET_ENTRY(FT_EE_Read);
    ZEPA_SET_ENTRY(FT_EE_UASize);
    ZEPA_SET_ENTRY(FT_EE_UAWrite);
    ZEPA_SET_ENTRY(FT_EE_UARead);
    ZEPA_SET_ENTRY(FT_SetLatencyTimer);
    ZEPA_SET_ENTRY(FT_GetLatencyTimer);
    ZEPA_SET_ENTRY(FT_SetBitMode);
    ZEPA_SET_ENTRY(FT_GetBitMode);
    ZEPA_SET_ENTRY(FT_SetUSBParameters);
    ZEPA_SET_ENTRY(FT_GetDeviceInfo);
    ZEPA_SET_ENTRY(FT_W32_CreateFile);
    ZEPA_SET_ENTRY(FT_W32_CloseHandle);
    ZEPA_SET_ENTRY(FT_W32_ReadFile);
    ZEPA_SET_ENTRY(FT_W32_WriteFile);
    ZEPA_SET_ENTRY(FT_W32_GetLastError);
    ZEPA_SET_ENTRY(FT_W32_GetOverlappedResult);
    ZEPA_SET_ENTRY(FT_W32_ClearCommBreak);
    ZEPA_SET_ENTRY(FT_W32_ClearCommError);
    ZEPA_SET_ENTRY(FT_W32_EscapeCommFunction);
    ZEPA_SET_ENTRY(FT_W32_GetCommModemStatus);
    ZEPA_SET_ENTRY(FT_W32_GetCommState);
    ZEPA_SET_ENTRY(FT_W32_GetCommTimeouts);
    ZEPA_SET_ENTRY(FT_W32_PurgeComm);
    ZEPA_SET_ENTRY(FT_W32_SetCommBreak);
    ZEPA_SET_ENTRY(FT_W32_SetCommMask);
    ZEPA_SET_ENTRY(FT_W32_SetCommState);
    ZEPA_SET_ENTRY(FT_W32_SetCommTimeouts);
    ZEPA_SET_ENTRY(FT_W32_SetupComm);
    ZEPA_SET_ENTRY(FT_W32_WaitCommEvent);
#undef ZEPA_SET_ENTRY
    return t;
}

}  // namespace

const Ftd2xxEntryTable& SimFtd2xxEntryPoints()
{
    // Built once on the first call; C++ makes this initialisation thread-safe, and the reference
    // stays valid for the life of the program.
    static const Ftd2xxEntryTable table = MakeTable();
    return table;
}

zepa::Ftd2xxFunctions SimFtd2xxFunctions()
{
    namespace e = ftd2xx_entry;
    // Only these nine members are set, each to the same function that appears in the entry table.
    zepa::Ftd2xxFunctions f;
    f.open = &e::FT_Open;
    f.listDevices = &e::FT_ListDevices;
    f.getDeviceInfo = &e::FT_GetDeviceInfo;
    f.close = &e::FT_Close;
    f.read = &e::FT_Read;
    f.write = &e::FT_Write;
    f.purge = &e::FT_Purge;
    f.getQueueStatus = &e::FT_GetQueueStatus;
    f.setLatencyTimer = &e::FT_SetLatencyTimer;
    return f;
}

}  // namespace zepa::sim
