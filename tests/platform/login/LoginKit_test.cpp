/*
 * Drives the login kit from first user to logout through a scripted user interface and a clock
 * that the tests move by hand. A test queues what the user will type, calls the kit, then checks
 * the returned session or message together with the prompts and messages the interface recorded.
 * Session 0 means nobody is logged in, and an administrative call returns nullopt on success or
 * the reason for its refusal. Most tests begin with withUsers(), which creates the supervisor
 * boss, logs him in and has him add anna; his session must come first because only a supervisor
 * may add users.
 */
#include "platform/login/LoginKit.h"

#include "KitFixture.h"

#include <gtest/gtest.h>

#include "platform/runtime/IniFile.h"
#include "platform/runtime/Text.h"

namespace login::testing {
namespace {

using LoginKitTest = KitFixture;

// Expected messages are looked up in English, so this helper only fits tests in which the kit has
// not been switched to another language.
std::string text(MessageId id) {
    return std::string(messageText(id, Language::English));
}

// Three answers are queued: a password that is too short, a pair that differs only in the case of
// its last letter, and a good one. All three must be used up within a single login call.
TEST_F(LoginKitTest, FirstRunAsksForAFirstUserWhoIsASupervisor) {
    ASSERT_TRUE(kit.needsFirstUser());
    ui.firstUsers.push_back(TypedNewUser{"boss", "The Boss", "short", "short"});
    ui.firstUsers.push_back(TypedNewUser{"boss", "The Boss", "long-enough", "long-enougH"});
    ui.firstUsers.push_back(TypedNewUser{"boss", "The Boss", "long-enough", "long-enough"});

    const Session session = kit.login(kTitle);

    ASSERT_NE(session, 0);
    // Stops here if the count is wrong, since the lines below index the prompts. Each prompt
    // carries the reason the answer before it was refused, so the first has none.
    ASSERT_EQ(ui.firstUserPrompts.size(), 3u);
    EXPECT_EQ(ui.firstUserPrompts[0].title, kTitle);
    EXPECT_EQ(ui.firstUserPrompts[0].message, "");
    EXPECT_EQ(ui.firstUserPrompts[1].message, text(MessageId::PasswordInvalid));
    EXPECT_EQ(ui.firstUserPrompts[2].message, text(MessageId::PasswordsDiffer));
    // Creating the first user also logs him in; he is not asked for his password a second time.
    EXPECT_TRUE(ui.loginPrompts.empty());
    EXPECT_FALSE(kit.needsFirstUser());
    EXPECT_EQ(kit.accessString(session, "Main"), allGranted());
    EXPECT_EQ(kit.appNumQueue().current(), session);

    // The first user can log in again with that password; a second first user is refused.
    EXPECT_NE(logIn("boss", "long-enough"), 0);
    EXPECT_EQ(kit.createFirstUser(newUser("other", "other-pass-1")), MessageId::SupervisorOnly);
}

TEST_F(LoginKitTest, CancellingTheFirstUserLogsNobodyIn) {
    // An empty answer in the queue stands for the user pressing cancel.
    ui.firstUsers.push_back(std::nullopt);
    EXPECT_EQ(kit.login(kTitle), 0);
    EXPECT_TRUE(kit.needsFirstUser());
    EXPECT_EQ(kit.appNumQueue().current(), 0);
}

TEST_F(LoginKitTest, LoginSucceedsOnlyWithTheRightCredentials) {
    const Session boss = withUsers();
    ASSERT_NE(boss, 0);
    EXPECT_EQ(kit.setDisabled(boss, "anna", true), std::nullopt);
    ASSERT_EQ(kit.addUser(boss, newUser("ben", "ben-pass-1")), std::nullopt);

    struct Case {
        const char* name;
        const char* password;
        bool succeeds;
    } const cases[] = {
        {"ben", "ben-pass-1", true},
        {"BEN", "ben-pass-1", true},   // login names ignore case
        {"ben", "BEN-PASS-1", false},  // passwords do not
        {"ben", "", false},
        {"nobody", "ben-pass-1", false},
        {"anna", "anna-pass-1", false},  // disabled
    };
    // The login helper allows a single attempt, so every failure is final and shows its message. A
    // wrong password, an unknown name and a disabled user all give the same text, which does not
    // tell the user which of them it was.
    for (const auto& c : cases) {
        ui.shown.clear();
        const Session session = logIn(c.name, c.password);
        EXPECT_EQ(session != 0, c.succeeds) << c.name << " / " << c.password;
        if (!c.succeeds) {
            EXPECT_EQ(ui.shown, std::vector<std::string>{"Login: " + text(MessageId::LoginFailed)});
        }
    }
}

// The limit is two attempts. A refusal with attempts left is explained in the next prompt; only
// when the attempts run out is a separate message shown, which is what the last number of each
// case counts.
TEST_F(LoginKitTest, TheLoginWindowAsksAgainWithTheReasonUpToItsLimit) {
    withUsers();
    struct Case {
        std::deque<std::optional<Typed>> answers;
        bool succeeds;
        std::size_t prompts;
        std::size_t messages;
    };
    // In the last case the correct third answer is never asked for, because the second failure has
    // already used up the limit.
    const Case cases[] = {
        {{Typed{"anna", "wrong-1"}, Typed{"anna", "anna-pass-1"}}, true, 2, 0},
        {{Typed{"anna", "wrong-1"}, std::nullopt}, false, 2, 0},  // a cancel shows nothing further
        {{Typed{"anna", "wrong-1"}, Typed{"anna", "wrong-2"}, Typed{"anna", "anna-pass-1"}}, false, 2, 1},
    };
    for (const auto& c : cases) {
        ui.loginPrompts.clear();
        ui.shown.clear();
        // Assigning replaces the whole queue, so an answer left over from the case before cannot
        // leak into this one.
        ui.credentials = c.answers;
        EXPECT_EQ(kit.login(kTitle, {2}) != 0, c.succeeds);
        ASSERT_EQ(ui.loginPrompts.size(), c.prompts);
        EXPECT_EQ(ui.loginPrompts[0].message, "");
        EXPECT_EQ(ui.loginPrompts[1].message, text(MessageId::LoginFailed));
        EXPECT_EQ(ui.loginPrompts[1].attempt, 2);
        EXPECT_EQ(ui.loginPrompts[1].maxAttempts, 2);
        EXPECT_EQ(ui.shown.size(), c.messages);
    }
}

// Time moves only when the test adds to the clock, so each wait is probed one second before its
// end and again exactly at its end.
TEST_F(LoginKitTest, FiveFailuresLockAUserForAWaitThatGrowsAndASupervisorCanResetHim) {
    const Session boss = withUsers();
    for (int i = 1; i <= kMaxFailedAttempts; ++i) EXPECT_EQ(logIn("anna", "wrong-pass"), 0);
    EXPECT_EQ(ui.shown.back(), "Login: " + text(MessageId::LoginLocked));

    // The first wait; tries while locked neither succeed nor make it longer.
    clock += kFirstLockSeconds - 1;
    // The correct password is refused while the lock lasts. This try must not extend the wait, or
    // the login one second later would fail.
    EXPECT_EQ(logIn("anna", "anna-pass-1"), 0);
    EXPECT_EQ(ui.shown.back(), "Login: " + text(MessageId::LoginLocked));
    clock += 1;
    EXPECT_NE(logIn("anna", "anna-pass-1"), 0);

    // Failing on after a wait doubles the next one.
    for (int i = 1; i <= kMaxFailedAttempts; ++i) logIn("anna", "wrong-pass");
    // The successful login above cleared the count, so this run of failures starts from the first
    // wait again.
    clock += kFirstLockSeconds;
    // The wait is over but the failures still count, so a single wrong password is enough to lock
    // again, this time for twice as long.
    EXPECT_EQ(logIn("anna", "wrong-pass"), 0);
    clock += 2 * kFirstLockSeconds - 1;
    EXPECT_EQ(logIn("anna", "anna-pass-1"), 0);
    clock += 1;
    EXPECT_NE(logIn("anna", "anna-pass-1"), 0);

    // A supervisor's new password lifts a lock at once.
    for (int i = 1; i <= kMaxFailedAttempts; ++i) logIn("anna", "wrong-pass");
    // Session 0 belongs to nobody, so this shows that a reset without a supervisor's session is
    // refused.
    const Session anna = 0;
    EXPECT_EQ(kit.setPassword(anna, "anna", Secret("anna-pass-2"), Secret("anna-pass-2")),
              MessageId::SupervisorOnly);
    // The clock has not moved since the lock, so the login that follows can only succeed because
    // the reset lifted it.
    EXPECT_EQ(kit.setPassword(boss, "anna", Secret("anna-pass-2"), Secret("anna-pass-2")), std::nullopt);
    EXPECT_NE(logIn("anna", "anna-pass-2"), 0);
}

// Each run stops one failure short of the limit. If the login between them did not clear the
// count, the two runs together would pass the limit and the last login would be refused.
TEST_F(LoginKitTest, ASuccessfulLoginClearsEarlierFailures) {
    withUsers();
    for (int i = 1; i < kMaxFailedAttempts; ++i) logIn("anna", "wrong-pass");
    EXPECT_NE(logIn("anna", "anna-pass-1"), 0);
    for (int i = 1; i < kMaxFailedAttempts; ++i) logIn("anna", "wrong-pass");
    EXPECT_NE(logIn("anna", "anna-pass-1"), 0);
}

// A supervisor whom nobody else can reset gets a shorter wait, otherwise wrong guesses could keep
// the only administrator out for the longest lock time.
TEST_F(LoginKitTest, TheLastSupervisorNeverWaitsLongerThanAQuarterOfAnHour) {
    const Session boss = withUsers();
    struct Case {
        const char* what;
        bool anotherSupervisor;
        bool inAfterTheQuarter;
    } cases[] = {
        {"the only supervisor", false, true},
        {"one whom another supervisor can reset", true, false},
    };
    // The order of the cases matters: the second adds chief, who stays in the store, so boss is
    // the only supervisor in the first case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.anotherSupervisor) {
            ASSERT_EQ(kit.addUser(boss, newUser("chief", "chief-pass-1", true)), std::nullopt);
        }
        // Many failures, each after the wait before it: the wait has grown past a quarter of an hour.
        for (int i = 0; i < kMaxFailedAttempts + 10; ++i) {
            // Moving past the longest possible lock before each try makes every wrong password
            // count as a new failure; tries made during a lock would not lengthen the wait.
            clock += kLongestLockSeconds;
            logIn("boss", "wrong-pass");
        }
        // One second before the shorter limit both cases are still locked; at the limit only the
        // lone supervisor gets in, and the other has to wait for the full lock.
        clock += kLastSupervisorRetrySeconds - 1;
        EXPECT_EQ(logIn("boss", "boss-pass-1"), 0);
        clock += 1;
        EXPECT_EQ(logIn("boss", "boss-pass-1") != 0, c.inAfterTheQuarter);
        clock += kLongestLockSeconds;
        EXPECT_NE(logIn("boss", "boss-pass-1"), 0);  // never for good
    }
}

