// libFuzzer target for the two files the DisAssembler reads: the first byte picks the command-file reader
// or the HEX reader; a HEX text goes on through the disassembly and the ASM file for a processor the second
// byte picks. Any input gives a result, never a crash or an access out of bounds.
// Not part of test_disassembler (the .cc suffix keeps it out of the test glob); `make fuzz` runs it.

#include "core/disassembler/AsmFileWriter.h"
#include "core/disassembler/DisAsmCommand.h"
#include "core/disassembler/DisAsmHexReader.h"
#include "core/disassembler/DisAsmListing.h"
#include "core/disassembler/DisAsmProcessor.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

const char* const kProcessors[] = {"PIC12C508A", "PIC12C509A", "PIC16C54C",  "PIC16C56A", "PIC16C58B",
                                   "PIC12F629",  "PIC12F675",  "PIC16C554",  "PIC16C558", "PIC16C620A",
                                   "PIC16C621A", "PIC16C622A", "PIC16C710",  "PIC16C711", "PIC16C715",
                                   "PIC16F627",  "PIC16F628",  "PIC16F84A"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zepa;
    if (size < 2)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::istringstream in(text);
    if (data[0] % 2 == 0) {
        const DisAsmCommand cmd = ParseDisAsmCommand(in);
        (void)FindDisAsmProcessor(cmd.procType);
        return 0;
    }
    std::vector<uint8_t> image = BlankDisAsmImage();
    const DisAsmHexLoadResult loaded = LoadDisAsmHex(in, image);
    if (image.size() != kDisAsmImageSize || (loaded.ok && loaded.failedLine != 0))
        std::abort();
    const auto processor = FindDisAsmProcessor(kProcessors[data[1] % (sizeof kProcessors / sizeof *kProcessors)]);
    if (!processor)
        std::abort();
    const DisAsmListing listing = Disassemble(*processor, image);
    if (listing.lines.size() != processor->programTop + 1u)
        std::abort();
    (void)ImageWarnings(*processor, image);
    const std::string out = "out.asm";
    const std::string hexName = "in.hex";
    const auto lines = ComposeAsmFile({*processor, out, hexName, image, listing});
    if (lines.empty() || lines.back() != "        END     ; end of disassembled code")
        std::abort();
    return 0;
}
