/*
 * Tests the processor table and the descriptors built from it: name lookup, the values
 * SelectProcessor fills in for each row, the SFR and extra register tables, the part lists per
 * equipment kind, the page and bank digits of the status bar, and the ICD device and protection
 * checks. Two groups compare the table with gputils: gpasm -s reports each processor's memory
 * sizes and class, and the include files under the gputils header directory give SFR addresses.
 * Those tests skip when gpasm or the include files are missing.
 */
#include "core/device/DeviceParams.h"
#include "core/device/ProcessorIndexes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace zepa {
namespace {

// Only the names of a register table, for comparing order and content.
std::vector<std::string> Names(const std::vector<RegisterName>& table)
{
    std::vector<std::string> names;
    for (const auto& r : table)
        names.push_back(r.name);
    return names;
}

// The cast to unsigned char keeps tolower defined for bytes above 0x7F.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads the command's whole stdout through a pipe in 4 KB blocks; when popen fails the result is
// empty, which makes the callers' regex assertions fail.
std::string RunCapture(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Zero only when the shell found gpasm and it exited with status 0.
bool HaveGpasm() { return std::system("gpasm -v >/dev/null 2>&1") == 0; }

TEST(ProcessorList, HoldsTheRowsInOrderAndEndsAtTheFirstEmptyName)
{
    // Row 0 is a "---" placeholder; the filled rows run from 1 to kProcessorRows-1 and every slot
    // from there up to kProcessorSlots is empty, so the first empty name marks the end. No row
    // supports the XicdTk equipment.
    const auto& list = ProcessorList();
    EXPECT_EQ(list[0].name, "---");
    EXPECT_EQ(list[Proc::PIC16F84A].name, "16F84A");
    EXPECT_EQ(list[Proc::PIC16F628].name, "16F628");
    EXPECT_EQ(list[Proc::PIC10F206].name, "10F206");
    for (int i = 1; i < kProcessorRows; ++i)
        EXPECT_FALSE(list[i].name.empty()) << i;
    for (int i = kProcessorRows; i < kProcessorSlots; ++i)
        EXPECT_TRUE(list[i].name.empty()) << i;
    for (const auto& e : list)
        EXPECT_EQ(e.support & EquipmentSupport::XicdTk, 0) << e.name;
}

TEST(ProcessorList, DisplayNameAndLookUp)
{
    // The display name prefixes the row name with "PIC"; an index outside the filled rows,
    // negative or past the end, gives an empty string.
    EXPECT_EQ(ProcessorDisplayName(Proc::PIC16F84A), "PIC16F84A");
    EXPECT_EQ(ProcessorDisplayName(kProcessorRows), "");
    EXPECT_EQ(ProcessorDisplayName(-1), "");
    EXPECT_EQ(ProcessorDisplayName(1000), "");

    // Lookup ignores case and an optional PIC prefix but needs the rest to match exactly, so a
    // trailing blank or an extra letter fails; the placeholder row and an empty name are never
    // found, and every miss returns -1.
    EXPECT_EQ(FindProcessor("PIC16F84A"), Proc::PIC16F84A);
    EXPECT_EQ(FindProcessor("16f84a"), Proc::PIC16F84A);
    EXPECT_EQ(FindProcessor("pic16F84"), Proc::PIC16F84);
    EXPECT_EQ(FindProcessor("12CE674"), Proc::PIC12CE674);
    EXPECT_EQ(FindProcessor("PIC16F84AX"), -1);
    EXPECT_EQ(FindProcessor("16F84A "), -1);
    EXPECT_EQ(FindProcessor(""), -1);
    EXPECT_EQ(FindProcessor("PIC"), -1);
    EXPECT_EQ(FindProcessor("---"), -1);
}

TEST(SelectProcessor, NameOnlyRowsKeepEveryResetValue)
{
    // A default descriptor supplies the reset values compared below.
    const ProcessorDescriptor reset;
    // Rows that carry only a name, row 0, and indexes outside the table all give the reset values;
    // only index takes the requested number, even a negative one.
    for (int index : {Proc::PIC16CE623, Proc::PIC12C672, Proc::PIC16CE625, Proc::PIC12CE674, 0, -3, 48, 99}) {
        const ProcessorDescriptor d = SelectProcessor(index);
        SCOPED_TRACE(index);
        EXPECT_EQ(d.index, index);
        EXPECT_EQ(d.coreFamily, 0);
        EXPECT_EQ(d.pinCount, 18);
        EXPECT_EQ(d.programTop, 0);
        EXPECT_EQ(d.eepromTop, 0);
        EXPECT_EQ(d.wordMask, 0);
        EXPECT_EQ(d.complementMask, 0);
        EXPECT_EQ(d.stackDepth, 8);
        EXPECT_FALSE(d.hasComparator || d.hasAdc || d.hasBrownOut || d.mcLrCanBeIo || d.isTiny6Pin);
        EXPECT_EQ(d.icdAreaStart, -1);
        EXPECT_EQ(d.deviceIdWordIndex, 6);
        EXPECT_EQ(d.deviceId, 0x3FFF);
        EXPECT_EQ(d.deviceIdMask, 0);
        EXPECT_EQ(d.unprotectedConfigBits, 0x3330);
        EXPECT_TRUE(d.sfrNames.empty());
        EXPECT_TRUE(d.extraRegisters.empty());
    }
}

TEST(SelectProcessor, RowValuesAndCoreParameters)
{
    // A 14-bit row: core family 4, 2K words (top 0x7FF) and 128 EEPROM bytes (top 0x7F).
    const ProcessorDescriptor f628 = SelectProcessor(Proc::PIC16F628);
    EXPECT_EQ(f628.coreFamily, 4);
    EXPECT_EQ(f628.programTop, 0x7FF);
    EXPECT_EQ(f628.eepromTop, 0x7F);
    EXPECT_EQ(f628.hwAddressBits, 11);
    EXPECT_EQ(f628.hwMapCode, 0x82);
    EXPECT_EQ(f628.hwPeripheralCode, 0x1BB);
    EXPECT_TRUE(f628.Is14Bit());
    EXPECT_EQ(f628.complementMask, 0xC000);
    EXPECT_EQ(f628.stackDepth, 8);
    EXPECT_TRUE(f628.hasComparator && f628.hasBrownOut && f628.mcLrCanBeIo && f628.oscRa6Ra7);
    EXPECT_FALSE(f628.hasAdc || f628.oscGp4Gp5 || f628.oscRa4Ra5 || f628.isTiny6Pin);

    // A 12-bit six-pin row: 256 words (top 0xFF) and a two-level stack.
    const ProcessorDescriptor t204 = SelectProcessor(Proc::PIC10F204);
    EXPECT_EQ(t204.coreFamily, 2);
    EXPECT_EQ(t204.pinCount, 6);
    EXPECT_EQ(t204.programTop, 0xFF);
    EXPECT_TRUE(t204.Is12Bit());
    EXPECT_EQ(t204.complementMask, 0xF000);
    EXPECT_EQ(t204.stackDepth, 2);
    EXPECT_TRUE(t204.isTiny6Pin && t204.hasComparator && t204.mcLrCanBeIo);

    // The serial EEPROM of the 12CE5xx parts counts as 16 bytes.
    EXPECT_EQ(SelectProcessor(Proc::PIC12CE518).eepromTop, 0x0F);
    EXPECT_EQ(SelectProcessor(Proc::PIC12C508A).eepromTop, 0);
}

TEST(SelectProcessor, SixteenF877AHasMemoryButNoNamesWhile877Has55)
{
    // The A part has its memory values but empty name tables; the plain 877 has 55 SFR names.
    const ProcessorDescriptor a = SelectProcessor(Proc::PIC16F877A);
    EXPECT_EQ(a.coreFamily, 4);
    EXPECT_EQ(a.pinCount, 40);
    EXPECT_EQ(a.programTop, 0x1FFF);
    EXPECT_EQ(a.eepromTop, 0xFF);
    EXPECT_EQ(a.hwAddressBits, 13);
    EXPECT_TRUE(a.sfrNames.empty());
    EXPECT_TRUE(a.extraRegisters.empty());

    const ProcessorDescriptor d = SelectProcessor(Proc::PIC16F877);
    EXPECT_EQ(d.sfrNames.size(), 55u);
    EXPECT_TRUE(d.extraRegisters.empty());
    // The EEPROM group sits in banks 2 and 3.
    const auto eecon1 = std::find_if(d.sfrNames.begin(), d.sfrNames.end(),
                                     [](const RegisterName& r) { return r.name == "EECON1"; });
    ASSERT_NE(eecon1, d.sfrNames.end());
    // With 0x80 addresses per bank, 0x18C lies in 0x180..0x1FF, bank 3.
    EXPECT_EQ(eecon1->address, 0x18C);
}

TEST(SelectProcessor, SfrNameCountsFollowTheGroupsOfEachProcessor)
{
    // Expected SFR counts per processor; rows without names must give 0.
    const std::map<int, size_t> expected = {
        {Proc::PIC16F84, 16},  {Proc::PIC16F84A, 16},  {Proc::PIC12C508A, 9}, {Proc::PIC12C509A, 9},
        {Proc::PIC10F200, 9},  {Proc::PIC10F202, 9},   {Proc::PIC16C54C, 10}, {Proc::PIC16C56A, 10},
        {Proc::PIC16C58B, 10}, {Proc::PIC16C554, 13},  {Proc::PIC16C558, 13}, {Proc::PIC16C620A, 17},
        {Proc::PIC16C622A, 17}, {Proc::PIC16F627, 35}, {Proc::PIC16F628, 35}, {Proc::PIC16C710, 16},
        {Proc::PIC16C711, 16}, {Proc::PIC16C715, 18},  {Proc::PIC12F629, 25}, {Proc::PIC12F675, 29},
        {Proc::PIC16F877, 55}, {Proc::PIC16F630, 27},  {Proc::PIC16F676, 32}, {Proc::PIC10F204, 10},
        {Proc::PIC10F206, 10}, {Proc::PIC12CE518, 0},  {Proc::PIC16C712, 0},  {Proc::PIC16C716, 0},
    };
    for (const auto& [index, count] : expected) {
        const ProcessorDescriptor d = SelectProcessor(index);
        EXPECT_EQ(d.sfrNames.size(), count) << ProcessorDisplayName(index);
        // Every table stays within 129 entries and every name within 15 characters.
        EXPECT_LE(d.sfrNames.size(), 129u);
        for (const auto& r : d.sfrNames)
            EXPECT_LE(r.name.size(), 15u);
    }
}

TEST(SelectProcessor, SfrGroupsComeInTheirOrder)
{
    // The first six names are the same on both parts; what follows depends on the part.
    EXPECT_EQ(Names(SelectProcessor(Proc::PIC16F84A).sfrNames),
              (std::vector<std::string>{"INDF", "TMR0", "OPTION", "PCL", "STATUS", "FSR", "PORTA", "TRISA", "PORTB",
                                        "TRISB", "EEDATA", "EEADR", "EECON1", "EECON2", "PCLATH", "INTCON"}));
    EXPECT_EQ(Names(SelectProcessor(Proc::PIC10F206).sfrNames),
              (std::vector<std::string>{"INDF", "TMR0", "OPTION", "PCL", "STATUS", "FSR", "OSCCAL", "GPIO", "TRIS",
                                        "CMCON0"}));
    // 12F675: core, GPIO, the shared 12F6/16F6 set, then its A/D group.
    const auto n675 = Names(SelectProcessor(Proc::PIC12F675).sfrNames);
    // Entries 6 .. 12 are GPIO and the shared set, and the last four the A/D group, out of 29
    // names in all.
    EXPECT_EQ(std::vector<std::string>(n675.begin() + 6, n675.begin() + 13),
              (std::vector<std::string>{"GPIO", "TRISIO", "WPU", "IOC", "OSCCAL", "PCLATH", "INTCON"}));
    EXPECT_EQ(std::vector<std::string>(n675.end() - 4, n675.end()),
              (std::vector<std::string>{"ADRESH", "ADRESL", "ADCON0", "ANSEL"}));
}

TEST(SelectProcessor, ExtraRegistersAndEepromCellNames)
{
    const ProcessorDescriptor d = SelectProcessor(Proc::PIC16F628);
    // Four named registers, then one cell per EEPROM byte: top 0x7F gives 128 cells.
    ASSERT_EQ(d.extraRegisters.size(), 4u + 128u);
    EXPECT_EQ(Names({d.extraRegisters.begin(), d.extraRegisters.begin() + 4}),
              (std::vector<std::string>{"W Register", "LATCH A", "LATCH B", "HOLD B"}));
    // The named registers sit at 0x200, 0x220, 0x221 and 0x230, and cell a at 0x300 + a, so the
    // last cell 0x7F is at 0x37F.
    EXPECT_EQ(d.extraRegisters[0].address, 0x200);
    EXPECT_EQ(d.extraRegisters[1].address, 0x220);
    EXPECT_EQ(d.extraRegisters[2].address, 0x221);
    EXPECT_EQ(d.extraRegisters[3].address, 0x230);
    // Each cell name carries its address in three hex digits: cell 5 is "EEPROM:0x005".
    for (int a = 0; a < 128; ++a) {
        char name[16];
        std::snprintf(name, sizeof name, "EEPROM:0x%03X", a);
        EXPECT_EQ(d.extraRegisters[4 + a].name, name);
        EXPECT_EQ(d.extraRegisters[4 + a].address, 0x300 + a);
    }
    EXPECT_EQ(d.extraRegisters[4].name, "EEPROM:0x000");
    EXPECT_EQ(d.extraRegisters.back().name, "EEPROM:0x07F");
    EXPECT_EQ(d.extraRegisters.back().address, 0x37F);

    // Heads of other parts; rows without parameters have no extra registers at all.
    const std::map<int, std::vector<std::string>> heads = {
        {Proc::PIC16C54C, {"W Register", "LATCH A", "LATCH B"}},
        {Proc::PIC16C711, {"W Register", "LATCH A", "LATCH B", "HOLD B"}},
        {Proc::PIC12F629, {"W Register", "LATCH GPIO", "HOLD GPIO"}},
        {Proc::PIC16F676, {"W Register", "LATCH A", "LATCH C", "HOLD A"}},
        {Proc::PIC10F206, {"W Register", "LATCH GPIO", "HOLD GPIO"}},
        {Proc::PIC12CE518, {}},
        {Proc::PIC16C712, {}},
    };
    for (const auto& [index, head] : heads) {
        const auto names = Names(SelectProcessor(index).extraRegisters);
        const auto eepromTop = SelectProcessor(index).eepromTop;
        // Among these, only the 12F629 and 16F676 also get EEPROM cells, eepromTop + 1 of them
        // after the head.
        const bool cells = index == Proc::PIC12F629 || index == Proc::PIC16F676;
        EXPECT_EQ(names.size(), head.size() + (cells ? eepromTop + 1u : 0u)) << ProcessorDisplayName(index);
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(head.size())), head);
    }
    // The 16F84A's cells end at 0x3F, so it has 64 of them.
    EXPECT_EQ(SelectProcessor(Proc::PIC16F84A).extraRegisters.back().name, "EEPROM:0x03F");
}

