// The frame's commands: toolbar popups, procedures on threads of their own,
// the separate programs of the File menu and the Fonts command.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"

namespace shell::testing {
namespace {

using classlib::Window;

std::vector<std::string>& started() {
    static std::vector<std::string> names;
    return names;
}
std::set<rt::ThreadId>& threads() {
    static std::set<rt::ThreadId> ids;
    return ids;
}

// Starts the shell with just Herds, Patterns and Animals standing in for real procedures, so a
// test can tell from the registry which entries should be enabled.
struct Commands : ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        started().clear();
        threads().clear();
        registerStandIns();
        startAs("boss");
        // Closing the list without a choice activates a set, which makes DATA001 the current
        // folder.
        host.close(host.window("Data Sets"));  // a first set is chosen
        host.settle();
        // The libraries registered their own procedures at start: the
        // stand-ins again, and the popup's other entries not registered (the
        // frame follows the registry at its next event).
        for (const char* name : {"Breeds", "Countries", "Colours"}) unregisterProcedure(name);
        registerStandIns();
        // Answer 0 chooses nothing; the press is only there to give the frame an event.
        host.answerPopup(0);
        host.press(frame(), "?Popup1");
        host.settle();
    }
    void TearDown() override {
        for (const char* name : {"Patterns", "Herds", "Animals"}) unregisterProcedure(name);
        ShellFixture::TearDown();
    }
    Window& frame() { return host.window("Kovantra"); }
    static void registerStandIns() {
        for (const char* name : {"Patterns", "Herds", "Animals"})
            registerProcedure(name, [name] {
                started().push_back(name);
                threads().insert(rt::ThreadContext::current().id());
                Window w(std::string("Procedure ") + name);
                w.open();
                // The loop ends once the window is closed, so the procedure and its thread last
                // exactly as long as the window is open.
                while (w.accept())
                    if (w.event() == classlib::Event::CloseWindow) w.close();
            });
    }
};

TEST_F(Commands, ToolbarPopupsFollowTheLanguageAndStartTheChosenItem) {
    EXPECT_FALSE(host.enabled(frame(), "?Colours"));  // not part of the program yet
    EXPECT_TRUE(host.enabled(frame(), "?Herds"));

    host.answerPopup(0);
    host.press(frame(), "?Popup1");
    EXPECT_TRUE(started().empty());

    GLO().LANGUAGENO = 2;
    // Separators do not count: Herds is 1, Breeds 2, Countries 3, Colours 4 and Patterns 5.
    host.answerPopup(5);
    host.press(frame(), "?Popup1");
    host.settle();
    EXPECT_EQ(host.asked().back().find("&Kuddes|-|~&Rasse"), host.asked().back().find("&Kuddes"));
    // Needed beside the comparison above, which would also hold if neither text were found.
    // Together they prove that the menu has the second language's words and that the first Kuddes
    // entry is this one.
    EXPECT_NE(host.asked().back().find("&Kuddes|-|~&Rasse"), std::string::npos);
    EXPECT_EQ(started(), (std::vector<std::string>{"Patterns"}));
}

TEST_F(Commands, MenusAndPopupEntriesAreEnabledExactlyWhileTheirProcedureIsRegistered) {
    // Popup 1: Herds, Breeds, Countries, Colours, Patterns, ...; Herds and Patterns are registered.
    host.answerPopup(0);
    host.press(frame(), "?Popup1");
    const std::string& offered = host.asked().back();
    // In the popup text a bar parts the entries, a lone dash is a separator and a leading tilde
    // disables an entry.
    EXPECT_NE(offered.find("&Herds|-|~&Breeds|-|~&Countries|-|~C&olours|-|&Patterns|-|"), std::string::npos)
        << offered;
    host.answerPopup(4);  // Colours: disabled, so nothing is chosen
    host.press(frame(), "?Popup1");
    host.settle();
    EXPECT_TRUE(started().empty());

    registerProcedure("Colours", [] { started().push_back("Colours"); });
    host.answerPopup(0);
    host.press(frame(), "?Popup1");  // the frame follows the registry at its next event
    EXPECT_TRUE(host.enabled(frame(), "?Colours"));
    EXPECT_EQ(host.asked().back().find("~C&olours"), std::string::npos);
    // The same answer that chose nothing above now starts the procedure, because the entry is no
    // longer disabled.
    host.answerPopup(4);
    host.press(frame(), "?Popup1");
    host.settle();
    EXPECT_EQ(started(), (std::vector<std::string>{"Colours"}));

    // The way back: once unregistered, the menu item and the popup entry are disabled again after
    // one more event.
    unregisterProcedure("Colours");
    host.answerPopup(0);
    host.press(frame(), "?Popup1");
    EXPECT_FALSE(host.enabled(frame(), "?Colours"));
    EXPECT_NE(host.asked().back().find("~C&olours"), std::string::npos);
}

TEST_F(Commands, EachCommandRunsOnAThreadOfItsOwnAndTheFrameGoesOn) {
    host.press(frame(), "?Animals");
    host.press(frame(), "?Animals");
    host.settle();
    EXPECT_EQ(started(), (std::vector<std::string>{"Animals", "Animals"}));
    // Both windows are still open, so two threads exist side by side and must have different ids.
    EXPECT_EQ(threads().size(), 2u);
    EXPECT_TRUE(host.isOpen("Procedure Animals"));
    host.press(frame(), "?Herds");  // the frame still takes commands
    host.settle();
    EXPECT_EQ(started().back(), "Herds");
}

