// The export step of "Convert &Data": the export program TnOms run from the
// program folder with the data folder as its one argument, its exit code and
// the freshness of its tables checked; without it, the folder the user names;
// and the question on missing tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "legacy/common/ProgramMain.h"
#include "legacy/legconv/Legconv.h"
#include "tests/legacy/legconv/TarnHoltFixture.h"

namespace {

namespace fs = std::filesystem;
using tarnholt::writeTable;

// Runs exportTables against a small shell script standing in for the export program, steered by
// two environment variables: the exit code and whether it touches the tables. The fixture points
// the global program state at a program folder and a data folder, both with blanks in their names,
// and puts a single table in the data folder. Each case then sets the script, the age of the
// tables and the queued answers before the call, and afterwards checks the result, the last
// message and the recorded argument.
class TnOmsTest : public tarnholt::TarnHoltTest {
  protected:
    void SetUp() override {
        TarnHoltTest::SetUp();
        program_ = folder_ / "program folder";
        data_ = folder_ / "herd with blanks";
        fs::create_directories(program_);
        fs::create_directories(data_);
        legacy::programState().programFolder = program_.string();
        legacy::programState().dataFolder = data_.string();
        // Only CONA11 is written, so a run that gets as far as the check for missing tables always
        // has some to ask about.
        writeTable(data_.string(), legconv::CONA11, {{{"LIDNOMMER", "M1"}}});
    }
    // An old export left in the data folder.
    void ageTables() {
        for (const auto& entry : fs::directory_iterator(data_))
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(48));
    }
    void TearDown() override {
        // The environment belongs to the whole process, so values left set would reach later
        // tests.
        unsetenv("TNOMS_CODE");
        unsetenv("TNOMS_TOUCH");
        TarnHoltTest::TearDown();
    }
    void installExportProgram() {
        const fs::path script = program_ / "TnOms";
        // Each argument goes on a line of its own, so a path split at its blanks would show as
        // several lines. The temporary stream closes at the end of this statement, before the
        // script is run.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\n"
                                 "[ -n \"$TNOMS_TOUCH\" ] && touch \"$1\"/*.dbf\n"
                                 "exit ${TNOMS_CODE:-0}\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    // If the script never ran there is no file to read and the text is empty, which fails the
    // comparison.
    std::string arguments() const {
        std::ifstream in(program_ / "arguments");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path program_, data_;
};

TEST_F(TnOmsTest, ExitCodeFreshnessFolderChoiceAndMissingTables) {
    struct Case {
        const char* label;
        bool program;
        const char* code;
        bool touches;
        std::vector<std::string> answers;  // the questions' answers in turn
        std::optional<std::string> result;
        std::string lastMessageStart;
    };
    const std::string data = data_.string();
    // The first case touches the tables and still fails, so the exit code outweighs freshness. The
    // second exits with 0 but leaves the tables 48 hours old, which raises a question. The last
    // names the chosen folder in its message, showing that this folder is the one checked.
    const std::vector<Case> cases = {
        {"export fails", true, "3", true, {}, std::nullopt,
         "The export program TnOms ended with code 3; nothing was converted"},
        {"stale tables declined", true, "0", false, {"No"}, std::nullopt, "These tables were not written"},
        {"fresh tables, some missing, go on", true, "0", true, {"Yes"}, data, "These tables are not in " + data},
        {"no export program, missing declined", false, "0", false, {"No"}, std::nullopt,
         "These tables are not in " + exported_},
    };
    classlib::Window frame("Convert Tarn Holt 5.6 to Kovantra / Skakel Tarnvee 5.6 om na Kovantri");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removing a file that is not there is no error. Clearing both files and ageing the tables
        // again keeps one case's script, recorded argument and touched times out of the next.
        fs::remove(program_ / "TnOms");
        fs::remove(program_ / "arguments");
        ageTables();
        if (c.program) installExportProgram();
        setenv("TNOMS_CODE", c.code, 1);
        if (c.touches) {
            setenv("TNOMS_TOUCH", "1", 1);
        } else {
            unsetenv("TNOMS_TOUCH");
        }
        // The folder is only asked for when there is no export program, so only then is an answer
        // queued.
        if (!c.program) host_.answerFolder(exported_);
        host.clear();
        for (const std::string& answer : c.answers) host.answer(answer);
        EXPECT_EQ(legconv::exportTables(frame), c.result);
        ASSERT_FALSE(host.shown().empty());
        // A search pinned to position 0 is a test of how the text starts; the message may go on
        // after that.
        EXPECT_EQ(host.shown().back().box.text.rfind(c.lastMessageStart, 0), 0u) << host.shown().back().box.text;
        // An answer left over would mean that an expected question was never asked.
        EXPECT_EQ(host.pendingAnswers(), 0u);
        // One argument, the data folder, blanks and all.
        if (c.program) {
            EXPECT_EQ(arguments(), data + "\n");
        }
    }
}

}  // namespace
