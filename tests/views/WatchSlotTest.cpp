// Watch slots: normalisation, the setup dialog's load and store, the address text, deleting.

#include "core/device/ProcessorIndexes.h"
#include "core/platform/ScriptedUi.h"
#include "core/settings/ProjectSettings.h"
#include "core/views/WatchDescriptor.h"
#include "core/views/WatchSetup.h"
#include "core/views/WatchSlot.h"
#include "core/views/WatchValue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zepa {
namespace {

// "counter" and "COUNTER" differ only in case. A case-blind lookup of "Counter" finds the first,
// at 0x0C. "pattern" at 0x2100 lies outside the data space.
const std::vector<DataSymbol> kSymbols = {
    {"counter", 0x0C}, {"COUNTER", 0x55}, {"ticks", 0x0D}, {"pattern", 0x2100}};

// Each test gets the PIC16F84A, the symbol names resolved against it, and a UI that records
// messages instead of showing them.
class WatchSlotTest : public ::testing::Test {
protected:
    ProcessorDescriptor processor = SelectProcessor(Proc::PIC16F84A);
    WatchNames names{kSymbols, processor};
    ScriptedUi ui;
};

// The expected descriptor, parameter and address after NormalizeWatch. The name and mask must come
// out unchanged.
struct NormalCase {
    const char* what;
    WatchEntry in;
    uint32_t descriptor;
    uint32_t parameter;
    uint32_t address;
};

// Normalisation turns old one-digit descriptors 1, 2 and 3 into fixed hex, unsigned and binary
// integers. It marks a watch A when its address resolves and E when it does not. Any combination
// the setup dialog cannot express falls back to 0x3000000A, keeping the parameter.
TEST_F(WatchSlotTest, Normalisation)
{
    // Worked parameters: 0xFFFFFFFF keeps only bits 0-3 and 16-23, giving 0x00FF000F. For a
    // one-byte array, lowest 0xC is cut to 7, and then width 5 to the single bit 8-7. For a
    // two-byte array, width 0xA above lowest 12 is cut to 16-12=4. Width 0 becomes 1. An
    // unresolved symbol or register name gets address 0, but a fixed location beyond 0x3FF keeps
    // its address while turning invalid.
    const NormalCase cases[] = {
        {"empty slot", {0, 0, 0, 0x20, "x"}, 0x3000000A, 0, 0x20},
        {"old hex", {1, 0, 0, 0x20, "x"}, 0x3000000A, 0, 0x20},
        {"old unsigned", {2, 0, 0, 0x20, "x"}, 0x3000200A, 0, 0x20},
        {"old binary", {3, 0, 0, 0x20, "x"}, 0x3000100A, 0, 0x20},
        {"validity made valid", {0x3000300E, 0, 0, 0x20, "x"}, 0x3000300A, 0, 0x20},
        {"integer, four bytes MSB first, char", {0x3031400A, 0, 0, 0x20, "x"}, 0x3031400A, 0, 0x20},
        {"integer, unknown byte order", {0x3002000A, 0, 0, 0x20, "x"}, 0x3000000A, 0, 0x20},
        {"integer, unknown format", {0x3000500A, 0, 0, 0x20, "x"}, 0x3000000A, 0, 0x20},
        {"single bit of two bytes", {0x3110000A, 3, 0, 0x20, "x"}, 0x3000000A, 3, 0x20},
        {"single bit, binary", {0x3100100A, 3, 0, 0x20, "x"}, 0x3000000A, 3, 0x20},
        {"masked, one byte MSB first", {0x3201000A, 0, 0, 0x20, "x"}, 0x3000000A, 0, 0x20},
        {"masked, two bytes MSB first", {0x3211000A, 0, 0xFF, 0x20, "x"}, 0x3211000A, 0, 0x20},
        {"masked, decimal", {0x3200200A, 0, 0, 0x20, "x"}, 0x3000000A, 0, 0x20},
        {"bit array, signed", {0x3300300A, 0, 0, 0x20, "x"}, 0x3000000A, 0, 0x20},
        {"bit array, two bytes MSB first, decimal", {0x3311200A, 0x00030002, 0, 0x20, "x"}, 0x3311200A, 0x00030002, 0x20},
        {"unknown type", {0x3500000A, 0, 0, 0x20, "x"}, 0x3000000A, 0, 0x20},
        {"parameter keeps bits 0-3 and 16-23", {0x3000000A, 0xFFFFFFFF, 0, 0x20, "x"}, 0x3000000A, 0x00FF000F, 0x20},
        {"bit array of one byte: lowest bit at most 7", {0x3300000A, 0x0005000C, 0, 0x20, "x"}, 0x3300000A, 0x00010007, 0x20},
        {"bit array of two bytes: width up to bit 15", {0x3310000A, 0x000A000C, 0, 0x20, "x"}, 0x3310000A, 0x0004000C, 0x20},
        {"bit array of no bits: one bit", {0x3300000A, 0x00000002, 0, 0x20, "x"}, 0x3300000A, 0x00010002, 0x20},
        {"symbol found without regard to case", {0x0000200A, 0, 0, 0x99, "Counter"}, 0x0000200A, 0, 0x0C},
        {"symbol gone", {0x0000200A, 0, 0, 0x0C, "gone"}, 0x0000200E, 0, 0},
        {"symbol beyond the data space", {0x0000000A, 0, 0, 0, "pattern"}, 0x0000000E, 0, 0x2100},
        {"SFR", {0x1000100A, 0, 0, 0, "PORTB"}, 0x1000100A, 0, 0x06},
        {"SFR of bank 1", {0x1000000A, 0, 0, 0, "TRISB"}, 0x1000000A, 0, 0x86},
        {"SFR names keep their case", {0x1000000A, 0, 0, 0x06, "portb"}, 0x1000000E, 0, 0},
        {"extra register", {0x2000000A, 0, 0, 0, "W Register"}, 0x2000000A, 0, 0x200},
        {"EEPROM cell", {0x2000000A, 0, 0, 0, "EEPROM:0x03F"}, 0x2000000A, 0, 0x33F},
        {"fixed location beyond the data space", {0x3000000A, 0, 0, 0x400, "x"}, 0x3000000E, 0, 0x400},
        {"fixed location, last address", {0x3000000E, 0, 0, 0x3FF, "x"}, 0x3000000A, 0, 0x3FF},
    };
    for (const NormalCase& c : cases) {
        WatchEntry slot = c.in;
        // Normalises the copy in place; the row's input stays intact for the name and mask checks.
        NormalizeWatch(slot, names);
        EXPECT_EQ(slot.Descriptor, c.descriptor) << c.what;
        EXPECT_EQ(slot.Parameter, c.parameter) << c.what;
        EXPECT_EQ(slot.Address, c.address) << c.what;
        EXPECT_EQ(slot.Name, c.in.Name) << c.what;
        EXPECT_EQ(slot.Mask, c.in.Mask) << c.what;
    }
}

// Reading an address allows an optional 0x or 0X prefix and an optional h or H suffix around hex
// digits. Anything above 0x3FF is OutOfRange, even a string too long for any integer. Whitespace,
// a sign, a bare prefix or suffix, or a doubled suffix is Invalid. The address reads 0 whenever
// the check fails.
TEST(WatchAddress, TextsAsTheSetupDialogReadsThem)
{
    struct Case {
        const char* text;
        WatchAddressCheck check;
        uint32_t address;
    };
    const Case cases[] = {
        {"0x1FH", WatchAddressCheck::Ok, 0x1F},
        {"0X10h", WatchAddressCheck::Ok, 0x10},
        {"1f", WatchAddressCheck::Ok, 0x1F},
        {"3FF", WatchAddressCheck::Ok, 0x3FF},
        {"0", WatchAddressCheck::Ok, 0},
        {"400", WatchAddressCheck::OutOfRange, 0},
        {"FFFFFFFFFFFFFFFFFFFFFFFF", WatchAddressCheck::OutOfRange, 0},
        {"", WatchAddressCheck::Invalid, 0},
        {"0x", WatchAddressCheck::Invalid, 0},
        {"h", WatchAddressCheck::Invalid, 0},
        {"1G", WatchAddressCheck::Invalid, 0},
        {"-1", WatchAddressCheck::Invalid, 0},
        {" 20", WatchAddressCheck::Invalid, 0},
        {"20hh", WatchAddressCheck::Invalid, 0},
    };
    for (const Case& c : cases) {
        const WatchAddressParse parsed = ParseWatchAddress(c.text);
        EXPECT_EQ(parsed.check, c.check) << c.text;
        EXPECT_EQ(parsed.address, c.address) << c.text;
    }
    // Addresses are shown in upper-case hex with at least two digits, so 0 becomes "00".
    EXPECT_EQ(WatchAddressText(0x0C), "0C");
    EXPECT_EQ(WatchAddressText(0x300), "300");
    EXPECT_EQ(WatchAddressText(0), "00");
}

// A failed store raises exactly one error message and leaves the slot equal to what it was before.
TEST_F(WatchSlotTest, StoreReportsErrorsAndLeavesTheSlot)
{
    const WatchEntry before{0x3000000A, 0, 0, 0x20, "old"};
    struct Case {
        const char* name;
        const char* address;
        const char* error;
    };
    const Case cases[] = {
        {"", "20", "Watch name missing!"},
        {"x", "2O", "Invalid watch address!"},
        {"x", "400", "Watch address out of allowed range!"},
    };
    for (const Case& c : cases) {
        ui.ClearRecords();
        WatchSetupForm form;
        form.name = c.name;
        form.addressText = c.address;
        WatchEntry slot = before;
        EXPECT_FALSE(StoreWatchSetup(form, names, slot, ui)) << c.error;
        EXPECT_EQ(slot, before) << c.error;
        EXPECT_EQ(ui.MessageTexts(MsgKind::Error), std::vector<std::string>{c.error});
    }
}

TEST_F(WatchSlotTest, StoreBuildsEachKind)
{
    WatchSetupForm form;
    // The stored name is cut to its first 32 characters.
    form.name = std::string(40, 'n');
    form.addressText = "0x1FH";
    WatchEntry slot;
    ASSERT_TRUE(StoreWatchSetup(form, names, slot, ui));
    EXPECT_EQ(slot, (WatchEntry{0x3000000A, 0, 0, 0x1F, std::string(32, 'n')}));

    form = {};
    form.source = Code(WatchSource::Symbol);
    form.name = "ticks";
    form.addressText = "0D";
    form.type = Code(WatchType::Integer);
    form.integerSize = WatchSize::TwoBytes;
    form.integerOrder = Code(WatchOrder::MsbFirst);
    form.integerFormat = Code(WatchFormat::Signed);
    // The mask and bit belong to other type pages and do not enter an integer slot. They stay in
    // the form, so the bit 5 reappears as the parameter of the single-bit slot stored next.
    form.mask = 0xFFFF;  // another page's fields do not count
    form.bit = 5;
    ASSERT_TRUE(StoreWatchSetup(form, names, slot, ui));
    EXPECT_EQ(slot, (WatchEntry{0x0011300A, 0, 0, 0x0D, "ticks"}));

    form.source = Code(WatchSource::Sfr);
    form.name = "STATUS";
    form.addressText = "03";
    form.type = Code(WatchType::SingleBit);
    ASSERT_TRUE(StoreWatchSetup(form, names, slot, ui));
    EXPECT_EQ(slot, (WatchEntry{0x1100000A, 5, 0, 0x03, "STATUS"}));

    // A one-byte array has only the low-byte-first order.
    form.type = Code(WatchType::MaskedBits);
    form.maskedSize = WatchSize::OneByte;
    form.maskedOrder = Code(WatchOrder::MsbFirst);
    form.mask = 0x00F0;
    ASSERT_TRUE(StoreWatchSetup(form, names, slot, ui));
    // The MSB-first order chosen for a one-byte masked array is dropped from the stored
    // descriptor.
    EXPECT_EQ(slot, (WatchEntry{0x1200000A, 0, 0xF0, 0x03, "STATUS"}));

    form.source = Code(WatchSource::Extra);
    form.name = "W Register";
    form.addressText = "200";
    form.type = Code(WatchType::BitArray);
    form.arraySize = WatchSize::TwoBytes;
    form.arrayOrder = Code(WatchOrder::MsbFirst);
    form.arrayFormat = Code(WatchFormat::Binary);
    form.lowest = 3;
    // With lowest bit 3 in two bytes, the count is cut to 16-3=13. That gives parameter
    // 0x000D0003: the count in bits 16-23, the lowest bit in bits 0-3.
    form.count = 20;  // limited to the bits above the lowest one
    ASSERT_TRUE(StoreWatchSetup(form, names, slot, ui));
    EXPECT_EQ(slot, (WatchEntry{0x2311100A, 0x000D0003, 0, 0x200, "W Register"}));
    // None of the four successful stores raised a message.
    EXPECT_TRUE(ui.Messages().empty());
}

// The form is filled from the slot after normalisation. The symbol slot stored at 0x77 as
// "Counter" shows "0C" and the index of "counter". The array parameter 0x00030002 shows as lowest
// 2 and count 3.
TEST_F(WatchSlotTest, LoadShowsTheNormalisedSlot)
{
    const WatchSetupForm empty = LoadWatchSetup(WatchEntry{}, names);
    EXPECT_EQ(empty.source, Code(WatchSource::Fixed));
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.addressText, "00");
    EXPECT_EQ(empty.type, Code(WatchType::Integer));

