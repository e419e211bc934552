/*
 * Assembles a test source with gpasm in a fresh temporary directory and unpacks the resulting
 * Intel HEX into an Assembled image. The directory is removed on success and on failure, so
 * nothing on disk outlives the call. On failure ok stays false and log holds gpasm's output.
 */
#include "TestPrograms.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace vxtest {

namespace {

int Hex(const std::string& s, size_t at, size_t digits)
{
    return int(std::strtol(s.substr(at, digits).c_str(), nullptr, 16));
}

}  // namespace

Assembled Assemble(const std::string& processor, const std::string& source, size_t programWords,
                   size_t eepromBytes, uint16_t blankWord)
{
    Assembled a;
    a.words.assign(programWords, blankWord);
    a.present.assign(programWords, false);
    a.eeprom.assign(eepromBytes, 0xFF);

    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() / ("zepa_sim_vx_" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    const auto asmPath = dir / "t.asm";
    const auto hexPath = dir / "t.hex";
    const auto logPath = dir / "t.log";
    {
        std::ofstream out(asmPath);
        out << source;
    }
    const std::string cmd = "gpasm -p " + processor + " -o " + hexPath.string() + " " + asmPath.string() + " > " +
                            logPath.string() + " 2>&1";
    // A missing hex file counts as failure even when gpasm returned 0.
    const int rc = std::system(cmd.c_str());
    std::ifstream hex(hexPath);
    if (rc != 0 || !hex) {
        std::ifstream log(logPath);
        std::stringstream ss;
        ss << log.rdbuf();
        a.log = ss.str();
        std::filesystem::remove_all(dir);
        return a;
    }
    uint32_t upper = 0;
    std::string line;
    while (std::getline(hex, line)) {
        if (line.size() < 11 || line[0] != ':') continue;
        const int count = Hex(line, 1, 2);
        const uint32_t offset = uint32_t(Hex(line, 3, 4));
        const int type = Hex(line, 7, 2);
        // A type-4 record sets the upper 16 bits of later byte addresses; the word address is half
        // the byte address.
        if (type == 4) upper = uint32_t(Hex(line, 9, 4)) << 16;
        if (type != 0) continue;
        for (int i = 0; i + 1 < count; i += 2) {
            const uint32_t byteAddress = upper + offset + uint32_t(i);
            // Bytes pair low byte first, e.g. 0xF5 then 0x3F give 0x3FF5.
            const uint16_t word = uint16_t(Hex(line, 9 + 2 * size_t(i), 2) | (Hex(line, 11 + 2 * size_t(i), 2) << 8));
            const uint32_t wordAddress = byteAddress / 2;
            if (wordAddress < programWords) {
                a.words[wordAddress] = word;
                a.present[wordAddress] = true;
            } else if (wordAddress == 0x2007 || wordAddress == 0x0FFF) {
                a.config = word;
            } else if (wordAddress >= 0x2100 && wordAddress - 0x2100 < eepromBytes) {
                a.eeprom[wordAddress - 0x2100] = uint8_t(word);
            }
        }
    }
    a.ok = true;
    std::filesystem::remove_all(dir);
    return a;
}

}  // namespace vxtest
