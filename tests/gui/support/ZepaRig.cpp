/*
 * Builds the throwaway installation the GUI tests run in and drives zepa inside it. Init picks a
 * temporary root and the app/ and work/ paths, MakeAppDir and MakeProject fill them from the
 * source tree and gpasm, and Launch or Start then build Session, TMain and, for Engine::Zepa,
 * ZepaEngine on the rig's Ui and FakeClock. Each set-up step reports failure through Fail, which
 * records the reason with QTest and returns false. Stop destroys engine, window and session in
 * that order, Cleanup also deletes the root, and Init calls Cleanup first so one rig can be set up
 * again.
 */
#include "support/ZepaRig.h"

#include "core/session/StartUp.h"
#include "gui/ColorTagList.h"
#include "gui/TMDIProgMem.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zepa::gui::test {

namespace {

// The parts are joined without a separator, so ZEPA_SOURCE_DIR must end in one.
const std::string kExamples = std::string(ZEPA_SOURCE_DIR) + "share/Projects/Examples/";

// Records a failed set-up step for the running test.
bool Fail(const std::string& why)
{
    // __FILE__ and __LINE__ name this helper rather than the failing step, so the message text
    // itself has to say which step failed.
    QTest::qFail(why.c_str(), __FILE__, __LINE__);
    return false;
}

}  // namespace

// A file that cannot be opened yields an empty string rather than an error, because the stream
// simply delivers no characters.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // trunc replaces any earlier content, and binary keeps line ends byte for byte, which
    // ReplaceKey needs in order to see a CR.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void ReplaceKey(std::string& ini, const std::string& key, const std::string& value)
{
    // Searching for the newline before the key matches only whole keys at line starts:
    // "\nShowHeaderInfo=" is found, "\nXShowHeaderInfo=" is not. A key on the text's first line
    // has no newline before it and is not found.
    const std::size_t at = ini.find("\n" + key + "=");
    // On a missing key QVERIFY2 fails the test and returns from this function before the text is
    // touched.
    QVERIFY2(at != std::string::npos, key.c_str());
    const std::size_t end = ini.find('\n', at + 1);
    // Replaces everything from just after the newline up to the line's end. If the old line ended
    // in CR LF, end-1 is the CR and is written back, so "\nShowHeaderInfo=1\r\n" becomes
    // "\nShowHeaderInfo=0\r\n".
    ini.replace(at + 1, end - at - 1, key + "=" + value + (ini[end - 1] == '\r' ? "\r" : ""));
}

std::string ExampleProjectFile()
{
    std::string project = ReadFile(kExamples + "Example.ZPP");
    ReplaceKey(project, "ShowHeaderInfo", "0");
    return project;
}

std::string ExampleSource()
{
    return ReadFile(kExamples + "Example.ASM");
}

bool ZepaRig::Init(const std::string& tag)
{
    // Stops any running session and removes a root left by an earlier Init, so Init can be called
    // repeatedly on one rig.
    Cleanup();
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the created
    // directory's name, for example <temp>/zepa-x-ab12Cd for the tag zepa-x.
    std::string pattern = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return Fail("cannot make a temporary directory " + pattern);
    // canonical resolves any symlink in the temporary directory's path. Every later path is built
    // from root with a trailing slash.
    root = std::filesystem::canonical(pattern).string() + "/";
    app = root + "app/";
    work = root + "work/";
    ui = std::make_unique<ScriptedUi>();
    clock = std::make_unique<FakeClock>(5000);
    return true;
}

bool ZepaRig::MakeAppDir()
{
    const std::string built = ZEPA_APP_DIR;
    std::error_code error;
    std::filesystem::create_directories(app, error);
    // One error_code carries through the steps: after the first failure the remaining links are
    // skipped, and the single check below reports that failure.
    for (const char* linked : {"Asm", "Hardware"})
        if (!error)
            std::filesystem::create_directory_symlink(built + linked, app + linked, error);
    if (error)
        return Fail("cannot make the application directory " + app + ": " + error.message());
    WriteFile(app + "ZEPA.INI", ReadFile(std::string(ZEPA_SOURCE_DIR) + "share/ZEPA.INI.default"));
    WriteFile(app + "Info/Help/Index.htm", "<html></html>");
    return true;
}

