#pragma once
// A test program assembled with gpasm in a work directory and read from its debug file into an image,
// as the equipment tests load the programs they download.

#include "core/device/DeviceParams.h"
#include "core/image/ProgramImage.h"
#include "core/platform/Ui.h"
#include "core/settings/ProjectSettings.h"

#include <string>

namespace zepa::test {

struct LoadedProgram {
    bool ok = false;
    std::string log;  // why it failed
};

// Writes `source` to workDirectory + "prog.asm", assembles it for `gpasmProcessor` and reads
// prog.COD for the project's equipment and processor into `image`.
LoadedProgram AssembleAndRead(const std::string& workDirectory, const std::string& gpasmProcessor,
                              const std::string& source, ProjectSettings& project, ProcessorDescriptor& processor,
                              ProgramImage& image, Ui& ui);

// The identification text at the start of a HWX file of the application directory (up to 0x7F).
std::string HwxIdentification(const std::string& fileName);

}  // namespace zepa::test
