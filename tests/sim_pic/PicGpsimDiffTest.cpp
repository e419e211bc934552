// The same assembled programs run in the simulator and in gpsim: both must stop at "done" after the
// same number of cycles with the same W, STATUS and register contents (and EEPROM).
//
// Known differences that are gpsim's, not the chips':
// - gpsim starts the data EEPROM at 0x00 where an erased chip reads 0xFF; the tests clear ours.
// - gpsim completes a data EEPROM write 21 cycles after the instruction that sets WR; a chip takes
//   milliseconds. The tests shorten ours to the same time, so that polling loops take the same
//   number of cycles and a SLEEP that the end of the write wakes lasts as long.
// - After a write to TMR0 the data sheets' timing diagram has the next three instructions read the
//   written value (the two inhibited cycles and the write cycle); gpsim lets the third read see one
//   more, and stays one count ahead. The programs read TMR0 where a one-cycle shift cannot change
//   the value, except at their very end, where the registers listed in kGpsimTmr0Ahead hold reads
//   right after a write; there gpsim must read exactly one more than the simulator.
// - When a timer flag rises in the second cycle of a GOTO, gpsim returns from the interrupt to the
//   GOTO and runs it again; a chip completes it and returns to its target. The programs take one
//   timer interrupt at an instruction boundary and raise the others by setting a flag.
// - gpsim's interrupt entry takes a different number of cycles in its different processor models
//   for the same code (the first timer interrupt of the same program enters at cycle 263 on its
//   16F84 and 264 on its 12F675). The interrupt part therefore runs first, up to "loop1"; there the
//   cycle counts may differ by a few cycles, and from "loop1" to "done" they must agree exactly.
// - gpsim's 12-bit cores ignore the page bits PA1:PA0 on CALL (its 16C56 calls 0x000 for a CALL
//   into page 1). Page switching is tested against the data sheet in PicFlowTest instead.

#include "PicTestTools.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

namespace zepa::sim::test {
namespace {

// gpsim's data EEPROM write time (a program sleeping until the write ends shows it to the cycle).
constexpr uint32_t kGpsimEepromWriteCycles = 21;

// Registers holding TMR0 reads taken two and more instructions after a write (see above).
const std::vector<std::string> kGpsimTmr0Ahead14 = {"t0e", "t0f", "t0g"};
const std::vector<std::string> kGpsimTmr0Ahead12 = {"t0d", "t0e"};

struct Target {
    const char* ours;        // processor table name
    const char* gpasm;       // gpasm -p name
    const char* defines;     // assembler symbols that select program parts
    uint16_t vars;           // first general-purpose register used
    uint16_t shared;         // a register reachable from every bank (interrupt save area)
    uint16_t bank1;          // a bank-1 general-purpose register (or its mirror)
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.ours; }

const std::string kProgram14 = R"(
        include "p{INC}.inc"
        errorlevel -302, -305
        __config {CONFIG}
{DEFINES}
        cblock {VARS}
        acc, tmp, cnt, i, res0, res1, res2, res3, res4, sum, depth, isrc
        t0a, t0b, t0c, t0d, t0e, t0f, t0g, eea, eeb, b1r, prt, irpr
        slp, slp2
        buf:8
        endc
wsave   equ {SHARED}
ssave   equ {SHARED}-1
b1var   equ {BANK1}

