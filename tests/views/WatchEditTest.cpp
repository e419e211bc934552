// The watch edit dialog: its texts, the parse table with its errors, and the writes of a new value into
// the data memory image and to the equipment.

#include "core/platform/ScriptedUi.h"
#include "core/views/WatchDescriptor.h"
#include "core/views/WatchEdit.h"

#include <gtest/gtest.h>

#include <vector>

namespace zepa {
namespace {

// Builds a valid fixed-location integer descriptor. The braces pass validity, format, order, size,
// type and source to EncodeWatch in that order. The size goes in as given, so rows can also pass
// raw sizes that are not WatchSize constants.
uint32_t Integer(int size, WatchOrder order, WatchFormat format)
{
    return EncodeWatch({WatchValidity::Valid, Code(format), Code(order), size, Code(WatchType::Integer),
                        Code(WatchSource::Fixed)});
}

constexpr auto LSB = WatchOrder::LsbFirst;
constexpr auto MSB = WatchOrder::MsbFirst;
constexpr int B1 = WatchSize::OneByte;
constexpr int B2 = WatchSize::TwoBytes;
// The three bit-oriented descriptors are built from raw field values. Their bit number or mask
// comes from the WatchEntry that holds them, not from the descriptor.
const uint32_t kSingleBit = EncodeWatch({0xA, 0, 0, 0, Code(WatchType::SingleBit), 1});
const uint32_t kMasked = EncodeWatch({0xA, 0, 0, 0, Code(WatchType::MaskedBits), 3});
const uint32_t kBitArray = EncodeWatch({0xA, 1, 0, 0, Code(WatchType::BitArray), 3});

// One row of the parse table. `value` is checked only when `result` is Value, and `error` only
// when it is not null.
struct ParseCase {
    uint32_t descriptor;
    const char* text;
    WatchEditParse result;
    uint32_t value;
    const char* error;
};

// Both a value that does not fit the watch size and a text with wrong characters give Invalid with
// the format's message. Any type or layout the editor does not handle gives NonEditable, whatever
// the text is.
TEST(WatchEdit, ParseTable)
{
    const char* hex = "Invalid hexadecimal value!";
    const char* dec = "Invalid decimal value!";
    const char* bin = "Invalid binary value!";
    const char* bit = "Invalid bit value!";
    const auto V = WatchEditParse::Value;
    const auto I = WatchEditParse::Invalid;
    const auto N = WatchEditParse::NonEditable;
    // Worked rows: signed "-128" in one byte is stored as two's complement 0x80, and "-1" in two
    // bytes as 0xFFFF. Hex text takes no "0x" prefix. Binary takes at most 8 or 16 digits, and
    // shorter texts are allowed ("101" is 5). A one-byte binary watch is editable LSB first but
    // not MSB first. Raw sizes 2 and 3, unlike B1 and B2, are non-editable.
    const ParseCase cases[] = {
        {Integer(B1, LSB, WatchFormat::Hex), "ff", V, 0xFF, nullptr},
        {Integer(B1, MSB, WatchFormat::Hex), "3C", V, 0x3C, nullptr},
        {Integer(B1, LSB, WatchFormat::Hex), "100", I, 0, hex},
        {Integer(B1, LSB, WatchFormat::Hex), "0x10", I, 0, hex},
        {Integer(B2, LSB, WatchFormat::Hex), "FFFF", V, 0xFFFF, nullptr},
        {Integer(B2, MSB, WatchFormat::Hex), "10000", I, 0, hex},
        {Integer(B1, LSB, WatchFormat::Unsigned), "255", V, 255, nullptr},
        {Integer(B1, LSB, WatchFormat::Unsigned), "256", I, 0, dec},
        {Integer(B1, LSB, WatchFormat::Unsigned), "-1", I, 0, dec},
        {Integer(B1, LSB, WatchFormat::Signed), "-128", V, 0x80, nullptr},
        {Integer(B1, LSB, WatchFormat::Signed), "127", V, 0x7F, nullptr},
        {Integer(B1, LSB, WatchFormat::Signed), "128", I, 0, dec},
        {Integer(B1, LSB, WatchFormat::Signed), "-129", I, 0, dec},
        {Integer(B2, LSB, WatchFormat::Unsigned), "65535", V, 0xFFFF, nullptr},
        {Integer(B2, LSB, WatchFormat::Unsigned), "65536", I, 0, dec},
        {Integer(B2, MSB, WatchFormat::Signed), "-32768", V, 0x8000, nullptr},
        {Integer(B2, LSB, WatchFormat::Signed), "-1", V, 0xFFFF, nullptr},
        {Integer(B2, LSB, WatchFormat::Signed), "32768", I, 0, dec},
        {Integer(B2, LSB, WatchFormat::Signed), "1e3", I, 0, dec},
        {Integer(B2, LSB, WatchFormat::Signed), "99999999999999999999", I, 0, dec},
        {Integer(B1, LSB, WatchFormat::Binary), "10100101", V, 0xA5, nullptr},
        {Integer(B1, LSB, WatchFormat::Binary), "101", V, 5, nullptr},
        {Integer(B1, LSB, WatchFormat::Binary), "101001011", I, 0, bin},
        {Integer(B1, LSB, WatchFormat::Binary), "102", I, 0, bin},
        {Integer(B1, MSB, WatchFormat::Binary), "1", N, 0, nullptr},
        {Integer(B2, MSB, WatchFormat::Binary), "1000000000000001", V, 0x8001, nullptr},
        {Integer(B2, LSB, WatchFormat::Binary), "10000000000000001", I, 0, bin},
        {Integer(B1, LSB, WatchFormat::Char), "A", N, 0, nullptr},
        {Integer(2, LSB, WatchFormat::Hex), "12", N, 0, nullptr},
        {Integer(3, MSB, WatchFormat::Unsigned), "12", N, 0, nullptr},
        {kSingleBit, "1", V, 1, nullptr},
        {kSingleBit, "0   (bit #3)", V, 0, nullptr},
        {kSingleBit, "2", I, 0, bit},
        {kSingleBit, " 1", I, 0, bit},
        {kMasked, "1010", N, 0, nullptr},
        {kBitArray, "1", N, 0, nullptr},
    };
    for (const ParseCase& c : cases) {
        // Every slot has parameter 3, mask 0 and address 0x20. For the single-bit rows, 3 is the
        // bit number, so the display form "0   (bit #3)" parses back as 0, while " 1" with a
        // leading space does not.
        const WatchEditValue parsed = ParseWatchEdit({c.descriptor, 3, 0, 0x20, "w"}, c.text);
        // Names the failing row in the messages by descriptor number and text.
        const std::string what = std::to_string(c.descriptor) + " " + c.text;
        EXPECT_EQ(parsed.result, c.result) << what;
        // The value is only meaningful after a successful parse, so it is compared only then.
        if (c.result == WatchEditParse::Value) {
            EXPECT_EQ(parsed.value, c.value) << what;
        }
        if (c.error) {
            EXPECT_STREQ(parsed.error, c.error) << what;
        }
    }
}

// The image holds 0x34 at 0x20 and 0x12 at 0x21. A two-byte watch read LSB first gives 0x1234,
// which is 4660 unsigned. The old and new value fields both start with that text.
TEST(WatchEdit, DialogTexts)
{
    DataMemoryImage image;
    image.Set(0x20, 0x34);
    image.Set(0x21, 0x12);
    // 0x1C is binary 11100, so bit 2 is set. The single-bit watch below shows its old value with
    // the "(bit #2)" suffix, but its new value as a bare "1".
    image.Set(0x03, 0x1C);

    WatchEditTexts t = WatchEditDialogTexts({Integer(B2, LSB, WatchFormat::Unsigned), 0, 0, 0x20, "sum"}, image);
    EXPECT_EQ(t.source, "User Defined Fixed Location");
    EXPECT_EQ(t.type, "Integer");
    EXPECT_EQ(t.size, "2 Byte (16-bit)");
    EXPECT_EQ(t.order, "LSB First (Low Byte @ Low Adr)");
    EXPECT_EQ(t.format, "Decimal Unsigned");
    EXPECT_EQ(t.name, "sum");
    EXPECT_EQ(t.address, "20 h");
    EXPECT_EQ(t.oldValue, "4660");
    EXPECT_EQ(t.newValue, "4660");

    t = WatchEditDialogTexts({kSingleBit, 2, 0, 0x03, "STATUS"}, image);
    EXPECT_EQ(t.source, "Special Function Register");
    EXPECT_EQ(t.type, "Single Bit");
    EXPECT_EQ(t.size, "-");
    EXPECT_EQ(t.order, "-");
    EXPECT_EQ(t.format, "-");
    EXPECT_EQ(t.oldValue, "1   (bit #2)");
    EXPECT_EQ(t.newValue, "1");

    // A masked watch shows its byte size, but has no format of its own.
    t = WatchEditDialogTexts({kMasked, 0, 0x0F, 0x20, "m"}, image);
    EXPECT_EQ(t.type, "Masked Bit Array");
    EXPECT_EQ(t.size, "1 Byte (8-bit)");
    EXPECT_EQ(t.format, "-");

    // This descriptor ends in E rather than A, so the address is undefined. Both the address and
    // the old value show "?", while the other texts still decode.
    t = WatchEditDialogTexts({0x0034400E, 0, 0, 0, "gone"}, image);
    EXPECT_EQ(t.source, "Symbol");
    EXPECT_EQ(t.size, "4 Byte (32-bit)");
    EXPECT_EQ(t.order, "-");
    EXPECT_EQ(t.format, "Char");
    EXPECT_EQ(t.address, "?");
    EXPECT_EQ(t.oldValue, "?");

    // A descriptor whose fields match no known source, type, size, order or format shows a dash in
    // each of those five texts.
    t = WatchEditDialogTexts({0x7952700A, 0, 0, 0x20, "odd"}, image);
    EXPECT_EQ(t.source, "-");
    EXPECT_EQ(t.type, "-");
    EXPECT_EQ(t.size, "-");
    EXPECT_EQ(t.order, "-");
    EXPECT_EQ(t.format, "-");
}

// Stands in for the equipment by keeping every byte write in call order. The lambda captures
// `this`, so the recorder must outlive the writer it hands out.
struct Recorder {
    std::vector<WatchByteWrite> writes;
    WatchWriteByte Writer()
    {
        return [this](uint16_t address, uint8_t value) { writes.push_back({address, value}); };
    }
};

// Traced rows: "1234" is written LSB first as 0x34 then 0x12, and MSB first as 0x12 then 0x34.
// Signed "-2" becomes 0xFFFE. Setting bit 4 of 0xA5 gives 0xB5. Parameter 8 AND 7 selects bit 0,
// so clearing it gives 0xA4. A two-byte write at 0x3FF sends only the byte at 0x3FF.
TEST(WatchEdit, WritesGoToTheImageAndTheEquipmentInAddressOrder)
{
    struct Case {
        const char* what;
        WatchEntry slot;
        const char* text;
        std::vector<WatchByteWrite> writes;
    };
    const Case cases[] = {
        {"one byte", {Integer(B1, LSB, WatchFormat::Hex), 0, 0, 0x20, "a"}, "5A", {{0x20, 0x5A}}},
        {"two bytes LSB first", {Integer(B2, LSB, WatchFormat::Hex), 0, 0, 0x20, "a"}, "1234", {{0x20, 0x34}, {0x21, 0x12}}},
        {"two bytes MSB first", {Integer(B2, MSB, WatchFormat::Hex), 0, 0, 0x20, "a"}, "1234", {{0x20, 0x12}, {0x21, 0x34}}},
        {"signed -2", {Integer(B2, LSB, WatchFormat::Signed), 0, 0, 0x30, "a"}, "-2", {{0x30, 0xFE}, {0x31, 0xFF}}},
        {"EEPROM byte", {Integer(B1, LSB, WatchFormat::Unsigned), 0, 0, 0x305, "e"}, "200", {{0x305, 200}}},
        {"set bit 4", {kSingleBit, 4, 0, 0x40, "b"}, "1", {{0x40, 0xB5}}},
        {"clear bit 0", {kSingleBit, 8, 0, 0x40, "b"}, "0", {{0x40, 0xA4}}},  // the bit is the parameter AND 7
        {"two bytes at the last address", {Integer(B2, LSB, WatchFormat::Hex), 0, 0, 0x3FF, "a"}, "ABCD", {{0x3FF, 0xCD}}},
    };
    for (const Case& c : cases) {
        DataMemoryImage image;
        // The cell holds more than a byte. Bit writes must change only its low eight bits, which
        // is why the image check below masks with 0xFF.
        image.Set(0x40, 0x1A5);  // the high byte of a cell stays
        Recorder equipment;
        ScriptedUi ui;
        EXPECT_EQ(ConfirmWatchEdit(c.slot, c.text, image, equipment.Writer(), ui), WatchEditOutcome::Written) << c.what;
        EXPECT_EQ(equipment.writes, c.writes) << c.what;
        for (const WatchByteWrite& w : c.writes)
            EXPECT_EQ(image.Get(w.address) & 0xFF, w.value) << c.what;
        // A successful write shows no message at all.
        EXPECT_TRUE(ui.Messages().empty()) << c.what;
    }
    DataMemoryImage image;
    image.Set(0x40, 0x1A5);
    Recorder equipment;
    ScriptedUi ui;
    // Setting bit 1 of 0x1A5 gives 0x1A7: the 0x100 above the byte survives the read-modify-write.
    ConfirmWatchEdit({kSingleBit, 1, 0, 0x40, "b"}, "1", image, equipment.Writer(), ui);
    EXPECT_EQ(image.Get(0x40), 0x1A7);
}

// A refused or unchanged edit must leave both the image and the equipment untouched. An empty
// entry ends as Unchanged with no message. The other rows each raise exactly one message, of the
// listed kind.
TEST(WatchEdit, RefusalsWriteNothing)
{
    struct Case {
        const char* what;
        WatchEntry slot;
        const char* text;
        WatchEditOutcome outcome;
        MsgKind kind;
        // When null, the row expects no message of any kind.
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {"empty entry", {Integer(B1, LSB, WatchFormat::Hex), 0, 0, 0x20, "a"}, "", WatchEditOutcome::Unchanged, MsgKind::Error, nullptr},
        {"undefined address", {0x0000000E, 0, 0, 0, "gone"}, "12", WatchEditOutcome::Refused, MsgKind::Warning, "Watch address undefined!"},
        {"empty slot", {}, "12", WatchEditOutcome::Refused, MsgKind::Warning, "Watch address undefined!"},
        {"bad hex", {Integer(B1, LSB, WatchFormat::Hex), 0, 0, 0x20, "a"}, "XY", WatchEditOutcome::Refused, MsgKind::Error, "Invalid hexadecimal value!"},
        {"masked", {kMasked, 0, 0xFF, 0x20, "m"}, "1", WatchEditOutcome::Refused, MsgKind::Information, "This value type is currently non-editable!"},
    };
    for (const Case& c : cases) {
        DataMemoryImage image;
        // A known byte at 0x20 shows that no refusal wrote into the image.
        image.Set(0x20, 0x77);
        Recorder equipment;
        ScriptedUi ui;
        EXPECT_EQ(ConfirmWatchEdit(c.slot, c.text, image, equipment.Writer(), ui), c.outcome) << c.what;
        EXPECT_TRUE(equipment.writes.empty()) << c.what;
        EXPECT_EQ(image.Get(0x20), 0x77) << c.what;
        if (c.message)
            EXPECT_EQ(ui.MessageTexts(c.kind), std::vector<std::string>{c.message}) << c.what;
        else
            EXPECT_TRUE(ui.Messages().empty()) << c.what;
    }
}

}  // namespace
}  // namespace zepa
