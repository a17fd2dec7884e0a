/*
 * Checks how a Run value, a quoted program path with its arguments, becomes a desktop entry that
 * starts the same program. ParseRunCommand splits the value, ExecLineOf and DesktopEntryText turn
 * the parts into entry text, and LaunchedArgv reads that text back into words, so both the escaped
 * form and its meaning are compared. The AutostartFolder tests write entries below a temporary
 * root made for each test, and one of them launches the entries through GLib. The last tests drive
 * XdgAutostartSwitch, which names its file after the app but also honours a file named after the
 * Run value.
 */
#include "platform/gtk/xdg_autostart.h"

#include <gio/gdesktopappinfo.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace gtkbackend;

namespace {

// What a desktop reads back from the entry: the file's string escapes undone (GKeyFile),
// %% back to %, then the words split by the quoting rules (GLib's shell rules, which the
// desktop's launcher uses too).
std::vector<std::string> LaunchedArgv(const std::string& entryText) {
    // The undoing runs in the reverse order of the writing: file escapes first, then percents,
    // then quotes. Text that fails to load or to split gives an empty vector, which no expected
    // argv here equals.
    GKeyFile* file = g_key_file_new();
    std::vector<std::string> argv;
    if (g_key_file_load_from_data(file, entryText.c_str(), entryText.size(), G_KEY_FILE_NONE,
                                  nullptr)) {
        gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
        std::string line = exec != nullptr ? exec : "";
        g_free(exec);
        // The search resumes one past the percent that was kept, so %%%% becomes %% and does not
        // collapse to a single percent.
        for (auto at = line.find("%%"); at != std::string::npos; at = line.find("%%", at + 1))
            line.erase(at, 1);
        gchar** words = nullptr;
        if (g_shell_parse_argv(line.c_str(), nullptr, &words, nullptr)) {
            for (gchar** w = words; *w != nullptr; ++w)
                argv.emplace_back(*w);
            g_strfreev(words);
        }
    }
    g_key_file_free(file);
    return argv;
}

// A program path as the file system knows it, paired with the Exec text that must result when
// /autorun is its argument.
struct QuoteCase {
    const char* path;
    const char* exec;  // the Exec value as it stands in the file
};

// Two layers of escaping add up. Quoting puts a backslash before a quote, backslash, dollar sign
// or backtick, and the file format then doubles every backslash. So $HOME is written \\$HOME, and
// one backslash in the path becomes two by quoting and four in the file. An apostrophe, a space or
// a non-ASCII letter needs only the surrounding quotes.
TEST(XdgAutostart, TheExecutablePathIsQuotedByTheDesktopEntryRules) {
    const QuoteCase cases[] = {
        {"/opt/quentessal/quentessal", R"("/opt/quentessal/quentessal" /autorun)"},
        {"/home/a b/quentessal", R"("/home/a b/quentessal" /autorun)"},
        {"/x/say \"hi\"/q", R"("/x/say \\"hi\\"/q" /autorun)"},
        {"/x/back\\slash/q", R"("/x/back\\\\slash/q" /autorun)"},
        {"/x/$HOME/q", R"("/x/\\$HOME/q" /autorun)"},
        {"/x/`id`/q", R"("/x/\\`id\\`/q" /autorun)"},
        {"/x/it's/q", R"("/x/it's/q" /autorun)"},
        {"/home/玩家/KestoMarwen游戏/quentessal",
         R"("/home/玩家/KestoMarwen游戏/quentessal" /autorun)"},
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(c.path);
        RunCommand command;
        // The path goes between the quotes unescaped, so for the path with "hi" in it the parser
        // must not take the first inner quote as the closing one.
        ASSERT_TRUE(ParseRunCommand(std::string("\"") + c.path + "\" /autorun", command));
        EXPECT_EQ(command.program, c.path);
        EXPECT_EQ(command.arguments, "/autorun");
        EXPECT_EQ(ExecLineOf(command), c.exec);
        EXPECT_EQ(LaunchedArgv(DesktopEntryText("Velmora", command)),
                  (std::vector<std::string>{c.path, "/autorun"}));
    }
}

// Here the first Exec word is sh, and the percent appears only in a later argument. The shell gets
// the path as $0 and the remaining words as $@, and exec replaces the shell with the program, so
// neither is parsed again as shell code.
TEST(XdgAutostart, AProgramWhosePathHoldsAPercentIsStartedByTheShell) {
    RunCommand command;
    ASSERT_TRUE(ParseRunCommand("\"/x/100%/q\" /autorun", command));
    EXPECT_EQ(ExecLineOf(command), R"(sh -c "exec \\"\\$0\\" \\"\\$@\\"" "/x/100%%/q" /autorun)");
    EXPECT_EQ(
        LaunchedArgv(DesktopEntryText("Velmora", command)),
        (std::vector<std::string>{"sh", "-c", "exec \"$0\" \"$@\"", "/x/100%/q", "/autorun"}));
}

TEST(XdgAutostart, RunValuesInOtherFormsAreReadAsWindowsReadsThem) {
    RunCommand command;
    ASSERT_TRUE(ParseRunCommand("/opt/q/quentessal /autorun", command));  // unquoted
    EXPECT_EQ(command.program, "/opt/q/quentessal");
    EXPECT_EQ(command.arguments, "/autorun");
    // The same command object is used again, so this also shows that the /autorun left from the
    // previous parse is cleared. Without arguments the Exec line ends at the closing quote, with
    // no trailing space.
    ASSERT_TRUE(ParseRunCommand("\"/opt/q/quentessal\"", command));  // no arguments
    EXPECT_EQ(command.arguments, "");
    EXPECT_EQ(ExecLineOf(command), "\"/opt/q/quentessal\"");
    EXPECT_FALSE(ParseRunCommand("", command));
    EXPECT_FALSE(ParseRunCommand("\"/opt/q/quentessal /autorun", command));  // open quote
    EXPECT_FALSE(ParseRunCommand("\"\" /autorun", command));
}

// A percent is only doubled and brings no quotes by itself, while a semicolon does. An empty
// argument must be written as "" or it would vanish when the line is split into words.
TEST(XdgAutostart, AnArgumentWithAPercentOrReservedCharacterIsQuoted) {
    EXPECT_EQ(QuoteExecArgument("/autorun"), "/autorun");
    EXPECT_EQ(QuoteExecArgument("50%"), "50%%");
    EXPECT_EQ(QuoteExecArgument("a;b"), "\"a;b\"");
    EXPECT_EQ(QuoteExecArgument(""), "\"\"");
}

// The autostart folder itself is not created here, so the first successful write has to make it
// and its parent. folder_ ends in a slash because the tests append file names to it directly.
class AutostartFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // g_mkdtemp replaces the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/quentessal-autostart-XXXXXX";
        root_ = g_mkdtemp(pattern);
        folder_ = root_ + "/config/autostart/";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::string root_;
    std::string folder_;
};

TEST_F(AutostartFolder, AnEntryIsWrittenFoundAndRemoved) {
    EXPECT_FALSE(AutostartEntryExists(folder_, "Velmora"));
    EXPECT_FALSE(RemoveAutostartEntry(folder_, "Velmora"));
    const std::string exe = root_ + "/KestoMarwen游戏/my games/quentessal";
    ASSERT_TRUE(WriteAutostartEntry(folder_, "Velmora", "\"" + exe + "\" /autorun"));
    EXPECT_TRUE(AutostartEntryExists(folder_, "Velmora"));
    const std::string path = folder_ + "Velmora.desktop";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(LaunchedArgv(text.str()), (std::vector<std::string>{exe, "/autorun"}));
    // The newlines on both sides make the search match a whole line, so a longer key or value that
    // merely contains this text does not pass.
    EXPECT_NE(text.str().find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(text.str().find("\nName=Velmora\n"), std::string::npos);
    EXPECT_NE(text.str().find("\nX-GNOME-Autostart-enabled=true\n"), std::string::npos);
    // Nothing but the entry is left in the folder (no temporary file).
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_))
        ++files;
    EXPECT_EQ(files, 1);
    // The validator is optional: where the tool is not installed this check is skipped and the
    // test still passes.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("desktop-file-validate '" + path + "'").c_str()), 0);
    }
    // Writing again replaces it; removing leaves nothing.
    ASSERT_TRUE(WriteAutostartEntry(folder_, "Velmora", "\"/opt/q\" /autorun"));
    EXPECT_TRUE(RemoveAutostartEntry(folder_, "Velmora"));
    EXPECT_FALSE(AutostartEntryExists(folder_, "Velmora"));
}

