#pragma once
// The byte link to the TORNIK programmer, bit-banged on the parallel port: one byte out and one byte
// in per exchange, most significant bit first, paced by the programmer's busy line. The command
// helpers on top send the single-byte commands, their arguments and the exchanges that collect data.
//
// Through the port driver the accesses of one byte after the busy wait travel as one batch request,
// so a byte costs a few driver calls instead of about forty; the programmer sees the same sequence of
// port accesses either way.

#include "core/hw/EquipmentContext.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zepa {

class TornikLink {
public:
    // Status reads the exchange waits for the busy line before it gives up.
    static constexpr uint32_t kBusyReads = 299999;
    static constexpr uint8_t kTransmissionErrorCode = 99;
    static constexpr uint32_t kLinkHoldMs = 20;
    static constexpr uint32_t kLinkBootMs = 200;
    static constexpr int kDelayReads = 3;

    explicit TornikLink(EquipmentContext& context) : ctx_(context) {}

    // One byte out, the programmer's reply in; std::nullopt when the busy line did not drop, which
    // records the transmission error.
    std::optional<uint8_t> Exchange(uint8_t out);
    // Holds the link in reset and lets the programmer's firmware start again.
    void LinkReset();
    uint8_t DataRegister();

    // A command that returns data: the command, then the exchange that collects it.
    std::optional<uint8_t> Read(uint8_t command);
    // A command and its argument.
    bool Write(uint8_t command, uint8_t argument);
    bool Line(uint8_t argument);
    std::optional<uint8_t> Status();
    // The function register as last written.
    uint8_t FunctionRegister() const { return function_; }

    // The error of the last failed exchange (code 0 and no text when none since ClearError).
    uint8_t ErrorCode() const { return errorCode_; }
    const std::string& ErrorText() const { return errorText_; }
    void ClearError();
    // Status reads the last exchange found the programmer busy.
    uint32_t LastBusyReads() const { return lastBusyReads_; }

private:
    uint16_t StatusPort() const;
    bool WaitReady();
    uint8_t ShiftByte(uint8_t out);
    std::optional<uint8_t> ShiftByteBatched(uint8_t out);

    EquipmentContext& ctx_;
    uint8_t function_ = 0;
    uint8_t errorCode_ = 0;
    std::string errorText_;
    uint32_t lastBusyReads_ = 0;
};

}  // namespace zepa
