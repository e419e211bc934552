/*
 * Holds the fixed English strings of the watches window, its setup and edit dialogs and their help
 * topics as constexpr pointers, which the watch code reads by name. Some groups must stay in enum
 * code order, because WatchEdit builds its source, type, size, order and format tables from them
 * and indexes those tables by code.
 */
#pragma once
// Texts of the watches window and its setup and edit dialogs, kept together so that their wording lives
// in one place.

namespace zepa::WatchText {

// Watches window.
inline constexpr const char* kWindowCaption = "Watches";
// Column headers of the watches window.
inline constexpr const char* kColumnAdr = "Adr";
inline constexpr const char* kColumnName = "Name";
inline constexpr const char* kColumnValue = "Value";
// An ampersand marks the next letter as the keyboard access key in menus and dialog labels.
inline constexpr const char* kMenuSetup = "&Add Watch / Setup Watch";
inline constexpr const char* kMenuDelete = "&Delete Watch";
inline constexpr const char* kDeleteQuestion = "Are you sure to delete current watch?";
// DeleteWatch gives this name to a cleared slot.
inline constexpr const char* kDeletedName = "--undefined--";

// Value texts.
inline constexpr const char* kUndefinedValue = "?";
inline constexpr const char* kBitPrefix = "   (bit #";
inline constexpr const char* kBitSuffix = ")";
// Unlike the texts around it, this is a single char, not a string.
inline constexpr char kHiddenBit = '.';

// Setup dialog.
inline constexpr const char* kSetupCaption = "Watch Setup";
// Group box captions carry a space on each side, as do the other group texts below.
inline constexpr const char* kTypeGroup = " Watch &Type ";
// The four type texts also fill the edit dialog's type table, indexed by type code 0-3, so their
// order matches WatchType.
inline constexpr const char* kTypeInteger = "Integer";
inline constexpr const char* kTypeSingleBit = "Single Bit";
inline constexpr const char* kTypeMaskedBits = "Masked Bit Array";
inline constexpr const char* kTypeBitArray = "Bit Array";
inline constexpr const char* kSourceGroup = " Watch Source ";
inline constexpr const char* kSourceRadioGroup = " So&urce ";
inline constexpr const char* kSourceSymbol = "Symbol";
inline constexpr const char* kSourceSfr = "SFR";
// Setup dialog radio labels; the edit dialog uses its own longer source texts.
inline constexpr const char* kSourceExtra = "Extra (W, EEPROM, ...)";
inline constexpr const char* kSourceFixed = "User Defined Constant";
inline constexpr const char* kAddressLabel = "&Address (hex)";
inline constexpr const char* kNameLabel = "&Name";
inline constexpr const char* kSizeGroup = " Size ";
inline constexpr const char* kSizeOneByte = "1 Byte (8-bit)";
inline constexpr const char* kSizeTwoBytes = "2 Bytes (16-bit) ";
inline constexpr const char* kOrderGroup = " Byte Order ";
// The edit dialog also shows these two texts, picked by order code 0 or 1.
inline constexpr const char* kOrderLsbFirst = "LSB First (Low Byte @ Low Adr)";
inline constexpr const char* kOrderMsbFirst = "MSB First (Low Byte @ High Adr)";
inline constexpr const char* kFormatGroup = " Format ";
// Hex through Char feed the edit dialog's format table by codes 0-4; kFormatDecimal is not part of
// that table.
inline constexpr const char* kFormatHex = "Hexadecimal";
inline constexpr const char* kFormatBinary = "Binary";
inline constexpr const char* kFormatUnsigned = "Decimal Unsigned";
inline constexpr const char* kFormatSigned = "Decimal Signed";
inline constexpr const char* kFormatDecimal = "Decimal";
inline constexpr const char* kFormatChar = "Char";
inline constexpr const char* kSelectBit = "Select &Bit";
inline constexpr const char* kBitItemPrefix = "bit-";
inline constexpr const char* kVisibleBits = "Set Visible Bits";
inline constexpr const char* kSetAll = "S&et All";
inline constexpr const char* kClearAll = "Clea&r All";
inline constexpr const char* kLowestBit = "Lowest Significant Bit";
inline constexpr const char* kNumberOfBits = "Number of Bits in Array";

// StoreWatchSetup errors, in the order it checks: missing name, malformed address, address above
// 1023.
inline constexpr const char* kNameMissing = "Watch name missing!";
inline constexpr const char* kInvalidAddress = "Invalid watch address!";
inline constexpr const char* kAddressOutOfRange = "Watch address out of allowed range!";

// Edit dialog.
inline constexpr const char* kEditCaption = "Watch -> Edit";
inline constexpr const char* kEditSetupButton = "&Setup...";
inline constexpr const char* kEditSource = "Source";
inline constexpr const char* kEditType = "Type";
inline constexpr const char* kEditSize = "Size";
inline constexpr const char* kEditOrder = "Byte Order";
inline constexpr const char* kEditFormat = "Format";
inline constexpr const char* kEditName = "Name";
inline constexpr const char* kEditAddress = "Address";
inline constexpr const char* kEditOldValue = "Old Value";
inline constexpr const char* kEditNewValue = "&New Value";
inline constexpr const char* kEditSourceSymbol = "Symbol";
inline constexpr const char* kEditSourceSfr = "Special Function Register";
inline constexpr const char* kEditSourceExtra = "Extra Register";
inline constexpr const char* kEditSourceFixed = "User Defined Fixed Location";
// Indexed by size code in WatchEditDialogTexts: code 0 is one byte and code 3 four bytes; other
// codes show kEditNone.
inline constexpr const char* kEditSize1 = "1 Byte (8-bit)";
inline constexpr const char* kEditSize2 = "2 Byte (16-bit)";
inline constexpr const char* kEditSize3 = "3 Byte (24-bit)";
inline constexpr const char* kEditSize4 = "4 Byte (32-bit)";
// Shown for fields that do not apply to the watch's type and for codes outside a table.
inline constexpr const char* kEditNone = "-";
// Appended to the hex address text, so address 0x20 shows as "20 h".
inline constexpr const char* kEditAddressSuffix = " h";

// ConfirmWatchEdit shows this warning before parsing when the slot's address is undefined.
inline constexpr const char* kAddressUndefined = "Watch address undefined!";
// Parse errors from ParseWatchEdit, shown as error messages. The bit error covers any entry that
// does not start with 0 or 1.
inline constexpr const char* kInvalidHex = "Invalid hexadecimal value!";
inline constexpr const char* kInvalidDecimal = "Invalid decimal value!";
inline constexpr const char* kInvalidBinary = "Invalid binary value!";
inline constexpr const char* kInvalidBit = "Invalid bit value!";
// Shown for three- and four-byte integers, the Char format, one-byte binary MSB first, masked bit
// arrays, bit arrays and unknown types.
inline constexpr const char* kNonEditable = "This value type is currently non-editable!";

// Help topics.
inline constexpr const char* kWindowHelp = "Windows_Watches";
// Help topic identifiers for the setup and edit dialogs, next to the window's own.
inline constexpr const char* kSetupHelp = "Dialogs_WatchSetup";
inline constexpr const char* kEditHelp = "Dialogs_WatchEdit";

}  // namespace zepa::WatchText
