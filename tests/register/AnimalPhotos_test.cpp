// Animal photos: the preview's scale rules, the preview following the
// highlight (none for a missing, network or non-picture path), the form
// keeping a changed photo's date, dating a new one today, the file dialog's
// cancel emptying the path, and the one delete question.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/Date.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using codetabletest::CodeTableTest;
using Values = std::vector<std::string>;

TEST(PhotoPreview, ScalesToTheBoxWithTwoPlaces) {
    struct Case {
        int width, height, boxWidth, boxHeight, fallback;
        vlk04::PreviewSize size;
    } cases[] = {
        {400, 300, 152, 146, 135, {152, 114}},  // the animal form's box
        {100, 270, 152, 146, 135, {50, 135}},   // too tall: scaled to 135 high
        {200, 400, 167, 136, 136, {68, 136}},   // the photo list's box: 0.34
        {400, 200, 167, 136, 136, {168, 84}},   // 0.4175 rounded to 0.42
        {0, 0, 167, 136, 136, {0, 0}},          // no picture
    };
    for (const Case& c : cases)
        EXPECT_EQ(vlk04::previewSize(c.width, c.height, c.boxWidth, c.boxHeight, c.fallback), c.size)
            << c.width << "x" << c.height;
}

class AnimalPhotosTest : public CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        const std::string picture = (folder_ / "wide.gif").string();
        // A GIF header of 400 x 200, padded past the header's length.
        std::ofstream(picture, std::ios::binary) << std::string("GIF89a\x90\x01\xc8\x00", 10) << std::string(30, '\0');
        std::ofstream(folder_ / "text.gif") << "not a picture";
        photo("80000", picture, "1");
        photo("80001", (folder_ / "missing.gif").string(), "1");
        photo("80002", "//server/share/wide.gif", "0");
        photo("80003", (folder_ / "text.gif").string(), "0");
        add(file::ZTF055, {{"F55:ANIMALNUMBER", "2"}, {"F55:FOTODATUM", "80000"}, {"F55:FILENAAM", "other"}});
    }
    static void photo(const char* date, const std::string& path, const char* active) {
        add(file::ZTF055, {{"F55:ANIMALNUMBER", "1"},
                           {"F55:FOTODATUM", date},
                           {"F55:FILENAAM", path},
                           {"F55:ACTIVEPHOTO", active}});
    }
    Window& photos() {
        return start(vlk04::AnimalPhotos, "Photos for TR1" + std::string(11, ' ') + " - Daisy", 0, [] {
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = 1;
            dict::C10().ANIMALCODE = "TR1";
            dict::C10().NAME = "Daisy";
        });
    }
};

TEST_F(AnimalPhotosTest, ThePreviewFollowsTheHighlightedPhoto) {
    Window& w = photos();
    EXPECT_EQ(shown(w, 2).size(), 4u);  // the other animal's photo is not listed
    const int list = w.find("?Browse:1");
    EXPECT_EQ(w.cellIcon(list, 1, 2), 1);
    EXPECT_EQ(w.cellIcon(list, 3, 2), 0);
    EXPECT_TRUE(host_.visible(w, "?Image"));
    EXPECT_EQ(w[w.find("?Image")].width, 168);
    EXPECT_EQ(w[w.find("?Image")].height, 84);
    for (int row : {2, 3, 4}) {  // missing, network, no picture
        host_.pick(w, "?Browse:1", row);
        EXPECT_FALSE(host_.visible(w, "?Image")) << row;
    }
    host_.pick(w, "?Browse:1", 1);
    EXPECT_TRUE(host_.visible(w, "?Image"));

    host.answer("No");
    host_.press(w, "?Delete");
    EXPECT_EQ(shown(w, 2).size(), 4u);
    host.answer("Yes");
    host_.press(w, "?Delete");  // one question only
    EXPECT_EQ(host.pendingAnswers(), 0u);
    EXPECT_EQ(shown(w, 2).size(), 3u);
    host_.press(w, "?Close");
}

TEST_F(AnimalPhotosTest, TheFormKeepsAChangedPhotosDateAndDatesANewOneToday) {
    Window& w = photos();
    host_.press(w, "?Change");
    Window& form = host_.window("Update Animal Photo Library");
    host_.answerFile(std::nullopt);
    host_.press(form, "?LookupFile");  // cancelled: the path is emptied
    EXPECT_EQ(host_.screen(form, "?F55:FILENAAM"), "");
    host_.press(form, "?OK");

    host_.press(w, "?Insert");
    Window& insert = host_.window("Update Animal Photo Library");
    host_.answerFile((folder_ / "wide.gif").string());
    host_.press(insert, "?LookupFile");
    host_.press(insert, "?OK");
    host_.press(w, "?Close");
    const Values dates = column(file::ZTF055, "F55:FOTODATUM"), paths = column(file::ZTF055, "F55:FILENAAM"),
                 animals = column(file::ZTF055, "F55:ANIMALNUMBER");
    EXPECT_EQ(dates.at(0), "80000");
    EXPECT_EQ(paths.at(0), "");
    EXPECT_EQ(dates.back(), std::to_string(rt::today()));
    EXPECT_EQ(paths.back(), (folder_ / "wide.gif").string());
    EXPECT_EQ(animals.back(), "1");
}

}  // namespace
