#include "core/hw/VxUsbTransport.h"

namespace zepa {

namespace {

// The queue is asked again after this pause while answers are still on their way.
constexpr uint32_t kQueuePollMs = 1;

}  // namespace

VxUsbTransport::~VxUsbTransport()
{
    if (handle_) f_.close(handle_);
}

bool VxUsbTransport::Open(const Ftd2xxFunctions& functions, int index)
{
    Close();
    ftd2xx::FT_HANDLE handle = nullptr;
    if (!functions.open || functions.open(index, &handle) != ftd2xx::kOk || !handle) return false;
    f_ = functions;
    handle_ = handle;
    fill_ = 0;
    healthy_ = true;
    return true;
}

void VxUsbTransport::Close()
{
    if (handle_) f_.close(handle_);
    handle_ = nullptr;
    fill_ = 0;
    ctx_.SetHardwareEnabled(false);
}

bool VxUsbTransport::Purge(ftd2xx::DWORD mask) { return handle_ && f_.purge(handle_, mask) == ftd2xx::kOk; }

bool VxUsbTransport::SetLatencyTimer(uint8_t milliseconds)
{
    return handle_ && f_.setLatencyTimer(handle_, milliseconds) == ftd2xx::kOk;
}

std::size_t VxUsbTransport::Queued()
{
    ftd2xx::DWORD queued = 0;
    if (!handle_ || f_.getQueueStatus(handle_, &queued) != ftd2xx::kOk) return 0;
    return queued;
}

void VxUsbTransport::DrainQueued()
{
    while (Queued() > 0) {
        uint8_t byte = 0;
        ftd2xx::DWORD read = 0;
        if (f_.read(handle_, &byte, 1, &read) != ftd2xx::kOk || read != 1) return;
    }
}

bool VxUsbTransport::Append(uint8_t byte)
{
    if (fill_ >= buffer_.size()) return false;
    buffer_[fill_++] = byte;
    return true;
}

bool VxUsbTransport::Send()
{
    const std::size_t count = fill_;
    fill_ = 0;
    if (!ctx_.HardwareEnabled() || !handle_ || count == 0) return false;
    ftd2xx::DWORD written = 0;
    const bool sent = f_.write(handle_, buffer_.data(), static_cast<ftd2xx::DWORD>(count), &written) == ftd2xx::kOk &&
                      written == count;
    if (!sent) healthy_ = false;
    return sent;
}

bool VxUsbTransport::Receive(std::size_t count)
{
    // Once answers failed to come, no request is waited for again until the link starts afresh: the
    // next poll reports the lost link instead of every read costing the whole time-out.
    if (!handle_ || !healthy_ || count == 0 || count > reply_.size()) return false;
    const uint32_t start = ctx_.clock.TickCount();
    for (;;) {
        ftd2xx::DWORD queued = 0;
        if (f_.getQueueStatus(handle_, &queued) != ftd2xx::kOk) {
            healthy_ = false;
            return false;
        }
        if (queued >= count) break;
        if (ctx_.clock.TickCount() - start > kReceiveTimeoutMs) {
            healthy_ = false;
            // The answers that did come belong to this request.
            f_.purge(handle_, ftd2xx::kPurgeRx);
            return false;
        }
        ctx_.clock.Sleep(kQueuePollMs);
    }
    ftd2xx::DWORD read = 0;
    if (f_.read(handle_, reply_.data(), static_cast<ftd2xx::DWORD>(count), &read) != ftd2xx::kOk || read != count) {
        healthy_ = false;
        return false;
    }
    return true;
}

}  // namespace zepa
