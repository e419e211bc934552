/*
 * Checks ScriptedUi, which answers messages, input boxes and file dialogs from queues filled
 * beforehand, in FIFO order. It records each call for later inspection. Calls with nothing queued
 * get a cautious answer and raise UnscriptedCalls. Progress calls become log strings, and
 * ProcessPendingEvents calls an optional hook.
 */
#include "core/platform/ScriptedUi.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

TEST(ScriptedUi, AnswersInOrderAndRecordsEveryMessage)
{
    ScriptedUi ui;
    ui.QueueAnswer(MsgAnswer::Yes);
    ui.QueueAnswer(MsgAnswer::No);
    EXPECT_EQ(ui.Message(MsgKind::Confirmation, "Create?", MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_EQ(ui.Message(MsgKind::Confirmation, "Again?", MsgButtons::YesNo), MsgAnswer::No);
    // A message with the default buttons gets Ok without using a queued answer and without
    // counting as unscripted.
    EXPECT_EQ(ui.Message(MsgKind::Error, "Bad\rthing"), MsgAnswer::Ok);
    ASSERT_EQ(ui.Messages().size(), 3u);
    EXPECT_EQ(ui.Messages()[1].text, "Again?");
    EXPECT_EQ(ui.Messages()[1].answer, MsgAnswer::No);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error), std::vector<std::string>{"Bad\rthing"});
    EXPECT_EQ(ui.UnscriptedCalls(), 0);
    EXPECT_EQ(ui.UnusedAnswers(), 0u);
}

TEST(ScriptedUi, UnscriptedQuestionsGetTheCautiousAnswerAndAreCounted)
{
    ScriptedUi ui;
    // With nothing queued, YesNo gets No, and YesNoCancel and OkCancel get Cancel. Input and file
    // dialogs get nullopt, so five calls are counted as unscripted.
    EXPECT_EQ(ui.Message(MsgKind::Confirmation, "q", MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(ui.Message(MsgKind::Confirmation, "q", MsgButtons::YesNoCancel), MsgAnswer::Cancel);
    EXPECT_EQ(ui.Message(MsgKind::Warning, "q", MsgButtons::OkCancel), MsgAnswer::Cancel);
    EXPECT_EQ(ui.InputBox("Caption", "Prompt", "init"), std::nullopt);
    EXPECT_EQ(ui.OpenFileName("Open", "/d/", "*"), std::nullopt);
    EXPECT_EQ(ui.UnscriptedCalls(), 5);
    // An unscripted input box is still recorded, with its initial text.
    ASSERT_EQ(ui.Inputs().size(), 1u);
    EXPECT_EQ(ui.Inputs()[0].initial, "init");
}

TEST(ScriptedUi, InputsFileNamesProgressAndEventPump)
{
    ScriptedUi ui;
    ui.QueueInput("0x20");
    // A queued nullopt makes that input box return nullopt, as if cancelled.
    ui.QueueInput(std::nullopt);
    ui.QueueFileName("/p/Example.ZPP");
    ui.QueueFileName("/p/Out.hex");
    EXPECT_EQ(ui.InputBox("c", "p", ""), "0x20");
    EXPECT_EQ(ui.InputBox("c", "p", ""), std::nullopt);
    // Open and save dialogs draw from one file-name queue, so the second queued name goes to
    // SaveFileName.
    EXPECT_EQ(ui.OpenFileName("Open project", "/p/", "Project files (*.ZPP)"), "/p/Example.ZPP");
    EXPECT_EQ(ui.SaveFileName("Save", "/p/", "*"), "/p/Out.hex");
    ASSERT_EQ(ui.FileDialogs().size(), 2u);
    EXPECT_FALSE(ui.FileDialogs()[0].save);
    EXPECT_TRUE(ui.FileDialogs()[1].save);
    EXPECT_EQ(ui.FileDialogs()[0].filter, "Project files (*.ZPP)");

    ui.ProgressBegin("Programming", 3);
    ui.ProgressStep(1);
    ui.ProgressEnd();
    // Each progress call becomes one log string: "begin <caption> <count>", "step <n>" and "end".
    EXPECT_EQ(ui.ProgressLog(), (std::vector<std::string>{"begin Programming 3", "step 1", "end"}));

    int escapeAt = 0;
    // The hook receives the call's number, counted from 1, so only the second ProcessPendingEvents
    // call sets escapeAt.
    ui.onPendingEvents = [&](int call) {
        if (call == 2) escapeAt = call;
    };
    ui.ProcessPendingEvents();
    ui.ProcessPendingEvents();
    EXPECT_EQ(escapeAt, 2);
    EXPECT_EQ(ui.PendingEventCalls(), 2);
    ui.SetBusy(true);
    EXPECT_TRUE(ui.Busy());
    // ClearRecords empties both the message records and the progress log.
    ui.ClearRecords();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(ui.ProgressLog().empty());
}

}  // namespace
}  // namespace zepa
