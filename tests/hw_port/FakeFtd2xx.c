/* A made-up D2XX library for the binding tests. It exports the 63 entry points (less the ones a
   variant leaves out) and a few Fake* functions through which a test sets the attached devices. */

#include <stdint.h>
#include <string.h>

typedef uint32_t FT_STATUS;
typedef uint32_t DWORD;
typedef void* FT_HANDLE;

#define FT_OK 0
#define FT_INVALID_HANDLE 1
#define FT_DEVICE_NOT_FOUND 2
#define FT_DEVICE_NOT_OPENED 3
#define FT_LIST_NUMBER_ONLY 0x80000000u
#define MAX_DEVICES 8

struct Device {
    uint32_t id;
    char serial[64];
    int openable;
    int infoFails;
    int open;
};

static struct Device devices[MAX_DEVICES];
static int deviceCount;
static int listFails;
static int opens;
static int closes;

void FakeFtdiReset(void)
{
    memset(devices, 0, sizeof devices);
    deviceCount = 0;
    listFails = 0;
    opens = 0;
    closes = 0;
}

/* Adds a device; the serial number is copied without its terminating zero when it has 64 characters. */
void FakeFtdiAddDevice(uint32_t id, const char* serial, int openable, int infoFails)
{
    if (deviceCount >= MAX_DEVICES) return;
    struct Device* d = &devices[deviceCount++];
    d->id = id;
    /* strncpy pads a shorter serial with zeros up to 64 bytes, so only a 64-character serial is
       left without a terminator. */
    strncpy(d->serial, serial, sizeof d->serial);
    d->openable = openable;
    d->infoFails = infoFails;
    d->open = 0;
}

/* Any non-zero value makes FT_ListDevices fail until a later call or FakeFtdiReset sets it back to
   zero. */
void FakeFtdiFailList(int fails) { listFails = fails; }
int FakeFtdiOpens(void) { return opens; }
int FakeFtdiCloses(void) { return closes; }
/* Counts the table entries whose open flag is still set, so a test can check that every device
   opened during a search was closed again. */
int FakeFtdiStillOpen(void)
{
    int n = 0;
    for (int i = 0; i < deviceCount; ++i) n += devices[i].open;
    return n;
}

/* Only the number-only query is served: it writes the device count through arg1. Any other flag
   value, or a set failure flag, answers FT_DEVICE_NOT_FOUND and leaves arg1 untouched. */
FT_STATUS FT_ListDevices(void* arg1, void* arg2, DWORD flags)
{
    (void)arg2;
    if (listFails || flags != FT_LIST_NUMBER_ONLY) return FT_DEVICE_NOT_FOUND;
    *(DWORD*)arg1 = (DWORD)deviceCount;
    return FT_OK;
}

/* Fails on an index outside the table, a device marked unopenable, or one already open, so a
   second open of the same index fails until FT_Close. The handle handed back is the address of the
   table entry itself. */
FT_STATUS FT_Open(int index, FT_HANDLE* handle)
{
    if (index < 0 || index >= deviceCount || !devices[index].openable || devices[index].open) {
        return FT_DEVICE_NOT_OPENED;
    }
    devices[index].open = 1;
    ++opens;
    *handle = &devices[index];
    return FT_OK;
}

/* The handle is taken as a Device pointer without checking that it came from FT_Open. On a device
   marked infoFails nothing is written to the output buffers. Otherwise serial receives all 64
   bytes and description receives "VXUSB" plus its terminator. */
FT_STATUS FT_GetDeviceInfo(FT_HANDLE handle, void* type, DWORD* id, char* serial, char* description, void* reserved)
{
    (void)reserved;
    struct Device* d = (struct Device*)handle;
    if (d->infoFails) return FT_INVALID_HANDLE;
    *(uint32_t*)type = 5;
    *id = d->id;
    memcpy(serial, d->serial, sizeof d->serial);
    strcpy(description, "VXUSB");
    return FT_OK;
}

/* Closing a device that is not open fails and leaves the close counter unchanged, so the counter
   counts only successful closes. */
FT_STATUS FT_Close(FT_HANDLE handle)
{
    struct Device* d = (struct Device*)handle;
    if (!d->open) return FT_INVALID_HANDLE;
    d->open = 0;
    ++closes;
    return FT_OK;
}

/* Each stub takes no arguments and returns FT_OK. It is there only so that its symbol can be found
   by name. */
#define STUB(name) \
    FT_STATUS name(void) { return FT_OK; }

/* The two conditional blocks below build the library variants: FAKE_LACKS_OPTIONAL drops the
   device-info-list pair, and FAKE_LACKS_REQUIRED drops FT_W32_WaitCommEvent. */
STUB(FT_OpenEx)
#ifndef FAKE_LACKS_OPTIONAL
STUB(FT_CreateDeviceInfoList)
STUB(FT_GetDeviceInfoList)
#endif
STUB(FT_Read)
STUB(FT_Write)
STUB(FT_IoCtl)
STUB(FT_SetBaudRate)
STUB(FT_SetDivisor)
STUB(FT_SetDataCharacteristics)
STUB(FT_SetFlowControl)
STUB(FT_ResetDevice)
STUB(FT_SetDtr)
STUB(FT_ClrDtr)
STUB(FT_SetRts)
STUB(FT_ClrRts)
STUB(FT_GetModemStatus)
STUB(FT_SetChars)
STUB(FT_Purge)
STUB(FT_SetTimeouts)
STUB(FT_GetQueueStatus)
STUB(FT_SetEventNotification)
STUB(FT_GetStatus)
STUB(FT_SetBreakOn)
STUB(FT_SetBreakOff)
STUB(FT_SetWaitMask)
STUB(FT_WaitOnMask)
STUB(FT_GetEventStatus)
STUB(FT_ReadEE)
STUB(FT_WriteEE)
STUB(FT_EraseEE)
STUB(FT_EE_Program)
STUB(FT_EE_Read)
STUB(FT_EE_UASize)
STUB(FT_EE_UAWrite)
STUB(FT_EE_UARead)
STUB(FT_SetLatencyTimer)
STUB(FT_GetLatencyTimer)
STUB(FT_SetBitMode)
STUB(FT_GetBitMode)
STUB(FT_SetUSBParameters)
STUB(FT_W32_CreateFile)
STUB(FT_W32_CloseHandle)
STUB(FT_W32_ReadFile)
STUB(FT_W32_WriteFile)
STUB(FT_W32_GetLastError)
STUB(FT_W32_GetOverlappedResult)
STUB(FT_W32_ClearCommBreak)
STUB(FT_W32_ClearCommError)
STUB(FT_W32_EscapeCommFunction)
STUB(FT_W32_GetCommModemStatus)
STUB(FT_W32_GetCommState)
STUB(FT_W32_GetCommTimeouts)
STUB(FT_W32_PurgeComm)
STUB(FT_W32_SetCommBreak)
STUB(FT_W32_SetCommMask)
STUB(FT_W32_SetCommState)
STUB(FT_W32_SetCommTimeouts)
STUB(FT_W32_SetupComm)
#ifndef FAKE_LACKS_REQUIRED
STUB(FT_W32_WaitCommEvent)
#endif
