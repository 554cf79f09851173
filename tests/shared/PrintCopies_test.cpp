// The copies prompt through the headless host.
#include <gtest/gtest.h>

#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowRequests.h"
#include "shared/PrintCopies.h"

namespace {

// With nothing typed the answer is 1, and a typed 0 comes back as 0, not as the default. The close
// box keeps what was typed, so 3 is still answered.
TEST(PrintCopies, AnswersTheNumberInTheFieldHoweverTheWindowCloses) {
    struct Case {
        const char* typed;  // nullptr: nothing typed
        bool closeBox;
        std::int16_t copies;
    } cases[] = {{nullptr, false, 1}, {"0", false, 0}, {"3", true, 3}, {"12", false, 12}};
    for (const Case& c : cases) {
        classlib::HeadlessHost host;
        std::int16_t copies = -1;
        int request = -1, response = -1;
        host.start([&] {
            // A request is set on purpose, to see that the prompt resets it to 0.
            classlib::GlobalRequest() = classlib::SelectRecord;
            copies = shared::fcPrintCopies();
            request = classlib::GlobalRequest();
            response = classlib::GlobalResponse();
        });
        classlib::Window& w = host.window("Print Copies");
        if (c.typed) host.type(w, "?LOC:COPIES", c.typed);
        if (c.closeBox)
            host.close(w);
        else
            host.press(w, "?OK");
        EXPECT_EQ(copies, c.copies) << (c.typed ? c.typed : "");
        EXPECT_EQ(request, 0);
        // The response is RequestCancelled even after OK, so a caller must go by the number
        // returned and not by the response.
        EXPECT_EQ(response, classlib::RequestCancelled);
    }
}

}  // namespace
