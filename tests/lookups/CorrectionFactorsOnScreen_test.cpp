// The breed list's correction factors on the Qt host (offscreen), driven by
// real Qt events: the band typed into the form is stored, the form stays open
// primed with the next band, the list window shows all its columns, and pictures of the form and of the list are kept
// beside the test program ("breed-correction-factor-form.png",
// "breed-correction-factors.png").
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QLineEdit>
#include <QHeaderView>
#include <QTableView>
#include <filesystem>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lookups/Vlks1.h"
#include "platform/qt/QtWindow.h"
#include "platform/runtime/LogicalThread.h"
#include "tests/platform/qt/QtTesting.h"

namespace {

using namespace dict;
using classlib::Window;

// A data-set folder of the test's own with one breed and the sexes, under the
// Qt host of the fixture.
class CorrectionFactorsOnScreen : public qttest::HostFixture {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("kovantra-factors-screen-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        previous_ = rt::currentFolder();
        rt::setCurrentFolder(folder_);
        GLO::CS03 = (folder_ / "ZkS03").string();
        Access::ZKS03().Open();
        Access::ZKS03().ClearBuffer();
        CS03().SEX = 2;
        CS03().DESCRIPTION = "Male";
        ASSERT_EQ(Access::ZKS03().Insert(), 0);
        Access::ZKS03().Close();
        Access::ZTB10().Open();
        Access::ZTB10().ClearBuffer();
        B10().BREEDCODE = "BON";
        B10().BREEDDESCRIPTION = "Bonsmara";
        ASSERT_EQ(Access::ZTB10().Insert(), 0);
        Access::ZTB10().Close();
    }
    void TearDown() override {
        KillFileManagers();
        rt::setCurrentFolder(previous_);
        std::filesystem::remove_all(folder_);
    }

    void replace(const Window& w, const char* equate, const std::string& text) {
        auto* line = qobject_cast<QLineEdit*>(host.widget(w, equate));
        ASSERT_NE(line, nullptr) << equate;
        line->setFocus();
        line->selectAll();
        typeInto(line, text);
        QTest::keyClick(line, Qt::Key_Tab);
        host.settle();
    }
    std::string shown(const Window& w, const char* equate) {
        return qobject_cast<QLineEdit*>(host.widget(w, equate))->text().trimmed().toStdString();
    }
    void keepPicture(const Window& w, const char* file) {
        EXPECT_TRUE(host.find(w)->topWidget()->grab().toImage().save(file)) << file;
    }

    std::filesystem::path folder_, previous_;
};

TEST_F(CorrectionFactorsOnScreen, ABandTypedInTheFormIsStoredAndTheNextOneIsPrimed) {
    host.start([] { vlks1::Breeds(); });
    Window& breeds = window("Breed Files");
    click(breeds, "?CorrectionFactors");
    Window& bands = window("Breed Correction Factors for (BON) - Bonsmara");
    click(bands, "?Insert");
    Window& form = window("Edit Breed Correction Factors");
    for (auto [equate, text] : {std::pair{"?B12:DESCRIPTION", "Young dams"}, std::pair{"?B12:SEX", "2"},
                                std::pair{"?B12:MINIMUMCALVINGAGE", "24"},
                                std::pair{"?B12:MAXIMUMCALVINGAGE", "35"},
                                std::pair{"?B12:CORRECTIONFACTOR", "12.5"}})
        ASSERT_NO_FATAL_FAILURE(replace(form, equate, text));
    click(form, "?OK");

    // Still open, with the next band of the same sex from 36 months.
    EXPECT_EQ(shown(form, "?B12:DESCRIPTION"), "Young dams");
    EXPECT_EQ(shown(form, "?B12:SEX"), "2");
    EXPECT_EQ(shown(form, "?B12:MINIMUMCALVINGAGE"), "36");
    keepPicture(form, "breed-correction-factor-form.png");
    click(form, "?Cancel");

    auto* list = qobject_cast<QTableView*>(widget(bands, "?Browse:1"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->data(list->model()->index(0, 1)).toString().trimmed(), "Young dams");
    // The window is as wide as its list: every column, "Corr" too, shows without scrolling sideways.
    EXPECT_LE(list->horizontalHeader()->length(), list->viewport()->width());
    keepPicture(bands, "breed-correction-factors.png");
    click(bands, "?Close");
    click(breeds, "?Close");

    Access::ZTB12().Open();
    Access::ZTB12().ClearBuffer();
    Access::ZTB12().SetOrder(-1);
    ASSERT_EQ(Access::ZTB12().TryNext(), 0);
    EXPECT_EQ(B12().BREEDCODE.clipped(), "BON");
    EXPECT_EQ(B12().SEX, 2);
    EXPECT_EQ(B12().MINIMUMCALVINGAGE, 24);
    EXPECT_EQ(B12().MAXIMUMCALVINGAGE, 35);
    EXPECT_EQ(B12().CORRECTIONFACTOR.toString(), "12.5");
    EXPECT_NE(Access::ZTB12().TryNext(), 0);  // only the one band
    Access::ZTB12().Close();
}

}  // namespace
