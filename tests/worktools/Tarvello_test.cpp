// The handheld transfer end to end through the headless host: its 21
// writers in order, the download box answered by the script (in the user's
// language), the four readers, the warnings report only when a calving date
// differs, the summary; a data source that cannot be reached is one message
// before anything is written, and a second transfer while one runs is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/classlib/Procedures.h"
#include "platform/report/preview/Premiere.h"
#include "platform/runtime/Date.h"
#include "tests/codetables/CodeTableTest.h"
#include "tests/support/TarvelloSource.h"
#include "worktools/RecorderStep.h"
#include "worktools/Vlk06.h"

namespace {

using Rows = std::vector<std::string>;

// The scripted host, with something done while the download box is up.
class DownloadHost : public rt::ScriptedMessageHost {
  public:
    std::size_t showMessage(const rt::MessageBox& box) override {
        if ((box.caption == "Start download" || box.caption == "Begin aflaai") && whileDownloading)
            whileDownloading();
        return ScriptedMessageHost::showMessage(box);
    }
    std::function<void()> whileDownloading;
};

class TarvelloTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        for (auto* name : {&dict::GLO::CS05, &dict::GLO::CS09, &dict::GLO::CS14, &dict::GLO::CS15, &dict::GLO::CS16})
            *name = "";
        dict::GLO::CS05 = (folder_ / "ZkS05").string();
        dict::GLO::CS09 = (folder_ / "ZkS09").string();
        dict::GLO::CS14 = (folder_ / "ZkS14").string();
        dict::GLO::CS15 = (folder_ / "ZkS15").string();
        dict::GLO::CS16 = (folder_ / "ZkS16").string();
        rt::setMessageHost(&downloads);
        shared::GLO().PROGRAMDIR = folder_.string();
        shared::GLO().DATADIR = folder_.string();
        classlib::registerProcedure<report::PremiereSignature>(
            "Premiere", [this](const report::PageQueue&, report::Report*, report::PremierePreviewerOptions& o) {
                previews.push_back(o.REPORTNAME);
                return 0;
            });
    }
    void TearDown() override {
        classlib::unregisterProcedure("Premiere");
        CodeTableTest::TearDown();
    }
    void transfer() {
        host_.start(vlk06::Tarvello);
        for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
        host_.settle();
    }
    Rows shownCaptions() const {
        Rows out;
        for (const auto& s : downloads.shown()) out.push_back(s.box.caption);
        return out;
    }
    std::string summary() const { return downloads.shown().back().box.text; }

    DownloadHost downloads;
    Rows previews;
};

TEST_F(TarvelloTest, AWholeRoundTripWritesReadsBackWarnsAndSumsUp) {
    testsupport::TarvelloSource source(folder_);
    add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "1"}, {"C10:ANIMALCODE", "COWA"}, {"C10:SEX", "1"}});
    downloads.whileDownloading = [&] {
        // The recorder hands back a new weighing and a calving date the herd lacks.
        source.exec("UPDATE \"PZ_id\" SET \"CalfDate\" = '2009-03-02'");
        source.exec("INSERT INTO \"PZ_Weights\" (\"WeightCowNr\", \"WeightDate\", \"Weight\", \"Marked\") VALUES "
                    "('COWA', '2009-03-05', '250', '1')");
        // A second transfer while this one waits is refused.
        vlk06::Tarvello();
    };
    transfer();
    EXPECT_EQ(shownCaptions(), (Rows{"Tarvello", "Start download", "Tarvello"}));
    EXPECT_EQ(downloads.shown()[0].box.text, "A transfer to Tarvello is already running.");
    EXPECT_EQ(downloads.shown()[1].box.buttons.size(), 1u);
    EXPECT_EQ(previews, Rows{"PrintWarnings"});
    EXPECT_EQ(source.rows("PZ_WIAcodes").size(), 3u);
    ASSERT_EQ(vlk06::transferOutcomes().size(), 25u);
    EXPECT_EQ(vlk06::transferOutcomes().front().table, "PZ_id");
    EXPECT_EQ(vlk06::transferOutcomes()[20].table, "PZ_Unreliable");
    EXPECT_EQ(vlk06::transferOutcomes().back().table, "PZ_Event");
    EXPECT_NE(summary().find("Written to Tarvello: PZ_id 1, PZ_Ailment 0"), std::string::npos) << summary();
    EXPECT_NE(summary().find("Taken back from Tarvello: PZ_id 1, PZ_Weights 1, PZ_heat 0, PZ_Event 0"),
              std::string::npos)
        << summary();
    EXPECT_EQ(summary().find("probably did not run"), std::string::npos);
    EXPECT_EQ(column(dict::file::ZTM10, "M10:MASS"), Rows{"250"});

    // Again without the recorder: nothing comes back, nothing is printed, and the summary says so.
    downloads.clear();
    downloads.whileDownloading = nullptr;
    previews.clear();
    transfer();
    EXPECT_EQ(previews, Rows{});
    EXPECT_EQ(column(dict::file::ZTM10, "M10:MASS"), Rows{"250"});
    EXPECT_NE(summary().find("No new recordings came back: the download probably did not run."), std::string::npos);
}

