/*
 * Records every Ui call made by the code under test and answers it from queues the test fills.
 * When a queue is empty, it falls back to a cautious answer and counts that fallback in
 * unscripted_. Message, InputBox, the file choosers and ShowBreakWindow each pop the front of
 * their own queue. Progress calls become text lines, and ProcessPendingEvents hands its call
 * number to onPendingEvents.
 */
#include "core/platform/ScriptedUi.h"

namespace zepa {

namespace {

// Default for an unscripted box is the answer that changes nothing, e.g. No for YesNo and Cancel
// for YesNoCancel; the return after the switch covers values outside the enum.
MsgAnswer CautiousAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
    }
    return MsgAnswer::Cancel;
}

}  // namespace

std::vector<std::string> ScriptedUi::MessageTexts(MsgKind kind) const
{
    std::vector<std::string> texts;
    for (const MessageCall& m : messages_)
        if (m.kind == kind) texts.push_back(m.text);
    return texts;
}

// Empties the records and counters but keeps the queued answers, the busy flag and
// onPendingEvents, so a test can script ahead and then look only at later calls.
void ScriptedUi::ClearRecords()
{
    messages_.clear();
    inputCalls_.clear();
    fileDialogs_.clear();
    progress_.clear();
    breakWindows_.clear();
    unscripted_ = 0;
    pendingEventCalls_ = 0;
}

MsgAnswer ScriptedUi::Message(MsgKind kind, const std::string& text, MsgButtons buttons)
{
    MsgAnswer answer;
    // A queued answer is returned as it is, whatever buttons the box has.
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    } else {
        answer = CautiousAnswer(buttons);
        if (buttons != MsgButtons::Ok) ++unscripted_;  // a plain notice needs no script
    }
    messages_.push_back(MessageCall{kind, text, buttons, answer});
    return answer;
}

std::optional<std::string> ScriptedUi::InputBox(const std::string& caption, const std::string& prompt,
                                                const std::string& initial)
{
    inputCalls_.push_back(InputCall{caption, prompt, initial});
    // A queued std::nullopt is a scripted cancel and is not counted as unscripted.
    if (inputs_.empty()) {
        ++unscripted_;
        return std::nullopt;
    }
    auto text = std::move(inputs_.front());
    inputs_.pop_front();
    return text;
}

// Shared by both choosers, which draw from one queue of names; the save flag in the record tells
// the calls apart.
std::optional<std::string> ScriptedUi::NextFileName(bool save, const std::string& title,
                                                    const std::string& directory, const std::string& filter)
{
    fileDialogs_.push_back(FileDialogCall{save, title, directory, filter});
    if (fileNames_.empty()) {
        ++unscripted_;
        return std::nullopt;
    }
    auto path = std::move(fileNames_.front());
    fileNames_.pop_front();
    return path;
}

std::optional<std::string> ScriptedUi::OpenFileName(const std::string& title, const std::string& directory,
                                                    const std::string& filter)
{
    return NextFileName(false, title, directory, filter);
}

std::optional<std::string> ScriptedUi::SaveFileName(const std::string& title, const std::string& directory,
                                                    const std::string& filter)
{
    return NextFileName(true, title, directory, filter);
}

void ScriptedUi::ProgressBegin(const std::string& caption, int total)
{
    progress_.push_back("begin " + caption + " " + std::to_string(total));
}

void ScriptedUi::ProgressStep(int done) { progress_.push_back("step " + std::to_string(done)); }

void ScriptedUi::ProgressEnd() { progress_.push_back("end"); }

void ScriptedUi::ProcessPendingEvents()
{
    // Counted before the callback runs, so the first call passes 1.
    ++pendingEventCalls_;
    if (onPendingEvents) onPendingEvents(pendingEventCalls_);
}

BreakAnswer ScriptedUi::ShowBreakWindow(uint8_t cause)
{
    // The cause is recorded even when no answer is queued.
    breakWindows_.push_back(cause);
    if (breakAnswers_.empty()) {
        ++unscripted_;
        return BreakAnswer::Halt;
    }
    const BreakAnswer answer = breakAnswers_.front();
    breakAnswers_.pop_front();
    return answer;
}

}  // namespace zepa