bool ZepaRig::MakeProject(const std::string& name, const std::string& source,
                          const std::function<void(std::string&)>& edit, bool assemble)
{
    std::string project = ExampleProjectFile();
    if (edit)
        edit(project);
    // An edit that used ReplaceKey on a missing key has already failed the test, so no files are
    // written.
    if (QTest::currentTestFailed())
        return false;
    WriteFile(work + name + ".ZPP", project);
    WriteFile(work + name + ".ASM", source);
    // With assemble false, gpasm is not run and the result is true.
    return !assemble || Assemble(name);
}

bool ZepaRig::MakeExample(const std::function<void(std::string&)>& edit, bool assemble)
{
    return MakeProject("Example", ExampleSource(), edit, assemble);
}

bool ZepaRig::Assemble(const std::string& name)
{
    // Runs through the shell in the work directory, so gpasm's outputs land next to the source.
    // Its combined output goes to gpasm.log, which is read back into the failure message.
    const std::string command = "cd '" + work + "' && gpasm " + name + ".ASM > gpasm.log 2>&1";
    if (std::system(command.c_str()) != 0)
        return Fail("gpasm failed on " + name + ".ASM:\n" + ReadFile(work + "gpasm.log"));
    return true;
}

bool ZepaRig::Launch(const std::vector<std::string>& parameters, Ui* shownUi)
{
    // With a caller's Ui, both the session and the window use it, and the rig's scripted ui is
    // left unused.
    Ui& shown = shownUi ? *shownUi : *ui;
    session = std::make_unique<Session>(shown, *clock, app, work, 1280);
    // The confirmations of project language tools go to the installation, not to the user's own.
    session->Trust().SetStoreFile(root + "config/zepa/trust.ini");
    LoadGlobalOptionsAtStart(*session);
    CheckHelpFile(*session);
    window = std::make_unique<TMain>(*session, shown);
    // With Engine::None, engine stays null and the window runs without a debug engine.
    if (engine_ == Engine::Zepa)
        engine = std::make_unique<ZepaEngine>(*session, *window, process);
    WriteBanner(*session);
    // Any result other than Continue counts as failure. In that case the window has been built but
    // is not shown.
    if (SelectStartProject(*session, parameters) != StartupResult::Continue)
        return Fail("no start project");
    window->show();
    return true;
}

bool ZepaRig::Start(const std::vector<std::string>& parameters, Ui* shownUi)
{
    if (!Launch(parameters, shownUi))
        return false;
    if (!window->StartProject())
        return Fail("the project did not start");
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        return Fail("the main window did not become active");
    return true;
}

bool ZepaRig::StartExample(bool demo, Ui* shownUi)
{
    std::vector<std::string> parameters = {"Example"};
    if (demo)
        parameters.push_back("/DEMO");
    if (!Start(parameters, shownUi))
        return false;
    // Zobrazit brings the program memory window forward, the window whose list Press sends keys
    // to.
    window->ProgMem()->Zobrazit();
    return true;
}

void ZepaRig::Stop()
{
    // The engine is built from the window and the session, and the window from the session, so
    // they are destroyed in the reverse order.
    engine.reset();
    window.reset();
    session.reset();
}

void ZepaRig::Cleanup()
{
    Stop();
    if (root.empty())
        return;
    std::error_code ignored;
    // Moves out of the root first in case the process's current directory lies inside it. Errors
    // are ignored so that the removal is still attempted.
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(root, ignored);
    // Clearing root turns a second Cleanup, such as the destructor's after an explicit call, into
    // a no-op.
    root.clear();
}

bool ZepaRig::ConsoleHas(const std::string& line) const
{
    // Needs a running session, and only a whole line that matches exactly counts.
    const auto& lines = session->Console().Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void ZepaRig::Tick(uint32_t ms)
{
    clock->Advance(ms);
    // After the clock moves, GetAndUpdateAll does the main timer's work, so the test steps time
    // itself instead of waiting in real time.
    window->GetAndUpdateAll();
}

void ZepaRig::Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window->ProgMem()->List(), key, modifiers);
    Tick(0);
}

}  // namespace zepa::gui::test
