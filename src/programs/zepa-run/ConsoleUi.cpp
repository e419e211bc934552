#include "ConsoleUi.h"

#include "ZepaRunTexts.h"

namespace zepa::run {

MsgAnswer ConsoleUi::Message(MsgKind kind, const std::string& text, MsgButtons buttons)
{
    // Core texts break lines with "\r\n" or a bare "\r".
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            lines += text[i];
        }
    }
    out_ << (kind == MsgKind::Error ? Text::kErrorPrefix : kind == MsgKind::Warning ? Text::kWarningPrefix
                                                                                     : Text::kNotePrefix)
         << lines << '\n';
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
        return MsgAnswer::Cancel;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Cancel;
    }
    return MsgAnswer::Cancel;
}

}  // namespace zepa::run
