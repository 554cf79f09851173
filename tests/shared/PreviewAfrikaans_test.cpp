// The report preview and its prompt and save windows opened in Afrikaans:
// each is found under its own application and structure and shows its
// Afrikaans texts, with no "Not translated" notice.
#include <gtest/gtest.h>

#include "TranslatorFixture.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowServices.h"
#include "platform/report/PageFile.h"
#include "platform/report/preview/Premiere.h"
#include "platform/runtime/Text.h"

namespace {

using classlib::Window;

// Starts the translator in translating mode with Afrikaans current and writes a page file of one
// text item for the preview to show.
class PreviewInAfrikaans : public sharedtest::TranslatorTest {
  protected:
    void SetUp() override {
        TranslatorTest::SetUp();
        // The numbers are mode 1, which translates, and language 2, Afrikaans. The two flags turn
        // the notices on, so an untranslated structure would show up in the messages.
        translator.INIT("VLK", folderName(), 1, 2, true, true);
        shared::installTranslator("mavro");
        report::Page page;
        page.size = {8268, 11693};
        report::PageItem text;
        text.rect = {1000, 1000, 3000, 200};
        text.text = "Kudde";
        page.items.push_back(text);
        pages.push_back((folder / "page1.kpg").string());
        // The queue holds paths, not pages, so the page must be on disk before the preview starts.
        ASSERT_TRUE(report::writePageFile(pages.back(), page));
    }
    void TearDown() override {
        // The window services outlive this fixture. The hook is taken out before the base class
        // tears down, so that a later window does not call it.
        classlib::windowServices().translate = nullptr;
        TranslatorTest::TearDown();
    }
    report::PageQueue pages;
};

TEST_F(PreviewInAfrikaans, PreviewPromptAndSaveWindowsShowTheirAfrikaansTexts) {
    classlib::HeadlessHost host;
    report::PremierePreviewerOptions options;
    options.PDFFILENAME = (folder / "Kudde.pdf").string();
    // The function borrows the local options by reference, so the preview has to be closed before
    // the test ends.
    host.start([&] { report::Premiere(pages, nullptr, options); });
    Window& preview = host.window("Drukvoorskou");
    EXPECT_EQ(preview.control("?ZOOMIN").text, "Zoem In");
    EXPECT_EQ(preview.control("?SELECTALL").text, "Kies Alle Bladsye");
    EXPECT_EQ(preview.control("?CLOSEBUTTON").text, "&Sluit");
    EXPECT_EQ(preview.control("?FIRSTPAGE").tip, "Gaan na die eerste bladsy (Gebruik 'Home' sleutel)");

    host.press(preview, "?SAVEASPDFBUTTON");
    // The expected texts with accented letters are converted from the UTF-8 of the source to the
    // single-byte form the windows hold.
    Window& get = host.window(rt::fromUtf8("Kry Lêernaam"));
    EXPECT_EQ(get.control("?GETWHAT").text, rt::fromUtf8("Lêernaam"));
    EXPECT_EQ(get.control("?GETWHAT2").text, "Wagwoord");
    EXPECT_EQ(get.control("?CANCELBUTTON").text, "Kanselleer");
    // Nothing is typed: the prompt is accepted as it stands, and the save window follows.
    host.press(get, "?OKBUTTON");
    Window& save = host.window(rt::fromUtf8("Stoor as PDF-lêer"));
    EXPECT_EQ(save.control("?STARTBUTTON").text, "Begin");
    EXPECT_EQ(save.control("?OKBUTTON").text, "Sluit");
    EXPECT_EQ(save.control("?STATE").text, rt::fromUtf8("Lêer geskep"));
    host.press(save, "?OKBUTTON");
    // The popups the preview builds as it goes.
    host.answerPopup(0);
    // The popup's answer is set before the press, because the popup asks for it while the press is
    // being handled.
    host.press(preview, "?PRINTADVANCED");
    EXPECT_EQ(host.asked().back(), "popup: Druk Een Afskrif|Druk Meer Afskrifte");
    host.answerPopup(0);
    host.press(preview, "?PAGESBUTTON");
    EXPECT_EQ(host.asked().back(), "popup: +1 Bladsy (bladsywydte)|1 Bladsy (hele bladsy)");
    host.press(preview, "?CLOSEBUTTON");
    EXPECT_FALSE(host.isOpen("Drukvoorskou"));
    // Every window and popup above has been shown by now, so one missing translation among the
    // windows would have left a notice here.
    EXPECT_EQ(messages.shown, std::vector<std::string>{});
}

}  // namespace
