/*
 * Checks the font adapter on windows built in memory and on one run by the headless host.
 * SETWINDOW lays a user's font and size factors over the designed controls, SETLISTSTYLES then
 * brings the display styles of lists into line, and KILL puts the designed values back. Further
 * tests cover the registry store, saving and reading the font settings, and the window's own
 * placement and wallpaper. The settings and the window services are shared by the whole process,
 * so tests that change them also reset them.
 */
#include "shared/AnyFont.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/IniFile.h"
#include "shared/Globals.h"

namespace {

using classlib::ControlType;

// A small form with one control for each way the adapter decides: a plain prompt, a prompt with
// its own colour, a menu, and a button whose parent is the tool bar.
struct FontForm {
    FontForm() : window("Fonts") {
        prompt = window.add(ControlType::Prompt, "?Prompt", "&Name:");
        coloured = window.add(ControlType::Prompt, "?Warning", "Departed");
        window[coloured].font.colour = 255;  // set apart from the window's font
        menu = window.add(ControlType::Menu, "?Menu", "&File");
        toolbar = window.add(ControlType::Toolbar, "?Toolbar");
        toolButton = window.add(ControlType::Button, "?Tool", "Insert", toolbar);
    }
    classlib::Window window;
    int prompt = 0, coloured = 0, menu = 0, toolbar = 0, toolButton = 0;
};

// Each -1 in the user's font means "leave this part as designed", so only the name and the style
// 700 may change here.
TEST(AnyFont, AppliesTheUserFontWhereTheDesignedFontIsUsed) {
    FontForm form;
    shared::ANYFONT adapter;
    classlib::FontSpec user;
    user.name = "DejaVu Sans";
    user.size = -1;  // keeps the designed size
    user.colour = -1;
    user.style = 700;
    user.charset = -1;
    adapter.SETWINDOW(form.window, user);
    EXPECT_TRUE(adapter.INITED);
    const classlib::FontSpec& prompt = form.window[form.prompt].font;
    EXPECT_EQ(prompt.name, "DejaVu Sans");
    // The prompt was designed with no size, so the size stays 0 rather than becoming -1.
    EXPECT_EQ(prompt.size, 0);
    EXPECT_EQ(prompt.style, 700);
    EXPECT_EQ(form.window[form.coloured].font.colour, 255);  // its own colour stays
    EXPECT_EQ(form.window[form.coloured].font.name, "DejaVu Sans");
    EXPECT_TRUE(form.window[form.menu].font.name.empty());        // menus keep theirs
    EXPECT_TRUE(form.window[form.toolButton].font.name.empty());  // so does the tool bar
    // KILL gives back the designed font, here an empty name, and clears INITED, so the adapter can
    // take another window afterwards.
    adapter.KILL(form.window);
    EXPECT_FALSE(adapter.INITED);
    EXPECT_TRUE(form.window[form.prompt].font.name.empty());
    EXPECT_EQ(form.window[form.coloured].font.colour, 255);

    FontForm disabled;
    // Once disabled, the adapter ignores SETWINDOW altogether: INITED stays false and the fresh
    // form keeps its fonts.
    adapter.DISABLE();
    adapter.SETWINDOW(disabled.window, user);
    EXPECT_FALSE(adapter.INITED);
    EXPECT_TRUE(disabled.window[disabled.prompt].font.name.empty());
}

// A form with a positioned entry and a list with columns, a line height and
// two display styles.
struct LayoutForm {
    LayoutForm() : window("Layout") {
        entry = window.add(ControlType::Entry, "?Entry");
        window[entry].x = 10, window[entry].y = 20, window[entry].width = 100, window[entry].height = 12;
        fixed = window.add(ControlType::Button, "?Fixed", "OK");
        // Only the left edge and the width are given, the two values that the omit list treats
        // differently in the layout test.
        window[fixed].x = 4, window[fixed].width = 40;
        list = window.add(ControlType::List, "?List");
        window.setFormat(list, "40L(2)|~Code~@s4@60L(2)|~Name~@s20@");
        window[list].lineHeight = 9;
        classlib::ListStyle own;
        // The order is name, size, colour, style, charset. Everything but the charset differs from
        // the user's font in that test, which marks this style as set apart.
        own.font = {"Liberation Serif", 12, 255, 700, 0};
        // Styles are numbered from 1 here but held from index 0, so style 2 is styles[1] in the
        // checks. Setting it also leaves a style 1 with no font of its own.
        window.setListStyle(list, 2, own);  // style 1: the list's own
    }
    classlib::Window window;
    int entry = 0, fixed = 0, list = 0;
};

// Follows one form through scaling, list styles and restoring, with factors chosen so that width
// and height cannot be mixed up unnoticed.
TEST(AnyFont, LayoutInFontUnitsListsAndStylesAndBackAtKill) {
    LayoutForm form;
    shared::ANYFONT adapter;
    // The factors must be in place before SETWINDOW, which multiplies by them: x 10 * 2 = 20, y 20
    // * 1.5 = 30, width 100 * 2 = 200, height 12 * 1.5 = 18.
    adapter._WIDTHFACTOR = 2.0;
    adapter._HEIGHTFACTOR = 1.5;
    const classlib::FontSpec user{"DejaVu Sans", 14, -1, -1, 3};
    // The omit entry holds back the size of the button but not its place: x becomes 4 * 2 = 8
    // while the width stays 40.
    adapter.SETWINDOW(form.window, user, false, {{form.fixed, {true, false}}});
    const classlib::Control& entry = form.window[form.entry];
    EXPECT_EQ((std::vector<int>{entry.x, entry.y, entry.width, entry.height}),
              (std::vector<int>{20, 30, 200, 18}));
    EXPECT_EQ(form.window[form.fixed].x, 8);
    EXPECT_EQ(form.window[form.fixed].width, 40) << "not resized: in the omit list";
    const classlib::Control& list = form.window[form.list];
    // Column widths and the line height keep their designed figures although the factors are 2 and
    // 1.5.
    EXPECT_EQ(list.format.columns[0].width, 40);
    EXPECT_EQ(list.format.columns[1].width, 60);
    EXPECT_EQ(list.lineHeight, 9);
    EXPECT_EQ(list.font.name, "DejaVu Sans");

    // Runs after SETWINDOW, because a style without its own font takes the font the list has by
    // then, size 14 included.
    adapter.SETLISTSTYLES(form.window);
    EXPECT_EQ(list.styles[0].font.name, "DejaVu Sans");  // the list's own font
    EXPECT_EQ(list.styles[0].font.size, 14);
    EXPECT_EQ(list.styles[1].font.name, "Liberation Serif");  // set apart: kept
    EXPECT_EQ(list.styles[1].font.size, 12);
    EXPECT_EQ(list.styles[1].font.colour, 255);
    EXPECT_EQ(list.styles[1].font.charset, 3);  // the designed charset follows the change

    // The references taken above still point at the window's controls, so they now show the
    // restored values.
    adapter.KILL(form.window);
    EXPECT_EQ((std::vector<int>{entry.x, entry.y, entry.width, entry.height}),
              (std::vector<int>{10, 20, 100, 12}));
    EXPECT_EQ(form.window[form.fixed].x, 4);
    EXPECT_TRUE(list.font.name.empty());
    EXPECT_TRUE(list.styles[0].font.name.empty());
    EXPECT_EQ(list.styles[1].font.charset, 0);
    // The adapter's queue of controls must be empty after KILL; otherwise entries of this form
    // would linger when the next one is set.
    EXPECT_TRUE(adapter._CTRLQ.empty());

    // Keeping positions: places stay, sizes still follow the factors.
    LayoutForm kept;
    // The same adapter is used again with its factors unchanged. The last argument keeps
    // positions, so x stays 10 while the width is still 100 * 2 = 200.
    adapter.SETWINDOW(kept.window, user, true);
    EXPECT_EQ(kept.window[kept.entry].x, 10);
    EXPECT_EQ(kept.window[kept.entry].width, 200);
}

// The font refresh event puts an adapted window back in its designed font.
TEST(AnyFont, RefreshEventRestoresTheDesignedFont) {
    // A real window manager is needed here, since the event has to travel through a running window
    // rather than a direct call.
    struct RefreshForm : classlib::WindowManager {
        RefreshForm() : WindowManager("RefreshForm", "Refresh") {
            prompt = window.add(ControlType::Prompt, "?Prompt", "&Name:");
            refresh = window.add(ControlType::Button, "?Refresh", "Refresh");
            SetCloseControl(window.add(ControlType::Button, "?Close", "Close"));
        }
        // The button only posts the event and then lets the base class handle the press as usual;
        // the restoring is left to whatever receives the event.
        classlib::Level TakeAccepted() override {
            if (window.field() == refresh) window.post(2127);
            return WindowManager::TakeAccepted();
        }
        int prompt = 0, refresh = 0;
    };
    classlib::WindowServices& services = classlib::windowServices();
    shared::WindowFontAdapter adapter;
    // The services hold a bare pointer to this local adapter, so it must be set before the window
    // runs and cleared before the test returns.
    services.fontAdapter = &adapter;
    services.font = {"DejaVu Sans", 12, -1, -1, -1};
    classlib::HeadlessHost host;
    RefreshForm* form = nullptr;
    // The form lives inside the started procedure. The pointer is set while it runs and cleared
    // once Run returns, so a null means that no form is open.
    host.start([&] {
        RefreshForm shown;
        form = &shown;
        shown.Run();
        form = nullptr;
    });
    // Stops here if the form did not stay open, as the next lines would follow a null pointer.
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->window[form->prompt].font.name, "DejaVu Sans");
    host.press(form->window, "?Refresh");
    EXPECT_TRUE(form->window[form->prompt].font.name.empty());
    host.press(form->window, "?Close");
    // The services outlive the test, so neither the pointer to the local adapter nor the font may
    // stay behind.
    services.fontAdapter = nullptr;
    services.font = {};
}

