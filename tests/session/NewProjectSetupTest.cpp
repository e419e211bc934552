// The new and edit project dialogs' lists, checks and results, on real files in a temporary
// installation.

#include "core/device/ProcessorIndexes.h"
#include "core/platform/IniFile.h"
#include "core/session/NewProjectSetup.h"
#include "SessionTestSupport.h"

#include <filesystem>
#include <functional>
#include <map>

namespace zepa::test {
namespace {

// Tests of the new-project and edit-project setup: the equipment list and the processor list each
// entry offers, the start values proposed from the options, and creating a project from a
// template, an existing source or a debug file. They also cover the refusals and confirmations and
// the edit of key project parameters, all on real files. NewProjectTest adds a 16F628 template to
// the installation and an empty target folder, and builds one valid request that each case alters.
// EditProjectTest opens a project "P" for the 16F84A with its source beside it. Answers are queued
// on the ui stub before each call, and the results are read back from disk with ReadProjectFile.
constexpr int kDemo = 0, kVxAlpha = 1, kVxBeta = 2, kXicd = 3, kVxUsb = 4;  // entries of the list

TEST(EquipmentChoices, OfferFiveKindsInOrder)
{
    const auto& choices = EquipmentChoices();
    const std::vector<std::pair<std::string, EquipmentKind>> expected = {
        {"DEMO (no hardware access)", EquipmentKind::Demo},
        {"VX Alpha", EquipmentKind::VxAlpha},
        {"VX Beta", EquipmentKind::VxBeta},
        {"XICD-TK @ TORNIK", EquipmentKind::XicdTk},
        {"VXUSB (VX Beta USB Interface)", EquipmentKind::VxUsb},
    };
    ASSERT_EQ(choices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(choices[i].text, expected[i].first);
        EXPECT_EQ(choices[i].kind, expected[i].second);
        // Each kind's number maps back to its own position in the list, and the numbers checked
        // below map to kNoSelection.
        EXPECT_EQ(EquipmentEntryFor(static_cast<int>(expected[i].second)), static_cast<int>(i));
    }
    for (int neverOffered : {3, 5, 7, 255})
        EXPECT_EQ(EquipmentEntryFor(neverOffered), kNoSelection) << neverOffered;
}

TEST(EquipmentChoices, ProcessorListsFollowTheSupportBitsOfTheTable)
{
    // The bits each entry asks of a processor row: VX Alpha 0, VX Beta 1, XICD-TK 2, VXUSB 3.
    const std::map<int, uint8_t> masks = {{kDemo, 7}, {kVxAlpha, 1}, {kVxBeta, 2}, {kXicd, 4}, {kVxUsb, 8}};
    // The expected list is rebuilt from the processor table. It walks the rows from 1, stops at
    // kProcessorSlots or the first empty name, keeps each row whose support byte shares a bit with
    // the entry's mask, and puts "PIC" before the name. DEMO's mask 7 takes any of the first three
    // bits, so a row with support 2 appears under both VX Beta and DEMO.
    for (const auto& [entry, mask] : masks) {
        std::vector<PartChoice> expected;
        const auto& table = ProcessorList();
        for (int i = 1; i < kProcessorSlots && !table[i].name.empty(); ++i)
            if (table[i].support & mask)
                expected.push_back({"PIC" + table[i].name, i});
        const std::vector<PartChoice> parts = PartsForEntry(entry);
        ASSERT_EQ(parts.size(), expected.size()) << entry;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].displayName, expected[i].displayName) << entry;
            EXPECT_EQ(parts[i].index, expected[i].index) << entry;
            // Every shown name, "PIC" included, must fit in 16 characters.
            EXPECT_LE(parts[i].displayName.size(), 16u);
        }
    }
    // These fixed counts pin the shipped table: 6 parts for VX Alpha, 25 for VX Beta, none for
    // XICD-TK, and none when no entry is selected.
    EXPECT_EQ(PartsForEntry(kVxAlpha).size(), 6u);
    EXPECT_EQ(PartsForEntry(kVxBeta).size(), 25u);
    EXPECT_TRUE(PartsForEntry(kXicd).empty());
    EXPECT_TRUE(PartsForEntry(kNoSelection).empty());

    const std::vector<PartChoice> usb = PartsForEntry(kVxUsb);
    // PartPosition gives a processor's position within a list, here 13 for the 16F628 in the VXUSB
    // list. A processor the list lacks, such as the 16F877, gives kNoSelection.
    EXPECT_EQ(PartPosition(usb, Proc::PIC16F628), 13);
    EXPECT_EQ(usb[13].displayName, "PIC16F628");
    EXPECT_EQ(PartPosition(usb, Proc::PIC16F877), kNoSelection);
}

