/*
 * Writes each Ui request as text on one stream and answers it with nobody present. Outside a
 * session, Message prints a single line with an error, warning or note prefix and returns the
 * answer that changes nothing. After AnswerQuestions, every dialog is written with the error
 * prefix, its kind and, where there was a choice, the answer taken, and the stream is flushed
 * after each. InputBox takes its value from the QueueInput queue in either mode.
 */
#include "ConsoleUi.h"

#include "ZepaRunTexts.h"

#include <cstdio>

namespace zepa::run {

namespace {

// Core texts break lines with "\r\n" or a bare "\r".
std::string Lines(const std::string& text)
{
    // Each "\r\n" pair becomes one "\n" by skipping the "\n" that follows a "\r"; e.g. "a\r\nb\rc"
    // gives "a\nb\nc". A lone "\n" is copied unchanged.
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
    return lines;
}

const char* KindText(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Error: return Text::kKindError;
    case MsgKind::Warning: return Text::kKindWarning;
    case MsgKind::Information: return Text::kKindInformation;
    case MsgKind::Confirmation: return Text::kKindConfirmation;
    }
    return Text::kKindInformation;
}

const char* AnswerText(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::Ok: return "ok";
    case MsgAnswer::Cancel: return "cancel";
    case MsgAnswer::Yes: return "yes";
    case MsgAnswer::No: return "no";
    }
    return "cancel";
}

}  // namespace

MsgAnswer ConsoleUi::SessionAnswer(MsgButtons buttons) const
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    // YesNo and YesNoCancel get Yes or No, so a session never answers Cancel to a three-way
    // question.
    case MsgButtons::OkCancel: return answerYes_ ? MsgAnswer::Ok : MsgAnswer::Cancel;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return answerYes_ ? MsgAnswer::Yes : MsgAnswer::No;
    }
    return MsgAnswer::Cancel;
}

MsgAnswer ConsoleUi::Message(MsgKind kind, const std::string& text, MsgButtons buttons)
{
    if (session_) {
        const MsgAnswer answer = SessionAnswer(buttons);
        out_ << Text::kErrorPrefix << KindText(kind) << Lines(text);
        if (buttons != MsgButtons::Ok)
            out_ << Text::kAnswerArrow << AnswerText(answer);
        out_ << '\n';
        out_.flush();
        return answer;
    }
    out_ << (kind == MsgKind::Error ? Text::kErrorPrefix : kind == MsgKind::Warning ? Text::kWarningPrefix
                                                                                     : Text::kNotePrefix)
         << Lines(text) << '\n';
    // Without a session, each question gets Cancel where it is offered, otherwise No.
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

std::optional<std::string> ConsoleUi::InputBox(const std::string& caption, const std::string& prompt,
                                               const std::string& /*initial*/)
{
    std::optional<std::string> value;
    // The queue is consumed even outside a session. With nothing queued the result is nullopt,
    // which callers take as a cancelled box.
    if (!inputs_.empty()) {
        value = std::move(inputs_.front());
        inputs_.pop_front();
    }
    if (session_) {
        out_ << Text::kErrorPrefix << Text::kKindInput << caption << ": " << Lines(prompt) << Text::kAnswerArrow
             << (value ? *value : std::string("cancel")) << '\n';
        out_.flush();
    }
    return value;
}

BreakAnswer ConsoleUi::ShowBreakWindow(uint8_t cause)
{
    // The break window always answers Halt. A session also writes the cause as two hex digits;
    // e.g. cause 10 prints "0A", which fits the four-byte buffer with its terminator.
    if (session_) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(cause));
        out_ << Text::kErrorPrefix << Text::kKindBreakWindow << hex << Text::kAnswerArrow << "halt\n";
        out_.flush();
    }
    return BreakAnswer::Halt;
}

}  // namespace zepa::run
