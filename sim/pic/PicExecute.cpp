// Instruction decoding and execution. Program words are decoded once, when they are loaded, into a
// small operation record; the run loop then dispatches on it.

#include "sim/pic/PicCore.h"

#include <algorithm>

namespace zepa::sim {
namespace {

// Operation codes of the decoded record, shared by both cores. kHooked replaces the decode of an
// address that has a break or trace attribute. kIllegal executes as NOP.
enum Code : uint8_t {
    kNop, kMovwf, kClrw, kClrf, kSubwf, kDecf, kIorwf, kAndwf, kXorwf, kAddwf, kMovf, kComf, kIncf,
    kDecfsz, kRrf, kRlf, kSwapf, kIncfsz, kBcf, kBsf, kBtfsc, kBtfss, kCall14, kGoto14, kCall12,
    kGoto12, kMovlw, kRetlw, kIorlw, kAndlw, kXorlw, kSublw, kAddlw, kReturn, kRetfie, kOptionOp,
    kSleep, kClrwdt, kTris, kIllegal, kHooked,
};

// Byte-oriented operations by their 4-bit operation field; the same on both cores.
constexpr Code kByteOps[16] = {kIllegal, kIllegal, kSubwf, kDecf, kIorwf, kAndwf, kXorwf, kAddwf,
                               kMovf, kComf, kIncf, kDecfsz, kRrf, kRlf, kSwapf, kIncfsz};
// Indexed by the 2-bit bit-operation field: 0 BCF, 1 BSF, 2 BTFSC, 3 BTFSS.
constexpr Code kBitOps[4] = {kBcf, kBsf, kBtfsc, kBtfss};

// STATUS flag masks: C is bit 0, DC bit 1, Z bit 2.
constexpr uint8_t kC = 0x01, kDc = 0x02, kZ = 0x04;

}  // namespace

// Chooses the decoder by core width. Both Redecode and ExecuteHooked decode through here.
PicCore::Op PicCore::Decode(uint16_t word) const { return model_.core14 ? Decode14(word) : Decode12(word); }

// Exact control words are matched first, then the NOP pattern, then the field layout. For example,
// 0x1683 gives (w >> 10) & 3 = 1 (BSF), bit number 5 (mask 0x20) and f = 0x03.
PicCore::Op PicCore::Decode14(uint16_t w) const {
    auto op = [](Code c, unsigned bit, unsigned arg) {
        return Op{c, static_cast<uint8_t>(bit), static_cast<uint16_t>(arg)};
    };
    switch (w) {
    case 0x0008: return op(kReturn, 0, 0);
    case 0x0009: return op(kRetfie, 0, 0);
    case 0x0062: return op(kOptionOp, 0, 0);
    case 0x0063: return op(kSleep, 0, 0);
    case 0x0064: return op(kClrwdt, 0, 0);
    case 0x0065:
    case 0x0066:
    case 0x0067: return op(kTris, 0, w & 0x07);
    default: break;
    }
    // The mask ignores only bits 6 and 5, so 0x0000, 0x0020, 0x0040 and 0x0060 all decode as NOP.
    if ((w & 0x3F9F) == 0) return op(kNop, 0, 0);
    // Only the 7-bit register field is kept here; Execute adds the bank through bankOffset_.
    const unsigned f = w & 0x7F;
    const unsigned d = (w >> 7) & 1;
    switch (w >> 12) {
    case 0: {
        unsigned code = (w >> 8) & 0x0F;
        // With operation field 0 and d = 0, the control words were already matched above, so any
        // other such word is illegal.
        if (code == 0) return d ? op(kMovwf, 0, f) : op(kIllegal, 0, 0);
        if (code == 1) return d ? op(kClrf, 0, f) : op(kClrw, 0, 0);
        return op(kByteOps[code], d, f);
    }
    // The bit number in bits 9:7 becomes a one-bit mask, so Execute tests and changes bits without
    // shifting.
    case 1: return op(kBitOps[(w >> 10) & 3], 1u << ((w >> 7) & 7), f);
    // Bit 11 tells GOTO from CALL. The 11-bit target gets PC<12:11> from PCLATH only when it
    // executes.
    case 2: return op((w & 0x0800) ? kGoto14 : kCall14, 0, w & 0x07FF);
    default: {
        const unsigned k = w & 0xFF;
        switch ((w >> 8) & 0x0F) {
        // Literal operations take the whole 8-bit k. Field 0xB has no instruction and falls to the
        // default.
        case 0x0: case 0x1: case 0x2: case 0x3: return op(kMovlw, 0, k);
        case 0x4: case 0x5: case 0x6: case 0x7: return op(kRetlw, 0, k);
        case 0x8: return op(kIorlw, 0, k);
        case 0x9: return op(kAndlw, 0, k);
        case 0xA: return op(kXorlw, 0, k);
        case 0xC: case 0xD: return op(kSublw, 0, k);
        case 0xE: case 0xF: return op(kAddlw, 0, k);
        default: return op(kIllegal, 0, 0);
        }
    }
    }
}

// The 12-bit layout has a 5-bit register field and d in bit 5. Fixed words are matched before the
// field decoding.
PicCore::Op PicCore::Decode12(uint16_t w) const {
    auto op = [](Code c, unsigned bit, unsigned arg) {
        return Op{c, static_cast<uint8_t>(bit), static_cast<uint16_t>(arg)};
    };
    switch (w) {
    case 0x000: return op(kNop, 0, 0);
    case 0x002: return op(kOptionOp, 0, 0);
    case 0x003: return op(kSleep, 0, 0);
    case 0x004: return op(kClrwdt, 0, 0);
    case 0x005:
    case 0x006:
    case 0x007: return op(kTris, 0, w & 0x07);
    // Only this exact word is CLRW; other words with operation field 1 and d = 0 decode as
    // illegal.
    case 0x040: return op(kClrw, 0, 0);
    default: break;
    }
    const unsigned f = w & 0x1F;
    const unsigned d = (w >> 5) & 1;
    // Byte operations occupy 0x000..0x3FF, with the operation in bits 9:6.
    if (w < 0x400) {
        unsigned code = (w >> 6) & 0x0F;
        if (code == 0) return d ? op(kMovwf, 0, f) : op(kIllegal, 0, 0);
        if (code == 1) return d ? op(kClrf, 0, f) : op(kIllegal, 0, 0);
        return op(kByteOps[code], d, f);
    }
    // Bit operations occupy 0x400..0x7FF: the operation is in bits 9:8 and the bit number in bits
    // 7:5.
    if (w < 0x800) return op(kBitOps[(w >> 8) & 3], 1u << ((w >> 5) & 7), f);
    const unsigned k = w & 0xFF;
    switch ((w >> 8) & 0x0F) {
    case 0x8: return op(kRetlw, 0, k);
    // CALL has only an 8-bit target. GOTO spans 0xA and 0xB for a 9-bit target: 0xA05 goes to
    // 0x005, 0xB05 to 0x105.
    case 0x9: return op(kCall12, 0, k);
    case 0xA: case 0xB: return op(kGoto12, 0, w & 0x1FF);
    case 0xC: return op(kMovlw, 0, k);
    case 0xD: return op(kIorlw, 0, k);
    case 0xE: return op(kAndlw, 0, k);
    default: return op(kXorlw, 0, k);
    }
}

// A break or trace attribute turns the cached record into kHooked, so the fast path tests only one
// code. The cache has to be refreshed this way whenever the word or its attributes change, or
// stale decoding runs.
void PicCore::Redecode(uint16_t address) {
    ops_[address] = (attrs_[address] & (AddressAttr::Break | AddressAttr::Trace)) ? Op{kHooked, 0, 0}
                                                                                  : Decode(program_[address]);
}

// The datasheet row of each instruction heads its case: syntax, then the status bits it affects.
inline __attribute__((always_inline)) void PicCore::Execute(const Op& op, uint16_t pc) {
    (void)pc;
    // The flag updates below write the STATUS cell directly, not through WriteF.
    uint8_t& status = file_[kStatus];
    // The bank offset is ORed into the register field. OPTION and TRIS use fixed addresses instead
    // of this value.
    const uint16_t a = static_cast<uint16_t>(bankOffset_ | op.arg);
    auto setZ = [&status](unsigned r) { status = static_cast<uint8_t>((status & ~kZ) | ((r & 0xFF) ? 0 : kZ)); };
    auto dest = [&](unsigned r) {
        if (op.bit)
            WriteF(a, static_cast<uint8_t>(r));
        else
            w_ = static_cast<uint8_t>(r);
    };
    // An instruction that affects Z, DC or C cannot write those bits when STATUS is its
    // destination: they come from the instruction's logic alone (CLRF STATUS gives 000u u1uu).
    auto destFlags = [&](unsigned r) {
        if (op.bit) {
            statusKeep_ = kC | kDc | kZ;
            WriteF(a, static_cast<uint8_t>(r));
            statusKeep_ = 0;
        } else {
            w_ = static_cast<uint8_t>(r);
        }
    };
    // pc_ already points past the skipping instruction. One more increment jumps over the next
    // word, and the extra cycle makes the skip take two cycles.
    auto skip = [&] {
        pc_ = static_cast<uint16_t>((pc_ + 1) & pcMask_);
        ++cycles_;
    };
    // Returns the 8-bit result together with a full STATUS value carrying the new C, DC and Z. For
    // example, 0x0F + 0x01 gives 0x10 with DC set and C and Z clear.
    auto add = [&](unsigned x, unsigned y) {
        unsigned r = x + y;
        uint8_t s = static_cast<uint8_t>(status & ~(kC | kDc | kZ));
        if (r > 0xFF) s |= kC;
        if ((x & 0x0F) + (y & 0x0F) > 0x0F) s |= kDc;
        if ((r & 0xFF) == 0) s |= kZ;
        return std::pair<unsigned, uint8_t>{r & 0xFF, s};
    };
    // For example, 0x05 - 0x07 gives 0xFE. C is 0 (a borrow), and DC is 0 because 5 < 7.
    auto sub = [&](unsigned x, unsigned y) {  // x - y; C and DC are "no borrow"
        unsigned r = (x - y) & 0xFF;
        uint8_t s = static_cast<uint8_t>(status & ~(kC | kDc | kZ));
        if (x >= y) s |= kC;
        if ((x & 0x0F) >= (y & 0x0F)) s |= kDc;
        if (r == 0) s |= kZ;
        return std::pair<unsigned, uint8_t>{r, s};
    };

    switch (op.code) {
    case kNop:      // NOP
    case kIllegal:  // words without an instruction run as NOP
        break;
    case kMovwf:  // MOVWF f
        WriteF(a, w_);
        break;
    case kClrw:  // CLRW  Z
        w_ = 0;
        status |= kZ;
        break;
    case kClrf:  // CLRF f  Z
        // statusKeep_ makes CLRF STATUS keep C, DC and Z. Z is then set on the cell itself.
        statusKeep_ = kC | kDc | kZ;
        WriteF(a, 0);
        statusKeep_ = 0;
        status |= kZ;
        break;
    case kSubwf: {  // SUBWF f,d  C,DC,Z
        auto [r, s] = sub(ReadF(a), w_);
        destFlags(r);
        // s was taken before the destination write, which may have been STATUS. Only C, DC and Z
        // come from s; the other bits stay as the write left them.
        status = static_cast<uint8_t>((status & ~(kC | kDc | kZ)) | (s & (kC | kDc | kZ)));
        break;
    }
    case kDecf: {  // DECF f,d  Z
        unsigned r = (ReadF(a) - 1u) & 0xFF;
        destFlags(r);
        setZ(r);
        break;
    }
    case kIorwf: {  // IORWF f,d  Z
        unsigned r = ReadF(a) | w_;
        destFlags(r);
        setZ(r);
        break;
    }
    case kAndwf: {  // ANDWF f,d  Z
        unsigned r = ReadF(a) & w_;
        destFlags(r);
        setZ(r);
        break;
    }
    case kXorwf: {  // XORWF f,d  Z
        unsigned r = ReadF(a) ^ w_;
        destFlags(r);
        setZ(r);
        break;
    }
    case kAddwf: {  // ADDWF f,d  C,DC,Z
        auto [r, s] = add(ReadF(a), w_);
        destFlags(r);
        status = static_cast<uint8_t>((status & ~(kC | kDc | kZ)) | (s & (kC | kDc | kZ)));
        break;
    }
    case kMovf: {  // MOVF f,d  Z
        unsigned r = ReadF(a);
        destFlags(r);
        setZ(r);
        break;
    }
    case kComf: {  // COMF f,d  Z
        unsigned r = ~ReadF(a) & 0xFFu;
        destFlags(r);
        setZ(r);
        break;
    }
    case kIncf: {  // INCF f,d  Z
        unsigned r = (ReadF(a) + 1u) & 0xFF;
        destFlags(r);
        setZ(r);
        break;
    }
    case kDecfsz: {  // DECFSZ f,d  (skip if result 0)
        unsigned r = (ReadF(a) - 1u) & 0xFF;
        // DECFSZ and INCFSZ affect no flags, so they use dest rather than destFlags.
        dest(r);
        if (r == 0) skip();
        break;
    }
    case kRrf: {  // RRF f,d  C
        unsigned v = ReadF(a);
        // The old C enters bit 7 and bit 0 leaves into C. For example, 0x01 with C = 0 gives 0x00
        // and C = 1.
        unsigned r = (v >> 1) | ((status & kC) << 7);
        destFlags(r);
        status = static_cast<uint8_t>((status & ~kC) | (v & 1));
        break;
    }
    case kRlf: {  // RLF f,d  C
        unsigned v = ReadF(a);
        unsigned r = ((v << 1) | (status & kC)) & 0xFF;
        destFlags(r);
        status = static_cast<uint8_t>((status & ~kC) | (v >> 7));
        break;
    }
    case kSwapf: {  // SWAPF f,d
        unsigned v = ReadF(a);
        // Swaps the two nibbles: 0xA5 becomes 0x5A.
        dest(((v << 4) | (v >> 4)) & 0xFF);
        break;
    }
    case kIncfsz: {  // INCFSZ f,d  (skip if result 0)
        unsigned r = (ReadF(a) + 1u) & 0xFF;
        dest(r);
        if (r == 0) skip();
        break;
    }
    case kBcf:  // BCF f,b
        // This is a full read-modify-write through ReadF and WriteF, so a watched or special
        // register sees both a read and a write.
        WriteF(a, static_cast<uint8_t>(ReadF(a) & ~op.bit));
        break;
    case kBsf:  // BSF f,b
        WriteF(a, static_cast<uint8_t>(ReadF(a) | op.bit));
        break;
    case kBtfsc:  // BTFSC f,b  (skip if clear)
        if (!(ReadF(a) & op.bit)) skip();
        break;
    case kBtfss:  // BTFSS f,b  (skip if set)
        if (ReadF(a) & op.bit) skip();
        break;
    // pc_ already holds pc + 1, the return address that is pushed.
    case kCall14:  // CALL k  (PC<12:11> from PCLATH<4:3>)
        Push(pc_);
        [[fallthrough]];
    case kGoto14:  // GOTO k
        // PCLATH bits 4:3 move to PC bits 12:11. For example, PCLATH 0x08 and k 0x123 give 0x0923,
        // then the program mask is applied.
        pc_ = static_cast<uint16_t>((((file_[kPclath] & 0x18) << 8) | op.arg) & pcMask_);
        ++cycles_;
        break;
    case kCall12:  // CALL k  (PC<8> = 0, PC<10:9> from PA1:PA0)
        Push(pc_);
        [[fallthrough]];
    case kGoto12:  // GOTO k  (PC<10:9> from PA1:PA0)
        // STATUS bits 6:5 (PA1:PA0) move to PC bits 10:9. With PA0 set, k 0x05 goes to 0x205. A
        // CALL's 8-bit k leaves PC<8> at 0.
        pc_ = static_cast<uint16_t>((((status & 0x60) << 4) | op.arg) & pcMask_);
        ++cycles_;
        break;
    case kMovlw:  // MOVLW k
        w_ = static_cast<uint8_t>(op.arg);
        break;
    case kRetlw:  // RETLW k
        w_ = static_cast<uint8_t>(op.arg);
        pc_ = Pop();
        ++cycles_;
        break;
    case kIorlw:  // IORLW k  Z
        w_ = static_cast<uint8_t>(w_ | op.arg);
        setZ(w_);
        break;
    case kAndlw:  // ANDLW k  Z
        w_ = static_cast<uint8_t>(w_ & op.arg);
        setZ(w_);
        break;
    case kXorlw:  // XORLW k  Z
        w_ = static_cast<uint8_t>(w_ ^ op.arg);
        setZ(w_);
        break;
    case kSublw: {  // SUBLW k  C,DC,Z
        auto [r, s] = sub(op.arg, w_);
        w_ = static_cast<uint8_t>(r);
        // The whole STATUS is replaced by s. This is sound because W is the only destination, so s
        // keeps every other bit as it was.
        status = s;
        break;
    }
    case kAddlw: {  // ADDLW k  C,DC,Z
        auto [r, s] = add(op.arg, w_);
        w_ = static_cast<uint8_t>(r);
        status = s;
        break;
    }
    case kReturn:  // RETURN
        pc_ = Pop();
        ++cycles_;
        break;
    case kRetfie:  // RETFIE  (sets GIE)
        pc_ = Pop();
        // GIE is set in the cell directly, and the interrupt check is requested so that flags
        // already pending are taken.
        file_[kIntcon] |= 0x80;
        RequestInterruptCheck();
        ++cycles_;
        break;
    case kOptionOp:  // OPTION  (W to the OPTION register)
        // OPTION always writes address 0x81, whatever bank is selected.
        WriteF(kOption, w_);
        break;
    case kSleep:  // SLEEP  TO,PD
        EnterSleep();
        break;
    case kClrwdt:  // CLRWDT  TO,PD
        ClearWatchdog();
        // Sets TO and PD (bits 4 and 3) after the watchdog is cleared.
        status |= 0x18;
        break;
    case kTris: {  // TRIS f  (W to the TRIS register of port f)
        // TRIS 5..7 maps to 0x85..0x87. The write happens only when that cell is a TRIS special
        // register; otherwise TRIS does nothing.
        uint16_t cell = map_[0x80 | op.arg];
        const SfrSpec* s = Spec(cell);
        if (s && s->kind == SfrKind::Tris) WriteF(static_cast<uint16_t>(0x80 | op.arg), w_);
        break;
    }
    default: break;
    }
    // Every instruction is charged one base cycle here; two-cycle instructions added their second
    // cycle above.
    ++cycles_;
}

// A break stops the run without executing and leaves pc_ at the break address; limit_ = 0 sends
// the loop to ProcessPending. Single steps pass the break, and so does the run's own start address
// at its start cycle, which lets a run resume from a break.
bool PicCore::ExecuteHooked(uint16_t pc) {
    const uint8_t attr = attrs_[pc];
    if ((attr & AddressAttr::Break) && !stepping_ && !(cycles_ == runStartCycle_ && pc == runStartPc_)) {
        break_.active = true;
        break_.code = true;
        limit_ = 0;
        return false;
    }
    const uint64_t start = cycles_;
    // The cached record is kHooked, so the word is decoded fresh from program memory.
    const uint16_t word = program_[pc];
    pc_ = static_cast<uint16_t>((pc + 1) & pcMask_);
    Execute(Decode(word), pc);
    // The trace record is made after execution. It carries the starting cycle, the following PC,
    // and the levels and latch of the main port.
    if ((attr & AddressAttr::Trace) && traceSink_) {
        TraceRecord r;
        r.cycle = start;
        r.address = pc;
        r.nextAddress = pc_;
        r.word = word;
        r.w = w_;
        r.status = file_[kStatus];
        if (!ports_.empty()) {
            r.input = ports_[static_cast<size_t>(model_.mainPort)].levels;
            r.output = ports_[static_cast<size_t>(model_.mainPort)].latch;
        }
        traceSink_(r);
    }
    return true;
}

// pc_ is advanced before Execute so that skips, CALL pushes and jumps all work from pc + 1.
inline __attribute__((always_inline)) void PicCore::ExecuteOne() {
    const uint16_t pc = pc_;
    const Op op = ops_[pc];
    if (op.code == kHooked) {
        ExecuteHooked(pc);
        return;
    }
    pc_ = static_cast<uint16_t>((pc + 1) & pcMask_);
    Execute(op, pc);
}

StopReason PicCore::RunLoop(uint64_t maxCycles, bool single) {
    // A break reported by the last run is cleared. A break noted since then is reported at once,
    // without running.
    if (breakReported_) ClearBreak();
    if (break_.active) {  // noted between runs (pins, external input)
        breakReported_ = true;
        return StopReason::Break;
    }
    // Single steps need no start-address exception, because stepping_ passes every code break.
    runStartCycle_ = single ? kNever : cycles_;
    runStartPc_ = pc_;
    stepping_ = single;
    // When maxCycles exceeds the cycles left before kNever, stopAt_ saturates at kNever instead of
    // wrapping.
    stopAt_ = single ? cycles_ + 1 : (maxCycles > kNever - cycles_ ? kNever : cycles_ + maxCycles);
    Reschedule();
    bool executed = false;
    for (;;) {
        // Only when cycles_ reaches limit_ does the loop call ProcessPending. A false result from
        // it ends the run.
        if (cycles_ >= limit_) {
            if (!ProcessPending()) break;
            if (single ? executed : cycles_ >= stopAt_) break;
        } else if (single && executed) {
            break;
        }
        if (sleeping_) {
            // Time passes without instructions until the next event (or the end of the run).
            uint64_t next = std::min({tmr0Overflow_, wdtTimeout_, eeDone_, periphEvent_});
            // A single step in sleep jumps straight to the next event and counts as the step. It
            // returns at once when no event is scheduled.
            if (single) {
                if (executed || next == kNever) break;
                cycles_ = std::max(cycles_, next);
                executed = true;
                continue;
            }
            // With no event and no cycle limit, sleeping time could never end, so the run stops.
            if (next == kNever && stopAt_ == kNever) break;
            // Time advances to the earlier of the next event and the stop cycle. std::max keeps
            // the counter from going backwards when an event already lies in the past.
            cycles_ = std::max(cycles_, std::min(next, stopAt_));
            continue;
        }
        ExecuteOne();
        executed = true;
    }
    // The run state is cleared so that a break requested between runs is only noted, to be
    // reported at the next run.
    runStartCycle_ = kNever;
    stepping_ = false;
    stopAt_ = 0;
    limit_ = 0;
    if (break_.active) {
        breakReported_ = true;
        return StopReason::Break;
    }
    return StopReason::Cycles;
}

}  // namespace zepa::sim
