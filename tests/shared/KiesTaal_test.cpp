// The language-choice window: labelled in the highlighted language, the
// choice made current, closing without a choice changes nothing.
#include <gtest/gtest.h>

#include "TranslatorFixture.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowServices.h"

namespace {

using classlib::Window;

class KiesTaal : public sharedtest::TranslatorTest {
  protected:
    void open() {
        host.start([this] { translator.KIESTAAL(); });
    }
    Window& w() {
        for (const char* title : {"Kies Taal", "Choose Language"})
            if (host.isOpen(title)) return host.window(title);
        throw std::logic_error("the language-choice window is not open");
    }
    classlib::HeadlessHost host;
};

TEST_F(KiesTaal, RelabelsByTheHighlightedLanguageAndMakesTheChoiceCurrent) {
    translator.INIT("VLK", folderName(), 1, 1, true, true);
    shared::installTranslator("mavro");
    open();
    EXPECT_EQ(w().title(), "Choose Language");  // the current language's row is highlighted
    EXPECT_EQ(w().control("?TaalLys").selection, 1);
    EXPECT_EQ(w().control("?Kies").text, "&Choose");
    EXPECT_EQ(w().control("?Klaar").text, "Close");
    EXPECT_EQ(w().control("?Tab1").text, "Language");
    EXPECT_NE(w().control("?TaalLys").formatText.find("~Language~"), std::string::npos);

    host.pick(w(), "?TaalLys", 2);
    EXPECT_EQ(w().title(), "Kies Taal");
    EXPECT_EQ(w().control("?Kies").text, "&Kies");
    EXPECT_EQ(w().control("?Klaar").text, "Klaar");
    EXPECT_NE(w().control("?TaalLys").formatText.find("~Taal~"), std::string::npos);
    host.press(w(), "?Kies");
    EXPECT_FALSE(host.isOpen("Kies Taal"));
    EXPECT_EQ(translator.GETTAALNO(), 2);

    // Opened in Afrikaans: no notice, the Afrikaans row highlighted; closing chooses nothing.
    open();
    EXPECT_EQ(w().title(), "Kies Taal");
    host.pick(w(), "?TaalLys", 1);
    host.press(w(), "?Klaar");
    EXPECT_EQ(translator.GETTAALNO(), 2);

    // A double click chooses the row.
    open();
    host.doubleClick(w(), "?TaalLys", 1);
    EXPECT_FALSE(host.isOpen("Choose Language"));
    EXPECT_EQ(translator.GETTAALNO(), 1);
    EXPECT_EQ(messages.shown, std::vector<std::string>{});
    classlib::windowServices().translate = nullptr;
}

}  // namespace
