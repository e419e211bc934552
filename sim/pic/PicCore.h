#pragma once
// Instruction-accurate simulator of the 12-bit and 14-bit PIC cores: the target that the simulated
// emulators run. It counts instruction cycles and offers the emulator's observation points (code
// breaks and trace requests per address, register and overflow event breaks) at no cost when they
// are not set: an address with a break or trace attribute is decoded to a hook instruction, and a
// watched register takes the slow access path that special registers take anyway.

#include "sim/pic/PicModel.h"
#include "sim/pic/PicTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace zepa::sim {

class PicCore {
public:
    // nullptr for a processor without parameters.
    static std::unique_ptr<PicCore> Create(const ProcessorDescriptor& d);
    explicit PicCore(PicModel model);

    const PicModel& Model() const { return model_; }
    bool Is14Bit() const { return model_.core14; }

    // ---- Memories ------------------------------------------------------------------------------
    // Program words beyond the image stay erased (all ones). Addresses wrap at the memory size.
    void ClearProgram();
    void LoadProgram(std::span<const uint16_t> words, uint16_t origin = 0);
    void SetProgramWord(uint16_t address, uint16_t word);
    uint16_t ProgramWord(uint16_t address) const { return program_[address & pcMask_]; }
    uint16_t ProgramSize() const { return model_.programWords; }
    void SetConfigWord(uint16_t word);
    uint16_t ConfigWord() const { return config_; }
    uint16_t EepromSize() const { return model_.eepromBytes; }
    uint8_t Eeprom(uint16_t address) const;
    void SetEeprom(uint16_t address, uint8_t value);
    // AddressAttr bits per program address (break, trace).
    uint8_t Attributes(uint16_t address) const { return attrs_[address & pcMask_]; }
    void SetAttributes(uint16_t address, uint8_t attributes);

    // ---- Options -------------------------------------------------------------------------------
    void SetClockHz(uint32_t hz);
    uint32_t ClockHz() const { return clockHz_; }
    // General-purpose registers power up as 0 unless random contents are asked for.
    void SetRandomPowerOnRam(bool on, uint32_t seed = 1);
    // Durations in instruction cycles; 0 takes the processor's typical time at the clock.
    void SetEepromWriteCycles(uint32_t cycles);
    void SetWatchdogPeriodCycles(uint32_t cycles);
    uint64_t EepromWriteCycles() const;
    uint64_t WatchdogBaseCycles() const;

    // ---- Execution -----------------------------------------------------------------------------
    void Reset(ResetKind kind);
    // One instruction. A code break at the PC does not stop it; event breaks are reported. Asleep,
    // it waits for the next wake-up or timeout event instead (nothing happens when there is none).
    StopReason Step();
    // Runs until maxCycles instruction cycles have elapsed or a break stops it. A code break at the
    // address where the run starts is passed (the run resumes from that break).
    StopReason Run(uint64_t maxCycles);
    // Runs until the PC reaches address (before executing it), a break, or maxCycles.
    StopReason RunTo(uint16_t address, uint64_t maxCycles);
    bool Sleeping() const { return sleeping_; }
    // The emulator's wake-up of a sleeping core. A 14-bit core goes on after SLEEP as an interrupt
    // with GIE clear wakes it (TO = 1, PD = 0 stay as SLEEP left them); a 12-bit core can only wake
    // through a reset, as -MCLR in sleep gives it. Nothing happens while the core is awake.
    void WakeUp();
    uint64_t Cycles() const { return cycles_; }

    // ---- Resets --------------------------------------------------------------------------------
    // Called after every reset, the power-on reset of the constructor excepted.
    using ResetSink = std::function<void(ResetCause)>;
    void SetResetSink(ResetSink sink) { resetSink_ = std::move(sink); }
    // Resets since the core was created, by cause (the constructor's power-on reset counts).
    uint32_t ResetCount(ResetCause cause) const { return resetCounts_[static_cast<size_t>(cause)]; }

    // ---- Breaks and trace ----------------------------------------------------------------------
    void SetEventBreaks(const EventBreaks& breaks);
    const EventBreaks& GetEventBreaks() const { return eventBreaks_; }
    const BreakInfo& LastBreak() const { return break_; }
    void ClearBreak();
    // Stops the run after the current instruction with this cause (for the equipment, e.g. a full
    // trace memory); between runs, the next run reports it at once.
    void RequestBreak(uint8_t cause);
    // Level of the emulator's external break input.
    void SetExternalBreakInput(bool level);
    using TraceSink = std::function<void(const TraceRecord&)>;
    void SetTraceSink(TraceSink sink) { traceSink_ = std::move(sink); }