// The kit keeps a list of sessions with the newest in front, and the front one is current. Logging
// out removes one entry, so the session before it becomes current again.
TEST_F(LoginKitTest, SessionsAreKeptNewestFirstAndLogoutMakesThePreviousCurrent) {
    const Session boss = withUsers();
    const Session anna = logIn("anna", "anna-pass-1");
    ASSERT_NE(anna, 0);
    EXPECT_NE(anna, boss);
    EXPECT_EQ(kit.appNumQueue().current(), anna);

    EXPECT_EQ(logIn("anna", "wrong"), 0);  // a failed login stores no 0
    EXPECT_EQ(std::vector<Session>(kit.appNumQueue().entries().begin(), kit.appNumQueue().entries().end()),
              (std::vector<Session>{anna, boss}));

    kit.logout(anna);
    EXPECT_EQ(kit.appNumQueue().current(), boss);
    EXPECT_EQ(kit.accessString(anna, "Main"), "");  // the ended session has no rights
    EXPECT_FALSE(kit.mayRun(anna, "Main"));
    // Ending session 0 or one that has already ended changes nothing; in particular it must not
    // remove boss's session.
    kit.logout(0);
    kit.logout(anna);
    EXPECT_EQ(kit.appNumQueue().current(), boss);
    kit.logout(boss);
    EXPECT_EQ(kit.appNumQueue().current(), 0);
}

