/*
 * Constants naming the rows 1 to 47 of the processor table, so that code can test for particular
 * processors by index instead of by name. The values run without gaps below kProcessorRows (48),
 * and row 0 stays the "---" placeholder, so no constant is 0.
 */
#pragma once
// Names for the rows of the processor table, for code that treats particular processors specially.

namespace zepa::Proc {

constexpr int PIC16F84 = 1;
// This equals kDefaultProcessor in DeviceParams.h, the row used when a processor cannot be used.
constexpr int PIC16F84A = 2;
constexpr int PIC12C508A = 3;
constexpr int PIC12CE518 = 4;
constexpr int PIC12C509A = 5;
constexpr int PIC12CE519 = 6;
constexpr int PIC16C54C = 7;
constexpr int PIC16C56A = 8;
constexpr int PIC16C58B = 9;
constexpr int PIC16C554 = 10;
constexpr int PIC16C558 = 11;
constexpr int PIC16C620A = 12;
constexpr int PIC16C621A = 13;
constexpr int PIC16C622A = 14;
constexpr int PIC16CE623 = 15;
constexpr int PIC16CE624 = 16;
constexpr int PIC16CE625 = 17;
constexpr int PIC16F627 = 18;
constexpr int PIC16F628 = 19;
constexpr int PIC16C710 = 20;
constexpr int PIC16C711 = 21;
constexpr int PIC16C712 = 22;
constexpr int PIC16C715 = 23;
constexpr int PIC16C716 = 24;
constexpr int PIC12C671 = 25;
constexpr int PIC12C672 = 26;
constexpr int PIC12CE673 = 27;
constexpr int PIC12CE674 = 28;
constexpr int PIC12F629 = 29;
constexpr int PIC12F675 = 30;
constexpr int PIC16F870 = 31;
constexpr int PIC16F871 = 32;
constexpr int PIC16F872 = 33;
constexpr int PIC16F873 = 34;
constexpr int PIC16F873A = 35;
constexpr int PIC16F874 = 36;
constexpr int PIC16F874A = 37;
constexpr int PIC16F876 = 38;
constexpr int PIC16F876A = 39;
constexpr int PIC16F877 = 40;
constexpr int PIC16F877A = 41;
constexpr int PIC16F630 = 42;
constexpr int PIC16F676 = 43;
constexpr int PIC10F200 = 44;
constexpr int PIC10F202 = 45;
constexpr int PIC10F204 = 46;
// This is the last row, kProcessorRows - 1. The slots 48 to 63 of ProcessorList stay empty.
constexpr int PIC10F206 = 47;

}  // namespace zepa::Proc