class NewProjectTest : public SessionTest {
protected:
    NewProjectTest()
    {
        // Only the 16F628 gets a template, so a request for another part, such as the 16F84A case
        // below, finds none.
        WriteFile(app + "Template/T16F628.ASM", kTemplate);
        target = root + "new/";
        std::filesystem::create_directories(target);
    }

    // Every check passes for this request, so a case that changes one field provokes exactly one
    // refusal.
    NewProjectRequest Request(NewProjectType type, NewProjectMethod method) const
    {
        NewProjectRequest request;
        request.type = type;
        request.method = method;
        request.path = target;
        request.name = "Fresh";
        request.equipmentEntry = kVxBeta;
        request.procType = Proc::PIC16F628;
        return request;
    }

    bool Create(const NewProjectRequest& request) { return CreateNewProject(*session, shell, request); }

    // An open project "Old" in the work directory, read as loading reads it.
    void OpenOldProject()
    {
        MakeProject(work, "Old", ProjectFileText(0, 2));
        session->Dirs().project = work;
        session->Dirs().projectName = "Old";
        ASSERT_EQ(ReadProjectFile(session->Project(), work + "Old"), ProjectFileResult::Read);
        session->SetProjectOpen(true);
    }

    // The closing \x1a byte is part of the text the copy is compared with, so the template must be
    // copied byte for byte.
    static constexpr const char* kTemplate = "; template for the 16F628\r\n\tEND\r\n\x1a";
    std::string target;
};

TEST_F(NewProjectTest, StartOffersTheProposedEquipmentAndItsSecondProcessor)
{
    struct Case {
        int eqpPrim;
        int entry;
        int part;
    };
    // EqpPrim 0, 2, 4 and 6 propose the four entries that have processors, each preselecting
    // position 1. EqpPrim 1 proposes XICD-TK, whose list is empty, so no part is selected. EqpPrim
    // 3 proposes no entry at all.
    for (const Case& c : {Case{0, kDemo, 1}, Case{2, kVxAlpha, 1}, Case{4, kVxBeta, 1}, Case{6, kVxUsb, 1},
                          Case{1, kXicd, kNoSelection}, Case{3, kNoSelection, kNoSelection}}) {
        session->Options().EqpPrim = static_cast<uint8_t>(c.eqpPrim);
        session->Dirs().project = work;
        const NewProjectStart start = BeginNewProject(*session);
        EXPECT_EQ(start.path, work) << c.eqpPrim;
        EXPECT_EQ(start.equipmentEntry, c.entry) << c.eqpPrim;
        EXPECT_EQ(start.partPosition, c.part) << c.eqpPrim;
    }
    // With no project directory the start falls back to Projects/Examples/ in the installation and
    // stores that in the session as well.
    session->Dirs().project.clear();
    EXPECT_EQ(BeginNewProject(*session).path, app + "Projects/Examples/");
    EXPECT_EQ(session->Dirs().project, app + "Projects/Examples/");
}

TEST_F(NewProjectTest, BrowseFilters)
{
    // The filter depends on type and method: COD projects browse debug files, existing-source ASM
    // projects browse assembler files, and template ASM projects browse project files.
    EXPECT_EQ(BrowseFilter(NewProjectType::Cod, NewProjectMethod::Template), "COD Debug file (*.COD)");
    EXPECT_EQ(BrowseFilter(NewProjectType::Asm, NewProjectMethod::ExistingSource), "Assembler files (*.ASM)");
    EXPECT_EQ(BrowseFilter(NewProjectType::Asm, NewProjectMethod::Template), "ZEPA Project files (*.ZPP)");
}

