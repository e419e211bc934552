/*
 * Serves D2XX calls over a UsbSerialBus. A handle is the address of an Opened record kept in
 * opened_, so each per-handle call looks it up first and answers kInvalidHandle when it is absent.
 * Every call that touches the bus or a handle holds the one mutex_. Simple is the shared path for
 * calls that only forward to the device and turn its bool into kOk or kIoError. Read and
 * GetQueueStatus pull the chip's bytes into the handle's queue, and Read hands them out from the
 * front. Listing asks the bus afresh each time, and Open lists again and opens by index into that
 * fresh list.
 */
#include "ftdi/D2xxLibrary.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zepa::ftdi {

namespace {

// The library's buffers: 16 bytes for a serial number, 64 for a description.
constexpr std::size_t kSerialRoom = 16;
constexpr std::size_t kDescriptionRoom = kInfoTextSize;
// SetLatencyTimer answers kInvalidParameter for anything below this, without reaching the device.
constexpr uint8_t kMinLatencyMs = 2;
// One Pull takes at most this many bytes; Read loops when it needs more.
constexpr std::size_t kPullChunk = 4096;

// Copies at most room-1 bytes and always adds the terminator, so a 20-character serial in 16 bytes
// keeps 15. room must be at least 1.
void CopyText(const std::string& text, char* out, std::size_t room)
{
    const std::size_t length = std::min(text.size(), room - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

}  // namespace

D2xxLibrary::D2xxLibrary(std::unique_ptr<UsbSerialBus> bus, std::function<uint64_t()> nowMs)
    : bus_(std::move(bus)), nowMs_(std::move(nowMs))
{
}

D2xxLibrary::~D2xxLibrary() = default;

// Gives nullptr for a handle never opened or already closed; callers already hold mutex_.
D2xxLibrary::Opened* D2xxLibrary::Find(FT_HANDLE handle)
{
    const auto it = opened_.find(handle);
    return it == opened_.end() ? nullptr : it->second.get();
}

bool D2xxLibrary::Pull(Opened& opened)
{
    std::array<uint8_t, kPullChunk> chunk{};
    // A result of 0 is success with nothing added; only a negative count counts as a failed link.
    const int got = opened.device->Read(chunk.data(), chunk.size());
    if (got < 0) return false;
    opened.received.insert(opened.received.end(), chunk.begin(), chunk.begin() + got);
    return true;
}

// Serial text is the default: only kOpenByDescription picks the description, and the room used
// differs (16 or 64).
FT_STATUS D2xxLibrary::ListOne(std::size_t index, char* text, DWORD flags)
{
    const auto list = bus_->List();
    if (!list) return status::kOtherError;
    if (index >= list->size()) return status::kDeviceNotFound;
    const UsbSerialInfo& info = (*list)[index];
    if (flags & flags::kOpenByDescription)
        CopyText(info.description, text, kDescriptionRoom);
    else
        CopyText(info.serial, text, kSerialRoom);
    return status::kOk;
}

FT_STATUS D2xxLibrary::ListDevices(void* arg1, void* arg2, DWORD listFlags)
{
    std::lock_guard lock(mutex_);
    // The list flags are tested in this order and the first one set wins; none set gives
    // kInvalidArgs.
    if (listFlags & flags::kListNumberOnly) {
        if (!arg1) return status::kInvalidParameter;
        const auto list = bus_->List();
        if (!list) return status::kOtherError;
        *static_cast<DWORD*>(arg1) = static_cast<DWORD>(list->size());
        return status::kOk;
    }
    if (listFlags & flags::kListByIndex) {
        if (!arg2) return status::kInvalidParameter;
        // For a by-index list, arg1 carries the index itself as a pointer-sized integer, not a
        // pointer to it.
        return ListOne(reinterpret_cast<uintptr_t>(arg1), static_cast<char*>(arg2), listFlags);
    }
    if (listFlags & flags::kListAll) {
        // arg1: the caller's buffers, ended by a null pointer; arg2: the number of devices.
        if (!arg1 || !arg2) return status::kInvalidParameter;
        const auto list = bus_->List();
        if (!list) return status::kOtherError;
        auto** buffers = static_cast<char**>(arg1);
        std::size_t i = 0;
        // Stops at the end of the list or at the first null buffer, whichever comes first. With 3
        // devices and 2 buffers then a null, arg2 gets 2.
        for (; i < list->size() && buffers[i]; ++i) {
            const UsbSerialInfo& info = (*list)[i];
            if (listFlags & flags::kOpenByDescription)
                CopyText(info.description, buffers[i], kDescriptionRoom);
            else
                CopyText(info.serial, buffers[i], kSerialRoom);
        }
        *static_cast<DWORD*>(arg2) = static_cast<DWORD>(i);
        return status::kOk;
    }
    return status::kInvalidArgs;
}

FT_STATUS D2xxLibrary::Open(int index, FT_HANDLE* handle)
{
    std::lock_guard lock(mutex_);
    // The handle is cleared before any other check, so every failure past this point leaves it
    // null.
    if (!handle) return status::kInvalidParameter;
    *handle = nullptr;
    const auto list = bus_->List();
    if (!list) return status::kOtherError;
    // A negative index answers kDeviceNotFound, the same as an index past the end.
    if (index < 0 || static_cast<std::size_t>(index) >= list->size()) return status::kDeviceNotFound;
    auto opened = std::make_unique<Opened>();
    opened->info = (*list)[static_cast<std::size_t>(index)];
    opened->device = bus_->Open(static_cast<std::size_t>(index));
    // When the bus cannot open the chip, the new record is dropped here and nothing enters
    // opened_.
    if (!opened->device) return status::kDeviceNotOpened;
    // The record's own heap address is the handle. It stays valid while the map owns the
    // unique_ptr.
    FT_HANDLE key = opened.get();
    opened_.emplace(key, std::move(opened));
    *handle = key;
    return status::kOk;
}

FT_STATUS D2xxLibrary::Close(FT_HANDLE handle)
{
    std::lock_guard lock(mutex_);
    // Erasing destroys the record and its device. A second Close of the same handle gives
    // kInvalidHandle.
    return opened_.erase(handle) ? status::kOk : status::kInvalidHandle;
}

FT_STATUS D2xxLibrary::GetDeviceInfo(FT_HANDLE handle, void* deviceType, DWORD* id, char* serial, char* description)
{
    std::lock_guard lock(mutex_);
    Opened* opened = Find(handle);
    if (!opened) return status::kInvalidHandle;
    // Some builds of the library have an unsigned long as the type: only its first 4 bytes are ours.
    if (deviceType) std::memcpy(deviceType, &opened->info.deviceType, sizeof(DWORD));
    // Vendor goes in the high 16 bits, product in the low: 0xA600 and 0xA002 give 0xA600A002.
    if (id) *id = (DWORD(opened->info.vendorId) << 16) | opened->info.productId;
    if (serial) CopyText(opened->info.serial, serial, kSerialRoom);
    if (description) CopyText(opened->info.description, description, kDescriptionRoom);
    return status::kOk;
}

FT_STATUS D2xxLibrary::Read(FT_HANDLE handle, void* buffer, DWORD toRead, DWORD* read)
{
    std::lock_guard lock(mutex_);
    Opened* opened = Find(handle);
    if (!opened) return status::kInvalidHandle;
    // A null count pointer is always refused; a null buffer is refused only when bytes are asked
    // for.
    if (!read || (!buffer && toRead > 0)) return status::kInvalidParameter;
    *read = 0;
    // Waits for the bytes as the library does, up to the read time-out; what came by then is returned.
    const uint64_t start = nowMs_();
    // A queue that already holds enough needs no Pull. Otherwise at least one Pull happens, even
    // when the time-out is already used up.
    while (opened->received.size() < toRead) {
        // A failed link returns kIoError with *read 0, and bytes already queued stay for a later
        // Read.
        if (!Pull(*opened)) return status::kIoError;
        // Example: toRead 10 with 4 queued, a Pull adds 3, then the time-out passes, so 7 bytes
        // are returned with kOk.
        if (opened->received.size() >= toRead || nowMs_() - start >= opened->readTimeoutMs) break;
    }
    const std::size_t count = std::min<std::size_t>(toRead, opened->received.size());
    std::copy_n(opened->received.begin(), count, static_cast<uint8_t*>(buffer));
    // Only the delivered bytes leave the front of the queue; the rest wait for the next Read.
    opened->received.erase(opened->received.begin(), opened->received.begin() + static_cast<std::ptrdiff_t>(count));
    *read = static_cast<DWORD>(count);
    return status::kOk;
}

FT_STATUS D2xxLibrary::Write(FT_HANDLE handle, const void* buffer, DWORD toWrite, DWORD* written)
{
    std::lock_guard lock(mutex_);
    Opened* opened = Find(handle);
    if (!opened) return status::kInvalidHandle;
    if (!written || (!buffer && toWrite > 0)) return status::kInvalidParameter;
    *written = 0;
    // A zero-length write returns before the device is touched.
    if (toWrite == 0) return status::kOk;
    const int sent = opened->device->Write(static_cast<const uint8_t*>(buffer), toWrite);
    if (sent < 0) return status::kIoError;
    *written = static_cast<DWORD>(sent);
    return status::kOk;
}

FT_STATUS D2xxLibrary::Purge(FT_HANDLE handle, DWORD mask)
{
    std::lock_guard lock(mutex_);
    Opened* opened = Find(handle);
    if (!opened) return status::kInvalidHandle;
    bool ok = true;
    if (mask & flags::kPurgeRx) {
        // The local queue is emptied even if the device flush then fails.
        opened->received.clear();
        // The device call stands before `&& ok`, so an earlier failure cannot skip it. Both
        // flushes always run when their bits are set.
        ok = opened->device->FlushReceive() && ok;
    }
    if (mask & flags::kPurgeTx) ok = opened->device->FlushTransmit() && ok;
    return ok ? status::kOk : status::kIoError;
}

FT_STATUS D2xxLibrary::GetQueueStatus(FT_HANDLE handle, DWORD* queued)
{
    std::lock_guard lock(mutex_);
    Opened* opened = Find(handle);
    if (!opened) return status::kInvalidHandle;
    if (!queued) return status::kInvalidParameter;
    // One Pull first, so the count includes bytes the chip has sent but nobody has read yet.
    if (!Pull(*opened)) return status::kIoError;
    *queued = static_cast<DWORD>(opened->received.size());
    return status::kOk;
}

FT_STATUS D2xxLibrary::Simple(FT_HANDLE handle, const std::function<bool(UsbSerialDevice&)>& call)
{
    std::lock_guard lock(mutex_);
    Opened* opened = Find(handle);
    if (!opened) return status::kInvalidHandle;
    // call runs while mutex_ is held, so it must not call back into this object.
    return call(*opened->device) ? status::kOk : status::kIoError;
}

FT_STATUS D2xxLibrary::SetLatencyTimer(FT_HANDLE handle, uint8_t milliseconds)
{
    if (milliseconds < kMinLatencyMs) {
        std::lock_guard lock(mutex_);
        // Takes its own lock because Simple is skipped. An unknown handle still answers
        // kInvalidHandle before the bad value does.
        return Find(handle) ? status::kInvalidParameter : status::kInvalidHandle;
    }
    return Simple(handle, [&](UsbSerialDevice& d) { return d.SetLatency(milliseconds); });
}

FT_STATUS D2xxLibrary::GetLatencyTimer(FT_HANDLE handle, uint8_t* milliseconds)
{
    // A null pointer is refused before the handle is looked up, so a null pointer with a bad
    // handle gives kInvalidParameter.
    if (!milliseconds) return status::kInvalidParameter;
    return Simple(handle, [&](UsbSerialDevice& d) {
        const std::optional<uint8_t> latency = d.Latency();
        // The caller's byte is written only when the device gave a value.
        if (latency) *milliseconds = *latency;
        return latency.has_value();
    });
}

// writeMs is dropped; Write waits on no time-out of its own.
FT_STATUS D2xxLibrary::SetTimeouts(FT_HANDLE handle, DWORD readMs, DWORD /*writeMs*/)
{
    std::lock_guard lock(mutex_);
    Opened* opened = Find(handle);
    if (!opened) return status::kInvalidHandle;
    // 0 is "no time-out" for the library; here it is the bounded default.
    opened->readTimeoutMs = readMs == 0 ? kDefaultReadTimeoutMs : readMs;
    return status::kOk;
}

FT_STATUS D2xxLibrary::SetBaudRate(FT_HANDLE handle, DWORD baud)
{
    // A zero rate is refused before the handle is checked.
    if (baud == 0) return status::kInvalidBaudRate;
    return Simple(handle, [&](UsbSerialDevice& d) { return d.SetBaudRate(baud); });
}

FT_STATUS D2xxLibrary::SetDtr(FT_HANDLE handle, bool on)
{
    return Simple(handle, [&](UsbSerialDevice& d) { return d.SetDtr(on); });
}

FT_STATUS D2xxLibrary::SetRts(FT_HANDLE handle, bool on)
{
    return Simple(handle, [&](UsbSerialDevice& d) { return d.SetRts(on); });
}

FT_STATUS D2xxLibrary::ResetDevice(FT_HANDLE handle)
{
    return Simple(handle, [&](UsbSerialDevice& d) { return d.Reset(); });
}

}  // namespace zepa::ftdi