TEST(SelectProcessor, ReselectingStartsFromEmptyTables)
{
    // Selecting again must not keep the 877's 55 names; the 16C54C gets its own 10 and no ICD
    // area.
    ProcessorDescriptor d = SelectProcessor(Proc::PIC16F877);
    d = SelectProcessor(Proc::PIC16C54C);
    EXPECT_EQ(d.sfrNames.size(), 10u);
    EXPECT_EQ(d.icdAreaStart, -1);
}

TEST(PartsForEquipment, ListsPerEquipmentKind)
{
    // The demo list holds 25 parts sorted by index, each supported by one of the two VX boxes.
    const auto demo = PartsForEquipment(EquipmentKind::Demo);
    ASSERT_EQ(demo.size(), 25u);
    EXPECT_EQ(demo.front().displayName, "PIC16F84");
    EXPECT_EQ(demo[1].displayName, "PIC16F84A");
    EXPECT_EQ(demo[1].index, Proc::PIC16F84A);
    EXPECT_EQ(demo.back().displayName, "PIC10F206");
    EXPECT_TRUE(std::is_sorted(demo.begin(), demo.end(),
                               [](const PartChoice& a, const PartChoice& b) { return a.index < b.index; }));
    for (const auto& p : demo)
        EXPECT_NE(ProcessorList()[p.index].support & (EquipmentSupport::VxAlpha | EquipmentSupport::VxBeta), 0);

    // The Xicd kinds list no parts.
    EXPECT_TRUE(PartsForEquipment(EquipmentKind::XicdTk).empty());
    EXPECT_TRUE(PartsForEquipment(EquipmentKind::XicdVxAlpha).empty());
    EXPECT_TRUE(PartsForEquipment(EquipmentKind::XicdVxBeta).empty());

    std::vector<int> alpha;
    for (const auto& p : PartsForEquipment(EquipmentKind::VxAlpha))
        alpha.push_back(p.index);
    // VX Alpha offers six parts, in table order.
    EXPECT_EQ(alpha, (std::vector<int>{Proc::PIC16F84, Proc::PIC16F84A, Proc::PIC12C508A, Proc::PIC12C509A,
                                       Proc::PIC16C54C, Proc::PIC16C56A}));
    EXPECT_EQ(PartsForEquipment(EquipmentKind::VxBeta).size(), 25u);
    EXPECT_EQ(PartsForEquipment(EquipmentKind::VxUsb).size(), 25u);
}

