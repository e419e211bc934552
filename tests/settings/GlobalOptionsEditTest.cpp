/*
 * Tests GlobalOptionsEdit, which keeps a working copy of GlobalOptions while the dialog is open,
 * along with the LPT base addresses found for the VX Alpha and VX Beta pages. Its setters change
 * only the working copy, and its getters give the texts and states the pages show. LeaveBase and
 * LeaveSerial parse a field's text and return an error text when it is refused.
 * ApplyGlobalOptionsEdit then copies the dialog's fields from a working copy into the live
 * options, logs each changed key, and reports whether the equipment in use must be reinitialised.
 */
#include "core/settings/GlobalOptionsEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zepa {
namespace {

// The texts LeaveBase and LeaveSerial return on refusal, compared exactly.
constexpr const char* kBaseError =
    "ERROR: Invalid input!\rAllowed range: 100h ... FFFCh (number must be dividable by 4)";
constexpr const char* kSerialError = "ERROR: Invalid input!\rAllowed range: 0000 ... 9999\r(Use last 4 digits only).";

// A machine with LPT1 and LPT2 for the VX Alpha page and only LPT1 for the VX Beta page.
const LptBaseList kAlphaBases = {0x378, 0x278, 0, 0};
// Entries stand for LPT1 to LPT4, and 0 means that port is absent.
const LptBaseList kBetaBases = {0x3BC, 0, 0, 0};

GlobalOptions Current()
{
    GlobalOptions options;
    // SetGlobalDefaults fills the rest; the tests below show its LPTx base for both pages is 632
    // (0x278).
    SetGlobalDefaults(options, 1280);
    options.AlphaModeLPT = 1;
    options.BetaModeLPT = 2;
    // Set so Apply can be seen to leave the history alone.
    options.ProjectHistory[0] = "/projects/Example";
    return options;
}

TEST(GlobalOptionsEdit, BaseTextsAreAcceptedAsHexadecimalMultiplesOfFour)
{
    // Only hex digits with surrounding spaces trimmed, a multiple of 4, within 0x100..0xFFFC. A
    // prefix, sign, inner space, bad digit, value too large or empty text gives nullopt.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"378", 0x378},     {"0378", 0x378},    {" 3bc ", 0x3BC},   {"100", 0x100},      {"FFFC", 0xFFFC},
        {"37A", std::nullopt}, {"FFFF", std::nullopt}, {"FC", std::nullopt}, {"10000", std::nullopt},
        {"", std::nullopt}, {"   ", std::nullopt}, {"0x378", std::nullopt}, {"-378", std::nullopt},
        {"37 8", std::nullopt}, {"3G8", std::nullopt}, {"80000378", std::nullopt}, {"FFFFFFFC", std::nullopt},
        {"FFFFFFFFFFFFFFFF378", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseLptBaseText(text), expected) << '"' << text << '"';
}

TEST(GlobalOptionsEdit, SerialNumbersAreDecimalUpToFourDigits)
{
    // Decimal 0..9999, leading spaces allowed; 10000, letters, a sign, empty text and overflow
    // give nullopt.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"0", 0}, {"0000", 0}, {"1234", 1234}, {" 9999", 9999}, {"10000", std::nullopt},
        {"12a", std::nullopt}, {"", std::nullopt}, {"-1", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseSerialText(text), expected) << '"' << text << '"';
}

TEST(GlobalOptionsEdit, ThePortShowsTheBaseItWouldUse)
{
    GlobalOptions current = Current();
    // Mode 5 on the Alpha page shows this stored LPTx base.
    current.AlphaBaseLPTx = 0x2BC;
    GlobalOptionsEdit edit(current, kAlphaBases, kBetaBases);

    struct Case {
        EquipmentPage page;
        int mode;
        const char* text;
        bool editable;
    };
    // Modes 1 to 4 show that LPT's base from the page's list, with 0 shown as no hardware access,
    // and mode 0 never has hardware. Only mode 5 lets the base be typed; it shows the stored LPTx
    // base in four hex digits.
    const Case cases[] = {
        {EquipmentPage::Alpha, 0, "0000 - NO HARDWARE ACCESS!", false},
        {EquipmentPage::Alpha, 1, "0378", false},
        {EquipmentPage::Alpha, 2, "0278", false},
        {EquipmentPage::Alpha, 3, "0000 - NO HARDWARE ACCESS!", false},  // no LPT3 on this machine
        {EquipmentPage::Alpha, 5, "02BC", true},
        {EquipmentPage::Beta, 1, "03BC", false},
        {EquipmentPage::Beta, 2, "0000 - NO HARDWARE ACCESS!", false},
        {EquipmentPage::Beta, 5, "0278", true},  // the default LPTx base
    };
    for (const Case& c : cases) {
        edit.SelectPort(c.page, c.mode);
        EXPECT_EQ(edit.PortMode(c.page), c.mode);
        EXPECT_EQ(edit.BaseText(c.page), c.text) << "mode " << c.mode;
        EXPECT_EQ(edit.BaseEditable(c.page), c.editable) << "mode " << c.mode;
    }

    // Indices outside the list change nothing; the VXUSB page has no port at all.
    edit.SelectPort(EquipmentPage::Alpha, 6);
    edit.SelectPort(EquipmentPage::Alpha, -1);
    EXPECT_EQ(edit.Working().AlphaModeLPT, 5);
    edit.SelectPort(EquipmentPage::VxUsb, 1);
    // The VxUsb page always reports mode 0.
    EXPECT_EQ(edit.PortMode(EquipmentPage::VxUsb), 0);
    EXPECT_FALSE(edit.BaseEditable(EquipmentPage::VxUsb));
}

TEST(GlobalOptionsEdit, LeavingTheBaseStoresOnlyAValidLptxBase)
{
    GlobalOptionsEdit edit(Current(), kAlphaBases, kBetaBases);

    // Not editable: whatever the edit holds is ignored.
    EXPECT_EQ(edit.LeaveBase(EquipmentPage::Alpha, "rubbish"), std::nullopt);
    // The Alpha page is on LPT1, so the base is not editable and the stored value stays at the
    // default 632.
    EXPECT_EQ(edit.Working().AlphaBaseLPTx, 632);

    edit.SelectPort(EquipmentPage::Alpha, GlobalOptionsEdit::kModeLptx);
    EXPECT_EQ(edit.LeaveBase(EquipmentPage::Alpha, "378"), std::nullopt);
    EXPECT_EQ(edit.Working().AlphaBaseLPTx, 0x378);
    EXPECT_EQ(edit.BaseText(EquipmentPage::Alpha), "0378");

    // Each refused text returns the error and leaves both the stored base and its shown text at
    // the last accepted 0x378.
    for (const char* refused : {"37A", "FFFF", "", "zz"}) {
        EXPECT_EQ(edit.LeaveBase(EquipmentPage::Alpha, refused), std::string(kBaseError)) << refused;
        EXPECT_EQ(edit.Working().AlphaBaseLPTx, 0x378);
        EXPECT_EQ(edit.BaseText(EquipmentPage::Alpha), "0378");
    }
    // The other page keeps its own base.
    EXPECT_EQ(edit.Working().BetaBaseLPTx, 632);
}

TEST(GlobalOptionsEdit, SerialConnectorsEditorAndEquipment)
{
    GlobalOptions current = Current();
    current.VxUsbSerialNo = 42;
    current.SrcEdType = 3;
    current.EqpPrim = 6;
    GlobalOptionsEdit edit(current, kAlphaBases, kBetaBases);

    // The serial shows as four zero-padded digits, and a refused text keeps the stored 42.
    EXPECT_EQ(edit.SerialText(), "0042");
    EXPECT_EQ(edit.LeaveSerial("10000"), std::string(kSerialError));
    EXPECT_EQ(edit.Working().VxUsbSerialNo, 42);
    EXPECT_EQ(edit.LeaveSerial("1234"), std::nullopt);
    EXPECT_EQ(edit.SerialText(), "1234");

    // Training-board flags are kept per page, VxUsb included.
    edit.SetTrainingBoard(EquipmentPage::Beta, true);
    edit.SetTrainingBoard(EquipmentPage::VxUsb, true);
    EXPECT_FALSE(edit.TrainingBoard(EquipmentPage::Alpha));
    EXPECT_TRUE(edit.Working().BetaPrgKitUse);
    EXPECT_TRUE(edit.Working().VxUsbPrgKitUse);
    EXPECT_FALSE(edit.Working().AlphaPrgKitUse);

    // Any editor choice but 0 shows as checked; the box stores 1 or 0.
    EXPECT_TRUE(edit.ExternalEditor());
    edit.SetExternalEditor(false);
    EXPECT_EQ(edit.Working().SrcEdType, 0);
    edit.SetExternalEditor(true);
    EXPECT_EQ(edit.Working().SrcEdType, 1);

    EXPECT_EQ(edit.EquipmentEntry(), 4);  // VXUSB is the last of DEMO, VX Alpha, VX Beta, XICD-TK, VXUSB
    // Entry 3, XICD-TK, stores EqpPrim 1; entry 5 is past the list and leaves it unchanged.
    edit.SelectEquipmentEntry(3);
    EXPECT_EQ(edit.Working().EqpPrim, 1);
    edit.SelectEquipmentEntry(5);
    EXPECT_EQ(edit.Working().EqpPrim, 1);

    current.EqpPrim = 3;  // XICD-VX is never offered: no entry is selected for it
    EXPECT_EQ(GlobalOptionsEdit(current, kAlphaBases, kBetaBases).EquipmentEntry(), -1);
}

TEST(GlobalOptionsEdit, ApplyWithoutChangesSaysSo)
{
    GlobalOptions options = Current();
    const GlobalOptionsEdit edit(options, kAlphaBases, kBetaBases);
    // Applying the untouched working copy logs the header, then "Nothing to change.", and asks for
    // nothing.
    const GlobalOptionsApplied applied = ApplyGlobalOptionsEdit(options, edit.Working(), EquipmentKind::VxBeta);
    EXPECT_EQ(applied.consoleLines,
              (std::vector<std::string>{"Options -> Global: changing options:", "Nothing to change."}));
    EXPECT_FALSE(applied.changed);
    EXPECT_FALSE(applied.reinitialise);
}

TEST(GlobalOptionsEdit, ApplyLogsEachChangedKeyInOrderAndCopiesOnlyTheEditedFields)
{
    GlobalOptions options = Current();
    GlobalOptions working = options;
    working.SrcEdType = 0;
    working.VxUsbPrgKitUse = true;
    working.BetaBaseLPTx = 0x3BC;
    working.EqpPrim = 2;
    // Not edited by the dialog: never copied.
    working.TKModeLPT = 4;
    working.ProjectHistory[0] = "/elsewhere/Other";
    working.SimulateVxBeta = SimulationChoice::Off;
    working.DefaultLayout[LayoutWindow::Srce].Left = 999;

    // Keys are logged in Apply's own order, not the order the fields were set, and VxUsbPrgKitUse
    // logs as "VxUsb". None of them is a VX Alpha setting, so nothing is reinitialised.
    const GlobalOptionsApplied applied = ApplyGlobalOptionsEdit(options, working, EquipmentKind::VxAlpha);
    EXPECT_EQ(applied.consoleLines, (std::vector<std::string>{"Options -> Global: changing options:", "EqpPrim",
                                                              "BetaBaseLPTx", "VxUsb", "SrcEdType"}));
    EXPECT_TRUE(applied.changed);
    EXPECT_FALSE(applied.reinitialise);

    GlobalOptions expected = Current();
    expected.SrcEdType = 0;
    expected.VxUsbPrgKitUse = true;
    expected.BetaBaseLPTx = 0x3BC;
    expected.EqpPrim = 2;
    // options equals Current() plus the four dialog fields, so TKModeLPT, history, simulation
    // choice and layout were not copied.
    EXPECT_EQ(options, expected);
}

TEST(GlobalOptionsEdit, OnlyASettingOfTheEquipmentInUseReinitialisesIt)
{
    struct Case {
        EquipmentKind kind;
        std::function<void(GlobalOptions&)> change;
        const char* what;
        bool reinitialise;
    };
    // A port, base or training-board change reinitialises only when it belongs to the equipment in
    // use, and the serial counts only for VXUSB. Editor and new-project equipment changes never
    // reinitialise, and DEMO and XICD-TK reinitialise for none of these.
    const Case cases[] = {
        {EquipmentKind::VxAlpha, [](GlobalOptions& o) { o.AlphaModeLPT = 5; }, "Alpha port", true},
        {EquipmentKind::VxAlpha, [](GlobalOptions& o) { o.AlphaBaseLPTx = 0x3BC; }, "Alpha base", true},
        {EquipmentKind::VxAlpha, [](GlobalOptions& o) { o.AlphaPrgKitUse = true; }, "Alpha kit", true},
        {EquipmentKind::VxAlpha, [](GlobalOptions& o) { o.BetaModeLPT = 3; }, "Beta port on Alpha", false},
        {EquipmentKind::VxBeta, [](GlobalOptions& o) { o.BetaModeLPT = 3; }, "Beta port", true},
        {EquipmentKind::VxBeta, [](GlobalOptions& o) { o.BetaBaseLPTx = 0x3BC; }, "Beta base", true},
        {EquipmentKind::VxBeta, [](GlobalOptions& o) { o.BetaPrgKitUse = true; }, "Beta kit", true},
        {EquipmentKind::VxBeta, [](GlobalOptions& o) { o.VxUsbSerialNo = 7; }, "serial on Beta", false},
        {EquipmentKind::VxBeta, [](GlobalOptions& o) { o.SrcEdType = 0; }, "editor", false},
        {EquipmentKind::VxBeta, [](GlobalOptions& o) { o.EqpPrim = 4; }, "new-project equipment", false},
        {EquipmentKind::VxUsb, [](GlobalOptions& o) { o.VxUsbSerialNo = 7; }, "serial", true},
        {EquipmentKind::VxUsb, [](GlobalOptions& o) { o.VxUsbPrgKitUse = true; }, "USB kit", true},
        {EquipmentKind::VxUsb, [](GlobalOptions& o) { o.BetaModeLPT = 3; }, "Beta port on VXUSB", false},
        {EquipmentKind::Demo, [](GlobalOptions& o) { o.AlphaModeLPT = 3; }, "DEMO", false},
        {EquipmentKind::XicdTk, [](GlobalOptions& o) { o.BetaModeLPT = 3; }, "XICD-TK", false},
    };
    for (const Case& c : cases) {
        GlobalOptions options = Current();
        GlobalOptions working = options;
        c.change(working);
        const GlobalOptionsApplied applied = ApplyGlobalOptionsEdit(options, working, c.kind);
        EXPECT_TRUE(applied.changed) << c.what;
        EXPECT_EQ(applied.reinitialise, c.reinitialise) << c.what;
        // Every changed field here is one Apply copies, so afterwards options equals working.
        EXPECT_EQ(options, working) << c.what;
    }
}

}  // namespace
}  // namespace zepa
