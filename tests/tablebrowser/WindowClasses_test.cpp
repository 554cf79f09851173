// The font and resize classes on the headless host's fixed font metrics, and
// the one-time lock's asking and giving windows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowMetrics.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/PROFONTCLASS.h"
#include "tablebrowser/classes/PROONETIMEPASSWORDCLASS.h"
#include "tablebrowser/classes/PRORESIZECLASS.h"
#include "tests/support/DataSetFolderTest.h"

namespace tablebrowser {
namespace {

using classlib::ControlType;
using classlib::Window;

class WindowClassesTest : public testsupport::DataSetFolderTest {
  protected:
    // A window laid out in "MS Sans Serif" 8: a list with two columns and three styles, and a button.
    void layOut(Window& w) {
        list = w.add(ControlType::List, "?LIST");
        w.setFormat(list, "40L(2)|M~A~@s10@60L(2)|M~B~@s20@");
        w.setPosition(list, 4, 4, 200, 100);
        for (int style = 1; style <= 3; ++style) {
            classlib::ListStyle look;
            look.font = {"Arial", 8, -1, -1, -1};
            w.setListStyle(list, style, look);
        }
        button = w.add(ControlType::Button, "?CLOSE", "Close");
        w.setPosition(button, 160, 110, 40, 14);
        for (classlib::Control& c : w.controls()) c.font = {"MS Sans Serif", 8};
    }
    std::filesystem::path fontSet(const std::string& window) const {
        return folder_ / ("setting_font_" + window + ".xml");
    }
    classlib::HeadlessHost windows;
    int list = 0, button = 0;
};

TEST_F(WindowClassesTest, AFontRescalesFromTheLayoutAndIsKeptPerWindowName) {
    const classlib::CellSize small = classlib::standardCell({"MS Sans Serif", 8});
    const classlib::CellSize large = classlib::standardCell({"Arial", 12});
    ASSERT_EQ(150, small.width);
    ASSERT_EQ(162, small.height);
    {
        Window w("Fonts");
        layOut(w);
        PROFONTCLASS font;
        font.INIT(w, "Fonts");  // nothing kept yet: the set is made with the layout font
        EXPECT_TRUE(std::filesystem::exists(fontSet("Fonts")));
        EXPECT_EQ("MS Sans Serif", font.settings()->VALUE("FontName"));
        EXPECT_EQ("8", font.settings()->VALUE("FontSize"));
        const FONTCONTROLQTYPE& entry = font.FONTCONTROLQ[0];
        EXPECT_EQ(4 * 150 / 100, entry.OLDXPOS);
        EXPECT_EQ(100 * 162 / 100, entry.OLDHEIGHT);
        ASSERT_EQ(2u, entry.LISTCOLUMNQ.size());
        EXPECT_EQ(60 * 150 / 100, entry.LISTCOLUMNQ[1].OLDWIDTH);
        EXPECT_EQ(3u, entry.LISTSTYLEQ.size());

        font.SET("Arial", 12);
        for (int round = 0; round < 3; ++round)
            font.SET(round % 2 ? "Arial" : "ARIAL", 12);  // no change at all
        EXPECT_EQ(large.width, font.PNEWWIDTH);
        EXPECT_EQ(200 * 150 / 100 * large.width / 150, font.FONTCONTROLQ[0].NEWWIDTH);
        EXPECT_EQ(60 * 150 / 100 * large.width / 150, font.FONTCONTROLQ[0].LISTCOLUMNQ[1].NEWWIDTH);
        EXPECT_EQ("Arial", w[button].font.name);
        EXPECT_EQ(12, w[button].font.size);
        EXPECT_EQ("Arial", w[list].styles[2].font.name);  // a style keeps its name, takes the size
        EXPECT_EQ(12, w[list].styles[2].font.size);
        font.SET("MS Sans Serif", 8);
        EXPECT_EQ(font.FONTCONTROLQ[0].OLDWIDTH, font.FONTCONTROLQ[0].NEWWIDTH);  // no rounding piles up
        font.SET("Courier New", 10);
    }
    // The next opening takes the font the window closed with.
    Window again("Fonts");
    layOut(again);
    PROFONTCLASS font;
    font.INIT(again, "Fonts");
    EXPECT_EQ("Courier New", font.FONTNAME);
    EXPECT_EQ(10, again[button].font.size);

    // A font handed in by the caller neither reads nor writes a set.
    Window other("Other");
    layOut(other);
    PROFONTCLASS given;
    given.INIT(other, "Other", "Arial", 9);
    EXPECT_EQ(nullptr, given.settings());
    EXPECT_FALSE(std::filesystem::exists(fontSet("Other")));
    EXPECT_EQ(9, other[list].font.size);
}

TEST_F(WindowClassesTest, OnlyTheFirst255StylesAreKeptAndAMaximisedWindowRefusesTheFontDialog) {
    Window w("Styles");
    layOut(w);
    classlib::ListStyle look;
    look.font = {"Arial", 8, -1, -1, -1};
    w.setListStyle(list, 300, look);
    for (classlib::ListStyle& style : w[list].styles) style.font.name = "Arial";
    PROFONTCLASS font;
    font.INIT(w, "", "MS Sans Serif", 8);
    EXPECT_EQ(255u, font.FONTCONTROLQ[0].LISTSTYLEQ.size());

    w.hostPlaced({0, 0, 800, 600, true});
    font.SELECT();
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("Denied", host.shown()[0].box.caption);
    EXPECT_EQ("Cannot set if window maximized||Reset size and ask again", host.shown()[0].box.text);
    w.hostPlaced({0, 0, 800, 600, false});
    windows.answerFont(classlib::FontSpec{"Arial", 11});
    font.SELECT();
    EXPECT_EQ(11, w[button].font.size);
}

TEST_F(WindowClassesTest, ResizeRulesShareTheChangeOutAndAFixedMinimumHoldsTheControls) {
    Window w("Sized");
    layOut(w);
    const int units = 150;  // pixels of 100 dialog units across at size 8
    w.hostPlaced({0, 0, 300 * units / 100, 200 * 162 / 100, false});
    PRORESIZECLASS rules;
    rules.INIT(w, true, false, false);
    EXPECT_EQ(300, rules.MINWIDTH);
    EXPECT_EQ(300, w.minimumWidth());  // the host never lets it become smaller
    rules.ADDMOVEX(button, 100);
    rules.ADDMOVEY(button, 50);
    rules.ADDRESIZEXY(list, 100, 100);
    rules.ADDRESIZEY(button, 0);  // the same control again: one rule, both moves kept
    ASSERT_EQ(2u, rules.RESIZECONTROLQ.size());

    w.hostPlaced({0, 0, 340 * units / 100, 359, false});  // 221 units down
    rules.RESIZE();
    EXPECT_EQ(40, rules.WIDTHCHANGE);
    EXPECT_EQ(21, rules.HEIGHTCHANGE);
    EXPECT_EQ(200, w[button].x);       // keeps its distance to the right edge
    EXPECT_EQ(110 + 11, w[button].y);  // half of 21, rounded
    EXPECT_EQ(40, w[button].width);    // and its size
    EXPECT_EQ(240, w[list].width);
    EXPECT_EQ(121, w[list].height);

    w.hostPlaced({0, 0, 300 * units / 100, 200 * 162 / 100, false});
    rules.RESIZE();
    EXPECT_EQ(200, w[list].width);
    EXPECT_EQ(100, w[list].height);
    EXPECT_EQ(160, w[button].x);

    // Smaller than at INIT: the least size stands and nothing moves.
    w.hostPlaced({0, 0, 250 * units / 100, 150 * 162 / 100, false});
    rules.RESIZE();
    EXPECT_EQ(0, rules.WIDTHCHANGE);
    EXPECT_EQ(0, rules.HEIGHTCHANGE);
    EXPECT_EQ(200, w[list].width);
}

class OneTimePasswordTest : public WindowClassesTest {
  protected:
    void SetUp() override {
        WindowClassesTest::SetUp();
        lock.RANDOMMIN = 10000;
        lock.RANDOMMAX = 99999;
        lock.PRESTRING = "TestKeyOne";
        lock.POSTSTRING = "TestKeyTwo";
        lock.clock = [this] { return now; };
    }
    // Starts ASK; the window's challenge and its password for `minutes`.
    Window& ask(std::int32_t minutes = 0) {
        windows.start([this] { result = lock.ASK("Browse Any Table") ? 1 : 0; });
        Window& w = windows.window("Onetime Password");
        challenge = std::stoi(rt::trim(windows.screen(w, "?ONETIMEVALUE")));
        password = lock.CALC(challenge, minutes);
        return w;
    }
    PROONETIMEPASSWORDCLASS lock;
    PROONETIMEPASSWORDCLASS::Clock::time_point now{};
    int result = -1;
    std::int32_t challenge = 0, password = 0;
};

TEST_F(OneTimePasswordTest, OnlyThePasswordOfTheChallengeUnlocksAndATimedGrantNeedsNoWindowUntilItEnds) {
    Window& w = ask();
    EXPECT_GE(challenge, 10000);
    EXPECT_LE(challenge, 99999);
    EXPECT_EQ("Onetime password for access to: Browse Any Table", w.control("?WARNINGPROMPT").text);
    EXPECT_FALSE(windows.enabled(w, "?NOOFMINUTES"));
    windows.type(w, "?ONETIMECODE", std::to_string(password + 1));
    windows.press(w, "?CHECKBUTTON");
    ASSERT_EQ(1u, host.shown().size());
    EXPECT_EQ("Try again", host.shown()[0].box.caption);
    EXPECT_EQ("Password incorrect", host.shown()[0].box.text);
    windows.type(w, "?ONETIMECODE", std::to_string(password));
    windows.press(w, "?CHECKBUTTON");
    EXPECT_EQ(1, result);
    EXPECT_FALSE(windows.isOpen("Onetime Password"));

    // Once only: the next ASK asks again; a timed grant of 10 minutes lets ASK through without a window.
    Window& timed = ask(10);
    windows.press(timed, "?PASSWORDTYPE:RADIO2");
    EXPECT_TRUE(windows.enabled(timed, "?NOOFMINUTES"));
    windows.press(timed, "?CHECKBUTTON");  // no minutes yet: nothing else happens
    EXPECT_TRUE(windows.isOpen("Onetime Password"));
    windows.type(timed, "?NOOFMINUTES", "10");
    windows.type(timed, "?ONETIMECODE", std::to_string(password));
    windows.press(timed, "?CHECKBUTTON");
    EXPECT_EQ(1, result);
    now += std::chrono::minutes(10);
    EXPECT_TRUE(lock.ASK("again"));
    EXPECT_EQ(0u, windows.openCount());
    now += std::chrono::seconds(1);
    Window& expired = ask(10);  // offered again for as long
    EXPECT_EQ("2", windows.screen(expired, "?PASSWORDTYPE"));
    EXPECT_EQ("10", rt::trim(windows.screen(expired, "?NOOFMINUTES")));
    windows.press(expired, "?CANCELBUTTON");
    EXPECT_EQ(0, result);
}

TEST_F(OneTimePasswordTest, OnceOnlyHidesTheDurationAndGiveShowsThePasswordOfATypedNumber) {
    lock.ONCEONLY = true;
    Window& w = ask();
    for (const char* hidden :
         {"?PASSWORDTYPE", "?PASSWORDTYPE:RADIO2", "?NOOFMINUTES", "?NOOFMINUTES:PROMPT"})
        EXPECT_FALSE(windows.visible(w, hidden)) << hidden;
    windows.press(w, "?CANCELBUTTON");
    EXPECT_EQ(0, result);

    lock.ONCEONLY = false;
    windows.start([this] { lock.GIVE(); });
    Window& give = windows.window("Onetime Password");
    windows.type(give, "?ONETIMEVALUE", "12345");
    EXPECT_EQ("556527384", rt::trim(windows.screen(give, "?ONETIMECODE")));
    windows.press(give, "?PASSWORDTYPE:RADIO2");
    windows.type(give, "?NOOFMINUTES", "15");
    EXPECT_EQ("1897420458", rt::trim(windows.screen(give, "?ONETIMECODE")));
    windows.press(give, "?CLOSEBUTTON");
    EXPECT_EQ(0u, windows.openCount());
    EXPECT_TRUE(std::filesystem::exists(fontSet("OneTimePassword")));
}

}  // namespace
}  // namespace tablebrowser
