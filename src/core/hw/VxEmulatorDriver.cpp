/*
 * Runs the VX emulator through the frame operations of wire_. Run control and option settings
 * become control-register writes, often one bit per write, while status, program, EEPROM and debug
 * memory come back through status reads and debug reads. Results land in the shared ctx_ (the data
 * space, the readings, the image's attribute bytes), where the rest of the program reads them.
 * Uploads write the whole program and EEPROM first and only then read them back for comparison.
 * The temporary run-to-address break lives in temporary_: SetTemporaryBreak sets it and
 * RemoveTemporaryBreak undoes it, which Halt also calls.
 */
#include "core/hw/VxEmulatorDriver.h"

#include "core/hw/EquipmentTexts.h"
#include "core/hw/VxOptionRegisters.h"
#include "core/hw/VxPollPlan.h"
#include "core/base/NumberFormat.h"

namespace zepa {

namespace {

namespace CR = VxControlRegister;
namespace SR = VxStatusRegister;

constexpr int kOneBit = 1;
constexpr int kOptionWidth = 16;
constexpr int kSequencerWidth = 3;
constexpr int kKitWidth = 6;
constexpr int kByteBits = 8;
constexpr int kClockBits = 20;
constexpr int kSignatureBits = 16;
constexpr int kOscillatorBits = 4;
constexpr int kTriggerLowBits = 15;  // bits 14..0 go first, the enable bit 15 last

// Bits 5..4 of the FPGA status hold its state, and 2 means running: a read of 0x23 gives (0x23 >>
// 4) & 3 = 2.
constexpr uint32_t kFpgaStateShift = 4;
constexpr uint32_t kFpgaStateMask = 0x3;
constexpr uint32_t kFpgaRunning = 2;
// ReadSignature samples this bit of the FPGA status once per signature bit.
constexpr uint32_t kSignatureOut = 0x08;
// The low three bits of the same FPGA status register are the stack pointer.
constexpr uint8_t kStackPointerMask = 0x07;

// Status reads before the step-ready and halted waits give up; the read count alone bounds each
// wait, with no sleep between reads.
constexpr int kStepReadyReads = 8192;
constexpr int kHaltedReads = 99999;

// Prescaler sequencer commands: on, on with count edge low / high, and off.
constexpr uint32_t kSequencerReady = 2;
constexpr uint32_t kSequencerFirst = 6;
constexpr uint32_t kSequencerCount = 5;
constexpr uint32_t kSequencerIdle = 4;
constexpr uint32_t kSequencerOff = 0;

}  // namespace

// ---- Bringing up ------------------------------------------------------------------------------------

bool VxEmulatorDriver::FpgaConfigured()
{
    // Without hardware the FPGA counts as configured, so LinkAlive then rests on the wire's link
    // flag alone.
    if (!ctx_.HardwareEnabled()) return true;
    const uint32_t fpga = wire_.StatusRead(SR::Fpga, SR::FpgaWidth);
    return ((fpga >> kFpgaStateShift) & kFpgaStateMask) == kFpgaRunning;
}

// Both must hold; the wire's flag stays false once a transfer went unanswered, until the link is
// started again.
bool VxEmulatorDriver::LinkAlive() { return wire_.LinkOk() && FpgaConfigured(); }

// ---- Run control ------------------------------------------------------------------------------------

void VxEmulatorDriver::Pulse(unsigned reg)
{
    // Set and cleared in two frames, so the register is back at 0 after the pulse.
    wire_.ControlWrite(reg, 1, kOneBit);
    wire_.ControlWrite(reg, 0, kOneBit);
}

void VxEmulatorDriver::Serial(unsigned reg, uint32_t value, int firstBit, int lastBit)
{
    // Sends bits firstBit down to lastBit, one one-bit write each, so the value goes most
    // significant first: Serial(reg, 0b1010, 3, 0) writes 1, 0, 1, 0. With firstBit equal to
    // lastBit it sends that single bit.
    for (int bit = firstBit; bit >= lastBit; --bit) wire_.ControlWrite(reg, (value >> bit) & 1, kOneBit);
}

void VxEmulatorDriver::Reset() { Pulse(CR::Reset); }

void VxEmulatorDriver::Run() { wire_.ControlWrite(CR::Run, 1, kOneBit); }

void VxEmulatorDriver::Halt()
{
    // After Run is cleared, a pending run-to-address break is taken back out of the image and the
    // emulator's program word.
    wire_.ControlWrite(CR::Run, 0, kOneBit);
    RemoveTemporaryBreak();
}

bool VxEmulatorDriver::WaitForStepReady()
{
    // Up to 8192 board-status reads, back to back.
    for (int reads = 0; reads < kStepReadyReads; ++reads)
        if (wire_.StatusRead(SR::Board, SR::BoardWidth) & EmulatorBoard::StepReady) return true;
    return false;
}

bool VxEmulatorDriver::WaitForHalted()
{
    for (int reads = 0; reads < kHaltedReads; ++reads)
        if (wire_.StatusRead(SR::Equipment, SR::EquipmentWidth) & EmulatorStatus::Halted) return true;
    return false;
}

void VxEmulatorDriver::SingleStep()
{
    // When the ready bit never comes, no step is sent and nothing is reported.
    if (WaitForStepReady()) wire_.ControlWrite(CR::Step, 1, kOneBit);
}

bool VxEmulatorDriver::PollHalted()
{
    // The board's step-ready bit serves as the halted indication here; the equipment status's
    // Halted bit is only waited on by WaitForHalted.
    return (wire_.StatusRead(SR::Board, SR::BoardWidth) & EmulatorBoard::StepReady) != 0;
}

void VxEmulatorDriver::SetTraceCapture(bool on)
{
    // Register 4 stops capture when 1, so turning capture on writes 0 and returns at once; turning
    // it off waits kTraceOffDelayMs after the write.
    if (on) {
        wire_.ControlWrite(CR::TraceOff, 0, kOneBit);
        return;
    }
    wire_.ControlWrite(CR::TraceOff, 1, kOneBit);
    ctx_.clock.Sleep(kTraceOffDelayMs);
}

// These four registers get a single write of 1, unlike ClearStopwatch, which is pulsed back to 0.
void VxEmulatorDriver::ClearBreak() { wire_.ControlWrite(CR::ClearBreak, 1, kOneBit); }
void VxEmulatorDriver::ClearStopwatch() { Pulse(CR::ClearStopwatch); }
void VxEmulatorDriver::ClearResetFlag() { wire_.ControlWrite(CR::ClearResetFlag, 1, kOneBit); }
void VxEmulatorDriver::ClearTraceOverflow() { wire_.ControlWrite(CR::ClearTraceOverflow, 1, kOneBit); }
void VxEmulatorDriver::WakeUp() { wire_.ControlWrite(CR::WakeUp, 1, kOneBit); }

// ---- Settings ---------------------------------------------------------------------------------------

void VxEmulatorDriver::SetClock()
{
    // The synthesizer is loaded with the target halted; a target that was running goes on afterwards.
    wire_.ControlWrite(CR::Run, 0, kOneBit);
    // The load happens only if the Halted bit comes within 99999 status reads: ClockLoad goes low,
    // the 20 synthesizer bits follow most significant first, and ClockLoad high ends the load.
    if (WaitForHalted()) {
        wire_.ControlWrite(CR::ClockLoad, 0, kOneBit);
        Serial(CR::ClockData, VxClockValue(ctx_.project.Frequency), kClockBits - 1, 0);
        wire_.ControlWrite(CR::ClockLoad, 1, kOneBit);
    } else {
        ctx_.ui.Message(MsgKind::Error, eqtexts::kClockSetTimeout, MsgButtons::Ok);
    }
    // Run is restored from ctx_.running whether or not the load happened, so a timed-out load
    // still leaves a running target running.
    if (ctx_.running) wire_.ControlWrite(CR::Run, 1, kOneBit);
}

void VxEmulatorDriver::ApplyRegisters28And29()
{
    // Both words are derived from the project and processor settings; each goes out as one 16-bit
    // control write.
    const VxOptionWords words = VxOptionRegisters(ctx_.project, ctx_.processor);
    wire_.ControlWrite(CR::ProcessorSetup, words.processorSetup, kOptionWidth);
    wire_.ControlWrite(CR::EquipmentSetup, words.equipmentSetup, kOptionWidth);
}

void VxEmulatorDriver::ApplyOptionWrites()
{
    const VxOptionWords words = VxOptionRegisters(ctx_.project, ctx_.processor);
    // The oscillator value is four one-bit writes, bits 3..0; the trigger output sends its bits
    // 14..0 and then bit 15 alone.
    Serial(CR::Oscillator, words.oscillator, kOscillatorBits - 1, 0);
    Serial(CR::TriggerOut, words.triggerOut, kTriggerLowBits - 1, 0);
    Serial(CR::TriggerOut, words.triggerOut, kTriggerLowBits, kTriggerLowBits);
    // The break enables, address and value mask each go as one 16-bit frame.
    wire_.ControlWrite(CR::BreakEnables, words.breakEnables, kOptionWidth);
    wire_.ControlWrite(CR::BreakAddress, words.breakAddress, kOptionWidth);
    wire_.ControlWrite(CR::BreakValueMask, words.breakValueMask, kOptionWidth);
}

void VxEmulatorDriver::WriteConfigRegister27(uint8_t value)
{
    // Only the low 6 bits of value reach the register.
    wire_.ControlWrite(CR::ProgrammingKit, value, kKitWidth);
}

bool VxEmulatorDriver::ReadProgrammingDataLine()
{
    return (wire_.StatusRead(SR::Equipment, SR::EquipmentWidth) & EmulatorStatus::KitData) != 0;
}

void VxEmulatorDriver::WriteSignature(uint16_t signature)
{
    Serial(CR::Signature, signature, kSignatureBits - 1, 0);
}

uint16_t VxEmulatorDriver::ReadSignature()
{
    uint16_t signature = 0;
    for (int i = 0; i < kSignatureBits; ++i) {
        // Each pass samples bit 3 of the FPGA status, shifts it in from the right, then writes 0
        // to the signature register to bring the next bit out. The first bit read ends as bit 15,
        // so 1 followed by fifteen 0s gives 0x8000.
        const bool bit = (wire_.StatusRead(SR::Fpga, SR::FpgaWidth) & kSignatureOut) != 0;
        signature = static_cast<uint16_t>((signature << 1) | (bit ? 1 : 0));
        wire_.ControlWrite(CR::Signature, 0, kOneBit);
    }
    return signature;
}

// ---- Memories ---------------------------------------------------------------------------------------

void VxEmulatorDriver::WriteW(uint8_t value) { wire_.DataWrite(DataAddress::W, value); }

void VxEmulatorDriver::WritePrescaler(uint8_t value)
{
    // The sequencer is made ready before the current count is read; from here on the count is
    // tracked in software, not read again.
    wire_.ControlWrite(CR::PrescalerSequencer, kSequencerReady, kSequencerWidth);
    uint8_t count = static_cast<uint8_t>(wire_.StatusRead(SR::Prescaler, SR::PrescalerWidth));
    // Every pass after the first raises the count edge once; the count wraps at 256, so at most 256
    // passes reach any value.
    for (bool first = true;; first = false) {
        // Example: count 3, value 5. Pass one (first) finds 3 and count becomes 4; pass two raises
        // the hardware to 4 and count becomes 5; pass three raises it to 5 and stops. A value
        // equal to the start count takes only the first pass.
        wire_.ControlWrite(CR::PrescalerSequencer, first ? kSequencerFirst : kSequencerCount, kSequencerWidth);
        wire_.ControlWrite(CR::PrescalerSequencer, kSequencerIdle, kSequencerWidth);
        if (count == value) break;
        count = static_cast<uint8_t>(count + 1);
    }
    // First, ready and off close the sequence and leave the sequencer switched off.
    wire_.ControlWrite(CR::PrescalerSequencer, kSequencerFirst, kSequencerWidth);
    wire_.ControlWrite(CR::PrescalerSequencer, kSequencerReady, kSequencerWidth);
    wire_.ControlWrite(CR::PrescalerSequencer, kSequencerOff, kSequencerWidth);
}

void VxEmulatorDriver::WriteDataRegister(uint16_t address, uint8_t value) { wire_.DataWrite(address, value); }

void VxEmulatorDriver::WritePc(uint16_t pc) { wire_.WordWrite(DataAddress::Pc, pc); }

void VxEmulatorDriver::ReportDebugTimeout(uint16_t address)
{
    ctx_.console.Add(eqtexts::kRdDebugTimeout + Hex12(address));
}

uint16_t VxEmulatorDriver::ReadPc()
{
    // The PC is fetched as a debug read as wide as the processor's hardware address.
    const std::optional<uint16_t> pc = wire_.RdDebug(DataAddress::Pc, AddressBits());
    if (!pc) {
        ReportDebugTimeout(DataAddress::Pc);
        // On timeout the data space keeps its old PC and the caller gets 0xFFFF.
        return 0xFFFF;
    }
    ctx_.data.SetPc(*pc);
    return *pc;
}

uint16_t VxEmulatorDriver::EmulatorWord(uint16_t address) const
{
    const ProcessorDescriptor& p = ctx_.processor;
    const uint16_t word = ctx_.image.words[address];
    // The attribute byte moves to the high byte, and the processor's two masks decide which bits
    // come from the instruction and which from the attributes. With word mask 0x0FFF and
    // complement mask 0xF000, word 0x1234 and attribute 0x30 give 0x0234 | 0x3000 = 0x3234.
    const uint16_t attributes = static_cast<uint16_t>(ctx_.image.addressAttributes[address] << 8);
    return static_cast<uint16_t>((word & p.wordMask) | (attributes & p.complementMask));
}

int VxEmulatorDriver::Upload()
{
    const int program = UploadProgram();
    // A failed program upload returns its own code, and the EEPROM is not touched.
    if (program != UploadResult::Ok) return program;
    const uint16_t eepromTop = ctx_.processor.eepromTop;
    // With eepromTop 0, no EEPROM bytes are sent or checked.
    if (eepromTop == 0) return UploadResult::Ok;
    // Bytes 0..eepromTop inclusive are all written before any is checked; the 32-bit counter ends
    // even for a top of 0xFFFF. The first unanswered write stops the upload.
    for (uint32_t i = 0; i <= eepromTop; ++i)
        if (!wire_.DataWrite(static_cast<uint16_t>(DataAddress::Eeprom + i), ctx_.image.eeprom[i]))
            return UploadResult::EepromFailed;
    // Every byte is then read back as an 8-bit debug read; an unanswered read and a different byte
    // both give EepromFailed.
    for (uint32_t i = 0; i <= eepromTop; ++i) {
        const std::optional<uint16_t> byte = wire_.RdDebug(static_cast<uint16_t>(DataAddress::Eeprom + i), kByteBits);
        if (!byte || *byte != ctx_.image.eeprom[i]) return UploadResult::EepromFailed;
    }
    return UploadResult::Ok;
}

int VxEmulatorDriver::UploadProgram()
{
    const uint16_t mask = ctx_.ProgramMask();
    // Addresses 0..mask inclusive, with a 32-bit counter so a mask of 0xFFFF still ends; every
    // word is written before any is read back.
    for (uint32_t a = 0; a <= mask; ++a) {
        const auto address = static_cast<uint16_t>(a);
        wire_.ProgramWrite(address, EmulatorWord(address), AddressBits());
    }
    for (uint32_t a = 0; a <= mask; ++a) {
        const auto address = static_cast<uint16_t>(a);
        // ProgramRead has no failure result, so an unanswered read can only show up here as a
        // mismatch and CodeFailed.
        if (wire_.ProgramRead(address, AddressBits()) != EmulatorWord(address)) return UploadResult::CodeFailed;
    }
    return UploadResult::Ok;
}

void VxEmulatorDriver::RewriteProgramWord(uint16_t address)
{
    // The address is wrapped by the program mask, the same range the upload covers.
    address &= ctx_.ProgramMask();
    wire_.ProgramWrite(address, EmulatorWord(address), AddressBits());
}

uint16_t VxEmulatorDriver::SetTemporaryBreak(uint16_t address)
{
    // A new run-to-address stop replaces one still pending, which gives its address back first.
    RemoveTemporaryBreak();
    address &= ctx_.ProgramMask();
    uint8_t& attributes = ctx_.image.addressAttributes[address];
    // Whether the address already carried a break is saved, so that removing the temporary break
    // later keeps a break of the address's own.
    temporary_ = {true, address, (attributes & AddressAttribute::Break) != 0};
    attributes |= AddressAttribute::Break;
    // The break bit is set in the image and the word rewritten so the emulator holds it too; the
    // caller gets back the masked address.
    RewriteProgramWord(address);
    return address;
}

void VxEmulatorDriver::RemoveTemporaryBreak()
{
    // With nothing pending this does nothing, so Halt can call it every time.
    if (!temporary_.pending) return;
    temporary_.pending = false;
    // If the address had a break of its own, only the pending flag is cleared; the image and the
    // emulator word stay as they are.
    if (temporary_.hadBreak) return;
    ctx_.image.addressAttributes[temporary_.address] &= static_cast<uint8_t>(~AddressAttribute::Break);
    RewriteProgramWord(temporary_.address);
}

// ---- Reading the target -----------------------------------------------------------------------------

bool VxEmulatorDriver::ReadDebugState()
{
    // The plan gives inclusive address ranges; each address in them becomes one read, with its
    // width from VxDebugWidth.
    const VxPollPlan plan = MakeVxPollPlan(ctx_.processor);
    std::vector<VxFrameWire::DebugRead> reads;
    for (const DebugRange& range : plan.reads) {
        for (uint32_t a = range.first; a <= range.last; ++a) {
            const auto address = static_cast<uint16_t>(a);
            reads.push_back({address, VxDebugWidth(address, ctx_.processor)});
        }
    }
    // All in one go, so that a wire can carry many reads per transfer.
    const std::vector<std::optional<uint16_t>> values = wire_.RdDebugMany(reads);
    // values can be shorter than reads, because the wire stops at the first unanswered read, so
    // the loop is bounded by values.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const uint16_t address = reads[i].address;
        if (!values[i]) {
            // The link is broken: the rest would only time out in turn. The next poll reports it.
            ReportDebugTimeout(address);
            // Only the failed address is marked 0xFFFF. Addresses after it keep their old values,
            // and neither the zeroed addresses nor the status readings are updated.
            ctx_.data.Set(address, 0xFFFF);
            return false;
        }
        ctx_.data.Set(address, *values[i]);
    }
    // Addresses the plan lists as zeroed are set to 0 without a read, only after every read was
    // answered.
    for (const uint16_t address : plan.zeroed) ctx_.data.Set(address, 0);
    ReadStatusReadings();
    return true;
}