// Follows a right from the editor to the check: the kit hands the editor every user's entry, the
// editor returns the changed ones, and mayRun then answers from what was stored.
TEST_F(LoginKitTest, MainIsGrantedPerUserThroughTheEditor) {
    const Session boss = withUsers();
    const Session anna = logIn("anna", "anna-pass-1");
    // A live session without rights gives a full string of zeros, whereas an ended session gives
    // an empty string.
    EXPECT_EQ(kit.accessString(anna, "Main"), fullWidth(""));  // new users have no rights
    EXPECT_FALSE(kit.mayRun(anna, "Main"));

    const auto rightNames = rightNamesFromText("Access" + std::string(250, '|'));
    // Stands in for the editor window and returns only anna's entry; users left out of the answer
    // keep the rights they had.
    ui.editor = [](const AccessEditRequest& request) {
        std::vector<AccessEntry> changed;
        for (auto entry : request.users)
            if (entry.loginName == "anna") {
                // A short string is enough: missing places are filled with zeros, so "1" is read
                // back as "1" followed by 250 zeros.
                entry.access = "1";
                changed.push_back(entry);
            }
        return changed;
    };
    EXPECT_EQ(kit.editAccess(boss, "Main", rightNames), std::nullopt);

    ASSERT_EQ(ui.editorRequests.size(), 1u);
    // This refers into the interface's own list, so another edit while it is in use could leave it
    // dangling.
    const auto& request = ui.editorRequests[0];
    EXPECT_EQ(request.procedure, "Main");
    EXPECT_EQ(request.rightNames.size(), kAccessPlaces);
    EXPECT_EQ(request.rightNames[0], "Access");
    ASSERT_EQ(request.users.size(), 2u);
    EXPECT_EQ(request.users[1].access, fullWidth(""));

    EXPECT_TRUE(kit.mayRun(anna, "Main"));
    EXPECT_TRUE(kit.mayRun(anna, "MAIN"));  // procedure names ignore case
    EXPECT_EQ(kit.accessString(anna, "Main"), fullWidth("1"));
    EXPECT_FALSE(kit.mayRun(anna, "BrowseAnimals"));

    // Rights belong to the application they were given in.
    kit.configure(setupFor("vlkconv"));
    // The store and the session are the same, but under the new application name anna has been
    // given nothing. A supervisor needs no grant, so boss may still run it.
    EXPECT_FALSE(kit.mayRun(anna, "Main"));
    EXPECT_TRUE(kit.mayRun(boss, "Main"));
}