TEST(AnyFont, RegistryValuesKeepTheirTypesInTheStore) {
    // The process number in the name keeps two test runs at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kovantra-registry-" + std::to_string(::getpid()));
    // Neither the folder nor "sub" exists yet, and the writes below must still return 0.
    shared::setRegistryStoreFile((folder / "sub" / "registry.ini").string());
    shared::ANYFONT adapter;
    // The value is above 2147483647, the largest signed 32-bit number, hence the 64-bit type.
    constexpr std::int64_t user = 0x80000001;
    // Each case gives the data written and the text expected back. Trailing blanks are dropped but
    // leading ones kept, and "a=b;c" holds characters that have a meaning in an ini file.
    struct Case {
        const char* name;
        const char* data;
        long type;
        const char* read;
    } cases[] = {
        {"Text", "Liberation Sans   ", 1, "Liberation Sans"},
        {"Padded", "  indented", 2, "  indented"},
        {"Bytes", "a=b;c", 3, "a=b;c"},
        {"Number", "1234", 4, "1234"},
        {"Negative", "-5", 5, "-5"},
        {"Wide", "12", 11, "0"},  // a type the store keeps but does not read back
        {"", "default", 1, "default"},
    };
    // All values are written before the first is read, so one that overwrote another would show
    // up.
    for (const Case& c : cases)
        EXPECT_EQ(adapter.PUTREG(user, "Software\\Kovantra\\Fonts", c.name, c.data, c.type), 0);
    for (const Case& c : cases)
        EXPECT_EQ(adapter.GETREG(user, "Software\\Kovantra\\Fonts", c.name), c.read) << c.name;
    // A value that is not found reads as "0", the same text as a type that is not read back.
    EXPECT_EQ(adapter.GETREG(user, "Software\\Kovantra\\Other", "Text"), "0");
    EXPECT_EQ(adapter.GETREG(0x80000002, "Software\\Kovantra\\Fonts", "Text"), "0") << "another root";
    shared::setRegistryStoreFile({});
    std::filesystem::remove_all(folder);
}