// What the desktop does with the entry: GLib loads it (it refuses an entry whose program it
// cannot find) and launches it; the program records the arguments it got.
TEST_F(AutostartFolder, ADesktopLoadsAndStartsTheEntryOfAProgramWithAPercentInItsPath) {
    for (const std::string& dir :
         {std::string("/100% fun"), std::string("/plain"), std::string("/a%%b \"q\" $x")}) {
        SCOPED_TRACE(dir);
        const std::string exe = root_ + dir + "/quentessal";
        const std::string record = root_ + "/ran.txt";
        std::filesystem::create_directories(root_ + dir);
        // The record of the previous round must go, or the polling below would read it at once and
        // compare the wrong path.
        std::filesystem::remove(record);
        {
            // The block closes the stream before the launch. Until then the script may be partly
            // unflushed, and Linux refuses to execute a file that is open for writing.
            std::ofstream script(exe);
            // printf repeats its format for each argument, so the record reads path|/autorun|. It
            // is written to a .part file and then renamed, so the polling loop cannot see a
            // half-written line.
            script << "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > '" << record << ".part'\nmv '"
                   << record << ".part' '" << record << "'\n";
        }
        std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
        ASSERT_TRUE(WriteAutostartEntry(folder_, "Velmora", "\"" + exe + "\" /autorun"));
        const std::string path = folder_ + "Velmora.desktop";
        GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(path.c_str());
        ASSERT_NE(info, nullptr) << "the desktop refuses the entry";
        GError* error = nullptr;
        EXPECT_TRUE(g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error));
        g_clear_error(&error);
        g_object_unref(info);
        std::string ran;
        // The launch returns without waiting for the program, so the record is polled every 10 ms,
        // 1000 times at most, which is about ten seconds. The file is opened anew on each pass
        // because it may not exist yet.
        for (int i = 0; i < 1000 && ran.empty(); ++i) {
            std::ifstream in(record);
            std::getline(in, ran);
            if (ran.empty())
                g_usleep(10000);
        }
        EXPECT_EQ(ran, exe + "|/autorun|");
    }
}