    // ---- State, as a debugger sees it (no side effects, no breaks) -----------------------------
    uint8_t ReadRegister(uint16_t address) const;
    // Writes what the address holds: the latch of a port, every implemented bit of STATUS.
    void WriteRegister(uint16_t address, uint8_t value);
    bool IsImplemented(uint16_t address) const;
    uint8_t W() const { return w_; }
    void SetW(uint8_t value) { w_ = value; }
    uint16_t Pc() const { return pc_; }
    void SetPc(uint16_t pc) { pc_ = static_cast<uint16_t>(pc & pcMask_); }
    int StackDepth() const { return model_.stackDepth; }
    uint16_t StackLevel(int level) const { return stack_[static_cast<size_t>(level) & 7]; }
    void SetStackLevel(int level, uint16_t value);
    // 14-bit: the hardware pointer (next level written). 12-bit: the number of levels in use.
    int StackPointer() const;
    // Levels that hold return addresses: pushes less pops, at most the depth (an overflow keeps it full).
    int StackLevelsInUse() const { return stackCount_; }
    uint8_t Prescaler() const { return prescaler_; }
    void SetPrescaler(uint8_t value);

    // ---- Ports ---------------------------------------------------------------------------------
    int PortCount() const { return static_cast<int>(model_.ports.size()); }
    const PortSpec& Port(int port) const { return model_.ports[static_cast<size_t>(port)]; }
    int FindPort(std::string_view name) const;  // "A".."E", "GPIO"; -1 if absent
    uint8_t Latch(int port) const { return ports_[static_cast<size_t>(port)].latch; }
    void SetLatch(int port, uint8_t value);
    uint8_t Tris(int port) const;
    // Value latched by the last read of the port, which pin changes are compared with.
    uint8_t PortHold(int port) const { return ports_[static_cast<size_t>(port)].hold; }
    // Levels of the pins, as an instruction reading the port would see them (analog inputs read 0).
    uint8_t PinLevels(int port) const { return ports_[static_cast<size_t>(port)].levels; }
    // Drive an input pin from outside, or leave it floating (pull-up or 0).
    void SetPinInput(int port, int bit, bool level);
    void ReleasePin(int port, int bit);
    void SetPortInputs(int port, uint8_t levels, uint8_t driven = 0xFF);
    // The timer 0 clock input (the dedicated T0CKI pin of 16C5x parts, else its port pin).
    void SetT0ckiInput(bool level);

    // ---- USART ---------------------------------------------------------------------------------
    bool HasUsart() const { return model_.usart; }
    // Called with each byte the transmitter sends, at the end of its frame.
    using UartSink = std::function<void(uint8_t)>;
    void SetUartSink(UartSink sink);
    // Queues a byte for the receive line; it is shifted in at the programmed bit time while the
    // receiver is on. A byte with its stop bit 0 sets FERR.
    void UartReceive(uint8_t byte, bool stopBit = true);
    size_t UartInputPending() const { return uartInput_.size(); }
    // ---- Analog inputs --------------------------------------------------------------------------
    // Channels AN0..AN7 that the part has (0 when it has no A/D converter).
    int AnalogChannelCount() const;
    // The voltage at ANn, and the supply the converter takes as its reference without VREF pins.
    void SetAnalogInput(int channel, double volts);
    double AnalogInput(int channel) const;
    void SetSupplyVolts(double volts) { supplyVolts_ = volts; }
    // Instruction cycles of one conversion at the present ADCS setting.
    uint64_t AdcConversionCycles() const;

    // Instruction cycles of one bit and of one frame at the present SPBRG, BRGH, SYNC, TX9/RX9.
    uint64_t UartBitCycles() const;
    uint64_t UartFrameCycles(bool transmit) const;

private:
    static constexpr uint16_t kUnimplementedCell = kDataSpace;
    static constexpr uint16_t kCells = kDataSpace + 1;
    static constexpr uint8_t kSpecial = 0x01;
    static constexpr uint8_t kReadWatch = 0x02;
    static constexpr uint8_t kWriteWatch = 0x04;
    static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
    static constexpr uint16_t kStatus = 0x03;
    static constexpr uint16_t kFsr = 0x04;
    static constexpr uint16_t kPclath = 0x0A;
    static constexpr uint16_t kIntcon = 0x0B;
    static constexpr uint16_t kOption = 0x81;

    struct Op {
        uint8_t code = 0;
        uint8_t bit = 0;   // destination (0 W, 1 f) or bit mask
        uint16_t arg = 0;  // register, literal or target
    };

    struct PortState {
        uint8_t latch = 0;
        uint8_t inputs = 0;   // levels driven from outside
        uint8_t driven = 0;   // pins driven from outside
        uint8_t levels = 0;   // resulting pin levels
        uint8_t hold = 0;     // value latched by the last read
    };

