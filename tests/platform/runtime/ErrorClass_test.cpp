/*
 * Checks how numbered messages are filled in, shown and answered. The error object holds the file,
 * key, field and message texts, the runtime holds the last error, and a report puts both into the
 * text of the chosen message. A scripted host records each box and supplies the answers, and the
 * end codes are collected, so a fatal message can be tested without ending the test program. The
 * last test checks that the error status and procedure names are kept apart for each thread.
 */
#include "platform/runtime/ErrorClass.h"

#include <gtest/gtest.h>

#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"
#include "tests/platform/runtime/MessageTestFixture.h"

namespace {

class ErrorClassTest : public ScriptedMessagesTest {
  protected:
    // The error status lives outside the fixture, so it is cleared before and after each test.
    // Otherwise a code set in one test would show up in the texts of the next.
    void SetUp() override {
        ScriptedMessagesTest::SetUp();
        rt::clearError();
    }
    void TearDown() override {
        ScriptedMessagesTest::TearDown();
        rt::clearError();
    }
    rt::ErrorClass errors;
};

TEST_F(ErrorClassTest, MessagesShowTheirTitleAndFilledText) {
    errors.setFile("ZtC10.Tps");
    errors.setKey("C10:KeyAnimalCode");
    errors.setField("The animal type 1=Cow 2=Bull 3=Heifers 4=Other");
    errors.setMessage("'Cow','Bull','Heifers','Other'");
    // The text given here appears inside the first two messages below. The messages without an
    // error part must come out unaffected by it.
    rt::setError(5, "Access Denied");
    struct Case {
        int id;
        const char* title;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {1,
         "Record Retrieval Error",
         {"Error: (Access Denied) attempting to access a record from the ZtC10.Tps file.  Returning to "
          "previous "
          "window."}},
        {4,
         "Record Insert Error",
         {"An error was experienced during the creation of a record.", "File: ZtC10.Tps",
          "Error: Access Denied."}},
        {19,
         "Value Error",
         {"The value of The animal type 1=Cow 2=Bull 3=Heifers 4=Other must be in the list : "
          "'Cow','Bull','Heifers','Other'."}},
        {15,
         "Duplicate Key Error",
         {"Adding this record creates a duplicate entry for the key: 'Cow','Bull','Heifers','Other'"}},
        {33, "Invalid Key", {"ZtC10.Tps key file is invalid. Key must be rebuilt."}},
        {rt::Msg::InvalidRequest, "Invalid Request", {"This form cannot be used to insert a record"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errors.report(c.id), rt::ErrorResponse::Ok) << c.id;
        const auto& shown = host.shown().back();
        EXPECT_EQ(shown.box.caption, c.title) << c.id;
        EXPECT_EQ(shown.box.lines, c.lines) << c.id;
        EXPECT_EQ(shown.box.buttons, (std::vector<std::string>{"OK"})) << c.id;
    }
    // None of these messages may end the program, however many are shown.
    EXPECT_TRUE(endCodes.empty());
}

TEST_F(ErrorClassTest, QuestionsAskYesOrNo) {
    errors.setFile("ZtA10.Tps");
    errors.setKey("A10:KeyNumber");
    rt::setError(40, "Record Is Already Locked");
    // The answer is queued before the question is asked, because report() returns only once it has
    // one.
    host.answer("No");
    EXPECT_EQ(errors.report(rt::Msg::AutoIncrementError), rt::ErrorResponse::No);
    EXPECT_EQ(host.shown().back().box.lines,
              (std::vector<std::string>{"Attempts to automatically number this record have failed.",
                                        "File: ZtA10.Tps", "Key: A10:KeyNumber",
                                        "Error: Record Is Already Locked.", "Try Again?"}));
    EXPECT_EQ(host.shown().back().box.buttons, (std::vector<std::string>{"Yes", "No"}));
    // No answer is queued for this second question, and it comes back as Yes.
    EXPECT_EQ(errors.report(rt::Msg::ConfirmDelete), rt::ErrorResponse::Yes);
}

TEST_F(ErrorClassTest, FatalAddsThePromptAndEndsTheProgram) {
    rt::setError(47, "Invalid Record Declaration", "12", "Bad header");
    // The file name is passed with the call, so no setFile is needed before it. The call returns
    // Ended here because the end of the program is only recorded.
    EXPECT_EQ(errors.reportFile(rt::Msg::InvalidFile, "ZtS01.Tps"), rt::ErrorResponse::Ended);
    EXPECT_EQ(endCodes, (std::vector<int>{1}));
    EXPECT_EQ(
        host.shown().back().box.text,
        "ZtS01.Tps has an invalid File structure.|Error: 47 - Invalid Record Declaration|FileError: 12 - Bad "
        "header|  Press OK to end this application");
    EXPECT_EQ(host.shown().back().box.caption, "Invalid File");
}

TEST_F(ErrorClassTest, ValuesAreNeverExpandedTwice) {
    rt::setError(2, "File Not Found");
    // The file name itself looks like a placeholder. It must stay as it is: a second pass over the
    // filled text would turn it into "File Not Found.tps". A percent sign that starts no known
    // name stays too.
    errors.setFile("%ErrorText.tps");
    EXPECT_EQ(errors.fill("File %File could not be opened.  Error: %ErrorText. 100%"),
              "File %ErrorText.tps could not be opened.  Error: File Not Found. 100%");
}

TEST_F(ErrorClassTest, AddedMessagesReplaceOrExtendTheTable) {
    errors.addMessage(
        {17, rt::Severity::Notice, "Value Error", "The value of %Field must be in the list : %Message."});
    ASSERT_NE(errors.find(17), nullptr);
    // Reporting code finds messages by number, so a text in another language can be supplied under
    // the same number.
    errors.addMessage({28, rt::Severity::Notice, "Geen rekords", "Daar is geen rekords nie."});
    EXPECT_EQ(errors.find(28)->title, "Geen rekords");
    EXPECT_EQ(errors.find(99), nullptr);
}

TEST_F(ErrorClassTest, ErrorStatusAndProcedureNamesBelongToTheirThread) {
    rt::setError(33, "Invalid Key");
    errors.setProcedureName("Main");
    std::vector<std::string> seen;
    // The returned function runs after this call has ended, so it copies the name. The list and
    // the error object are shared by reference.
    auto procedure = [&](std::string name) {
        return [&, name] {
            seen.push_back(name + " starts with code " + std::to_string(rt::errorCode()));
            errors.setProcedureName(name);
            // Yielding lets the other procedure set its own name in between. With one shared list
            // of names the two would mix.
            rt::yield();
            errors.setProcedureName(name + "Form");
            rt::yield();
            // A call without a name drops the latest one, so the name set before the form is
            // current again.
            errors.setProcedureName();
            seen.push_back(errors.procedureName());
            errors.setProcedureName();
        };
    };
    rt::start(procedure("BrowseAnimals"));
    rt::start(procedure("BrowseSires"));
    rt::runUntilIdle();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"BrowseAnimals starts with code 0", "BrowseSires starts with code 0",
                                        "BrowseAnimals", "BrowseSires"}));
    // Both procedures have finished, and the main thread still has the name and code it set before
    // they started.
    EXPECT_EQ(errors.procedureName(), "Main");
    EXPECT_EQ(rt::errorCode(), 33);
    errors.setProcedureName();
    EXPECT_EQ(errors.procedureName(), "");
}

}  // namespace