// Status, FSR and PCLATH values with the page and bank digits expected for them, '-' where the
// processor offers no such choice.
struct DigitCase {
    int index;
    uint8_t status, fsr, pclath;
    char page, bank;
};

TEST(StatusBarDigits, PageAndBankPerProcessor)
{
    // On the 16F628 status 0xE0 sets RP1 and RP0, bank 3, and 0x40 only RP1, bank 2; the 16F84A
    // reads only RP0, so 0xC0 gives bank 0. The 16F877A and the name-only 16CE623 give '-' for
    // both digits.
    const DigitCase cases[] = {
        {Proc::PIC16F628, 0xE0, 0xFF, 0x18, '-', '3'},  // 2K words of a 14-bit core are one page
        {Proc::PIC16F628, 0x40, 0x00, 0x00, '-', '2'},
        {Proc::PIC16F84A, 0x20, 0x00, 0x18, '-', '1'},
        {Proc::PIC16F84A, 0xC0, 0x00, 0x00, '-', '0'},  // RP1 does not exist there
        {Proc::PIC16F877, 0x60, 0x00, 0x10, '2', '3'},
        {Proc::PIC16F877, 0x00, 0x00, 0xE7, '0', '0'},
        {Proc::PIC16F877A, 0x60, 0x00, 0x18, '-', '-'},
        {Proc::PIC12C509A, 0x20, 0x20, 0x00, '1', '1'},
        {Proc::PIC12C509A, 0xDF, 0xDF, 0xFF, '0', '0'},
        {Proc::PIC16C56A, 0x20, 0xFF, 0x00, '1', '-'},
        {Proc::PIC16C58B, 0x40, 0x60, 0x00, '2', '3'},
        {Proc::PIC16C58B, 0x60, 0x20, 0x00, '3', '1'},
        {Proc::PIC12C508A, 0xFF, 0xFF, 0xFF, '-', '-'},
        {Proc::PIC10F206, 0xFF, 0xFF, 0xFF, '-', '-'},
        {Proc::PIC12F675, 0x20, 0x00, 0x00, '-', '1'},
        {Proc::PIC16CE623, 0xFF, 0xFF, 0xFF, '-', '-'},
    };
    for (const DigitCase& c : cases) {
        const ProcessorDescriptor d = SelectProcessor(c.index);
        EXPECT_EQ(PageDigit(d, c.status, c.fsr, c.pclath), c.page) << ProcessorDisplayName(c.index);
        EXPECT_EQ(BankDigit(d, c.status, c.fsr, c.pclath), c.bank) << ProcessorDisplayName(c.index);
    }
}