// Rights are looked up each time they are asked for, not fixed at login, so disabling a user takes
// effect on a session that is already open.
TEST_F(LoginKitTest, ADisabledUsersSessionLosesItsRights) {
    const Session boss = withUsers();
    const Session anna = logIn("anna", "anna-pass-1");
    ui.editor = [](const AccessEditRequest& request) {
        auto entries = request.users;
        for (auto& entry : entries) entry.access = "1";
        return entries;
    };
    kit.editAccess(boss, "Main", std::vector<std::string>{"Access"});
    // The result of editAccess is not checked above, so this makes sure the right was really
    // granted; otherwise the final check would pass for the wrong reason.
    ASSERT_TRUE(kit.mayRun(anna, "Main"));
    EXPECT_EQ(kit.setDisabled(boss, "anna", true), std::nullopt);
    EXPECT_FALSE(kit.mayRun(anna, "Main"));
}

TEST_F(LoginKitTest, TheEditorIsRefusedToUsersWhoAreNotSupervisors) {
    withUsers();
    const Session anna = logIn("anna", "anna-pass-1");
    // This editor would grant everything if it were opened, so a missing check would show both in
    // the recorded requests and in anna's rights.
    ui.editor = [](const AccessEditRequest& request) {
        auto entries = request.users;
        for (auto& entry : entries) entry.access = "1";
        return entries;
    };
    // Covers an ordinary user, no session at all and a number that was never given out; all three
    // get the same refusal.
    for (Session session : {anna, Session{0}, Session{999}}) {
        ui.shown.clear();
        EXPECT_EQ(kit.editAccess(session, "Main", std::vector<std::string>{"Access"}),
                  MessageId::SupervisorOnly);
        EXPECT_EQ(ui.shown, std::vector<std::string>{"Login: " + text(MessageId::SupervisorOnly)});
    }
    EXPECT_TRUE(ui.editorRequests.empty());
    EXPECT_FALSE(kit.mayRun(anna, "Main"));
}

