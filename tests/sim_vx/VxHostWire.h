#pragma once
// The PC side of the VX parallel-port protocol, written for the tests straight from the protocol's
// description (bit cells, latch pulse, handshake, read cells, the frames and the operations built on
// them). It talks to the box only through a PortIo, the way the program's driver does.

#include "core/platform/Clock.h"
#include "core/platform/PortIo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vxtest {

class VxHostWire {
public:
    VxHostWire(zepa::PortIo& io, uint16_t base, zepa::Clock& clock) : io_(io), base_(base), clock_(clock) {}

    // ---- Port level ----------------------------------------------------------------------------
    void Out(uint8_t data) { io_.Write(base_, data); }
    uint8_t In() { return io_.Read(uint16_t(base_ + 1)); }
    uint8_t DataRegister() { return io_.Read(base_); }
    bool Bit5() { return In() & 0x20; }

    void BitCell(bool bit);
    void Bits(uint32_t value, int count);  // least significant first
    void Latch();
    // False on time-out (99999 reads after the first without bit 5).
    bool Handshake();
    uint32_t ReadCells(int count);
    int HandshakeReads() const { return lastHandshakeReads_; }

    // ---- Frames --------------------------------------------------------------------------------
    void ControlWrite(unsigned reg, uint32_t value, int width = 1);
    uint32_t StatusRead(unsigned reg, int count);
    void ProgramWrite(uint16_t address, uint16_t word, int addressBits, bool flag = false);
    uint16_t ProgramRead(uint16_t address, int addressBits);
    uint16_t TraceRead(uint16_t address);
    bool DataWrite(uint16_t address, uint8_t value);
    bool WordWrite(uint16_t address, uint16_t value);
    // nullopt on a handshake time-out.
    std::optional<uint16_t> RdDebug(uint16_t address, int count);

    // ---- Operations ----------------------------------------------------------------------------
    // Cable variant 1 (bit 4 loops back), 2 (bit 5) or 0; -1 when the equipment is absent.
    int ConnectionCheck();
    // 0 OK, 2 failed during -PROG=0, 3 failed during -PROG=1.
    int FpgaInit();
    // One configuration byte as one batch request of 16 writes; false when the batch is refused.
    bool ConfigureByte(uint8_t byte);
    void ConfigureEnd() { Out(0x00); }
    bool FpgaConfigured();
    // The configuration part of an HWX file: its bytes after the 0x7F, and the identification text.
    static bool SplitHwx(const std::vector<uint8_t>& file, std::string& id, std::vector<uint8_t>& config);

    void WriteSignature(uint16_t signature);
    uint16_t ReadSignature();

    static uint32_t ClockValue(uint32_t hz);
    bool SetClock(uint32_t hz);
    void WritePrescaler(uint8_t value);
    uint32_t ReadStopwatch();

    bool SingleStep();          // waits for status 1 bit 5 (at most 8192 reads), then control 8
    void Run() { ControlWrite(0, 1); }
    void Halt() { ControlWrite(0, 0); }
    void Reset() { ControlWrite(1, 1); ControlWrite(1, 0); }
    void ClearBreak() { ControlWrite(9, 1); }

    // The option registers as docs/equipment.md lays them out.
    struct Options {
        uint16_t setUpProc = 0;
        uint16_t setUpEquip = 0;
        int processor = 0;
        uint8_t wdgTime = 6;
        uint8_t oscillator = 0;
        uint16_t trigOut = 0;
        uint16_t breakEn = 0;
        uint16_t fiBrkAdr = 0;
        uint8_t fiBrkVal = 0;
        uint8_t fiBrkMsk = 0xFF;
    };
    void ApplyRegisters28And29(const Options& o);
    void ApplyOptionWrites(const Options& o);

    // Program word image: the word under the word mask, attribute bits 6 and 7 above it.
    static uint16_t EmulatorWord(uint16_t word, uint8_t attributes, bool core14);
    // 0 OK, 1 code mismatch, 2 EEPROM mismatch.
    int Upload(const std::vector<uint16_t>& words, const std::vector<uint8_t>& attributes,
               const std::vector<uint8_t>& eeprom, int addressBits, bool core14);

    struct DebugState {
        std::array<uint16_t, 1024> image{};  // data memory image by debug address
        uint16_t status0 = 0, status1 = 0, cause = 0, fpga = 0, prescaler = 0, tracePointer = 0;
        uint32_t stopwatch = 0;
        int timeouts = 0;
    };
    // The complete poll for a processor of core family 1, 2, 3, 4 or 5.
    DebugState Poll(int coreFamily, int addressBits, bool tiny6Pin = false, uint16_t mapCode = 0);

    // The 1024 trace words, oldest first from the pointer.
    std::vector<uint16_t> ReadTrace(uint16_t pointer);

private:
    zepa::PortIo& io_;
    uint16_t base_;
    zepa::Clock& clock_;
    int lastHandshakeReads_ = 0;
};

}  // namespace vxtest