TEST(IcdChecks, DeviceIdIgnoresRevisionBits)
{
    // Word 6 of the eight configuration words holds the device id.
    std::array<uint16_t, 8> config{};
    const ProcessorDescriptor f877 = SelectProcessor(Proc::PIC16F877);
    // The 877 check ignores the low five bits: 0x09A0 | 0x1F still matches.
    config[6] = 0x09A0 | 0x1F;  // any revision
    EXPECT_TRUE(IcdDeviceCheck(f877, config));
    config[6] = 0x0E20;  // a 16F877A
    EXPECT_FALSE(IcdDeviceCheck(f877, config));

    // The 877A check ignores only the low four bits: 0x0E20 and 0x0E2F match, while 0x0E30 sets
    // bit 4 and fails.
    const ProcessorDescriptor f877a = SelectProcessor(Proc::PIC16F877A);
    EXPECT_TRUE(IcdDeviceCheck(f877a, config));
    config[6] = 0x0E2F;
    EXPECT_TRUE(IcdDeviceCheck(f877a, config));
    config[6] = 0x0E30;
    EXPECT_FALSE(IcdDeviceCheck(f877a, config));

    // A processor without debugger parameters never matches.
    for (uint16_t id : {0x0000, 0x3FFF, 0x0560})
        EXPECT_FALSE(IcdDeviceCheck(SelectProcessor(Proc::PIC16F84A), {0, 0, 0, 0, 0, 0, id, 0}));
}