TEST_F(LoginKitTest, TheEditorStoresNothingWhenAnEntryIsInvalid) {
    const Session boss = withUsers();
    const Session anna = logIn("anna", "anna-pass-1");
    // One string holds a character that is not allowed, the other is one place longer than the 251
    // that exist.
    for (const std::string& bad : {std::string("1x"), std::string(252, '1')}) {
        ui.editor = [bad](const AccessEditRequest& request) {
            auto entries = request.users;
            // A valid entry precedes the bad one, and still the edit as a whole is refused.
            entries[0].access = "1";
            entries[1].access = bad;
            return entries;
        };
        EXPECT_EQ(kit.editAccess(boss, "Main", std::vector<std::string>{"Access"}),
                  MessageId::AccessStringInvalid);
        EXPECT_FALSE(kit.mayRun(anna, "Main"));
    }
    // The entry names a user number that is not in the store, as when an editor hands back
    // something it was not given.
    ui.editor = [](const AccessEditRequest&) {
        return std::vector<AccessEntry>{{4242, "ghost", "", false, false, "1"}};
    };
    EXPECT_EQ(kit.editAccess(boss, "Main", std::vector<std::string>{"Access"}), MessageId::NoSuchUser);
    // Too many right names is a mistake in the calling program, not in what a user typed, so it
    // throws instead of returning a message.
    EXPECT_THROW(kit.editAccess(boss, "Main", std::vector<std::string>(252, "x")), std::invalid_argument);
}

// The supervisor's standing is checked before the editor opens and again before its answer is
// stored, because the window may stay open for a long time.
TEST_F(LoginKitTest, AnEditorWhoLosesHisStandingMeanwhileChangesNothing) {
    const Session boss = withUsers();
    // The second supervisor is needed so that boss can be disabled at all; the last one is
    // protected.
    ASSERT_EQ(kit.addUser(boss, newUser("chief", "chief-pass-1", true)), std::nullopt);
    const Session chief = logIn("chief", "chief-pass-1");
    const Session anna = logIn("anna", "anna-pass-1");
    ui.editor = [&](const AccessEditRequest& request) {
        EXPECT_EQ(kit.setDisabled(chief, "boss", true), std::nullopt);  // while the editor is open
        auto entries = request.users;
        for (auto& entry : entries) entry.access = "1";
        return entries;
    };
    EXPECT_EQ(kit.editAccess(boss, "Main", std::vector<std::string>{"Access"}), MessageId::SupervisorOnly);
    EXPECT_FALSE(kit.mayRun(anna, "Main"));
}

TEST_F(LoginKitTest, TheKitStartsInTheLanguageItsSettingsFileNames) {
    const std::pair<const char*, Language> cases[] = {{"Afrik.Irf", Language::Afrikaans},
                                                       {"Eng.Irf", Language::English}};
    for (const auto& [file, expected] : cases) {
        // The settings file lies in the store folder and is read by configure, so it has to be
        // written before that call.
        ASSERT_TRUE(rt::putIni("SecWin", "LanguageFile", file, rt::fromUtf8((folder / "Secwin.Ini").string())));
        kit.configure(setupFor("Kovantra v3"));
        EXPECT_EQ(kit.language(), expected) << file;
    }
}