        org 0
        goto main
        org 4
isr     movwf wsave
        swapf STATUS,w
        clrf STATUS
        movwf ssave
        bcf INTCON,T0IF
        bcf INTCON,INTF
        incf isrc,f
        swapf ssave,w
        movwf STATUS
        swapf wsave,f
        swapf wsave,w
        retfie

table   addwf PCL,f
        retlw 0x01
        retlw 0x02
        retlw 0x04
        retlw 0x08
        retlw 0x10
        retlw 0x20
        retlw 0x40
        retlw 0x80

recurse incf depth,f
        decfsz cnt,f
        call recurse
        return

main    clrf STATUS
        ; ---- timer 0 interrupts, before any write to TMR0 (see kGpsimTmr0Ahead)
        bsf STATUS,RP0
        movlw b'11011000'
        movwf OPTION_REG
        bcf STATUS,RP0
        clrf isrc
        bcf INTCON,T0IF
        bsf INTCON,T0IE
        bsf INTCON,GIE
iwait   movlw 1
        subwf isrc,w
        btfss STATUS,C
        goto iwait
        bcf INTCON,T0IE
        bsf INTCON,INTE
        bsf INTCON,INTF
        nop
        bsf INTCON,INTF
        bcf INTCON,GIE
        bcf INTCON,INTE
        ; ---- arithmetic and flags over 256 values
        clrf i
        movlw 0x5A
        movwf acc
        clrf res0
        clrf res1
        clrf res2
        clrf res3
loop1   movf i,w
        addwf acc,f
        movf STATUS,w
        andlw 0x07
        xorwf res0,f
        rlf res0,f
        movf i,w
        subwf acc,w
        movwf tmp
        movf STATUS,w
        andlw 0x07
        addwf res1,f
        movf tmp,w
        sublw 0x37
        movf STATUS,w
        andlw 0x07
        xorwf res2,f
        rrf res2,f
        movf i,w
        addlw 0x99
        btfsc STATUS,DC
        incf res3,f
        btfsc STATUS,C
        decf res3,f
        swapf acc,w
        xorwf res1,f
        comf res2,w
        iorwf res0,w
        andlw 0xF7
        xorwf res3,f
        movf i,w
        andwf acc,w
        iorlw 0x01
        xorlw 0x80
        addwf res4,f
        incfsz i,f
        goto loop1
        ; ---- indirect addressing
        movlw buf
        movwf FSR
        movlw 8
        movwf cnt
fillp   movf cnt,w
        xorlw 0xA5
        movwf INDF
        incf FSR,f
        decfsz cnt,f
        goto fillp
        movlw buf
        movwf FSR
        clrf sum
        movlw 8
        movwf cnt
add8    movf INDF,w
        addwf sum,f
        rlf sum,f
        incf FSR,f
        decfsz cnt,f
        goto add8
        ; ---- CLRW sets Z; CLRWDT sets TO and PD
        clrw
        movf STATUS,w
        andlw 0x07
        xorwf res2,f
        clrwdt
        movf STATUS,w
        andlw 0x1F
        addwf res1,f
        ; ---- banking
        bsf STATUS,RP0
        movlw 0x3C
        movwf b1var
        bcf STATUS,RP0
        movf b1var & 0x7F,w
        movwf b1r
#ifdef BANKS4
        bsf STATUS,IRP
        movlw 0x30
        movwf FSR
        movlw 0x77
        movwf INDF
        bcf STATUS,IRP
        movf INDF,w
        movwf irpr
        bsf STATUS,RP1
        movf 0x30,w
        bcf STATUS,RP1
        addwf irpr,f
#endif
        ; ---- computed goto and call depth
        clrf i
        clrf res4
cg      movf i,w
        call table
        addwf res4,f
        rlf res4,f
        incf i,f
        movf i,w
        xorlw 8
        btfss STATUS,Z
        goto cg
        movlw high far
        movwf PCLATH
        call far
        clrf PCLATH
        movwf res3
        movlw 7
        movwf cnt
        clrf depth
        call recurse
#ifdef HAS_PORTB
        ; ---- port B latch and pins of outputs
        bsf STATUS,RP0
        clrf TRISB
        bcf STATUS,RP0
        movlw 0xA5
        movwf PORTB
        movf PORTB,w
        movwf prt
#endif
        ; ---- timer 0: prescaler 1:4, reads right after a write, overflow flag
        bsf STATUS,RP0
        movlw b'11010001'
        movwf OPTION_REG
        bcf STATUS,RP0
        clrf TMR0
        nop
        nop
        nop
        movf TMR0,w
        movwf t0a
        movlw 50
        movwf cnt
t0loop  decfsz cnt,f
        goto t0loop
        movf TMR0,w
        movwf t0b
        movlw 0xF0
        movwf TMR0
        bcf INTCON,T0IF
t0wait  btfss INTCON,T0IF
        goto t0wait
        nop
        movf TMR0,w
        movwf t0c
#ifdef HAS_EE
        ; ---- data EEPROM write and read back
        banksel EEADR
        movlw 5
        movwf EEADR
        movlw 0xC3
        movwf EEDATA
        banksel EECON1
        bsf EECON1,WREN
        movlw 0x55
        movwf EECON2
        movlw 0xAA
        movwf EECON2
        bsf EECON1,WR
eewait  btfsc EECON1,WR
        goto eewait
        bcf EECON1,WREN
        banksel EEADR
        movlw 5
        movwf EEADR
        banksel EECON1
        bsf EECON1,RD
        banksel EEDATA
        movf EEDATA,w
        banksel 0
        movwf eea
        ; ---- SLEEP until an EEPROM write ends: its enabled flag wakes the core, and with GIE
        ; clear it goes on after SLEEP (TO = 1, PD = 0 until CLRWDT)
        banksel EEIF_REG
        bcf EEIF_REG,EEIF
        banksel EEIE_REG
        bsf EEIE_REG,EEIE
#ifdef EE_PERIPHERAL
        bsf INTCON,PEIE
#endif
        banksel EEADR
        movlw 6
        movwf EEADR
        movlw 0x3E
        movwf EEDATA
        banksel EECON1
        bsf EECON1,WREN
        movlw 0x55
        movwf EECON2
        movlw 0xAA
        movwf EECON2
        bsf EECON1,WR
        sleep
        nop
        banksel 0
        movf STATUS,w
        andlw 0x18
        movwf slp
        clrwdt
        movf STATUS,w
        andlw 0x18
        movwf slp2
        banksel EECON1
        bcf EECON1,WREN
        banksel EEIE_REG
        bcf EEIE_REG,EEIE
#ifdef EE_PERIPHERAL
        bcf INTCON,PEIE
#endif
        banksel 0
#endif
        ; ---- reads right after a write without prescaler (see kGpsimTmr0Ahead)
        bsf STATUS,RP0
        movlw b'11011000'
        movwf OPTION_REG
        bcf STATUS,RP0
        movlw 0x10
        movwf TMR0
        movf TMR0,w
        movwf t0d
        movf TMR0,w
        movwf t0e
        movf TMR0,w
        movwf t0f
        movf TMR0,w
        movwf t0g
        movf acc,w
done    goto done