// With ../ in the name the file would land one level up, in config, which is why that place is
// checked as well as the folder.
TEST_F(AutostartFolder, BadNamesAndCommandsWriteNothing) {
    EXPECT_FALSE(WriteAutostartEntry(folder_, "../Velmora", "\"/opt/q\" /autorun"));
    EXPECT_FALSE(WriteAutostartEntry(folder_, "", "\"/opt/q\" /autorun"));
    EXPECT_FALSE(WriteAutostartEntry(folder_, "Velmora", ""));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/config/Velmora.desktop"));
    EXPECT_FALSE(AutostartEntryExists(folder_, "Velmora"));
}

// The app id gives the file name and the icon, while the Run value's name appears only as Name.
// TryExec holds the bare path without the quotes that Exec needs, even with a space in it.
TEST_F(AutostartFolder, TheSwitchIsTheEntryNamedAfterTheAppWithItsIconAndTryExec) {
    const gtkbackend::XdgAutostartSwitch toggle(folder_, "com.example.game");
    EXPECT_FALSE(toggle.IsOn("Velmora"));
    EXPECT_FALSE(toggle.TurnOff("Velmora"));
    const std::string exe = root_ + "/my games/quentessal";
    ASSERT_TRUE(toggle.TurnOn("Velmora", "\"" + exe + "\" /autorun"));
    EXPECT_TRUE(toggle.IsOn("Velmora"));
    const std::string path = folder_ + "com.example.game.desktop";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(LaunchedArgv(text.str()), (std::vector<std::string>{exe, "/autorun"}));
    EXPECT_NE(text.str().find("\nName=Velmora\n"), std::string::npos);
    EXPECT_NE(text.str().find("\nIcon=com.example.game\n"), std::string::npos);
    EXPECT_NE(text.str().find("\nTryExec=" + exe + "\n"), std::string::npos);
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("desktop-file-validate '" + path + "'").c_str()), 0);
    }
    EXPECT_TRUE(toggle.TurnOff("Velmora"));
    EXPECT_FALSE(toggle.IsOn("Velmora"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The extra lines are appended after the entry's own keys. GKeyFile keeps the last value of a
// repeated key, so an appended X-GNOME-Autostart-enabled=false overrides the true written earlier.
TEST_F(AutostartFolder, AnEntrySwitchedOffByADesktopToolReadsAsOff) {
    const gtkbackend::XdgAutostartSwitch toggle(folder_, "com.example.game");
    const struct {
        const char* how;
        const char* extra;
        bool on;
    } cases[] = {
        {"as written", "", true},
        {"Hidden=true", "Hidden=true\n", false},
        {"GNOME's switch off", "X-GNOME-Autostart-enabled=false\n", false},
        {"Hidden=false", "Hidden=false\n", true},
        {"not a desktop entry", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(toggle.TurnOn("Velmora", "\"/opt/q\" /autorun"));
        const std::string path = folder_ + "com.example.game.desktop";
        if (c.extra == nullptr) {
            // Opening without the append flag truncates the file, so nothing of the entry remains
            // and the switch has to read it as off.
            std::ofstream(path) << "just some words\n";
        } else {
            // A tool that switches an entry off rewrites the key it owns (the last one read).
            std::ofstream(path, std::ios::app) << c.extra;
        }
        EXPECT_EQ(toggle.IsOn("Velmora"), c.on);
        // Switching it on again gives an entry that starts.
        ASSERT_TRUE(toggle.TurnOn("Velmora", "\"/opt/q\" /autorun"));
        EXPECT_TRUE(toggle.IsOn("Velmora"));
        EXPECT_TRUE(toggle.TurnOff("Velmora"));
    }
}

// The switch looks at two files: its own, named after the app id, and Velmora.desktop. Turning on
// writes the first and removes the second; turning off succeeds even when only the second exists.
TEST_F(AutostartFolder, AnEntryOfAnEarlierClientIsReadAndGoesWithTheSwitch) {
    const gtkbackend::XdgAutostartSwitch toggle(folder_, "com.example.game");
    // Earlier clients named the entry after the Run value.
    for (const bool turnOnAgain : {false, true}) {
        SCOPED_TRACE(turnOnAgain ? "turned on again" : "turned off");
        ASSERT_TRUE(WriteAutostartEntry(folder_, "Velmora", "\"/opt/q\" /autorun"));
        EXPECT_TRUE(toggle.IsOn("Velmora")) << "the menu ticks it";
        if (turnOnAgain) {
            ASSERT_TRUE(toggle.TurnOn("Velmora", "\"/opt/q\" /autorun"));
            EXPECT_TRUE(AutostartEntryExists(folder_, "com.example.game"));
        } else {
            EXPECT_TRUE(toggle.TurnOff("Velmora"));
            EXPECT_FALSE(toggle.IsOn("Velmora"));
        }
        EXPECT_FALSE(AutostartEntryExists(folder_, "Velmora")) << "never two entries";
        // The result is not checked because in the turned-off round nothing is left to remove.
        toggle.TurnOff("Velmora");
    }
}

}  // namespace