TEST(IcdChecks, ProtectionNeedsMarkerDebugBitAndUnprotectedBits)
{
    const ProcessorDescriptor f877 = SelectProcessor(Proc::PIC16F877);
    const ProcessorDescriptor f877a = SelectProcessor(Proc::PIC16F877A);
    struct Case {
        const ProcessorDescriptor* d;
        uint16_t word4, config;
        bool pass;
    };
    // Word 4 carries the debugger marker and word 7 the configuration; a pass needs the marker,
    // the debug bit enabled and the unprotected bits set. The A parts check fewer protection bits,
    // so 0x27FF passes there but not on the 877.
    const Case cases[] = {
        {&f877, 0x2F00, 0x37FF, true},
        {&f877, 0x2F00, 0x3F7F & ~0x800, true},
        {&f877, 0x2F00, 0x3FFF, false},   // debug bit not enabled
        {&f877, 0x2EFF, 0x37FF, false},   // no debugger marker
        {&f877, 0x2F00, 0x37CF, false},   // code protection
        {&f877, 0x2F00, 0x27FF, false},   // code protection, upper bit
        {&f877a, 0x2F00, 0x27FF, true},   // the A parts protect with fewer bits
        {&f877a, 0x2F00, 0x26FF, false},  // data protection
        {&f877a, 0x2F00, 0x07FF, false},
    };
    for (const Case& c : cases) {
        std::array<uint16_t, 8> config{};
        config[4] = c.word4;
        config[7] = c.config;
        EXPECT_EQ(IcdProtectionCheck(*c.d, config), c.pass) << std::hex << c.word4 << " " << c.config;
    }
}

