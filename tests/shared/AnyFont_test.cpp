#include "shared/AnyFont.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/runtime/IniFile.h"
#include "shared/Globals.h"

namespace {

using classlib::ControlType;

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
    EXPECT_EQ(prompt.size, 0);
    EXPECT_EQ(prompt.style, 700);
    EXPECT_EQ(form.window[form.coloured].font.colour, 255);  // its own colour stays
    EXPECT_EQ(form.window[form.coloured].font.name, "DejaVu Sans");
    EXPECT_TRUE(form.window[form.menu].font.name.empty());        // menus keep theirs
    EXPECT_TRUE(form.window[form.toolButton].font.name.empty());  // so does the tool bar
    adapter.KILL(form.window);
    EXPECT_FALSE(adapter.INITED);
    EXPECT_TRUE(form.window[form.prompt].font.name.empty());
    EXPECT_EQ(form.window[form.coloured].font.colour, 255);

    FontForm disabled;
    adapter.DISABLE();
    adapter.SETWINDOW(disabled.window, user);
    EXPECT_FALSE(adapter.INITED);
    EXPECT_TRUE(disabled.window[disabled.prompt].font.name.empty());
}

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
    font.Save = 1;
    font.SaveName = named;
    font.SaveSection = "Screen";
    font.FontSize = 14;
    ASSERT_TRUE(shared::saveFontSettings(settings));
    EXPECT_EQ(rt::getIni("Screen", "FontSize", "", named), "14");
    EXPECT_EQ(settings.fetch("Screen", "FontSize"), "");
    font.Save = 2;  // nothing saved
    font.FontSize = 20;
    ASSERT_TRUE(shared::saveFontSettings(settings));
    EXPECT_EQ(rt::getIni("Screen", "FontSize", "", named), "14");

    // Reading: once per process, missing keys keep their values.
    shared::AnyFont() = shared::AnyFontSettings();
    ASSERT_TRUE(settings.update("AnyFont", "Disable", "1"));
    shared::readFontSettings(settings);
    EXPECT_EQ(font.Fontname.clipped(), "Liberation Serif");
    EXPECT_EQ(font.FontSize, 11);
    EXPECT_EQ(font.Disable, 1);
    EXPECT_EQ(font.Save, 7);
    ASSERT_TRUE(settings.update("AnyFont", "FontSize", "30"));
    shared::readFontSettings(settings);
    EXPECT_EQ(font.FontSize, 11);
    shared::publishFontSettings();
    EXPECT_TRUE(classlib::windowServices().fontAdapterDisabled);
    EXPECT_EQ(classlib::windowServices().font.name, "Liberation Serif");
    classlib::windowServices().fontAdapterDisabled = false;
    classlib::windowServices().font = {};
}

}  // namespace