TEST_F(Commands, ASecondDataSetListLeavesTheOtherWindowsInTheChosenSet) {
    host.press(frame(), "?DataSets");
    // The list is still open at the next check, so the folder is compared while the other thread
    // is at work and again after it has finished.
    ASSERT_TRUE(host.isOpen("Data Sets"));
    // Only the list's own thread works in the program folder meanwhile.
    EXPECT_EQ(rt::currentFolder(), folder / "DATA001");
    host.close(host.window("Data Sets"));  // chooses the highlighted set again
    host.settle();
    EXPECT_EQ(rt::currentFolder(), folder / "DATA001");
}

TEST_F(Commands, TheBackupProgramRunsFromTheProgramFolderAndAMissingOneFailsQuietly) {
    // The program does not exist yet, so this first press must add no message.
    const std::size_t before = messages.shown().size();
    host.press(frame(), "?BackupRestore");
    EXPECT_EQ(messages.shown().size(), before);

    const auto program = folder / "VlkBack";
    // The script writes beside itself, through its own path, but records the folder it was run in.
    // That keeps the two folders apart in the result. The stream closes at the end of the
    // statement, before the script is run.
    std::ofstream(program) << "#!/bin/sh\npwd > \"$(dirname \"$0\")/backup-ran\"\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    host.press(frame(), "?BackupRestore");
    // Read straight after the press without settling, so the command must not return before the
    // program has ended.
    std::ifstream ran(folder / "backup-ran");
    std::string where;
    std::getline(ran, where);
    EXPECT_EQ(where, (folder / "DATA001").string());  // run with the chosen set's folder current
}

TEST_F(Commands, OtherWindowsCloseBeforeASeparateProgramRunsAndOneThatRefusesStopsIt) {
    const auto program = folder / "VlkBack";
    // Leaves an empty file as a marker; whether it exists tells if the program ran.
    std::ofstream(program) << "#!/bin/sh\ntouch \"$(dirname \"$0\")/backup-ran\"\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    host.press(frame(), "?Herds");
    ASSERT_TRUE(host.isOpen("Procedure Herds"));
    host.press(frame(), "?BackupRestore");
    EXPECT_FALSE(host.isOpen("Procedure Herds"));
    EXPECT_TRUE(std::filesystem::exists(folder / "backup-ran"));

    // A window that refuses its first close: nothing is started.
    std::filesystem::remove(folder / "backup-ran");
    unregisterProcedure("Herds");
    registerProcedure("Herds", [] {
        Window w("Procedure Herds");
        w.open();
        bool refused = false;
        while (w.accept())
            if (w.event() == classlib::Event::CloseWindow) {
                // On the first close refused is still false, so the window stays and the flag is
                // set; the second close finds it true and closes.
                if (refused) w.close();
                refused = true;
            }
    });
    host.press(frame(), "?Herds");
    host.press(frame(), "?BackupRestore");
    EXPECT_TRUE(host.isOpen("Procedure Herds"));
    EXPECT_FALSE(std::filesystem::exists(folder / "backup-ran"));
    // The command used up the refused close, so this one succeeds and the procedure ends before
    // TearDown.
    host.close(host.window("Procedure Herds"));
}

TEST_F(Commands, ARestoreOfAnOlderDataVersionIsUpgradedAfterTheBackupProgram) {
    // The backup program stands in for a restore that brought back data version 3.9.
    const auto program = folder / "VlkBack";
    // The file name has no path, so the script writes into the folder it is run in, DATA001. The
    // doubled backslashes leave the line ends for the shell's printf to produce.
    std::ofstream(program) << "#!/bin/sh\nprintf '[SPECS]\\r\\nVersion=3.9\\r\\n' > Tworx.Ini\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::size_t before = messages.shown().size();
    host.press(frame(), "?BackupRestore");
    // Exactly one message more than before: the missing upgrade program is reported once.
    ASSERT_EQ(messages.shown().size(), before + 1);
    // Without the upgrade program the set stays marked as not upgraded.
    EXPECT_NE(messages.shown().back().box.text.find("VlkConv"), std::string::npos);
    EXPECT_EQ(rt::getIni("SPECS", "Version", "", rt::fromUtf8((folder / "DATA001" / "Tworx.Ini").string())), "3.9");
}

TEST_F(Commands, FontsAreSavedInTheProgramFolderWhateverFolderIsCurrent) {
    struct Case {
        long save;
        bool inProgramFolder;
    };
    for (const Case c : {Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE(c.save);
        // The first pass writes this file, so it must go or the second pass would find the old
        // font name.
        std::filesystem::remove(folder / "mavro.INI");
        // Save becomes 7 in the first case and 6 in the second; only with 7 is the font expected
        // in the file.
        AnyFont().Save = c.save + 4;
        classlib::FontSpec chosen;
        chosen.name = "DejaVu Sans";
        chosen.size = 11;
        host.answerFont(chosen);
        host.press(frame(), "?Fonts");
        // The command writes to the program folder but has to leave the current folder as it was.
        EXPECT_EQ(rt::currentFolder(), folder / "DATA001");
        EXPECT_EQ(rt::getIni("AnyFont", "FontName", "<none>", (folder / "mavro.INI").string()),
                  c.inProgramFolder ? "DejaVu Sans" : "<none>");
        // The file may exist in the data-set folder, as long as it holds no font name.
        EXPECT_FALSE(std::filesystem::exists(folder / "DATA001" / "mavro.INI") &&
                     rt::getIni("AnyFont", "FontName", "", (folder / "DATA001" / "mavro.INI").string()) !=
                         "");
    }
    host.answerFont(std::nullopt);  // cancelled: nothing changes
    host.press(frame(), "?Fonts");
    EXPECT_EQ(AnyFont().Fontname.clipped(), "DejaVu Sans");
}

}  // namespace
}  // namespace shell::testing