        org 0x300
far     movlw 0x42
        addlw 0x01
        return
        end
)";

const std::string kProgram12 = R"(
        include "p{INC}.inc"
        __config {CONFIG}
{DEFINES}
acc     equ 0x07
tmp     equ 0x08
cnt     equ 0x09
i       equ 0x0A
res0    equ 0x0B
res1    equ 0x0C
res2    equ 0x0D
res3    equ 0x0E
sum     equ 0x0F
t0a     equ 0x10
t0b     equ 0x11
t0c     equ 0x12
t0d     equ 0x13
t0e     equ 0x14
fr      equ 0x15
depth   equ 0x16
prt     equ 0x17
buf     equ 0x18

        org 0
        goto main
table   addwf PCL,f
        retlw 0x01
        retlw 0x02
        retlw 0x04
        retlw 0x08
sub1    incf depth,f
        call sub2
        retlw 0x11
sub2    incf depth,f
        retlw 0x22

main    clrf i
        movlw 0x5A
        movwf acc
        clrf res0
        clrf res1
        clrf res2
        clrf res3
loop1   movf i,w
        addwf acc,f
        movf STATUS,w
        andlw 0x07
        xorwf res0,f
        rlf res0,f
        movf i,w
        subwf acc,w
        movwf tmp
        movf STATUS,w
        andlw 0x07
        addwf res1,f
        swapf acc,w
        xorwf res1,f
        comf res2,w
        iorwf res0,w
        andlw 0xF7
        xorwf res3,f
        rrf res2,f
        btfsc STATUS,C
        incf res3,f
        incfsz i,f
        goto loop1
        ; indirect
        movlw buf
        movwf FSR
        movlw 8
        movwf cnt
fillp   movf cnt,w
        xorlw 0xA5
        movwf INDF
        incf FSR,f
        decfsz cnt,f
        goto fillp
        movlw buf
        movwf FSR
        clrf sum
        movlw 8
        movwf cnt
add8    movf INDF,w
        addwf sum,f
        rlf sum,f
        incf FSR,f
        decfsz cnt,f
        goto add8
        clrf FSR                ; back to bank 0 for direct addressing above 0x0F
        ; CLRW sets Z; CLRWDT sets TO and PD; TRIS makes pins outputs that show the latch
        clrw
        movf STATUS,w
        andlw 0x07
        xorwf res0,f
        clrwdt
        movf STATUS,w
        andlw 0x1F
        addwf res1,f
        movlw 0x00
        tris 6
        movlw 0x05
        movwf 6
        movf 6,w
        andlw 0x03              ; GP2 is still T0CKI, GP3 an input on the 8-pin parts
        movwf prt
        ; computed goto and the two-level stack
        clrf i
cg      movf i,w
        call table
        addwf res2,f
        incf i,f
        btfss i,2
        goto cg
        clrf depth
        call sub1
        movwf res3
#ifdef PAGES2
        bsf STATUS,5
        call far
        bcf STATUS,5
        movwf fr
#endif
        ; timer 0 with prescaler 1:4, and reads after a write without it
        movlw b'11010001'
        option
        clrf TMR0
        nop
        nop
        movf TMR0,w
        movwf t0a
        movlw 40
        movwf cnt
t0loop  decfsz cnt,f
        goto t0loop
        nop
        movf TMR0,w
        movwf t0b
        ; reads right after a write without prescaler (see kGpsimTmr0Ahead)
        movlw b'11011000'
        option
        movlw 0x10
        movwf TMR0
        movf TMR0,w
        movwf t0c
        movf TMR0,w
        movwf t0d
        movf TMR0,w
        movwf t0e
        movf acc,w
done    goto done
#ifdef PAGES2
        org 0x200
far     movlw 0x42
        movwf fr
        retlw 0x43
#endif
        end
)";

