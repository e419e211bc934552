// Damaged input must give a result code, never a crash, an out-of-bounds access or a hang. These runs
// mutate a real debug file and random HEX text with a fixed seed; under the sanitizer build they also
// check every access.

#include "CodBuilder.h"
#include "ImageTestSupport.h"
#include "ReadSession.h"

#include "core/image/CodFormat.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace zepa::test {
namespace {

TEST(Robustness, DamagedDebugFilesGiveAResultCode)
{
    TempDir dir;
    dir.Write("prog.asm",
              "\tlist\tp=16f877\n\torg\t0\nstart:\tgoto\tnext\n#include \"sub.inc\"\nnext:\tnop\nBreakHere_1:\tnop\n"
              "\torg\t0x800\nfar:\treturn\n\torg\t0x2100\n\tde\t1,2\n\tend\n");
    dir.Write("sub.inc", "sub:\tnop\n\treturn\n");
    ASSERT_TRUE(Assemble(dir.Path(), "16f877", "prog.asm"));
    const std::string original = ReadFile(dir.Path() + "prog.cod");
    ASSERT_GE(original.size(), 4 * Cod::kBlockSize);

    const std::set<CodResult> valid = {CodResult::Read, CodResult::BlockUnreadable, CodResult::NameTableNotOneBlock,
                                       CodResult::LineTableReversed, CodResult::UnknownProcessor,
                                       CodResult::FileTooShort};
    std::mt19937 random(20240501);
    std::map<CodResult, int> seen;
    for (int round = 0; round < 300; ++round) {
        std::string bytes = original;
        const int changes = 1 + static_cast<int>(random() % 12);
        for (int c = 0; c < changes; ++c) {
            switch (random() % 4) {
            case 0:  // any byte
                bytes[random() % bytes.size()] = static_cast<char>(random());
                break;
            case 1:  // a directory field: block numbers, code index, strings
                bytes[(random() % 2 ? 0x1A0 + random() % 0x40 : random() % 0x48)] = static_cast<char>(random());
                break;
            case 2:  // a line record or symbol byte set to an extreme
                bytes[random() % bytes.size()] = static_cast<char>(random() % 2 ? 0xFF : 0x00);
                break;
            default:  // a cut anywhere
                bytes.resize(random() % (bytes.size() + 1));
                break;
            }
        }
        WriteFile(dir.Path() + "prog.cod", bytes);
        ReadSession s(dir.Path(), "prog");
        s.procType = static_cast<uint8_t>(random() % 50);
        s.context.equipment = static_cast<EquipmentKind>(random() % 7);
        const CodResult result = s.Read();
        ASSERT_TRUE(valid.count(result)) << "round " << round << " gave " << static_cast<int>(result);
        ++seen[result];
        // Whatever was read stays inside its bounds.
        for (int a = 0; a < kProgramWords; ++a) {
            const uint32_t entry = s.info->lineMap[a];
            if (entry != kNoLine) {
                ASSERT_LT(DebugInfo::MapFile(entry), kSourceFiles);
            }
        }
        ASSERT_LE(s.info->sourceLines.size(), static_cast<std::size_t>(kMaxSourceLines));
    }
    // The mutations reach both the good and the failing ends.
    EXPECT_GT(seen[CodResult::Read], 0);
    EXPECT_GT(seen[CodResult::BlockUnreadable] + seen[CodResult::FileTooShort], 0);
}

TEST(Robustness, RandomHexTextGivesAResult)
{
    TempDir dir;
    std::mt19937 random(7);
    const std::string alphabet = ":0123456789ABCDEFabcdefG \r\n";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int lines = static_cast<int>(random() % 20);
        for (int l = 0; l < lines; ++l) {
            if (random() % 3 == 0) {  // a well-formed record with a random count and address
                char record[64];
                std::snprintf(record, sizeof record, ":%02X%04X00", static_cast<unsigned>(random() % 0x12),
                              static_cast<unsigned>(random() % 0x10000));
                text += record;
            }
            const int length = static_cast<int>(random() % 60);
            for (int i = 0; i < length; ++i)
                text += alphabet[random() % alphabet.size()];
            text += '\n';
        }
        const std::string path = dir.Write("code.hex", text);
        auto image = std::make_unique<ProgramImage>();
        image->Clear(0x3FFF);
        ConsoleLog console;
        ScriptedUi ui;
        const HexLoadResult result = LoadIcdHex(path, 0x3FFF, *image, console, ui);
        ASSERT_EQ(result.loaded, result.error == HexLoadError::None);
        ASSERT_EQ(result.loaded, result.line == 0);
    }
}

}  // namespace
}  // namespace zepa::test