    const WatchSetupForm symbol = LoadWatchSetup({0x0000200A, 0, 0, 0x77, "Counter"}, names);
    EXPECT_EQ(symbol.source, Code(WatchSource::Symbol));
    EXPECT_EQ(symbol.nameIndex, 0);
    EXPECT_EQ(symbol.addressText, "0C");
    EXPECT_EQ(symbol.integerFormat, Code(WatchFormat::Unsigned));

    const WatchSetupForm array = LoadWatchSetup({0x3311200A, 0x00030002, 0xFF, 0x20, "a"}, names);
    EXPECT_EQ(array.type, Code(WatchType::BitArray));
    EXPECT_EQ(array.arraySize, WatchSize::TwoBytes);
    EXPECT_EQ(array.arrayOrder, Code(WatchOrder::MsbFirst));
    EXPECT_EQ(array.arrayFormat, Code(WatchFormat::Unsigned));
    EXPECT_EQ(array.lowest, 2);
    EXPECT_EQ(array.count, 3);

    const WatchSetupForm masked = LoadWatchSetup({0x1211000A, 0, 0x1234, 0, "PORTA"}, names);
    EXPECT_EQ(masked.type, Code(WatchType::MaskedBits));
    EXPECT_EQ(masked.maskedSize, WatchSize::TwoBytes);
    EXPECT_EQ(masked.mask, 0x1234);
    EXPECT_EQ(masked.nameIndex, names.Find(1, "PORTA"));