TEST(IcdChecks, DebuggerAreaIsTheTop256Words)
{
    if (!HaveGpasm())
        GTEST_SKIP() << "gpasm not installed";
    // For each part from 16F870 to 16F877A the ICD area starts 256 words below the program size
    // gpasm reports, e.g. 8192 words give 7936.
    for (int index = Proc::PIC16F870; index <= Proc::PIC16F877A; ++index) {
        const ProcessorDescriptor d = SelectProcessor(index);
        EXPECT_EQ(d.deviceIdWordIndex, 6);
        EXPECT_NE(d.deviceIdMask, 0) << ProcessorDisplayName(index);
        // gpasm takes the lower-case name without the PIC prefix.
        const std::string props = RunCapture("gpasm -s -p " + Lower(ProcessorList()[index].name) + " 2>&1");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(props, m, std::regex(R"(Program Size\s*:\s*(\d+))"))) << props;
        EXPECT_EQ(d.icdAreaStart, std::stoi(m[1]) - 256) << ProcessorDisplayName(index);
    }
}

// gputils knows every processor of the table; where the table has parameters, the memory sizes and the
// instruction width agree with gputils' own processor data.
TEST(GputilsCrossCheck, MemorySizesAndCoreAgree)
{
    if (!HaveGpasm())
        GTEST_SKIP() << "gpasm not installed";
    // gpasm must know every row; the assertions run before rows without a core family are skipped.
    for (int index = 1; index < kProcessorRows; ++index) {
        const std::string name = Lower(ProcessorList()[index].name);
        SCOPED_TRACE(name);
        const std::string props = RunCapture("gpasm -s -p " + name + " 2>&1");
        std::smatch size, cls, eeprom;
        ASSERT_TRUE(std::regex_search(props, size, std::regex(R"(Program Size\s*:\s*(\d+) words)"))) << props;
        ASSERT_TRUE(std::regex_search(props, cls, std::regex(R"(Class\s*:\s*(PIC1[24]))")));
        const bool hasEeprom =
            std::regex_search(props, eeprom, std::regex(R"(EEPROM Range\s*:\s*0x([0-9A-F]+)\s*-\s*0x([0-9A-F]+))"));

        const ProcessorDescriptor d = SelectProcessor(index);
        if (d.coreFamily == 0)
            continue;
        // programTop is the last word address, so plus one gives the size; families 2 and 3 are
        // the 12-bit cores and must match class PIC12.
        EXPECT_EQ(d.programTop + 1, std::stoi(size[1]));
        EXPECT_EQ(d.Is12Bit(), cls[1] == "PIC12");
        EXPECT_EQ(d.Is14Bit(), cls[1] == "PIC14");
        EXPECT_EQ(d.coreFamily == 2 || d.coreFamily == 3, d.Is12Bit());
        if (hasEeprom) {
            // The EEPROM range is inclusive at both ends: a range 0x00 - 0x7F counts 128 bytes and
            // must equal eepromTop + 1.
            EXPECT_EQ(d.eepromTop + 1, std::stoi(eeprom[2], nullptr, 16) - std::stoi(eeprom[1], nullptr, 16) + 1);
        } else if (index != Proc::PIC12CE518 && index != Proc::PIC12CE519) {  // serial EEPROM, off the map
            EXPECT_EQ(d.eepromTop, 0);
        }
    }
}

