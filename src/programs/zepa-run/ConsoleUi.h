#pragma once
// The Ui of a program without windows: messages go to a stream as lines (an error or warning prefix
// in front), questions get the cautious answer, dialogs are cancelled. Nobody is there to answer.

#include "core/platform/Ui.h"

#include <ostream>

namespace zepa::run {

class ConsoleUi final : public Ui {
public:
    explicit ConsoleUi(std::ostream& out) : out_(out) {}

    MsgAnswer Message(MsgKind kind, const std::string& text, MsgButtons buttons = MsgButtons::Ok) override;
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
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

private:
    std::ostream& out_;
};

}  // namespace zepa::run
