/*
 * Resets the whole image: blank words, erased EEPROM, no flags, no ICD problem.
 */
#include "core/image/ProgramImage.h"

namespace zepa {

void ProgramImage::Clear(uint16_t blankWord)
{
    words.fill(blankWord);
    eeprom.fill(kErasedEepromByte);
    addressAttributes.fill(0);
    icdCodeProblem.clear();
}

}  // namespace zepa
