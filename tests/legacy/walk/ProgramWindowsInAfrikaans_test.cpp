// Every window of the older programs opened in Afrikaans: none keeps in
// English a title, prompt, button, menu, item or tip it has an Afrikaans text
// for (texts that are bilingual already, such as Legconv's title, stand as
// they are).
#include <gtest/gtest.h>

#include <functional>

#include "legacy/common/ProgramMain.h"
#include "legacy/legconv/Legconv.h"
#include "legacy/rhcon/Rhcon.h"
#include "legacy/twsys/Twsys.h"
#include "legacy/vlkmr/Vlkmr.h"
#include "platform/classlib/WindowServices.h"
#include "shared/LanguageSeeds.h"
#include "shared/ProTaalClass.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

namespace fs = std::filesystem;

struct Walked {
    const char* program;    // the translator's application
    const char* procedure;  // as its texts are filed
    const char* structure;
    std::function<void()> start;
    const char* title;      // the Afrikaans title the window opens with
};

class ProgramWindowsInAfrikaans : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        fs::create_directories(folder_ / "tables");
        legacy::programState().dataFolder = folder_.string();
        legacy::programState().programFolder = folder_.string();
        legconv::sourceFolder() = (folder_ / "tables").string();
        dict::GLO::SYS90 = (folder_ / "JwS90").string();
        add(dict::file::JWS90, {{"S90:DATASETNUMBER", "1"}, {"S90:DATASETNAME", "Elsewhere"}});
        dict::KillFileManagers();
        // The language file lies in the program folder, as it does in use: the
        // working windows take every data file of the data set for themselves.
        fs::create_directories(folder_ / "prog");
        translator_.INIT("VLK", (folder_ / "prog").string(), 1, 2, true, true);
        legacy::setLanguage(2);
    }
    void TearDown() override {
        classlib::windowServices().translate = nullptr;
        translator_.KILL();
        legacy::setLanguage(1);
        CodeTableTest::TearDown();
    }

    // The texts of the window that stay in English although it has Afrikaans ones.
    static std::vector<std::string> leftInEnglish(const Walked& walked, const classlib::Window& window) {
        std::vector<std::string> left;
        const shared::StructureSeeds* seeds = shared::seedsFor(walked.program, walked.procedure, walked.structure);
        if (!seeds) return {std::string(walked.procedure) + ": no Afrikaans texts"};
        auto english = [&](const std::string& text) {
            const auto afrikaans = seeds->afrikaans(text);
            return afrikaans && *afrikaans != text;
        };
        if (english(window.title())) left.push_back(window.title());
        using classlib::ControlType;
        for (const classlib::Control& control : window.controls()) {
            const bool caption = control.type == ControlType::Prompt || control.type == ControlType::Button ||
                                 control.type == ControlType::Item || control.type == ControlType::Menu;
            if (caption && !control.text.empty() && english(control.text)) left.push_back(control.text);
            if (!control.tip.empty() && english(control.tip)) left.push_back(control.tip);
        }
        return left;
    }

    shared::PROTAALCLASS translator_;
};

TEST_F(ProgramWindowsInAfrikaans, NoWindowKeepsAnEnglishTextItHasAfrikaansFor) {
    const std::vector<Walked> windows = {
        {"legconv", "Main", "AppFrame", legconv::Main, "Convert Tarn Holt 5.6 to Kovantra / Skakel Tarnvee 5.6 om na Kovantri"},
        {"legconv", "ConvertTarnholt", "QuickWindow", legconv::ConvertTarnholt, "Converting Tarn Holt ... / Skakel Tarnvee om ..."},
        {"rhcon", "Main", "AppFrame", rhcon::Main, "Skakel Fz om na Kovantra"},
        {"rhcon", "GetFzPath", "QuickWindow", rhcon::GetFzPath, "Stel die Fz-gids op"},
        {"rhcon", "ConvertData", "QuickWindow", rhcon::ConvertData, "Skakel Ve3-data om na Kovantra"},
        {"twsys", "Main", "AppFrame", twsys::Main, "Fennick Works Rugsteun / Herstel"},
        {"twsys", "MakeBackups", "QuickWindow", twsys::MakeBackups, "Maak 'n Rugsteun"},
        {"twsys", "RestoreBackups", "QuickWindow", twsys::RestoreBackups, "Herstel 'n Rugsteun"},
        {"vlkmr", "Main", "AppFrame", vlkmr::Main, "Kovantra Voeg Datastelle Saam"},
        {"vlkmr", "MergeDataSets", "QuickWindow", vlkmr::MergeDataSets, "Voeg Datastelle Saam"},
        {"vlkmr", "SelectDataSet", "QuickWindow", vlkmr::SelectDataSet, "Kies die Datastel om VAN saam te voeg"},
    };
    for (const Walked& walked : windows) {
        SCOPED_TRACE(std::string(walked.program) + " " + walked.procedure);
        shared::registerWindowStructure(walked.procedure, walked.program, walked.structure);
        shared::installTranslator(walked.program);
        if (std::string_view(walked.structure) == "AppFrame")
            host_.answerFolder(std::nullopt);  // the frame's question for a data set is answered with none
        host_.start(walked.start);
        ASSERT_TRUE(host_.isOpen(walked.title))
            << walked.procedure << ": " << (host_.openCount() ? host_.top().title() : std::string("no window open"));
        classlib::Window& window = host_.window(walked.title);
        EXPECT_EQ(leftInEnglish(walked, window), std::vector<std::string>{});
        host_.close(window);
    }
}

}  // namespace