void VxEmulatorDriver::ReadStatusReadings()
{
    EmulatorReadings& r = ctx_.readings;
    // Each register comes in its own status-read frame at its own width.
    r.status = static_cast<uint16_t>(wire_.StatusRead(SR::Equipment, SR::EquipmentWidth));
    r.board = static_cast<uint16_t>(wire_.StatusRead(SR::Board, SR::BoardWidth));
    r.breakCause = static_cast<uint8_t>(wire_.StatusRead(SR::Cause, SR::CauseWidth));
    r.stackPointer = static_cast<uint8_t>(wire_.StatusRead(SR::Fpga, SR::FpgaWidth) & kStackPointerMask);
    r.prescaler = static_cast<uint8_t>(wire_.StatusRead(SR::Prescaler, SR::PrescalerWidth));
    r.tracePointer = static_cast<uint16_t>(wire_.StatusRead(SR::TracePointer, SR::TracePointerWidth));
    // The prescaler and stack pointer are also mirrored into the data space at their debug
    // addresses.
    ctx_.data.Set(DataAddress::Prescaler, r.prescaler);
    ctx_.data.Set(DataAddress::StackPointer, r.stackPointer);
    r.stopwatch = ReadStopwatch();
}

uint32_t VxEmulatorDriver::ReadStopwatch()
{
    // The high word may change between reads; it counts when two reads in a row agree.
    uint32_t high = wire_.StatusRead(SR::StopwatchHigh, SR::StopwatchWidth);
    // At most 16 reads of the high word; if no two in a row agree, the last read is used. The low
    // word is read once, afterwards.
    for (int attempt = 1; attempt < kStopwatchAttempts; ++attempt) {
        const uint32_t again = wire_.StatusRead(SR::StopwatchHigh, SR::StopwatchWidth);
        if (again == high) break;
        high = again;
    }
    const uint32_t low = wire_.StatusRead(SR::StopwatchLow, SR::StopwatchWidth);
    // Example: high 0x0001 and low 0x8000 give 0x00018000.
    return (high << 16) | low;
}

uint16_t VxEmulatorDriver::ReadTracePointer()
{
    return static_cast<uint16_t>(wire_.StatusRead(SR::TracePointer, SR::TracePointerWidth));
}

std::vector<uint16_t> VxEmulatorDriver::ReadTraceMemory()
{
    // The words start at the trace pointer and wrap modulo 1024: with pointer 1000, words[0..23]
    // come from addresses 1000..1023 and the rest from 0..999.
    const uint32_t pointer = ReadTracePointer();
    std::vector<uint16_t> words(kTraceWords);
    for (uint32_t i = 0; i < kTraceWords; ++i)
        words[i] = wire_.TraceRead(static_cast<uint16_t>((pointer + i) % kTraceWords));
    return words;
}

}  // namespace zepa