TEST_F(LoginKitTest, MessagesFollowTheKitLanguage) {
    // The language may change at any time and applies from the next message on, including the
    // title before the colon.
    kit.setLanguage(languageFromFileName("Afrik.Irf"));
    kit.showMessage(MessageId::AccessRestricted);
    kit.setLanguage(languageFromFileName("Eng.Irf"));
    kit.showMessage(MessageId::AccessRestricted);
    EXPECT_EQ(ui.shown, (std::vector<std::string>{
                            "Aanmelding: Jy het nie toegang tot hierdie deel van die program nie.",
                            "Login: You do not have access to this part of the program.",
                        }));
}

TEST_F(LoginKitTest, OnlySupervisorsAdministerUsers) {
    const Session boss = withUsers();
    const Session anna = logIn("anna", "anna-pass-1");

    EXPECT_EQ(kit.addUser(anna, newUser("carl", "carl-pass-1")), MessageId::SupervisorOnly);
    EXPECT_EQ(kit.setDisabled(anna, "boss", true), MessageId::SupervisorOnly);

    // The name is already taken although the case differs, since login names are compared without
    // case.
    EXPECT_EQ(kit.addUser(boss, newUser("ANNA", "other-pass-1")), MessageId::LoginNameTaken);
    EXPECT_EQ(kit.addUser(boss, newUser(" carl", "carl-pass-1")), MessageId::LoginNameInvalid);
    // In this line and the next the password is the login name in other letter case, which is
    // refused even though both copies match.
    EXPECT_EQ(kit.addUser(boss, newUser("carl", "CARL")), MessageId::PasswordInvalid);
    EXPECT_EQ(kit.addUser(boss, newUser("carlcarl", "CARLcarl")), MessageId::PasswordInvalid);
    EXPECT_EQ(kit.setDisabled(boss, "nobody", true), MessageId::NoSuchUser);
    EXPECT_EQ(kit.setPassword(boss, "anna", Secret("new-pass-1"), Secret("new-pass-2")),
              MessageId::PasswordsDiffer);

    // The one supervisor cannot be disabled, not even by himself.
    EXPECT_EQ(kit.setDisabled(boss, "boss", true), MessageId::LastSupervisor);
    ASSERT_EQ(kit.addUser(boss, newUser("chief", "chief-pass-1", true)), std::nullopt);
    // With chief present boss is no longer the last supervisor, so he may now disable himself. His
    // open session loses its powers at once, as the next line shows.
    EXPECT_EQ(kit.setDisabled(boss, "boss", true), std::nullopt);
    EXPECT_EQ(kit.setDisabled(boss, "anna", true), MessageId::SupervisorOnly);  // no longer a supervisor
}

// The store stays open until every open has been matched by a close. SetUp made the first open, so
// the one here brings the count to two and the first close must leave the store usable.
TEST_F(LoginKitTest, ClosingIsCountedAndHarmlessWhenClosed) {
    withUsers();
    kit.openStore();  // a second library's open
    kit.closeStore();
    EXPECT_TRUE(kit.storeOpen());
    EXPECT_NE(logIn("anna", "anna-pass-1"), 0);
    kit.closeStore();
    EXPECT_FALSE(kit.storeOpen());
    // Surplus closes must not push the count below zero, or the single openStore further down
    // would not be enough to open the store again.
    kit.closeStore();
    kit.closeStore();
    EXPECT_FALSE(kit.storeOpen());
    // Using the kit with a closed store is a programming error, so it throws and does not look
    // like a failed login.
    EXPECT_THROW(kit.login(kTitle), std::logic_error);

    kit.openStore();  // the users are still there
    EXPECT_FALSE(kit.needsFirstUser());
    EXPECT_NE(logIn("anna", "anna-pass-1"), 0);
}

}  // namespace
}  // namespace login::testing
