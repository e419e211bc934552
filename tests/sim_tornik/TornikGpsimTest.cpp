// What the PC reads through the module after a run to a halt address, compared with gpsim running
// the same program to the same address.

#include "TornikRig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace tktest {
namespace {

// Holds W and the register cells gpsim reports at the breakpoint; ok is set only once the log has
// parsed and holds enough cells.
struct GpsimState {
    bool ok = false;
    std::string log;
    uint8_t w = 0;
    std::map<uint16_t, uint8_t> ram;  // every register cell gpsim shows
};

// Writes a gpsim script that stops at an execution breakpoint on stop and prints W and a register
// dump between @@ markers. It runs gpsim on prog.cod in the program's directory with a 60-second
// timeout and stdin closed, then parses the log. A non-zero exit returns the state with ok false.
GpsimState RunGpsim(const Program& program, uint16_t stop)
{
    GpsimState r;
    {
        std::ofstream script(program.dir + "/run.stc");
        script << "break e " << stop << "\nrun\necho @@REGS\nW\necho @@RAM\ndump\necho @@END\nquit\n";
    }
    const std::string cmd =
        "cd '" + program.dir + "' && timeout 60 gpsim -i -s prog.cod -c run.stc > gpsim.log 2>&1 < /dev/null";
    if (std::system(cmd.c_str()) != 0) return r;
    std::ifstream in(program.dir + "/gpsim.log");
    std::stringstream ss;
    ss << in.rdbuf();
    r.log = ss.str();
    std::smatch m;
    if (!std::regex_search(r.log, m, std::regex(R"(@@REGS\s+W = 0x([0-9a-fA-F]+))"))) return r;
    r.w = uint8_t(std::stoul(m[1], nullptr, 16));
    const auto ram = r.log.find("@@RAM");
    std::istringstream dump(r.log.substr(ram == std::string::npos ? r.log.size() : ram));
    // A dump row is a four-digit hex base and sixteen cells of two characters plus a space each,
    // so cell i sits at characters 3i and 3i+1 and belongs to address base + i; cells shown as --
    // are skipped.
    static const std::regex row(R"(^([0-9a-f]{4}):\s+((?:[0-9a-f-]{2} ){16}))");
    std::string line;
    while (std::getline(dump, line)) {
        std::smatch rm;
        if (!std::regex_search(line, rm, row)) continue;
        const uint16_t base = uint16_t(std::stoul(rm[1], nullptr, 16));
        const std::string cells = rm[2];
        for (int i = 0; i < 16; ++i) {
            const std::string c = cells.substr(size_t(i) * 3, 2);
            if (c != "--") r.ram[uint16_t(base + i)] = uint8_t(std::stoul(c, nullptr, 16));
        }
    }
    // At least 448 of the 512 addresses must have been read, so a missing @@RAM marker or a
    // truncated dump fails.
    r.ok = r.ram.size() >= 512 - 64;
    return r;
}

// Squares n = 1 to 11 by repeated addition. It stores each square at 0xA0 + n and each running sum
// at 0x120 + n through FSR and IRP; the byte-sized sum wraps, so the total of 506 leaves 250. It
// then fetches 13 into 0x25 from entry 3 of the table at 0x800 via PCLATH, puts 0x77 in bank 3 and
// at 0x7E, and spins at done with W = 0x3C.
const char* const kWorkout = R"(
n       equ 0x20
sum     equ 0x21
        org 0
        goto start
        org 0x10
square  movwf 0x22              ; W := W * W by repeated addition
        movwf 0x23
        clrw
sq1     addwf 0x22, w
        decfsz 0x23, f
        goto sq1
        return
start   clrf sum
        movlw 1
        movwf n
next    movf n, w
        call square
        addwf sum, f
        movwf 0x24
        movf n, w               ; squares into bank 1 through FSR
        addlw 0xA0
        movwf FSR
        movf 0x24, w
        movwf INDF
        bsf STATUS, IRP         ; running sums into bank 2 through IRP
        movf n, w
        addlw 0x20
        movwf FSR
        movf sum, w
        movwf INDF
        bcf STATUS, IRP
        incf n, f
        movlw 12
        subwf n, w
        btfss STATUS, C
        goto next
        movlw high table
        movwf PCLATH
        movlw 3
        call table
        movwf 0x25
        clrf PCLATH
        bsf STATUS, RP0
        bsf STATUS, RP1
        movlw 0x77
        movwf 0x190             ; bank 3
        swapf 0x190, w
        bcf STATUS, RP0
        bcf STATUS, RP1
        movwf 0x7E              ; common to every bank
        movlw 0x3C
done    goto done
        org 0x0800
table   addwf PCL, f
        retlw 10
        retlw 11
        retlw 12
        retlw 13
)";

// True for offsets 0x20 and up in each bank, except offset 0x70 and cells 0x1EB to 0x1EF. Example:
// 0x1A5 (offset 0x25) counts, while 0xF0 (offset 0x70) does not.
bool IsGeneralPurpose(uint16_t a)
{
    const uint16_t offset = a & 0x7F;
    if (offset < 0x20) return false;
    // The debug executive's own registers hold its state, not the program's.
    return offset != 0x70 && !(a >= 0x1EB && a <= 0x1EF);
}

TEST(TornikGpsim, RunToHaltAddressMatchesGpsim)
{
    Rig rig;
    const Program program = AssembleForIcd(kWorkout);
    ASSERT_TRUE(program.ok) << program.log;
    ASSERT_TRUE(rig.Load(program));
    const uint16_t done = program.Label("done");
    const GpsimState expected = RunGpsim(program, done);
    ASSERT_TRUE(expected.ok) << expected.log;

    ASSERT_TRUE(rig.host.Run(done));
    rig.clock.Advance(10);
    const std::vector<uint8_t> state = rig.Capture();
    // The capture holds the halted address, high byte first, then W; register cell a follows at
    // index 3 + a.
    EXPECT_EQ(uint16_t((state[0] << 8) | state[1]), done);
    EXPECT_EQ(state[2], expected.w);
    int compared = 0;
    for (const auto& [address, value] : expected.ram) {
        if (address >= 512 || !IsGeneralPurpose(address)) continue;
        EXPECT_EQ(state[3 + address], value) << std::hex << "register 0x" << address;
        ++compared;
    }
    EXPECT_GT(compared, 300);
    // STATUS, FSR and PCLATH of the program, as the executive saved them.
    for (uint16_t sfr : {0x03, 0x04, 0x0A}) EXPECT_EQ(state[3 + sfr], expected.ram.at(sfr)) << sfr;
}

}  // namespace
}  // namespace tktest
