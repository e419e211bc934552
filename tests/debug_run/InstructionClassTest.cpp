// The step commands' call and return tests against the instruction decoder, over every word of both
// core widths, and the families without parameters.

#include "core/debug/InstructionClass.h"
#include "core/device/DeviceDisAsm.h"

#include <gtest/gtest.h>

namespace zepa::test {
namespace {

struct CoreCase {
    uint8_t family;
    CoreWidth width;
    uint16_t words;
};

TEST(InstructionClass, AgreesWithTheDecoderOnEveryWord)
{
    for (const CoreCase& core : {CoreCase{1, CoreWidth::Bits14, 0x4000}, CoreCase{4, CoreWidth::Bits14, 0x4000},
                                 CoreCase{5, CoreWidth::Bits14, 0x4000}, CoreCase{2, CoreWidth::Bits12, 0x1000},
                                 CoreCase{3, CoreWidth::Bits12, 0x1000}}) {
        int calls = 0, returns = 0;
        for (uint32_t w = 0; w < core.words; ++w) {
            const auto word = static_cast<uint16_t>(w);
            const Mnemonic m = DecodeInstruction(word, core.width).mnemonic;
            const bool isReturn = m == Mnemonic::Return || m == Mnemonic::Retfie || m == Mnemonic::Retlw;
            ASSERT_EQ(IsReturnInstruction(word, core.family), isReturn) << "family " << int(core.family) << " word " << w;
            ASSERT_EQ(IsCallInstruction(word, core.family), m == Mnemonic::Call) << "family " << int(core.family) << " word " << w;
            calls += m == Mnemonic::Call;
            returns += isReturn;
        }
        // 14-bit: CALL has 11 address bits, RETLW 8 literal bits in 4 codes, plus RETURN and RETFIE.
        EXPECT_EQ(calls, core.width == CoreWidth::Bits14 ? 2048 : 256);
        EXPECT_EQ(returns, core.width == CoreWidth::Bits14 ? 1024 + 2 : 256);
    }
}

TEST(InstructionClass, NoParametersNoClass)
{
    for (const uint16_t word : {0x0008, 0x0009, 0x3400, 0x2000, 0x0800, 0x0900}) {
        EXPECT_FALSE(IsReturnInstruction(word, 0));
        EXPECT_FALSE(IsCallInstruction(word, 0));
    }
}

}  // namespace
}  // namespace zepa::test
