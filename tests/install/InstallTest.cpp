/*
 * Runs the real cmake install once per suite into a temporary DESTDIR tree, then checks it from
 * outside: the layout and program links under the prefix, runs of the installed programs by fresh
 * users, the desktop metadata and manual pages through external validators, and a Debian package
 * against a second install. Every external step goes through Shell, which bounds it with a timeout
 * and keeps the combined output for failure messages. The suite root is a static pointer made in
 * SetUpTestSuite and removed in TearDownTestSuite, and every path helper derives from it. Tests
 * that run programs snapshot the application directory before and after to show it was not
 * written.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Wraps text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s' and the shell passes any text through as one word.
std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct Ran {
    // Stays -1 when popen fails or the command did not exit normally, for example when it was
    // killed by a signal.
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Runs a shell command line; what it prints is kept. A command that hangs is ended by timeout(1).
Ran Shell(const std::string& command, int seconds = 300)
{
    Ran ran;
    // The 2>&1 applies to the whole timeout command, so both streams reach the pipe. timeout sends
    // TERM after the limit, then KILL 5 seconds later, and exits with 124 when the limit was
    // reached.
    const std::string line = "timeout -k 5 " + std::to_string(seconds) + " sh -c " + Quote(command) + " 2>&1";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return ran;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) ran.output.append(buffer, n);
    const int status = ::pclose(pipe);
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The magic is split into two literals because "\x7fELF" would read E and F as further hex digits
// of the escape. rfind at position 0 only tests for a prefix.
bool IsElf(const fs::path& path) { return ReadFile(path).rfind("\x7f" "ELF", 0) == 0; }

// Every entry below root: kind, permissions, link target and, for files, the bytes (ELF files only by
// kind, as the package strips them).
std::map<std::string, std::string> Tree(const fs::path& root)
{
    std::map<std::string, std::string> tree;
    // The iterator does not descend into symlinked directories by default, and symlink_status
    // describes each link itself, so a link is recorded by its target text.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const fs::file_status st = fs::symlink_status(p);
        std::ostringstream entry;
        // Permissions are printed in octal, so 0755 appears as 755.
        entry << std::oct << static_cast<unsigned>(st.permissions()) << ' ';
        if (fs::is_symlink(st)) entry << "link " << fs::read_symlink(p).string();
        else if (fs::is_directory(st)) entry << "dir";
        else if (IsElf(p)) entry << "elf";
        else entry << "file " << std::hash<std::string>{}(ReadFile(p)) << ' ' << fs::file_size(p);
        // Keys are relative to root, so trees rooted in different places compare equal when their
        // contents match.
        tree[p.lexically_relative(root).string()] = entry.str();
    }
    return tree;
}

// Names, sizes and times of everything below a directory: what a run must leave as it was.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> snapshot;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        struct stat st {};
        ::lstat(it->path().c_str(), &st);
        // The modification time includes nanoseconds, so rewriting a file with the same bytes
        // still counts as a change. lstat describes links themselves.
        snapshot[it->path().string()] = std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                                        std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_mode);
    }
    return snapshot;
}

void ExpectUnchanged(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after)
{
    // The first pass reports entries that are new or changed. The second pass reports entries that
    // were removed.
    for (const auto& [path, state] : after) {
        const auto it = before.find(path);
        EXPECT_TRUE(it != before.end() && it->second == state) << "changed or new: " << path;
    }
    for (const auto& [path, state] : before)
        EXPECT_TRUE(after.count(path)) << "removed: " << path;
}

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (fs::temp_directory_path() / "zepa-install-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why pattern is passed through data() and
        // then reused as the root. A failed ASSERT here only returns from this function.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = new fs::path(pattern);
        // With DESTDIR and prefix /usr/local, the files land under root/dest/usr/local, which is
        // Prefix().
        const Ran install = Shell("DESTDIR=" + Quote(Dest().string()) + " " + Quote(ZEPA_CMAKE_COMMAND) +
                                " --install " + Quote(ZEPA_BUILD_DIR) + " --prefix /usr/local");
        ASSERT_EQ(install.exitCode, 0) << install.output;
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        // Write permission is restored first, because directories left read-only, as the run test
        // does with AppDir, would stop remove_all from deleting their entries.
        Shell("chmod -R u+w " + Quote(root_->string()));
        fs::remove_all(*root_, ignored);
        delete root_;
        root_ = nullptr;
    }

    static fs::path Dest() { return *root_ / "dest"; }
    static fs::path Prefix() { return Dest() / "usr/local"; }
    static fs::path AppDir() { return Prefix() / "lib/zepa"; }
    // A user who has never run ZEPA: fresh home and configuration directories.
    static std::string FreshUser(const std::string& name)
    {
        const fs::path home = *root_ / name / "home";
        fs::create_directories(home);
        // Returns environment assignments with a trailing space, to be placed in front of a
        // command. Each name gets its own home and configuration directory under the root.
        return "HOME=" + Quote(home.string()) + " XDG_CONFIG_HOME=" + Quote((*root_ / name / "config").string()) + " ";
    }
    // This is the zepa folder inside the XDG_CONFIG_HOME that FreshUser sets.
    static fs::path UserConfig(const std::string& name) { return *root_ / name / "config/zepa"; }

    static fs::path* root_;
};

fs::path* InstallTest::root_ = nullptr;

TEST_F(InstallTest, ApplicationDirectoryAndProgramLinks)
{
    for (const char* program : {"zepa", "zepa-run", "DisAssembler", "pelminst"}) {
        const fs::path link = Prefix() / "bin" / program;
        ASSERT_TRUE(fs::is_symlink(link)) << link;
        // The links are relative, so they still resolve after DESTDIR is stripped or the tree is
        // moved.
        EXPECT_EQ(fs::read_symlink(link), fs::path("../lib/zepa") / program);
        EXPECT_TRUE(IsElf(AppDir() / program)) << program;
        EXPECT_EQ(::access((AppDir() / program).c_str(), X_OK), 0) << program;
    }
    for (const char* file : {"pelmio.sys", "libftd2xx.so", "Asm/MPASMWIN", "INSTALLED", "ZEPA.INI.default",
                             "Hardware/XICD-TK.HWX", "Hardware/Beta_A14b-0C.HWX", "Hardware/ICD16F877.HEX",
                             "Info/Help/Index.htm", "Template/T16F84A.ASM", "Projects/Examples/Example.ZPP",
                             "Projects/Examples/Example.ASM"})
        EXPECT_TRUE(fs::is_regular_file(AppDir() / file)) << file;
    EXPECT_EQ(ReadFile(AppDir() / "ZEPA.INI.default"), ReadFile(ZEPA_SOURCE_DIR "share/ZEPA.INI.default"));
    // Settings belong to the users, and the installation-only sources stay out of the application directory.
    for (const char* absent : {"ZEPA.INI", "ZEPADISP.INI", "desktop", "man"})
        EXPECT_FALSE(fs::exists(AppDir() / absent)) << absent;
    for (const char* file : {"share/applications/org.pelm.zepa.desktop", "share/metainfo/org.pelm.zepa.metainfo.xml",
                             "share/mime/packages/org.pelm.zepa.xml", "share/icons/hicolor/scalable/apps/zepa.svg",
                             "share/man/man1/zepa.1.gz", "share/man/man1/zepa-run.1.gz",
                             "share/man/man1/DisAssembler.1.gz", "share/man/man1/pelminst.1.gz",
                             "share/doc/zepa/copyright"})
        EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
}

TEST_F(InstallTest, ZepaRunWorksOnTheReadOnlyInstallationForAFreshUser)
{
    const std::string user = FreshUser("runner");
    // All write permission is removed, so any attempt to write fails. The snapshot below also
    // catches changes that a write-protected directory would not block.
    Shell("chmod -R a-w " + Quote(AppDir().string()));
    const auto before = Snapshot(AppDir());
    const std::string project = (AppDir() / "Projects/Examples/Example.ZPP").string();
    // It comes built, so opening it in place needs no build.
    for (const char* output : {"Example.COD", "Example.HEX", "Example.LST"})
        EXPECT_TRUE(fs::is_regular_file(AppDir() / "Projects/Examples" / output)) << output;

    // An environment prefix in front of the command gives the run its own fresh home and
    // configuration directory.
    const Ran run = Shell(user + Quote((Prefix() / "bin/zepa-run").string()) + " --project " + Quote(project) + " state");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Project loaded     : " + (AppDir() / "Projects/Examples/Example").string()),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("pc=0x"), std::string::npos) << run.output;
    // The user's ZEPA.INI was made from the shipped one; the installation was not touched.
    EXPECT_EQ(ReadFile(UserConfig("runner") / "ZEPA.INI"), ReadFile(AppDir() / "ZEPA.INI.default"));
    ExpectUnchanged(before, Snapshot(AppDir()));
    // Write permission is given back to the owner, so later tests and TearDownTestSuite can work
    // in the tree.
    Shell("chmod -R u+w " + Quote(AppDir().string()));
}

TEST_F(InstallTest, ZepaStartsOffscreenAndReachesItsEventLoop)
{
    const std::string user = FreshUser("gui");
    const fs::path project = *root_ / "gui/project";
    fs::create_directories(project);
    fs::copy_file(AppDir() / "Projects/Examples/Example.ASM", project / "Example.ASM");
    // The example on DEMO equipment: a start without any dialog, which would wait for an answer offscreen.
    std::string settings = ReadFile(AppDir() / "Projects/Examples/Example.ZPP");
    const std::size_t equipment = settings.find("\nEquipment=");
    ASSERT_NE(equipment, std::string::npos);
    // Replaces everything from just after the newline up to the next carriage return, so
    // "\nEquipment=0x12\r" becomes "\nEquipment=0x00000000\r" and the CRLF line endings are kept.
    // If no '\r' follows, the computed length is huge and std::string::replace clamps it to the
    // end of the text.
    settings.replace(equipment + 1, settings.find('\r', equipment) - equipment - 1, "Equipment=0x00000000");
    std::ofstream(project / "Example.ZPP", std::ios::binary) << settings;
    const auto before = Snapshot(AppDir());

    // The offscreen platform lets Qt start without a display. The 120-second limit ends the run if
    // it never quits.
    const Ran run = Shell(user + "QT_QPA_PLATFORM=offscreen ZEPA_QUIT_AT_START=1 " +
                        Quote((Prefix() / "bin/zepa").string()) + " " + Quote((project / "Example.ZPP").string()),
                        120);
    // Exit code 0 is required; a timeout would exit with 124.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::is_regular_file(UserConfig("gui") / "ZEPA.INI"));
    // It built the project where the project is, not in the installation.
    EXPECT_TRUE(fs::is_regular_file(project / "Example.COD")) << run.output;
    ExpectUnchanged(before, Snapshot(AppDir()));
}

TEST_F(InstallTest, DesktopFilesAndManualPagesPassTheirValidators)
{
    const std::string share = (Prefix() / "share").string();
    std::vector<std::string> commands = {
        "desktop-file-validate " + Quote(share + "/applications/org.pelm.zepa.desktop"),
        "appstreamcli validate --no-net --pedantic " + Quote(share + "/metainfo/org.pelm.zepa.metainfo.xml"),
        "xmllint --noout " + Quote(share + "/mime/packages/org.pelm.zepa.xml"),
        "xmllint --noout " + Quote(share + "/icons/hicolor/scalable/apps/zepa.svg"),
    };
    for (const char* page : {"zepa", "zepa-run", "DisAssembler", "pelminst"})
        commands.push_back("MANWIDTH=80 man --warnings -l " + Quote(share + "/man/man1/" + page + ".1.gz") +
                           " 2>&1 >/dev/null");
    for (const std::string& command : commands) {
        const Ran ran = Shell(command);
        EXPECT_EQ(ran.exitCode, 0) << command << "\n" << ran.output;
        // Validators that pass may still print hints; anything they say is a finding.
        const bool quiet = ran.output.empty() || ran.output.find("Validation was successful.") != std::string::npos;
        EXPECT_TRUE(quiet) << command << "\n" << ran.output;
    }
    // The desktop entry opens the project files and debug files it claims.
    const std::string desktop = ReadFile(share + "/applications/org.pelm.zepa.desktop");
    const std::string mime = ReadFile(share + "/mime/packages/org.pelm.zepa.xml");
    for (const char* type : {"application/x-zepa-project", "application/x-pic-cod"}) {
        EXPECT_NE(desktop.find(type), std::string::npos) << type;
        EXPECT_NE(mime.find(std::string("type=\"") + type + "\""), std::string::npos) << type;
    }
}

TEST_F(InstallTest, PackageHoldsTheInstalledTreeAndNamesItsDependencies)
{
    const fs::path packages = *root_ / "package";
    // cpack runs in the suite root, and -B puts its output in root/package.
    const Ran pack = Shell("cd " + Quote(packages.parent_path().string()) + " && " + Quote(ZEPA_CPACK_COMMAND) +
                         " --config " + Quote(std::string(ZEPA_BUILD_DIR) + "/CPackConfig.cmake") + " -G DEB -B " +
                         Quote(packages.string()));
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(packages))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << pack.output;

    const Ran info = Shell("dpkg-deb --field " + Quote(deb.string()) + " Depends");
    ASSERT_EQ(info.exitCode, 0) << info.output;
    // These are substring checks on the Depends field, so version constraints and alternatives do
    // not affect them.
    for (const char* dependency : {"gputils", "libqt6widgets6", "libqt6core6", "libc6"})
        EXPECT_NE(info.output.find(dependency), std::string::npos) << dependency << " in " << info.output;

    const fs::path unpacked = *root_ / "unpacked";
    const fs::path installed = *root_ / "usr-install";
    ASSERT_EQ(Shell("dpkg-deb -x " + Quote(deb.string()) + " " + Quote(unpacked.string())).exitCode, 0);
    // The second install uses prefix /usr to match the package layout, so both trees have usr/...
    // keys relative to their roots.
    const Ran install = Shell("DESTDIR=" + Quote(installed.string()) + " " + Quote(ZEPA_CMAKE_COMMAND) + " --install " +
                            Quote(ZEPA_BUILD_DIR) + " --prefix /usr");
    ASSERT_EQ(install.exitCode, 0) << install.output;
    const auto fromPackage = Tree(unpacked);
    const auto fromInstall = Tree(installed);
    // Both trees are built in this process, so the std::hash values of file contents can be
    // compared.
    EXPECT_EQ(fromPackage, fromInstall);
    EXPECT_TRUE(fromPackage.count("usr/bin/zepa-run"));
}

}  // namespace