    // Every watch the dialog can show comes back unchanged through load and store.
    for (const WatchEntry& slot : {WatchEntry{0x0000200A, 0, 0, 0x0C, "counter"},
                                   WatchEntry{0x3311200A, 0x00030002, 0, 0x20, "a"},
                                   WatchEntry{0x1211000A, 0, 0x1234, 0x05, "PORTA"},
                                   WatchEntry{0x1100000A, 6, 0, 0x03, "STATUS"},
                                   WatchEntry{0x3031400A, 0, 0, 0x3FC, "long"}}) {
        // Starting from unrelated values shows that storing overwrites every field of the slot.
        WatchEntry stored{1, 2, 3, 4, "before"};
        ASSERT_TRUE(StoreWatchSetup(LoadWatchSetup(slot, names), names, stored, ui)) << slot.Name;
        EXPECT_EQ(stored, slot) << slot.Name;
    }
}

// The lowest bit may be at most 7 or 15. The count is the number of bits from the lowest one up:
// 8-0=8, 8-5=3, 16-5=11. It is never less than one, even when the lowest bit lies beyond a single
// byte.
TEST_F(WatchSlotTest, BitArraySpinLimits)
{
    EXPECT_EQ(BitArrayLimitsFor(WatchSize::OneByte, 0).maxLowest, 7);
    EXPECT_EQ(BitArrayLimitsFor(WatchSize::OneByte, 0).maxCount, 8);
    EXPECT_EQ(BitArrayLimitsFor(WatchSize::OneByte, 5).maxCount, 3);
    EXPECT_EQ(BitArrayLimitsFor(WatchSize::TwoBytes, 5).maxLowest, 15);
    EXPECT_EQ(BitArrayLimitsFor(WatchSize::TwoBytes, 5).maxCount, 11);
    EXPECT_EQ(BitArrayLimitsFor(WatchSize::OneByte, 12).maxCount, 1);
}