TEST_F(NewProjectTest, FromTemplateCopiesItAndWritesTheProject)
{
    OpenOldProject();
    // This layout value, collected from the shell, is how the test proves below that the old
    // project was saved with the current layout.
    shell.collected[LayoutWindow::Main].Left = 55;

    ASSERT_TRUE(Create(Request(NewProjectType::Asm, NewProjectMethod::Template)));

    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(ReadFile(target + "Fresh.ASM"), kTemplate);
    ProjectSettings created;
    ASSERT_EQ(ReadProjectFile(created, target + "Fresh"), ProjectFileResult::Read);
    EXPECT_EQ(created.ProjectType, 0);
    EXPECT_EQ(created.Equipment, EquipmentKind::VxBeta);
    EXPECT_EQ(created.ProcType, Proc::PIC16F628);
    EXPECT_EQ(session->Dirs().project, target);
    EXPECT_EQ(session->Dirs().projectName, "Fresh");
    EXPECT_EQ(session->Processor().index, Proc::PIC16F628);
    // Selecting the 16F628 brings its bank selector value of 11 into the project, and the default
    // layout is the last one applied to the shell.
    EXPECT_EQ(session->Project().MemoryBankSelector, 11);
    EXPECT_TRUE(session->ProjectOpen());
    ASSERT_FALSE(shell.applied.empty());
    EXPECT_EQ(shell.applied.back(), session->Options().DefaultLayout);

    // The project that was open is saved and becomes the most recent one.
    ProjectSettings old;
    ASSERT_EQ(ReadProjectFile(old, work + "Old"), ProjectFileResult::Read);
    EXPECT_EQ(old.Layout[LayoutWindow::Main].Left, 55);
    IniFile ini;
    ASSERT_EQ(ini.Load(app + "ZEPA.INI"), IniLoadResult::Ok);
    EXPECT_EQ(ini.ReadString("Project History", "Project0", ""), work + "Old");
}

TEST_F(NewProjectTest, ExistingSourceAndDebugFileProjects)
{
    // With an existing source the file already present is kept as it was, and no template is
    // copied over it.
    WriteFile(target + "Fresh.ASM", "mine");
    NewProjectRequest source = Request(NewProjectType::Asm, NewProjectMethod::ExistingSource);
    // A part type of 0 passes the checks for an existing-source project but is refused for a
    // template project, as the refusal cases show.
    source.procType = 0;  // taken from the debug file later
    ASSERT_TRUE(Create(source));
    EXPECT_EQ(ReadFile(target + "Fresh.ASM"), "mine");
    ProjectSettings created;
    ASSERT_EQ(ReadProjectFile(created, target + "Fresh"), ProjectFileResult::Read);
    EXPECT_EQ(created.ProcType, 0);
    EXPECT_TRUE(ui.Messages().empty());

    // Without its debug file a COD project is created all the same, after the notice.
    NewProjectRequest cod = Request(NewProjectType::Cod, NewProjectMethod::Template);
    cod.name = "Compiled";
    cod.equipmentEntry = kDemo;
    // No Compiled.COD exists, yet creation succeeds with one information notice. The project is
    // stored with type 1 and DEMO, and no source file is written for it.
    ASSERT_TRUE(Create(cod));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Information);
    EXPECT_EQ(ui.Messages()[0].text,
              "Cannot find the Debug file:\r\n" + target + "Compiled.COD\r\n\r\n"
              "This file contains all information for source level debugging.\r\n"
              "Please, create it either with external language tool or set-up the language tool options\r\n"
              "in Project -> Build Options and run Project -> Build command.");
    ASSERT_EQ(ReadProjectFile(created, target + "Compiled"), ProjectFileResult::Read);
    EXPECT_EQ(created.ProjectType, 1);
    EXPECT_EQ(created.Equipment, EquipmentKind::Demo);
    EXPECT_FALSE(std::filesystem::exists(target + "Compiled.ASM"));
}

