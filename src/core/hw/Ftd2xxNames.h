#pragma once
// The 63 entry points of the D2XX library, in the order they are bound. The binding is complete
// when all of them are there except the two device-info-list functions that older libraries lack.

#include <array>
#include <cstddef>
#include <string_view>

namespace zepa::ftd2xx {

inline constexpr std::array<const char*, 63> kEntryPoints = {
    "FT_Open", "FT_OpenEx", "FT_ListDevices", "FT_CreateDeviceInfoList", "FT_GetDeviceInfoList", "FT_Close",
    "FT_Read", "FT_Write", "FT_IoCtl", "FT_SetBaudRate", "FT_SetDivisor", "FT_SetDataCharacteristics",
    "FT_SetFlowControl", "FT_ResetDevice", "FT_SetDtr", "FT_ClrDtr", "FT_SetRts", "FT_ClrRts",
    "FT_GetModemStatus", "FT_SetChars", "FT_Purge", "FT_SetTimeouts", "FT_GetQueueStatus",
    "FT_SetEventNotification", "FT_GetStatus", "FT_SetBreakOn", "FT_SetBreakOff", "FT_SetWaitMask",
    "FT_WaitOnMask", "FT_GetEventStatus", "FT_ReadEE", "FT_WriteEE", "FT_EraseEE", "FT_EE_Program",
    "FT_EE_Read", "FT_EE_UASize", "FT_EE_UAWrite", "FT_EE_UARead", "FT_SetLatencyTimer", "FT_GetLatencyTimer",
    "FT_SetBitMode", "FT_GetBitMode", "FT_SetUSBParameters", "FT_GetDeviceInfo", "FT_W32_CreateFile",
    "FT_W32_CloseHandle", "FT_W32_ReadFile", "FT_W32_WriteFile", "FT_W32_GetLastError",
    "FT_W32_GetOverlappedResult", "FT_W32_ClearCommBreak", "FT_W32_ClearCommError",
    "FT_W32_EscapeCommFunction", "FT_W32_GetCommModemStatus", "FT_W32_GetCommState", "FT_W32_GetCommTimeouts",
    "FT_W32_PurgeComm", "FT_W32_SetCommBreak", "FT_W32_SetCommMask", "FT_W32_SetCommState",
    "FT_W32_SetCommTimeouts", "FT_W32_SetupComm", "FT_W32_WaitCommEvent",
};

// Index of a name in kEntryPoints; kEntryPoints.size() when it is not one of them.
constexpr std::size_t EntryIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kEntryPoints.size(); ++i) {
        if (name == kEntryPoints[i]) return i;
    }
    return kEntryPoints.size();
}

constexpr bool IsOptionalEntry(std::size_t index)
{
    return index == EntryIndex("FT_CreateDeviceInfoList") || index == EntryIndex("FT_GetDeviceInfoList");
}

}  // namespace zepa::ftd2xx