TEST_F(TarvelloTest, TheDownloadBoxSpeaksAfrikaans) {
    testsupport::TarvelloSource source(folder_);
    shared::GLO().LANGUAGENO = 2;
    transfer();
    ASSERT_EQ(shownCaptions(), (Rows{"Begin aflaai", "Tarvello"}));
    EXPECT_EQ(downloads.shown()[0].box.text,
              "Druk die aflaaiknoppie op Tarvello en kies OK sodra Tarvello klaar is");
    EXPECT_EQ(source.rows("PZ_WIAcodes"), (Rows{"0|Nat", "1|Droog", "9|Uitkudde"}));
}

TEST_F(TarvelloTest, ASourceOrTableThatCannotBeReachedIsOneMessageAndNothingIsWritten) {
    enum Spoilt { Table, DatabaseGone, NoSuchSource };
    struct Case {
        std::vector<std::string> leaveOut;
        Spoilt spoilt;
        const char* table;  // the table the message names
    } cases[] = {{{"PZ_id"}, Table, "PZ_id"},
                 {{"PZ_Unreliable"}, Table, "PZ_Unreliable"},
                 {{}, DatabaseGone, "PZ_id"},  // the source's file is missing and is not created
                 {{}, NoSuchSource, "PZ_id"}};
    for (const Case& c : cases) {
        const auto sourceFolder = folder_ / (std::string(c.table) + std::to_string(c.spoilt));
        std::filesystem::create_directories(sourceFolder);
        testsupport::TarvelloSource source(sourceFolder, c.leaveOut);
        source.exec("INSERT INTO \"PZ_WIAcodes\" VALUES ('OLD', 'Left')");
        const auto kept = sourceFolder / "kept.db";
        if (c.spoilt == DatabaseGone) std::filesystem::rename(source.database(), kept);
        if (c.spoilt == NoSuchSource) std::ofstream(sourceFolder / "odbc.ini") << "[Elsewhere]\nDriver=SQLite3\n";
        downloads.clear();
        transfer();
        ASSERT_EQ(shownCaptions(), Rows{"Tarvello"}) << c.table << c.spoilt;
        EXPECT_NE(downloads.shown()[0].box.text.find(std::string("its table ") + c.table), std::string::npos)
            << downloads.shown()[0].box.text;
        EXPECT_TRUE(vlk06::transferOutcomes().empty());
        if (c.spoilt == DatabaseGone) {
            EXPECT_FALSE(std::filesystem::exists(source.database()));
            std::filesystem::rename(kept, source.database());
        }
        EXPECT_EQ(source.rows("PZ_WIAcodes"), Rows{"OLD|Left"});
    }
    EXPECT_EQ(ends, 0);  // none of them ends the program
}

TEST_F(TarvelloTest, TheTransferRunsWithoutTheRecordersSystemTable) {
    testsupport::TarvelloSource source(folder_, {"PZ_Sys"});
    transfer();
    EXPECT_EQ(shownCaptions(), (Rows{"Start download", "Tarvello"}));
    EXPECT_EQ(source.rows("PZ_WIAcodes").size(), 3u);
}

}  // namespace
