// The delete question, the fatal user-mark warning and the work-file clearing,
// with the messages answered from a script.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/storage/Connection.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "tests/shared/SharedFixture.h"

namespace {

using namespace dict;

// The helpers work through the dictionary's global record buffers, so a value set by one call
// stays there for the next until something clears it.
class ConfirmationsTest : public sharedtest::DataSetTest {
  protected:
    // Stores one user mark. Clearing first keeps fields not set here from carrying over from the
    // previous mark. The ASSERT ends only this helper, so a failed insert marks the test as failed
    // but does not stop it.
    static void userMark(const char* code, const char* description, bool fatal) {
        Access::ZTU10().ClearBuffer();
        U10().USERMARK = code;
        U10().DESCRIPTION = description;
        U10().THISISFATAL = fatal ? 1 : 0;
        ASSERT_EQ(Access::ZTU10().Insert(), 0);
    }
    // Puts the two codes in the animal buffer alone; no animal record is written, since the check
    // is expected to work from the buffer.
    static void marks(const char* first, const char* second) {
        C10().USERMARKCODE1 = first;
        C10().USERMARKCODE2 = second;
    }
    static long records(FileAccessClass& file) {
        file.UseFile();
        return file.File()->records();
    }
    // Numbers the records from 1, so fillW50(3) stores animals 1, 2 and 3.
    static void fillW50(int count) {
        for (int i = 1; i <= count; ++i) {
            Access::ZTW50().ClearBuffer();
            W50().ANIMALNUMBER = static_cast<std::uint32_t>(i);
            ASSERT_EQ(Access::ZTW50().Insert(), 0);
        }
    }
};

TEST_F(ConfirmationsTest, DeleteAsksInTheUsersLanguageWithNoAsTheDefault) {
    struct Case {
        int language;
        const char* answer;  // nullptr: the default button
        std::uint8_t result;
        const char* caption;
    } cases[] = {
        {1, "Yes", 1, "Confirm Delete"},
        {1, "No", 0, "Confirm Delete"},
        {1, nullptr, 0, "Confirm Delete"},
        {2, "Yes", 1, "Bevestig Skrap"},
    };
    // Clearing the host for each case keeps the count at one and makes shown()[0] the message of
    // this case, not of an earlier one.
    for (const Case& c : cases) {
        host.clear();
        shared::GLO().LANGUAGENO = c.language;
        // With no answer scripted the default button is taken, so the expected 0 of that case is
        // what proves the default to be No.
        if (c.answer) host.answer(c.answer);
        EXPECT_EQ(shared::FCDELETE(), c.result);
        ASSERT_EQ(host.shown().size(), 1u);
        const rt::MessageBox& box = host.shown()[0].box;
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.icon, rt::Icon::Exclamation);
        EXPECT_EQ(box.lines.size(), 2u);
    }
    // Relies on the language 2 case being the last in the table: its message is still in the host
    // after the loop. A case added behind it would change what is compared here. The bar separates
    // the two lines counted above.
    EXPECT_EQ(host.shown()[0].box.text, "U keuse is om die verligte rekord te SKRAP ...|Is u seker?");
}

TEST_F(ConfirmationsTest, FatalMarksWarnOncePerMarkAndOthersStayQuiet) {
    userMark("AM", "Ambulance", true);
    userMark("OK", "Fine", false);
    struct Case {
        const char *first, *second;
        std::uint8_t result;
        std::vector<std::string> texts;
    } cases[] = {
        {"", "", 0, {}},
        {"OK", "ZZ", 0, {}},  // not fatal, not in the file
        {"AM", "", 1, {"This animal is on the AMBULANCE list ...|User Code AM  Ambulance"}},
        {"AM",
         "AM",
         1,
         {"This animal is on the AMBULANCE list ...|User Code AM  Ambulance",
          "This animal is on the AMBULANCE list ...|User Code AM"}},
    };
    // Taken after the marks are inserted, so whatever those inserts left open is part of the
    // baseline, and only an open left behind by the check itself shows as a difference.
    const int opens = Access::ZTU10().OpenCount();
    for (const Case& c : cases) {
        host.clear();
        marks(c.first, c.second);
        // The answer is a flag, not a count: AM in both places shows two messages and still gives
        // 1.
        EXPECT_EQ(shared::FCCHECKUSERMARK(), c.result) << c.first << "/" << c.second;
        std::vector<std::string> texts;
        for (const auto& shown : host.shown()) texts.push_back(shown.box.text);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(Access::ZTU10().OpenCount(), opens);  // opened and closed again
    }
    // The marks on file are unchanged, so only the caption and the fixed wording follow the
    // language; the description Ambulance comes from the record and stays as entered.
    shared::GLO().LANGUAGENO = 2;
    host.clear();
    marks("AM", "");
    EXPECT_EQ(shared::FCCHECKUSERMARK(), 1);
    EXPECT_EQ(host.shown().at(0).box.caption, "Waarskuwing! Dier gemerk met FATAAL");
    EXPECT_EQ(host.shown().at(0).box.text,
              "Hierdie dier is op die AMBULAANS lys ...|Gebruikers Merk AM  Ambulance");
}