    using InternalReset = ResetCause;

    // Decoding (PicExecute.cpp)
    Op Decode(uint16_t word) const;
    Op Decode14(uint16_t word) const;
    Op Decode12(uint16_t word) const;
    void Redecode(uint16_t address);
    void ExecuteOne();
    void Execute(const Op& op, uint16_t pc);
    bool ExecuteHooked(uint16_t pc);

    // Register file (PicRegisters.cpp)
    uint8_t ReadF(uint16_t address) {
        uint16_t c = map_[address];
        return flags_[c] ? ReadSlow(c) : file_[c];
    }
    void WriteF(uint16_t address, uint8_t value) {
        uint16_t c = map_[address];
        if (flags_[c])
            WriteSlow(c, value);
        else
            file_[c] = value;
    }
    uint8_t ReadSlow(uint16_t cell);
    void WriteSlow(uint16_t cell, uint8_t value);
    uint8_t ReadSpecial(uint16_t cell);
    void WriteSpecial(uint16_t cell, uint8_t value);
    uint8_t StoreMasked(uint16_t cell, uint8_t value);
    uint16_t IndirectAddress() const;
    void WritePcl(uint8_t value);
    void UpdateBankOffset();
    const SfrSpec* Spec(uint16_t cell) const {
        return sfrIndex_[cell] == kNoSfr ? nullptr : &model_.sfrs[sfrIndex_[cell]];
    }

    // Timer 0, watchdog, EEPROM, interrupts, pins (PicPeripherals.cpp)
    bool PrescalerOnTmr0() const { return (file_[kOption] & 0x08) == 0; }
    bool Tmr0External() const { return (file_[kOption] & 0x20) != 0; }
    void SyncTmr0();
    uint8_t CurrentTmr0() const;
    void Tmr0Ticks(uint64_t ticks);
    void Tmr0Overflowed();
    void WriteTmr0(uint8_t value);
    void OptionChanged(uint8_t old);
    void ScheduleTmr0();
    void ClearWatchdog();
    void ScheduleWatchdog();
    void WatchdogTimeout();
    void EepromControlWrite(uint8_t value);
    void EepromSequenceWrite(uint8_t value);
    void EepromWriteDone();
    void SetEeif();
    bool WakeSourcePending() const;
    bool InterruptPending() const;
    void RequestInterruptCheck();
    void CheckInterrupts();
    void EnterSleep();
    void UpdatePins(int port);
    uint8_t ComputeLevels(int port) const;
    uint8_t InputPins(int port) const;
    uint8_t ReadPort(int port);
    void CheckPortChange();
    void ExternalT0ckiEdge();

    // Timer 1 (PicTimer1.cpp) and timer 2 (PicTimer2.cpp): counted lazily from the cycle counter
    // like timer 0, with the cycle of the next flag as a scheduled event.
    enum class T1Source : uint8_t { Off, Cycles, Oscillator, Pin };
    T1Source Timer1Source() const;
    uint64_t Timer1Ticks(T1Source source, uint64_t cycle) const;
    void SyncTimer1();
    uint16_t CurrentTmr1() const;
    void Timer1Count(uint64_t ticks);
    void ScheduleTimer1();
    void WriteTimer1(const SfrSpec& s, uint8_t value);
    void Timer1PinsChanged(int port, uint8_t changed);
    void SyncTimer2();
    uint8_t CurrentTmr2() const;
    void ScheduleTimer2();
    void WriteTimer2(const SfrSpec& s, uint8_t value);
    // Before and after anything that changes how the timers count (sleep, clock, reset).
    void SyncPeripherals();
    void SchedulePeripherals();
    void ServicePeripherals();
    void SetPeripheralFlag(uint8_t mask);  // in PIR1

    // A/D converter (PicAdc.cpp)
    void WriteAdcon0(const SfrSpec& s, uint8_t value);
    void AdcDone();
    bool AdcOnRcClock() const;

    // USART (PicUsart.cpp)
    struct UartByte {
        uint8_t byte = 0;
        bool stopBit = true;
    };
    void WriteUsart(const SfrSpec& s, uint8_t value);
    uint8_t ReadRcreg();
    uint8_t PeekRcreg() const;
    void UartLoadShiftRegister();
    void ScheduleUsart();
    void UsartEvents();

    // Analog inputs (PicAnalogPins.cpp)
    uint8_t AnalogChannelsOn() const;  // AN7..AN0 set up as analog
    uint8_t AnalogPins(int port) const;