TEST_F(WatchSlotTest, SymbolGoneAfterRebuildShowsQuestionMark)
{
    WatchSetupForm form;
    form.source = Code(WatchSource::Symbol);
    form.name = "counter";
    form.addressText = "0C";
    WatchEntry slot;
    ASSERT_TRUE(StoreWatchSetup(form, names, slot, ui));
    DataMemoryImage image;
    image.Set(0x0C, 0x42);
    // The default integer format is hex, so 0x42 shows as "42".
    EXPECT_EQ(WatchValueText(slot, image), "42");

    // The rebuilt program calls it "count": the next setup finds no "counter".
    const WatchNames rebuilt({{"count", 0x0C}}, processor);
    const WatchSetupForm loaded = LoadWatchSetup(slot, rebuilt);
    EXPECT_FALSE(loaded.nameIndex.has_value());
    // Normalising against the rebuilt names leaves the slot undefined, so its value text becomes
    // "?".
    NormalizeWatch(slot, rebuilt);
    EXPECT_EQ(WatchValueText(slot, image), "?");
    EXPECT_TRUE(WatchAddressUndefined(slot));
}

// After a build or load the named watches take their addresses from the new debug information; the
// rest of each slot stays as the user set it up.
TEST_F(WatchSlotTest, NamedWatchesFollowTheirSymbols)
{
    // ticks moves to 0x20 and gets its new address. counter, undefined before, is found at 0x1E
    // and becomes valid again. The SFR, the fixed location and the old one-digit descriptor are
    // left as they were. gone turns invalid with address 0, and an empty slot stays empty.
    std::array<WatchGroupTable, kWatchGroups> watches{};
    const uint32_t symbolTwoBytes = 0x0010200A;  // symbol, two bytes LSB first, decimal unsigned
    watches[0][0] = {symbolTwoBytes, 0, 0, 0x0C, "ticks"};
    watches[0][1] = {0x1000000A, 0, 0, 0x03, "STATUS"};       // SFR
    watches[0][2] = {0x3000000A, 0, 0, 0x0E, "scratch"};      // fixed location: stays
    watches[3][5] = {0x0000000A, 0, 0, 0x0D, "gone"};         // a symbol the new program lacks
    watches[4][0] = {2, 0, 0, 0x21, "old file"};               // an old fixed-location descriptor
    watches[0][3] = {0x0000000E, 0, 0, 0, "counter"};          // undefined before, found again
    const std::array<WatchGroupTable, kWatchGroups> before = watches;

    const WatchNames rebuilt({{"counter", 0x1E}, {"ticks", 0x20}}, processor);
    FollowWatchNames(watches, rebuilt);

    EXPECT_EQ(watches[0][0], (WatchEntry{symbolTwoBytes, 0, 0, 0x20, "ticks"}));
    EXPECT_EQ(watches[0][1], before[0][1]);
    EXPECT_EQ(watches[0][2], before[0][2]);
    EXPECT_EQ(watches[3][5], (WatchEntry{0x0000000E, 0, 0, 0, "gone"}));
    EXPECT_EQ(watches[4][0], before[4][0]);
    EXPECT_EQ(watches[0][3], (WatchEntry{0x0000000A, 0, 0, 0x1E, "counter"}));
    EXPECT_TRUE(watches[9][31].IsEmpty());

    DataMemoryImage image;
    image.Set(0x20, 0x34);
    image.Set(0x21, 0x12);
    // ticks now reads two bytes LSB first from 0x20: 0x1234, which is 4660.
    EXPECT_EQ(WatchValueText(watches[0][0], image), "4660");
    EXPECT_EQ(WatchValueText(watches[3][5], image), "?");
}

