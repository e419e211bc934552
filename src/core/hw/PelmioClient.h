#pragma once
// The program's side of the PELMIo driver: an open connection to the service's endpoint (the driver
// handle) and the link that opens it. Port reads and writes become the driver's I/O-control requests.

#include "core/hw/PortDriverLink.h"
#include "core/hw/UniqueFd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zepa::pelmio {

class PelmioConnection final : public PortIo {
public:
    // A service that does not answer within this time is taken as gone.
    static constexpr int kReplyTimeoutMs = 5000;
    // Reply room offered to a batch request.
    static constexpr std::size_t kBatchReplyCapacity = PortBatchLayout::kMaxReply;

    // nullptr when there is no service at `endpoint` or it turns this program away (`refusal` says why).
    static std::unique_ptr<PelmioConnection> Connect(const std::string& endpoint, DriverRefusal* refusal = nullptr);

    // One I/O-control request; true when the driver carried it out, with its output in `output` (a
    // refused request may leave the driver's reason there). After a broken connection every request
    // fails.
    bool IoControl(uint32_t code, const uint8_t* input, std::size_t inputLength, std::size_t outputCapacity,
                   std::vector<uint8_t>& output);

    // A failing read answers 0 and a failing write is dropped, as the driver's callers expect.
    uint8_t Read(uint16_t address) override;
    void Write(uint16_t address, uint8_t value) override;
    bool Batch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply) override;
    // Unsupported when the driver does not know frame requests (it is then not asked again).
    FrameBatchResult FrameBatch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply) override;
    // 0 when the request fails or fewer than 2 bytes come back.
    uint16_t DriverVersion() override;
    // Asks the service for the port's span: false when it does not serve it or another program uses it.
    bool CanAccess(uint16_t address) override;
    PortRefusal LastRefusal() const override { return refusal_; }

    bool Connected() const { return socket_.Valid(); }
    // System error code of the last request, 0 when it was carried out.
    uint32_t LastStatus() const { return last_; }

private:
    explicit PelmioConnection(UniqueFd socket) : socket_(std::move(socket)) {}

    UniqueFd socket_;
    uint32_t last_ = 0;  // status of the last request (a system error code)
    bool noFrames_ = false;
    PortRefusal refusal_;
};

class PelmioEndpoint final : public PortDriverLink {
public:
    explicit PelmioEndpoint(std::string endpoint) : endpoint_(std::move(endpoint)) {}
    std::unique_ptr<PortIo> Open() override { return PelmioConnection::Connect(endpoint_, &refusal_); }
    // A connection breaks for good when the service ends.
    bool HandleValid(PortIo& handle) override { return static_cast<PelmioConnection&>(handle).Connected(); }
    DriverRefusal LastRefusal() const override { return refusal_; }
    const std::string& Path() const { return endpoint_; }

private:
    std::string endpoint_;
    DriverRefusal refusal_ = DriverRefusal::None;
};

}  // namespace zepa::pelmio