std::string Fill(std::string text, const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : values) {
        std::string k = "{" + key + "}";
        for (size_t at = text.find(k); at != std::string::npos; at = text.find(k, at)) text.replace(at, k.size(), value);
    }
    return text;
}

std::string Hex(unsigned v) {
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

// Compares the simulator, stopped at "done", with gpsim's result for the same program.
void Compare(PicCore& core, const GpsimResult& g, const Assembled& prog, const std::vector<std::string>& ahead) {
    std::set<uint16_t> aheadAddresses;
    for (const auto& name : ahead) {
        uint16_t a = static_cast<uint16_t>(prog.Symbol(name));
        aheadAddresses.insert(a);
        ASSERT_TRUE(g.ram.count(a)) << name;
        EXPECT_EQ(g.ram.at(a), static_cast<uint8_t>(core.ReadRegister(a) + 1)) << name;
    }
    EXPECT_EQ(core.Pc(), g.pc);
    EXPECT_EQ(core.Cycles(), g.cycles);
    EXPECT_EQ(core.W(), g.w);
    EXPECT_EQ(core.ReadRegister(0x03), g.status);
    const PicModel& m = core.Model();
    for (const auto& [first, last] : m.gprRanges) {
        for (uint16_t a = first; a <= last; ++a) {
            auto it = g.ram.find(a);
            if (it == g.ram.end() || aheadAddresses.count(a)) continue;  // gpsim's part has less memory
            EXPECT_EQ(core.ReadRegister(a), it->second) << "register " << Hex(a);
        }
    }
    // Special registers whose value the programs leave behind.
    for (uint16_t a : {0x04, 0x0A, 0x0B, 0x81}) {
        if (!core.IsImplemented(a) || !g.ram.count(a)) continue;
        EXPECT_EQ(core.ReadRegister(a), g.ram.at(a)) << "register " << Hex(a);
    }
    for (size_t i = 0; i < core.EepromSize() && i < g.eeprom.size(); ++i)
        EXPECT_EQ(core.Eeprom(static_cast<uint16_t>(i)), g.eeprom[i]) << "EEPROM " << i;
}

// interruptSlack: cycles by which gpsim's count at "loop1" may differ (interrupt entry, see above).
void RunBoth(const std::string& source, const Target& t, const std::vector<std::string>& ahead,
             uint64_t interruptSlack) {
    SCOPED_TRACE(t.ours);
    Assembled prog = Assemble(source, t.gpasm);
    ASSERT_TRUE(prog.ok) << prog.log;
    auto core = MakeCore(t.ours);
    ASSERT_TRUE(core);
    Load(*core, prog);
    for (uint16_t i = 0; i < core->EepromSize(); ++i) core->SetEeprom(i, 0);
    core->SetEepromWriteCycles(kGpsimEepromWriteCycles);
    core->RunTo(static_cast<uint16_t>(prog.Symbol("loop1")), 100000);
    const uint64_t oursAtLoop = core->Cycles();
    ASSERT_TRUE(RunToDone(*core, prog, 2000000)) << "PC " << Hex(core->Pc());
    GpsimResult atLoop = RunGpsim(prog, "loop1");
    ASSERT_TRUE(atLoop.ok) << atLoop.log;
    GpsimResult g = RunGpsim(prog, "done");
    ASSERT_TRUE(g.ok) << g.log;
    const uint64_t diff = oursAtLoop > atLoop.cycles ? oursAtLoop - atLoop.cycles : atLoop.cycles - oursAtLoop;
    EXPECT_LE(diff, interruptSlack) << "cycles at loop1: " << oursAtLoop << " vs gpsim " << atLoop.cycles;
    EXPECT_EQ(core->Cycles() - oursAtLoop, g.cycles - atLoop.cycles) << "cycles from loop1 to done";
    g.cycles = core->Cycles();  // compared above in two parts
    Compare(*core, g, prog, ahead);
}

bool ToolsPresent() { return ToolAvailable("gpasm") && ToolAvailable("gpsim"); }

// Where the EEPROM write interrupt's enable and flag bits are.
#define kEe16F84 "#define EEIE_REG INTCON\n#define EEIF_REG EECON1"
#define kEePie1 "#define EEIE_REG PIE1\n#define EEIF_REG PIR1\n#define EE_PERIPHERAL"
#define kEePie2 "#define EEIE_REG PIE2\n#define EEIF_REG PIR2\n#define EE_PERIPHERAL"

class GpsimDiff14 : public ::testing::TestWithParam<Target> {};

TEST_P(GpsimDiff14, HandWrittenProgramAgrees) {
    ASSERT_TRUE(ToolsPresent()) << "gpasm and gpsim are needed (scripts/install-deps)";
    const Target& t = GetParam();
    RunBoth(Fill(kProgram14, {{"INC", t.gpasm},
                              {"CONFIG", "_WDT_OFF & _PWRTE_ON & _XT_OSC"},
                              {"DEFINES", t.defines},
                              {"VARS", Hex(t.vars)},
                              {"SHARED", Hex(t.shared)},
                              {"BANK1", Hex(t.bank1)}}),
            t, kGpsimTmr0Ahead14, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, GpsimDiff14,
    ::testing::Values(Target{"16F84A", "16f84", "#define HAS_EE\n#define HAS_PORTB\n" kEe16F84, 0x0C, 0x4F, 0xC0},
                      Target{"16F628", "16f628", "#define HAS_EE\n#define HAS_PORTB\n#define BANKS4\n" kEePie1, 0x20, 0x7F, 0xC0},
                      Target{"16F877", "16f877", "#define HAS_EE\n#define HAS_PORTB\n#define BANKS4\n" kEePie2, 0x20, 0x7F, 0xC0},
                      Target{"12F675", "12f675", "#define HAS_EE\n" kEePie1, 0x20, 0x5F, 0xC0},
                      Target{"16F630", "16f630", "#define HAS_EE\n" kEePie1, 0x20, 0x5F, 0xC0}),
    [](const auto& info) { return std::string(info.param.ours); });

class GpsimDiff12 : public ::testing::TestWithParam<Target> {};

TEST_P(GpsimDiff12, HandWrittenProgramAgrees) {
    ASSERT_TRUE(ToolsPresent()) << "gpasm and gpsim are needed (scripts/install-deps)";
    const Target& t = GetParam();
    RunBoth(Fill(kProgram12, {{"INC", t.gpasm}, {"CONFIG", "_WDT_OFF & _XT_OSC"}, {"DEFINES", t.defines}}), t, kGpsimTmr0Ahead12, 0);
}

INSTANTIATE_TEST_SUITE_P(Parts, GpsimDiff12,
                         ::testing::Values(Target{"16C54C", "16c54", "", 0, 0, 0},
                                           Target{"16C56A", "16c56", "", 0, 0, 0},
                                           Target{"12C508A", "12c508", "", 0, 0, 0},
                                           Target{"12C509A", "12c509", "", 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.ours); });

}  // namespace
}  // namespace zepa::sim::test