// Reads the whole file byte for byte, with no line-ending translation.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Deleting leaves the slot empty with the name "--undefined--". An empty slot shows the default
// row texts and writes no WatchDef key to the project file. Each key names the group and slot in
// two decimal digits each. Its line gives the descriptor, parameter, mask and address as eight hex
// digits each, then the name.
TEST(WatchDelete, SlotBecomesEmptyAndIsNotSaved)
{
    ProjectSettings project;
    SetProjectDefaults(project, WindowLayout{});
    project.Watches[2][5] = {0x0000200A, 0, 0, 0x0C, "counter"};
    project.Watches[2][6] = {0x1000100A, 0, 0, 0x06, "PORTB"};

    DeleteWatch(project.Watches[2][5]);
    EXPECT_EQ(project.Watches[2][5], (WatchEntry{0, 0, 0, 0, "--undefined--"}));
    EXPECT_TRUE(project.Watches[2][5].IsEmpty());
    EXPECT_EQ(WatchRow(project.Watches[2][5], DataMemoryImage{}), WatchRowTexts{});

    // mkdtemp replaces the trailing XXXXXX inside the buffer, so it gets the string's own writable
    // data.
    std::string dir = (std::filesystem::temp_directory_path() / "zepa-watch-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/Delete";
    FakeClock clock(1000);
    ScriptedUi ui;
    // The path is given without extension; the file written is the path plus ".ZPP".
    ASSERT_TRUE(WriteProjectFile(project, path, project.Layout, DebugFileRecord{}, clock, ui));
    const std::string text = ReadText(path + ".ZPP");
    EXPECT_EQ(text.find("WatchDef0205"), std::string::npos);
    EXPECT_NE(text.find("WatchDef0206=1000100A,00000000,00000000,00000006,PORTB"), std::string::npos);

    ProjectSettings reread;
    // Reading the file back leaves the deleted slot empty and restores the kept one exactly.
    ASSERT_EQ(ReadProjectFile(reread, path), ProjectFileResult::Read);
    EXPECT_TRUE(reread.Watches[2][5].IsEmpty());
    EXPECT_EQ(reread.Watches[2][6], project.Watches[2][6]);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zepa
