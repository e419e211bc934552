#include "core/views/ByteEdit.h"

#include "core/views/ViewTexts.h"

namespace zepa {

namespace {
constexpr int kByteMax = 0xFF;
}

ByteEditResult EditByte(const ByteEditTarget& target, DataMemoryImage& image, const AskValue& ask,
                        const WriteDataRegister& write, Ui& ui)
{
    const uint16_t cell = image.Get(target.address);
    const auto current = static_cast<uint8_t>(cell & kByteMax);
    const ValueAnswer answer = ask(target.title, current);
    if (!answer.accepted)
        return ByteEditResult::Cancelled;
    if (answer.value < 0 || answer.value > kByteMax) {
        ui.Message(MsgKind::Error, ViewText::kInvalidData, MsgButtons::Ok);
        return ByteEditResult::Invalid;
    }
    const auto value = static_cast<uint8_t>(answer.value);
    // The image shows the new byte at once, also in DEMO where the write reaches nothing. The cell's
    // high byte stays: the cell of PCL holds the whole program counter.
    image.Set(target.address, static_cast<uint16_t>((cell & ~kByteMax) | value));
    if (write)
        write(target.address, value);
    return ByteEditResult::Written;
}

}  // namespace zepa