TEST_F(NewProjectTest, RefusalsKeepTheDialogOpenWithoutCreatingAnything)
{
    struct Case {
        const char* what;
        NewProjectType type;
        NewProjectMethod method;
        std::function<void(NewProjectRequest&)> change;
        std::string error;
    };
    const auto asm_ = NewProjectType::Asm;
    const auto cod = NewProjectType::Cod;
    const auto tmpl = NewProjectMethod::Template;
    const auto existing = NewProjectMethod::ExistingSource;
    // Each case breaks one field of the valid request. Part type 0 is refused even for a COD
    // project, and equipment is checked only in the COD case here.
    const std::vector<Case> cases = {
        {"no path", asm_, tmpl, [](NewProjectRequest& r) { r.path.clear(); }, "Path must be specified!"},
        {"no name", asm_, tmpl, [](NewProjectRequest& r) { r.name.clear(); }, "Name must be specified!"},
        {"no part", asm_, tmpl, [](NewProjectRequest& r) { r.procType = 0; }, "Part Type must be specified!"},
        {"no part, COD", cod, tmpl, [](NewProjectRequest& r) { r.procType = 0; }, "Part Type must be specified!"},
        {"no template", asm_, tmpl, [](NewProjectRequest& r) { r.procType = Proc::PIC16F84; },
         "Template file for specified part type not found!"},
        {"no source", asm_, existing, [](NewProjectRequest&) {},
         "Cannot find the source file:\r\r" + target + "Fresh.ASM"},
        {"no equipment", cod, tmpl, [](NewProjectRequest& r) { r.equipmentEntry = kNoSelection; },
         "Equipment must be specified!"},
    };
    for (const Case& c : cases) {
        ui.ClearRecords();
        NewProjectRequest request = Request(c.type, c.method);
        c.change(request);
        EXPECT_FALSE(Create(request)) << c.what;
        EXPECT_EQ(ui.MessageTexts(MsgKind::Error), std::vector<std::string>{c.error}) << c.what;
        // An empty target folder shows that each refusal happens before any file is written.
        EXPECT_TRUE(std::filesystem::is_empty(target)) << c.what;
        EXPECT_TRUE(session->Dirs().projectName.empty()) << c.what;
    }
}

TEST_F(NewProjectTest, ExistingProjectIsOverwrittenOnlyWhenTheUserSaysSo)
{
    const std::string existing = ProjectFileText(6, 30);
    MakeProject(target, "Fresh", existing);
    // With No the existing project file stays byte for byte and no source is copied. With Yes on
    // the second call the project is replaced with the request's processor.
    ui.QueueAnswer(MsgAnswer::No);
    EXPECT_FALSE(Create(Request(NewProjectType::Asm, NewProjectMethod::Template)));
    EXPECT_EQ(ui.MessageTexts(MsgKind::Confirmation),
              std::vector<std::string>{"Project already exists! Do you want to overwite it?"});
    EXPECT_EQ(ReadFile(target + "Fresh.ZPP"), existing);
    EXPECT_FALSE(std::filesystem::exists(target + "Fresh.ASM"));

    ui.QueueAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(Create(Request(NewProjectType::Asm, NewProjectMethod::Template)));
    ProjectSettings created;
    ASSERT_EQ(ReadProjectFile(created, target + "Fresh"), ProjectFileResult::Read);
    EXPECT_EQ(created.ProcType, Proc::PIC16F628);
}

TEST_F(NewProjectTest, TemplateDoesNotReplaceASourceWithoutAsking)
{
    // An existing source under a template request brings one question; No stops the creation with
    // the source untouched.
    WriteFile(target + "Fresh.ASM", "a user's own source");
    ui.QueueAnswer(MsgAnswer::No);
    EXPECT_FALSE(Create(Request(NewProjectType::Asm, NewProjectMethod::Template)));
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ReadFile(target + "Fresh.ASM"), "a user's own source");
}

TEST_F(NewProjectTest, TemplateThatCannotBeCopiedIsReported)
{
    // A folder named Fresh.ASM makes the copy fail even after the user agrees to replace the
    // source. No project file exists afterwards, so the copy happens before the project is
    // written.
    WriteFile(target + "Fresh.ASM/inside", "a folder in the way");
    ui.QueueAnswer(MsgAnswer::Yes);  // replace the "source"
    EXPECT_FALSE(Create(Request(NewProjectType::Asm, NewProjectMethod::Template)));
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error),
              std::vector<std::string>{"ERROR: Cannot create the source file:\r\r" + target + "Fresh.ASM"});
    EXPECT_FALSE(std::filesystem::exists(target + "Fresh.ZPP"));
}