// Gives each test a folder and ini file of its own, and resets the shared font settings both
// before and after, so no test sees another's font.
class FontSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("kovantra-anyfont-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        settings.init((folder / "mavro.INI").string());
        shared::AnyFont() = shared::AnyFontSettings();
    }
    void TearDown() override {
        shared::AnyFont() = shared::AnyFontSettings();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    rt::IniClass settings;
};

TEST_F(FontSettings, SavedWhereTheSaveBitsSayAndReadOnce) {
    // A reference to the one shared object, so it also shows the values after that object is reset
    // further down.
    shared::AnyFontSettings& font = shared::AnyFont();
    font.Fontname = "Liberation Serif";
    font.FontSize = 11;
    font.FontColor = 128;
    font.FontStyle = 400;
    font.FontCharset = 0;
    ASSERT_TRUE(shared::saveFontSettings(settings));  // Save 3: the settings object
    EXPECT_EQ(settings.fetch("AnyFont", "FontName"), "Liberation Serif");
    EXPECT_EQ(settings.fetch("AnyFont", "FontSize"), "11");
    EXPECT_EQ(settings.fetch("AnyFont", "FontColor"), "128");

    const std::string named = (folder / "Fonts.ini").string();
    // With 1 the values go to the named file and section only: 14 is found there, while the
    // settings object has nothing under "Screen".
    font.Save = 1;
    font.SaveName = named;
    font.SaveSection = "Screen";
    font.FontSize = 14;
    ASSERT_TRUE(shared::saveFontSettings(settings));
    EXPECT_EQ(rt::getIni("Screen", "FontSize", "", named), "14");
    EXPECT_EQ(settings.fetch("Screen", "FontSize"), "");
    font.Save = 2;  // nothing saved
    font.FontSize = 20;
    // Saving nothing still counts as success, and the file keeps 14 instead of taking 20.
    ASSERT_TRUE(shared::saveFontSettings(settings));
    EXPECT_EQ(rt::getIni("Screen", "FontSize", "", named), "14");

    // Reading: once per process, missing keys keep their values.
    shared::AnyFont() = shared::AnyFontSettings();
    ASSERT_TRUE(settings.update("AnyFont", "Disable", "1"));
    shared::readFontSettings(settings);
    EXPECT_EQ(font.Fontname.clipped(), "Liberation Serif");
    EXPECT_EQ(font.FontSize, 11);
    EXPECT_EQ(font.Disable, 1);
    // The reset object starts with 3 and has 7 after the read. The second read then leaves the
    // size at 11 although 30 is now stored.
    EXPECT_EQ(font.Save, 7);
    ASSERT_TRUE(settings.update("AnyFont", "FontSize", "30"));
    shared::readFontSettings(settings);
    EXPECT_EQ(font.FontSize, 11);
    // Publishing copies the settings into the window services; until then they sit only in the
    // shared object.
    shared::publishFontSettings();
    EXPECT_TRUE(classlib::windowServices().fontAdapterDisabled);
    EXPECT_EQ(classlib::windowServices().font.name, "Liberation Serif");
    classlib::windowServices().fontAdapterDisabled = false;
    classlib::windowServices().font = {};
}