TEST_F(ConfirmationsTest, AUserMarkFileThatCannotBeOpenedIsReportedAndTheWorkGoesOn) {
    // Must be written before anything in the test uses the user mark file, so that the check's own
    // open is the one that meets the unreadable content.
    std::ofstream(folder_ / "ZtU10.tps") << "this is no data file";
    marks("AM", "OK");
    EXPECT_EQ(shared::FCCHECKUSERMARK(), 0);
    // Two codes are set but one message is expected: the failure is reported once for the whole
    // check, not once for each code.
    ASSERT_EQ(host.shown().size(), 1u);
    // rfind with position 0 tests for a prefix. The text after the bar is the reason, whose
    // wording is not fixed here; the next check only asks that there is one.
    EXPECT_EQ(host.shown()[0].box.text.rfind("Error opening User Mark file ...|", 0), 0u);
    EXPECT_GT(host.shown()[0].box.text.size(), std::string("Error opening User Mark file ...|").size());
    // A failed open must not be counted, or the file would seem to be in use afterwards.
    EXPECT_EQ(Access::ZTU10().OpenCount(), 0);
}

TEST_F(ConfirmationsTest, ClearingEmptiesTheWorkFileAndLeavesAnEmptyOneAlone) {
    // Both names have to point into the test's own folder before the first call that touches the
    // work files.
    dict::names::W50 = (folder_ / "ZtW50").string();
    dict::names::W51 = (folder_ / "ZtW51").string();
    shared::FCCLEARW50();  // empty: nothing happens
    EXPECT_FALSE(storage::transactionActive());
    fillW50(3);
    // One record in the other work file shows that clearing W50 does not reach W51: it must still
    // count 1 afterwards.
    Access::ZTW51().ClearBuffer();
    W51().ANIMALNUMBER = 9;
    ASSERT_EQ(Access::ZTW51().Insert(), 0);
    shared::FCCLEARW50();
    EXPECT_EQ(records(Access::ZTW50()), 0);
    EXPECT_EQ(records(Access::ZTW51()), 1);
    shared::FCCLEARW51();
    EXPECT_EQ(records(Access::ZTW51()), 0);
    EXPECT_FALSE(storage::transactionActive());
    EXPECT_TRUE(host.shown().empty());
}

// A clearing whose commit cannot be made (another program still reads the
// work file) says so and leaves the list whole, never reporting nothing.
TEST_F(ConfirmationsTest, AClearingThatCannotCommitSaysSoAndKeepsTheList) {
    dict::names::W50 = (folder_ / "ZtW50").string();
    fillW50(3);
    // The file has to be in use before its connection is asked for the path that the second reader
    // opens.
    Access::ZTW50().UseFile();
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(Access::ZTW50().File()->connection()->path().c_str(), &reader), SQLITE_OK);
    // BEGIN alone takes no lock in SQLite. The SELECT starts the read, and the open transaction
    // holds it until the COMMIT below, which is what keeps the clearing from committing.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    host.clear();
    shared::FCCLEARW50();
    // The reader is ended before any check, so a failing ASSERT cannot leave its lock or its
    // handle behind, and the count at the end reads the file without it.
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_FALSE(storage::transactionActive());
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_NE(host.shown()[0].box.text.find("Transaction Error - "), std::string::npos);
    // All three records are back, so the deletes were undone together and not kept in part.
    EXPECT_EQ(records(Access::ZTW50()), 3);
}

}  // namespace