    // Flow (PicCore.cpp)
    void Push(uint16_t address);
    uint16_t Pop();
    void NoteBreak(uint8_t cause);
    void Reschedule();
    bool ProcessPending();
    void DoReset(InternalReset kind);
    void ApplyRegisterWatches();
    StopReason RunLoop(uint64_t maxCycles, bool single);

    PicModel model_;
    uint16_t pcMask_ = 0;
    uint16_t wordMask_ = 0;
    std::vector<uint16_t> program_;
    std::vector<Op> ops_;
    std::vector<uint8_t> attrs_;
    std::vector<uint8_t> eeprom_;
    uint16_t config_ = 0xFFFF;

    static constexpr uint8_t kNoSfr = 0xFF;
    std::array<uint8_t, kCells> file_{};
    std::array<uint8_t, kCells> flags_{};
    std::array<uint8_t, kCells> sfrIndex_{};
    std::array<uint16_t, kDataSpace> map_{};
    std::vector<bool> isGpr_;

    uint8_t w_ = 0;
    uint8_t statusKeep_ = 0;    // STATUS bits the executing instruction's write leaves alone
    uint16_t pc_ = 0;
    uint16_t bankOffset_ = 0;
    std::array<uint16_t, 8> stack_{};
    int sp_ = 0;
    int stackCount_ = 0;
    std::vector<PortState> ports_;
    bool t0ckiLevel_ = false;   // dedicated T0CKI pin

    uint64_t cycles_ = 0;
    uint64_t limit_ = 0;        // the run loop leaves its fast path when cycles_ reaches this
    uint64_t stopAt_ = 0;
    uint64_t runStartCycle_ = kNever;
    uint16_t runStartPc_ = 0;
    bool stepping_ = false;     // a single step passes code breaks
    bool sleeping_ = false;
    bool irqCheck_ = false;
    bool irqAfterNext_ = false; // woken by an interrupt: one instruction runs before the vector
    uint64_t wakeCycle_ = 0;
    uint64_t eventCycle_ = kNever;  // cycle of the event being handled (kNever: an instruction)
    uint64_t irqAt_ = kNever;       // earliest cycle an interrupt flag rose since the last check

    uint8_t tmr0_ = 0;
    uint8_t prescaler_ = 0;
    uint64_t tmr0From_ = 0;     // cycle from which TMR0 counts again (after a write: two later)
    uint64_t tmr0Overflow_ = kNever;
    uint8_t t1Prescaler_ = 0;   // 3-bit ripple counter in front of timer 1
    uint64_t t1From_ = 0;       // cycle up to which timer 1 has counted
    uint64_t t1Event_ = kNever; // next overflow that sets TMR1IF
    bool t1GateOpen_ = true;
    uint8_t t2Prescaler_ = 0;   // 4-bit counter in front of timer 2
    uint8_t t2Postscaler_ = 0;  // matches since the last TMR2IF
    uint64_t t2From_ = 0;
    uint64_t t2Event_ = kNever; // next match that sets TMR2IF
    bool uartTxFull_ = false;   // TXREG holds a byte not yet in the shift register
    bool uartShifting_ = false;
    uint8_t uartShiftByte_ = 0;
    uint64_t uartTxEnd_ = kNever;   // end of the frame being sent
    uint64_t uartRxFrom_ = 0;       // the receive line is free from this cycle
    uint64_t uartRxEnd_ = kNever;   // end of the frame being received
    std::vector<UartByte> uartInput_;
    std::vector<UartByte> uartFifo_;
    UartSink uartSink_;
    std::array<double, 8> analogVolts_{};
    double supplyVolts_ = 5.0;
    uint16_t adcSample_ = 0;        // the result of the conversion under way
    uint64_t adcEnd_ = kNever;
    uint64_t periphEvent_ = kNever;  // earliest of the peripheral events above
    uint64_t wdtStart_ = 0;
    uint64_t wdtTimeout_ = kNever;

    uint8_t eeSequence_ = 0;    // 0x55, 0xAA written to EECON2 in turn
    bool eeWriting_ = false;
    uint16_t eeWriteAddress_ = 0;
    uint8_t eeWriteData_ = 0;
    uint64_t eeDone_ = kNever;

    uint32_t clockHz_ = 4000000;
    uint32_t eepromWriteCyclesOverride_ = 0;
    uint32_t wdtCyclesOverride_ = 0;
    bool randomRam_ = false;
    uint32_t randomSeed_ = 1;

    EventBreaks eventBreaks_;
    uint16_t watchedCell_ = kUnimplementedCell;
    BreakInfo break_;
    bool breakReported_ = false;
    bool externalLevel_ = false;
    TraceSink traceSink_;
    ResetSink resetSink_;
    std::array<uint32_t, kResetCauses> resetCounts_{};
};

}  // namespace zepa::sim