// The window itself under the font change: its minimum size kept in font
// units (KILL lowers one raised since), a maximised window maximised again,
// a centred one put back on its old centre with NOWINDOWSAVE, and the
// wallpaper placement switched as AUTOWALLPAPER says.
TEST(AnyFont, TheWindowItselfKeepsItsMinimumSizeCentreMaximisingAndWallpaper) {
    using classlib::Prop::WallpaperCentred;
    using classlib::Prop::WallpaperTiled;
    const classlib::FontSpec user{"DejaVu Sans", 14, -1, -1, -1};
    {
        classlib::Window w("Centred");
        w.setCentred();
        w.setMinimumSize(200, 120);
        // Stands in for the host reporting x, y, width, height and whether the window is
        // maximised. It comes before SETWINDOW, which needs the old place to ask for recentring.
        w.hostPlaced({100, 80, 400, 300, false});
        shared::ANYFONT adapter;
        adapter.NOWINDOWSAVE = true;
        adapter.AUTOWALLPAPER = WallpaperTiled;
        adapter.SETWINDOW(w, user);
        EXPECT_EQ(w.placeRequest(), classlib::Window::PlaceRequest::Recentre);
        EXPECT_EQ(w.recentreFrom().x, 100);
        EXPECT_EQ(w.recentreFrom().width, 400);
        EXPECT_EQ(w.property(WallpaperTiled), "1");
        EXPECT_EQ(w.minimumWidth(), 200);
        w.setMinimumSize(260, 150);  // raised while the window is open
        adapter.KILL(w);
        EXPECT_EQ(w.minimumWidth(), 200);
        EXPECT_EQ(w.minimumHeight(), 120);
    }
    {
        classlib::Window w("Maximised");
        w.setCentred();
        w.hostPlaced({0, 0, 800, 600, true});
        w.setProperty(WallpaperCentred, "1");
        shared::ANYFONT adapter;
        adapter.NOWINDOWSAVE = true;
        adapter.AUTOWALLPAPER = 0x7CEC;  // both placements off
        adapter.SETWINDOW(w, user);
        EXPECT_TRUE(adapter._MAX);
        // This window is centred too, but being maximised wins: the request is to maximise, not to
        // recentre.
        EXPECT_EQ(w.placeRequest(), classlib::Window::PlaceRequest::Maximize);
        EXPECT_EQ(w.property(WallpaperCentred), "");
    }
    {
        classlib::Window w("Plain");  // not centred: stays where it is; 0 leaves the placement
        w.hostPlaced({100, 80, 400, 300, false});
        w.setProperty(WallpaperTiled, "1");
        shared::ANYFONT adapter;
        adapter.NOWINDOWSAVE = true;
        adapter.SETWINDOW(w, user);
        EXPECT_EQ(w.placeRequest(), classlib::Window::PlaceRequest::None);
        EXPECT_EQ(w.property(WallpaperTiled), "1");
    }
}

}  // namespace
