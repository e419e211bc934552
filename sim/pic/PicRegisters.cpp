// The slow access path of the register file: special function registers and watched registers.

#include "sim/pic/PicCore.h"

namespace zepa::sim {

// Read watches are checked before the special test, so a watched plain register still notes its
// break and then returns its stored byte. Special registers go on to ReadSpecial for their side
// effects.
uint8_t PicCore::ReadSlow(uint16_t cell) {
    if (flags_[cell] & kReadWatch) NoteBreak(BreakCause::RegisterRead);
    if (!(flags_[cell] & kSpecial)) return file_[cell];
    return ReadSpecial(cell);
}

// Both write checks need the watch flag on this cell. The value break compares only the masked
// bits: with value 0x30 and mask 0xF0, writing 0x3F breaks and writing 0x4F does not.
void PicCore::WriteSlow(uint16_t cell, uint8_t value) {
    if (flags_[cell] & kWriteWatch) {
        if (eventBreaks_.enables & BreakEnable::RegisterWrite) NoteBreak(BreakCause::RegisterWrite);
        if ((eventBreaks_.enables & BreakEnable::RegisterValue) &&
            ((value ^ eventBreaks_.value) & eventBreaks_.mask) == 0)
            NoteBreak(BreakCause::RegisterValue);
    }
    if (!(flags_[cell] & kSpecial)) {
        file_[cell] = value;
        return;
    }
    WriteSpecial(cell, value);
}

// On 12-bit cores only the low seven FSR bits count. On 14-bit cores IRP (STATUS bit 7) adds 0x100
// when the model decodes it, so FSR 0x20 with IRP set gives 0x120.
uint16_t PicCore::IndirectAddress() const {
    uint8_t fsr = file_[kFsr];
    if (!model_.core14) return fsr & 0x7F;
    uint16_t bank = (model_.irpDecoded && (file_[kStatus] & 0x80)) ? 0x100 : 0;
    return static_cast<uint16_t>(bank | fsr);
}

// This caches the bank base used by direct addressing, so every STATUS or FSR write must call it.
// On 14-bit cores the masked STATUS bits move up two places, so RP0 (0x20) gives 0x80.
void PicCore::UpdateBankOffset() {
    if (model_.core14)
        bankOffset_ = static_cast<uint16_t>((file_[kStatus] & model_.bankBits) << 2);
    else
        bankOffset_ = static_cast<uint16_t>(file_[kFsr] & model_.bankBits);
}

// Only bits that are implemented and not read-only take the new value; every other bit keeps what
// was stored. The function returns the stored result.
uint8_t PicCore::StoreMasked(uint16_t cell, uint8_t value) {
    const SfrSpec& s = model_.sfrs[sfrIndex_[cell]];
    uint8_t writable = static_cast<uint8_t>(s.implemented & ~s.readOnly);
    file_[cell] = static_cast<uint8_t>((file_[cell] & ~writable) | (value & writable));
    return file_[cell];
}

uint8_t PicCore::ReadSpecial(uint16_t cell) {
    // The unimplemented cell always reads as 0, and WriteSpecial ignores writes to it.
    if (cell == kUnimplementedCell) return 0;
    const SfrSpec& s = model_.sfrs[sfrIndex_[cell]];
    switch (s.kind) {
    case SfrKind::Indf: {
        uint16_t target = map_[IndirectAddress()];
        if (target == cell) return 0;  // INDF through FSR pointing at INDF
        // A target with any flag set goes through ReadSlow, so its watches and side effects still
        // apply.
        return flags_[target] ? ReadSlow(target) : file_[target];
    }
    // The timers are counted lazily from the cycle counter, so each read first brings the count up
    // to the current cycle.
    case SfrKind::Tmr0: SyncTmr0(); return tmr0_;
    case SfrKind::Pcl: return static_cast<uint8_t>(pc_);
    case SfrKind::Port: return ReadPort(s.unit);
    case SfrKind::Eecon2: return 0;
    case SfrKind::Tmr1L:
    case SfrKind::Tmr1H: SyncTimer1(); return file_[cell];
    case SfrKind::Tmr2: SyncTimer2(); return file_[cell];
    case SfrKind::Rcreg: return ReadRcreg();
    // For the remaining kinds, the bits in readOnes read as 1 whatever is stored.
    default: return static_cast<uint8_t>(file_[cell] | s.readOnes);
    }
}

void PicCore::WriteSpecial(uint16_t cell, uint8_t value) {
    if (cell == kUnimplementedCell) return;
    const SfrSpec& s = model_.sfrs[sfrIndex_[cell]];
    switch (s.kind) {
    case SfrKind::Indf: {
        uint16_t target = map_[IndirectAddress()];
        if (target == cell) return;
        if (flags_[target])
            WriteSlow(target, value);
        else
            file_[target] = value;
        return;
    }
    case SfrKind::Tmr0: WriteTmr0(value); return;
    case SfrKind::Pcl: WritePcl(value); return;
    case SfrKind::Status:
        // Bits in statusKeep_ keep their present value whatever is written; the rest then pass
        // through the writable mask.
        value = static_cast<uint8_t>((value & ~statusKeep_) | (file_[cell] & statusKeep_));
        StoreMasked(cell, value);
        UpdateBankOffset();
        return;
    case SfrKind::Fsr:
        StoreMasked(cell, value);
        UpdateBankOffset();
        return;
    case SfrKind::Port:
        // Only the model's pins of this port take latch bits. UpdatePins then recomputes the
        // levels from the latch and TRIS.
        ports_[s.unit].latch = value & model_.ports[s.unit].pins;
        UpdatePins(s.unit);
        return;
    case SfrKind::Tris:
        StoreMasked(cell, value);
        UpdatePins(s.unit);
        return;
    case SfrKind::Option: {
        // The timer is synced first so that cycles before this write are counted with the old
        // OPTION setting.
        SyncTmr0();
        uint8_t old = file_[cell];
        StoreMasked(cell, value);
        OptionChanged(old);
        return;
    }
    case SfrKind::Intcon:
        StoreMasked(cell, value);
        CheckPortChange();  // a persisting mismatch sets RBIF again at once
        RequestInterruptCheck();
        return;
    case SfrKind::IntFlags:
        StoreMasked(cell, value);
        RequestInterruptCheck();
        SchedulePeripherals();  // a cleared timer flag is awaited again
        return;
    case SfrKind::Tmr1L:
    case SfrKind::Tmr1H:
    case SfrKind::T1con: WriteTimer1(s, value); return;
    case SfrKind::Tmr2:
    case SfrKind::T2con:
    case SfrKind::Pr2: WriteTimer2(s, value); return;
    case SfrKind::Txsta:
    case SfrKind::Rcsta:
    case SfrKind::Txreg: WriteUsart(s, value); return;
    case SfrKind::Rcreg: return;
    case SfrKind::Adcon0: WriteAdcon0(s, value); return;
    case SfrKind::PinControl:
        StoreMasked(cell, value);
        // A pin-control register can affect any port, so the pins of every port are recomputed.
        for (int p = 0; p < PortCount(); ++p) UpdatePins(p);
        return;
    case SfrKind::Eecon1: EepromControlWrite(value); return;
    case SfrKind::Eecon2: EepromSequenceWrite(value); return;
    default: StoreMasked(cell, value); return;
    }
}

// A computed jump: the low byte from the instruction, the rest from PCLATH (14-bit) or from the
// page bits of STATUS with bit 8 clear (12-bit). It costs a second cycle.
void PicCore::WritePcl(uint8_t value) {
    // For example, PCLATH 0x01 with value 0x23 gives 0x123 before pcMask_. On 12-bit cores STATUS
    // bits 5 and 6 become PC bits 9 and 10.
    if (model_.core14)
        pc_ = static_cast<uint16_t>(((file_[kPclath] << 8) | value) & pcMask_);
    else
        pc_ = static_cast<uint16_t>((((file_[kStatus] & 0x60) << 4) | value) & pcMask_);
    ++cycles_;
}

}  // namespace zepa::sim