// The SFR addresses agree with gputils' processor include files wherever the name is the same
// (OPTION is OPTION_REG there; the 12-bit TRIS has no address).
TEST(GputilsCrossCheck, SfrAddressesAgreeWithIncludeFiles)
{
    const std::string headerDir = "/usr/share/gputils/header/";
    int compared = 0;
    for (int index = 1; index < kProcessorRows; ++index) {
        const ProcessorDescriptor d = SelectProcessor(index);
        if (d.sfrNames.empty())
            continue;
        std::ifstream inc(headerDir + "p" + Lower(ProcessorList()[index].name) + ".inc");
        // At the first missing include file the whole test is skipped, and later processors are
        // not compared.
        if (!inc)
            GTEST_SKIP() << "gputils include files not installed";
        std::map<std::string, int> equ;
        // Matches lines of the form NAME EQU H'hex'.
        const std::regex line(R"(^\s*(\w+)\s+EQU\s+H'([0-9A-Fa-f]+)')");
        for (std::string text; std::getline(inc, text);) {
            std::smatch m;
            // emplace keeps the first definition of a name, so a later line spelled the same does
            // not replace the register's address.
            if (std::regex_search(text, m, line))
                equ.emplace(m[1], std::stoi(m[2], nullptr, 16));  // registers come before bit names
        }
        for (const auto& r : d.sfrNames) {
            // The table's OPTION is looked up as OPTION_REG; names the include file lacks are
            // skipped.
            const std::string name = r.name == "OPTION" ? "OPTION_REG" : r.name;
            const auto it = equ.find(name);
            if (it == equ.end())
                continue;
            EXPECT_EQ(r.address, it->second) << ProcessorDisplayName(index) << " " << r.name;
            ++compared;
        }
    }
    // More than 300 matches across all processors are required, so the check cannot pass by
    // skipping almost every name.
    EXPECT_GT(compared, 300);
}

}  // namespace
}  // namespace zepa
