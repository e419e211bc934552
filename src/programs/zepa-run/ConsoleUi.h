#pragma once
// The Ui of a program without windows: messages go to a stream as lines (an error or warning prefix
// in front), questions get the cautious answer, dialogs are cancelled. Nobody is there to answer.
//
// A project session answers instead: every question with the answer given on the command line,
// input boxes with the values queued for them (a counted step's count), and each dialog is written
// with its kind so that a script can tell an error from a note.

#include "core/platform/Ui.h"

#include <deque>
#include <ostream>

namespace zepa::run {

class ConsoleUi final : public Ui {
public:
    explicit ConsoleUi(std::ostream& out) : out_(out) {}

    // Switches to the project session's behaviour: kinds written, questions answered yes or no.
    void AnswerQuestions(bool yes)
    {
        session_ = true;
        answerYes_ = yes;
    }
    // The text the next input box is given; an input box with nothing queued is cancelled.
    void QueueInput(std::string text) { inputs_.push_back(std::move(text)); }

    MsgAnswer Message(MsgKind kind, const std::string& text, MsgButtons buttons = MsgButtons::Ok) override;
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override;
    std::optional<std::string> OpenFileName(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> SaveFileName(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    void ProgressBegin(const std::string&, int) override {}
    void ProgressStep(int) override {}
    void ProgressEnd() override {}
    void ProcessPendingEvents() override {}
    void SetBusy(bool) override {}
    BreakAnswer ShowBreakWindow(uint8_t cause) override;

private:
    MsgAnswer SessionAnswer(MsgButtons buttons) const;

    std::ostream& out_;
    bool session_ = false;
    bool answerYes_ = true;
    std::deque<std::string> inputs_;
};

}  // namespace zepa::run
