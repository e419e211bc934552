#pragma once
// Ui for tests: answers come from queues filled by the test, every call is recorded.
// An unscripted question gets the cautious answer (Ok for Ok boxes, else Cancel or No) and an
// unscripted input or file dialog is cancelled; UnscriptedCalls() tells a test that this happened.

#include "core/platform/Ui.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zepa {

class ScriptedUi final : public Ui {
public:
    struct MessageCall {
        MsgKind kind = MsgKind::Information;
        std::string text;
        MsgButtons buttons = MsgButtons::Ok;
        MsgAnswer answer = MsgAnswer::Ok;
    };
    struct InputCall {
        std::string caption, prompt, initial;
    };
    struct FileDialogCall {
        bool save = false;
        std::string title, directory, filter;
    };

    // Answers, used in order of the calls.
    void QueueAnswer(MsgAnswer answer) { answers_.push_back(answer); }
    void QueueInput(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }
    void QueueFileName(std::optional<std::string> path) { fileNames_.push_back(std::move(path)); }
    void QueueBreakAnswer(BreakAnswer answer) { breakAnswers_.push_back(answer); }

    // Called from ProcessPendingEvents with the number of the call (1, 2, ...), so a test can act
    // "while the user is looking", e.g. press Esc during a long loop.
    std::function<void(int)> onPendingEvents;

    const std::vector<MessageCall>& Messages() const { return messages_; }
    const std::vector<InputCall>& Inputs() const { return inputCalls_; }
    const std::vector<FileDialogCall>& FileDialogs() const { return fileDialogs_; }
    // The cause byte of every break window shown.
    const std::vector<uint8_t>& BreakWindows() const { return breakWindows_; }
    // Texts of the messages of one kind, in order.
    std::vector<std::string> MessageTexts(MsgKind kind) const;
    int UnscriptedCalls() const { return unscripted_; }
    std::size_t UnusedAnswers() const
    {
        return answers_.size() + inputs_.size() + fileNames_.size() + breakAnswers_.size();
    }
    int PendingEventCalls() const { return pendingEventCalls_; }
    bool Busy() const { return busy_; }
    // Progress calls as text: "begin <caption> <total>", "step <n>", "end".
    const std::vector<std::string>& ProgressLog() const { return progress_; }
    void ClearRecords();

    MsgAnswer Message(MsgKind kind, const std::string& text, MsgButtons buttons = MsgButtons::Ok) override;
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override;
    std::optional<std::string> OpenFileName(const std::string& title, const std::string& directory,
                                            const std::string& filter) override;
    std::optional<std::string> SaveFileName(const std::string& title, const std::string& directory,
                                            const std::string& filter) override;
    void ProgressBegin(const std::string& caption, int total) override;
    void ProgressStep(int done) override;
    void ProgressEnd() override;
    void ProcessPendingEvents() override;
    void SetBusy(bool busy) override { busy_ = busy; }
    // An unscripted break window is closed (Halt).
    BreakAnswer ShowBreakWindow(uint8_t cause) override;

private:
    std::optional<std::string> NextFileName(bool save, const std::string& title, const std::string& directory,
                                            const std::string& filter);

    std::deque<MsgAnswer> answers_;
    std::deque<std::optional<std::string>> inputs_;
    std::deque<std::optional<std::string>> fileNames_;
    std::deque<BreakAnswer> breakAnswers_;
    std::vector<uint8_t> breakWindows_;
    std::vector<MessageCall> messages_;
    std::vector<InputCall> inputCalls_;
    std::vector<FileDialogCall> fileDialogs_;
    std::vector<std::string> progress_;
    int unscripted_ = 0;
    int pendingEventCalls_ = 0;
    bool busy_ = false;
};

}  // namespace zepa