class EditProjectTest : public SessionTest {
protected:
    EditProjectTest()
    {
        MakeProject(work, "P", ProjectFileText(2, Proc::PIC16F84A));
        session->Dirs().project = work;
        session->Dirs().projectName = "P";
        EXPECT_EQ(ReadProjectFile(session->Project(), work + "P"), ProjectFileResult::Read);
        // The session's processor is set to match the project just read, as loading would set it.
        session->Processor() = SelectProcessor(Proc::PIC16F84A);
        WriteFile(work + "P.ASM", "source");
    }

    EditOutcome Edit(int type, int entry, int procType)
    {
        return ApplyProjectEdit(*session, EditProjectRequest{type, entry, procType});
    }
};

TEST_F(EditProjectTest, TypeTexts)
{
    // Only 0 and 1 have names; any other number, negative included, gives "unknown!".
    EXPECT_EQ(ProjectTypeText(0), "ASM");
    EXPECT_EQ(ProjectTypeText(1), "COD");
    EXPECT_EQ(ProjectTypeText(2), "unknown!");
    EXPECT_EQ(ProjectTypeText(-1), "unknown!");
}

TEST_F(EditProjectTest, ChecksRefuseWithoutChangingTheProject)
{
    const ProjectSettings before = session->Project();
    struct Case {
        int type, entry, procType;
        std::string error;
    };
    // The source is removed so that type 0 fails on the missing file. Type 1 cases get past that
    // check and fail on equipment or part instead.
    std::filesystem::remove(work + "P.ASM");
    const std::vector<Case> cases = {
        {0, kVxBeta, Proc::PIC16F628, "Required file does not exist:\r\n" + work + "P.ASM"},
        {1, kVxAlpha, Proc::PIC16F628, "Selected equipment does not support the selected part type!"},
        {1, kVxBeta, Proc::PIC16F877, "Selected equipment does not support the selected part type!"},
        {1, kNoSelection, Proc::PIC16F84A, "Equipment must be specified!"},
        {1, kVxUsb, 0, "Part Type must be specified!"},
    };
    for (const Case& c : cases) {
        ui.ClearRecords();
        EXPECT_EQ(Edit(c.type, c.entry, c.procType), EditOutcome::Refused) << c.error;
        EXPECT_EQ(ui.MessageTexts(MsgKind::Error), std::vector<std::string>{c.error});
        // The whole settings record is compared, so a refused edit may not change even a derived
        // field.
        EXPECT_EQ(session->Project(), before);
    }
}

TEST_F(EditProjectTest, ConfirmedChangeIsStoredAndTheProcessorSelected)
{
    const ProjectSettings before = session->Project();
    ui.QueueAnswer(MsgAnswer::No);
    // Declining the confirmation gives Declined and leaves the project equal to before.
    EXPECT_EQ(Edit(0, kVxUsb, Proc::PIC16F628), EditOutcome::Declined);
    EXPECT_EQ(session->Project(), before);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Confirmation),
              std::vector<std::string>{"Important project parameters are going to be changed.\r\rAre you sure?"});

    ui.QueueAnswer(MsgAnswer::Yes);
    // Yes stores type, equipment and processor, and also updates derived values. Both the 16F628's
    // bank selector of 11 and its programTop of 2047 come in.
    EXPECT_EQ(Edit(1, kVxUsb, Proc::PIC16F628), EditOutcome::Changed);
    EXPECT_EQ(session->Project().ProjectType, 1);
    EXPECT_EQ(session->Project().Equipment, EquipmentKind::VxUsb);
    EXPECT_EQ(session->Project().ProcType, Proc::PIC16F628);
    EXPECT_EQ(session->Project().MemoryBankSelector, 11);
    EXPECT_EQ(session->Processor().index, Proc::PIC16F628);
    EXPECT_EQ(session->Processor().programTop, 2047);
    // Saving is the project menu's step.
    ProjectSettings onDisk;
    ASSERT_EQ(ReadProjectFile(onDisk, work + "P"), ProjectFileResult::Read);
    // The file still records VX Alpha, as the fixture wrote it, so the edit changed memory only.
    EXPECT_EQ(onDisk.Equipment, EquipmentKind::VxAlpha);
}

}  // namespace
}  // namespace zepa::test