namespace zepa::sim::test {
namespace {

// Straight-line programs of random instructions on sixteen registers, with skips, flag reads and
// indirect accesses; the same seed gives the same program.
std::string RandomProgram(uint32_t seed, bool core14, uint16_t base, int length) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    auto reg = [&] { return Hex(base + static_cast<unsigned>(pick(16))); };
    auto lit = [&] { return Hex(static_cast<unsigned>(pick(256))); };
    const char* byteOps[] = {"addwf", "andwf", "comf", "decf", "incf", "iorwf", "movf", "rlf", "rrf",
                             "subwf", "swapf", "xorwf", "decfsz", "incfsz"};
    const char* bitOps[] = {"bcf", "bsf", "btfsc", "btfss"};
    const char* litOps14[] = {"addlw", "andlw", "iorlw", "movlw", "sublw", "xorlw"};
    const char* litOps12[] = {"andlw", "iorlw", "movlw", "xorlw"};
    std::ostringstream out;
    out << "        org 0\n";
    for (int i = 0; i < 16; ++i) out << "        movlw " << lit() << "\n        movwf " << Hex(base + static_cast<unsigned>(i)) << "\n";
    for (int i = 0; i < length; ++i) {
        switch (pick(9)) {
        case 0: case 1: case 2: case 3:
            out << "        " << byteOps[pick(14)] << " " << reg() << "," << (pick(2) ? "f" : "w") << "\n";
            break;
        case 4: out << "        " << bitOps[pick(4)] << " " << reg() << "," << pick(8) << "\n"; break;
        case 5:
            if (core14)
                out << "        " << litOps14[pick(6)] << " " << lit() << "\n";
            else
                out << "        " << litOps12[pick(4)] << " " << lit() << "\n";
            break;
        case 6: out << "        movwf " << reg() << "\n"; break;
        case 7: out << "        movf STATUS,w\n        andlw 0x07\n        xorwf " << reg() << ",f\n"; break;
        default:
            // The NOP takes a skip from before, so FSR always points at one of the sixteen.
            out << "        nop\n        movlw " << Hex(base + static_cast<unsigned>(pick(16))) << "\n        movwf FSR\n        "
                << (pick(2) ? "incf INDF,f" : "movf INDF,w") << "\n";
            break;
        }
    }
    out << "        clrf FSR\nloop1\ndone    goto done\n";
    return out.str();
}

struct RandomTarget {
    const char* ours;
    const char* gpasm;
    bool core14;
    uint16_t base;
    int length;          // instructions groups that fit below the 12-bit reset vector
    const char* config;
};

void PrintTo(const RandomTarget& t, std::ostream* os) { *os << t.ours; }

class GpsimDiffRandom : public ::testing::TestWithParam<RandomTarget> {};

TEST_P(GpsimDiffRandom, GeneratedProgramsAgree) {
    ASSERT_TRUE(ToolsPresent()) << "gpasm and gpsim are needed (scripts/install-deps)";
    const RandomTarget& t = GetParam();
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        RunBoth(WithHeader(t.gpasm, t.config, RandomProgram(seed * 7919 + t.base, t.core14, t.base, t.length)),
                Target{t.ours, t.gpasm, "", t.base, 0, 0}, {}, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, GpsimDiffRandom,
                         ::testing::Values(RandomTarget{"16F84A", "16f84", true, 0x0C, 300, "_WDT_OFF & _XT_OSC"},
                                           RandomTarget{"16F628", "16f628", true, 0x20, 300, "_WDT_OFF & _XT_OSC"},
                                           RandomTarget{"16F877", "16f877", true, 0x20, 300, "_WDT_OFF & _XT_OSC"},
                                           RandomTarget{"12F675", "12f675", true, 0x20, 300, "_WDT_OFF & _XT_OSC"},
                                           RandomTarget{"16C54C", "16c54", false, 0x08, 110, "_WDT_OFF & _XT_OSC"},
                                           RandomTarget{"12C508A", "12c508", false, 0x08, 110, "_WDT_OFF & _XT_OSC"},
                                           RandomTarget{"10F200", "10f200", false, 0x10, 45, "_WDT_OFF"}),
                         [](const auto& info) { return std::string(info.param.ours); });

}  // namespace
}  // namespace zepa::sim::test
