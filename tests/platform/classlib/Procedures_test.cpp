// The procedure registry: names without regard to case, typed entries that
// only a lookup of the same signature finds, and what a call of a missing
// procedure shows.
#include "platform/classlib/Procedures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"

namespace classlib {
namespace {

// The registry outlasts each test, and tests here count its entries, so whatever a test registers
// has to be removed again. The message host is a member, so the pointer to it is taken back before
// the fixture goes.
struct Procedures : ::testing::Test {
    void SetUp() override { rt::setMessageHost(&messages); }
    void TearDown() override {
        // A test that registers a new name has to add it here. Herds is registered under VLKT2 in
        // one test, so unregistering VLKT1 alone would leave it behind.
        for (const char* name : {"Herds", "PrintStockRegister", "CountHerds", "Replaces"})
            unregisterProcedure(name);
        unregisterLibrary("VLKT1");
        rt::setMessageHost(nullptr);
    }
    // Runs `body` on a logical thread, as the frame's commands run.
    template <class F>
    void onThread(F body) {
        HeadlessHost host;
        host.start(body);
        host.settle();
    }
    rt::ScriptedMessageHost messages;
};

TEST_F(Procedures, NamesAreFoundWithoutRegardToCaseAndReplaced) {
    std::string ran;
    // Only growth is compared, since earlier registrations may already have moved the version on.
    const auto before = proceduresVersion();
    registerProcedure("Herds", [&] { ran = "first"; });
    EXPECT_GT(proceduresVersion(), before);
    for (const char* spelling : {"Herds", "HERDS", "herds", "hErDs"}) {
        SCOPED_TRACE(spelling);
        ASSERT_NE(findProcedure(spelling), nullptr);
        EXPECT_TRUE(isRegistered(spelling));
    }
    // The other spelling replaces the entry instead of adding a second one, so the count below
    // stays at 1.
    registerProcedure("HERDS", [&] { ran = "second"; });
    EXPECT_TRUE(callProcedure("herds"));
    EXPECT_EQ(ran, "second");
    EXPECT_EQ(registeredProcedures().size(), 1u);
    EXPECT_EQ(registeredProcedures()[0].name, "HERDS");  // as last registered

    unregisterProcedure("hErDs");
    EXPECT_EQ(findProcedure("Herds"), nullptr);
    EXPECT_TRUE(registeredProcedures().empty());
    // Looking up a missing name is silent; the message belongs to calling one.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Procedures, TypedEntriesAreFoundOnlyWithTheirOwnSignature) {
    std::int32_t printedFor = 0;
    registerProcedure<void(std::int32_t)>("PrintStockRegister",
                                          [&](std::int32_t date) { printedFor = date; });
    registerProcedure<int(std::uint8_t)>("CountHerds", [](std::uint8_t kind) { return kind * 10; });

    EXPECT_NE(findProcedure<void(std::int32_t)>("printstockregister"), nullptr);
    EXPECT_EQ(findProcedure("PrintStockRegister"), nullptr);  // not a void() entry
    // The signature has to match exactly: a 64-bit argument does not find the 32-bit entry, though
    // the value would convert.
    EXPECT_EQ(findProcedure<void(std::int64_t)>("PrintStockRegister"), nullptr);
    // Asks about the name alone, whatever signature it was registered with.
    EXPECT_TRUE(isRegistered("PrintStockRegister"));

    callProcedure<void(std::int32_t)>("PrintStockRegister", 80000);
    EXPECT_EQ(printedFor, 80000);
    EXPECT_EQ(callProcedure<int(std::uint8_t)>("COUNTHERDS", std::uint8_t{3}), 30);
    const auto listed = registeredProcedures();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_FALSE(listed[0].withoutArguments);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Procedures, AMissingProcedureShowsMessage30AndCancels) {
    // Gives the last case a name that exists, but with an argument, so that a call without one is
    // refused as if it were missing.
    registerProcedure<void(std::int32_t)>("PrintStockRegister", [](std::int32_t) {});
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string named;
    };
    const Case cases[] = {
        {"not registered", [] { EXPECT_FALSE(callProcedure("EditAnimals")); }, "EditAnimals"},
        {"typed, not registered",
         [] { EXPECT_EQ(callProcedure<int(std::uint8_t)>("EditBlup", std::uint8_t{1}), 0); }, "EditBlup"},
        {"registered with another signature", [] { EXPECT_FALSE(callProcedure("PrintStockRegister")); },
         "PrintStockRegister"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        int response = 0;
        onThread([&] {
            GlobalRequest() = SelectRecord;
            // Starts as completed, so that the RequestCancelled seen afterwards can only come from
            // the refused call. The response is copied inside the body, on the thread that made
            // the call.
            GlobalResponse() = RequestCompleted;
            c.call();
            response = GlobalResponse();
        });
        EXPECT_EQ(response, RequestCancelled);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].box.caption, "Procedure not defined");
        EXPECT_EQ(messages.shown()[0].box.text, "The Procedure " + c.named + " has not been defined.");
    }
}

TEST_F(Procedures, ALibrarysEntriesGoTogetherAndARunningOneFinishes) {
    int steps = 0;
    // The entry removes itself while it runs. The second ++steps uses a captured reference after
    // that, so the callable must be kept alive until it returns; steps reaching 2 shows that it
    // ran to the end.
    registerProcedure(
        "Replaces",
        [&] {
            unregisterLibrary("vlkt1");  // the running entry goes with its library
            ++steps;
            // Registered without a library name, and after the library was removed, so it stays.
            registerProcedure("Replaces", [] {});
            ++steps;
        },
        "VLKT1");
    registerProcedure<void(std::int32_t)>(
        "PrintStockRegister", [](std::int32_t) {}, "VLKT1");
    registerProcedure(
        "Herds", [] {}, "VLKT2");
    EXPECT_TRUE(callProcedure("Replaces"));
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(isRegistered("PrintStockRegister"));
    // Herds belongs to VLKT2 and is left alone when VLKT1 goes.
    EXPECT_TRUE(isRegistered("Herds"));
    EXPECT_TRUE(isRegistered("Replaces"));  // as the running procedure registered it again
}

}  // namespace
}  // namespace classlib
