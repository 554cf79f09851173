// The Ve3 converter through the headless host: the Fz folder window's
// refusals and the frame's "&Convert Fz" waiting for it; one conversion over
// small Ve3 tables with the passes' edge cases; the question before a set
// with records is emptied; a main-pass write that fails, after which the
// set is byte for byte as it was; and a conversion killed at any moment.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "legacy/common/ProgramMain.h"
#include "legacy/common/Staging.h"
#include "legacy/rhcon/Rhcon.h"
#include "legacy/rhcon/Ve3Sources.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/IniFile.h"
#include "tests/codetables/CodeTableTest.h"
#include "tests/legacy/common/LegacyFiles.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using Row = legacytest::Row;

const char* const kTitle = "Convert Ve3 data to Kovantra";

class ConvertDataTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        fz_ = (folder_ / "Fz files").string();
        fs::create_directories(fz_);
        legacy::programState().dataFolder = folder_.string();
        rhcon::fzFolder() = fz_;
    }

    // Rows give text columns as text, number and date columns as numbers
    // (dates as day numbers).
    void write(rhcon::Ve3Table table, const std::vector<Row>& rows) {
        auto tables = rhcon::ve3Sources(fz_, true);
        legacytest::writeRows(*tables[table], rows);
    }
    static std::string day(int y, int m, int d) { return std::to_string(rt::dayNumber(y, m, d)); }

    std::map<std::string, std::string> setFiles() const { return legacytest::dataFiles(folder_); }
    Strings folders(const std::string& part) const { return legacytest::foldersNamed(folder_, part); }
    // Three calves of one dam (1 March 2000, twins on 1 April 2001), a
    // departed animal, a sire without a record of its own.
    void writeHerd() {
        write(rhcon::WAAR, {{{"GENAAM", "Farm"}, {"RASKOD", "BR"}, {"KUDKKL", "AB"}, {"JAARLE", "X"}}});
        write(rhcon::RASS, {{{"RASKOD", "XX"}, {"RASNAA", "Other"}}, {{"RASKOD", "BR"}, {"RASNAA", "Brahman"}}});
        write(rhcon::TEEG, {{{"KODE", "SPR001"}, {"BESK", "Spring"}}, {{"KODE", "SPR002"}, {"BESK", "Late"}}});
        write(rhcon::DATA,
              {{{"IDNR", "C1"}, {"IDVAAR", "S1"}, {"IDMOER", "D1"}, {"GESLAG", "2"}, {"GENERASIE", "F4"},
                {"GEBDATUM", day(2000, 3, 1)}, {"VOLGNO", "12"}, {"MAS205", "200"}, {"DAT205", day(2000, 9, 22)},
                {"GMA205", "150"}, {"REKNR", "0042"}},
               {{"IDNR", "D1"}, {"GESLAG", "1"}, {"GENERASIE", "sp"}, {"GEBDATUM", day(1995, 1, 1)}},
               {{"IDNR", "C2"}, {"IDMOER", "D1"}, {"GESLAG", "1"}, {"GEBDATUM", day(2001, 4, 1)}},
               {{"IDNR", "C3"}, {"IDMOER", "D1"}, {"GESLAG", "1"}, {"GEBDATUM", day(2001, 4, 1)}},
               {{"IDNR", "C4"}, {"GESLAG", "1"}, {"UITKREDE", "01"}, {"UITKDATUM", day(2004, 5, 1)}}});
        write(rhcon::DEKK, {{{"IDMOER", "D1"}, {"DATUMIN", day(2000, 1, 1)}, {"VERWAGT", day(2000, 10, 7)}},
                            {{"IDMOER", "D1"}, {"DATUMIN", day(2001, 4, 1)}, {"VERWAGT", day(2002, 1, 5)}}});
        write(rhcon::VEEA, {{{"IDNR", "C1"}, {"DATUM", day(2000, 5, 5)}, {"SIEKTE", "A"}}});
    }
    classlib::Window& open() {
        host_.start(rhcon::ConvertData);
        return host_.window(kTitle);
    }

    std::string fz_;
};

TEST_F(ConvertDataTest, TheFolderWindowRefusesWhatIsNoFzFolderAndTheFrameWaitsForIt) {
    fs::create_directories(fz_ + "/empty");
    write(rhcon::DATA, {{{"IDNR", "X"}}});
    for (const auto& entry : fs::directory_iterator(fz_))
        if (entry.path().extension() == ".dbf" || entry.path().extension() == ".DBF")
            fs::rename(entry.path(), fz_ + "/VE3DATA.DBF");
    EXPECT_NE(rhcon::fzFolderProblem(""), "");
    EXPECT_NE(rhcon::fzFolderProblem(std::string(129, 'a')), "");
    EXPECT_NE(rhcon::fzFolderProblem(fz_ + "/empty"), "");
    EXPECT_NE(rhcon::fzFolderProblem(fz_ + "/missing"), "");
    EXPECT_EQ(rhcon::fzFolderProblem(fz_), "");
    EXPECT_EQ(rhcon::fzFolderProblem(fz_ + "/"), "");

    // The frame of a data set: "&Convert Fz" waits for "OK".
    const fs::path program = folder_ / "prog", set = program / "Set";
    fs::create_directories(set);
    rt::putIni("Specs", "Path", program.string(), (set / "Tworx.Ini").string());
    dict::GLO::SYS90 = (program / "JwS90").string();
    add(dict::file::JWS90, {{"S90:DATASETNUMBER", "1"}, {"S90:DATASETNAME", "Set"}, {"S90:DATASETDIRECTORY", "Set"}});
    dict::KillFileManagers();
    legacy::programState().startFolder = set.string();
    legacy::programState().startFolderGiven = true;
    rhcon::fzFolder().clear();
    host_.start(rhcon::Main);
    classlib::Window& frame = host_.window("Convert Fz to Kovantra");
    classlib::Window& path = host_.window("Set up the Fz path");
    EXPECT_FALSE(host_.enabled(frame, "?ConvertFz"));
    host_.type(path, "?Fz", fz_ + "/empty");
    host_.press(path, "?OK");
    EXPECT_TRUE(host_.isOpen("Set up the Fz path"));
    EXPECT_FALSE(host_.enabled(frame, "?ConvertFz"));
    host_.type(path, "?Fz", fz_);
    host_.press(path, "?OK");
    EXPECT_FALSE(host_.isOpen("Set up the Fz path"));
    EXPECT_TRUE(host_.enabled(frame, "?ConvertFz"));
    EXPECT_EQ(rhcon::fzFolder(), fz_);
    host_.close(frame);
}

TEST_F(ConvertDataTest, EveryPassWithItsEdgeCases) {
    writeHerd();
    classlib::Window& w = open();
    host_.press(w, "?Start");
    ASSERT_TRUE(host_.visible(w, "?OK")) << (host.shown().empty() ? "" : host.shown().back().box.text);
    EXPECT_EQ(host_.screen(w, "?Sires"), "1");
    EXPECT_EQ(host_.screen(w, "?MainFiles"), "5");
    EXPECT_EQ(host_.screen(w, "?Breeds"), "2");
    const std::string summary = host.shown().back().box.text;
    host_.press(w, "?OK");
    EXPECT_FALSE(host_.isOpen(kTitle));

    // Group codes sharing their first two characters give one group, the other listed.
    EXPECT_EQ(column(dict::file::ZTG10, "G10:GROUPCODE"), (Strings{"SP"}));
    EXPECT_NE(summary.find("SPR002"), std::string::npos) << summary;
    EXPECT_EQ(column(dict::file::ZTB10, "B10:BREEDDESCRIPTION"), (Strings{"Brahman"}));
    EXPECT_EQ(column(dict::file::ZTH10, "H10:HERDCODE"), (Strings{"1"}));
    // The sire first (loop A), then the dam, then every other animal.
    EXPECT_EQ(column(dict::file::ZTC10, "C10:ANIMALCODE"), (Strings{"S1", "D1", "C1", "C2", "C3", "C4"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:SIRENUMBER"), (Strings{"0", "0", "1", "0", "0", "0"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:REGCLASS"), (Strings{"0", "3", "1", "3", "3", "3"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:BREEDCODE")[2], "BR");
    EXPECT_EQ(column(dict::file::ZTC10, "C10:ANIMALCODENUMBER")[2], "2000000012");
    EXPECT_EQ(column(dict::file::ZTC10, "C10:MRIDNUMBER")[2], "42");
    // The dam's expected calving is her own latest mating's.
    EXPECT_EQ(column(dict::file::ZTC10, "C10:EXPECTEDCALVINGDATE")[1], day(2002, 1, 5));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:BREEDINGSTATUS"), (Strings{"0", "1", "0", "0", "0", "9"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:ANIMALCLASS")[5], "1001");
    EXPECT_EQ(column(dict::file::ZTC90, "C90:ANIMALCODE"), (Strings{"C4"}));
    // Twins share their lactation and period.
    EXPECT_EQ(column(dict::file::ZTC15, "C15:LACTNUMBER"), (Strings{"1", "2", "2"}));
    EXPECT_EQ(column(dict::file::ZTC15, "C15:INTERCALVINGPERIOD"), (Strings{"0", "396", "396"}));
    EXPECT_EQ(column(dict::file::ZTC16, "C16:CALFCODE"), (Strings{"C1", "C2", "C3"}));
    // Only the 205-day mass: one phase 2; its gain does not fit and is 0.
    EXPECT_EQ(column(dict::file::ZTP10, "P10:PHASENUMBER"), (Strings{"2"}));
    EXPECT_EQ(std::stod(column(dict::file::ZTP10, "P10:CORRECTEDADG")[0]), 0);
    EXPECT_NE(summary.find("GMA205"), std::string::npos) << summary;
    // A mating before the first calving has lactation 0, one on the second's day 2.
    EXPECT_EQ(column(dict::file::ZTA10, "A10:LACTNUMBER"), (Strings{"0", "2"}));
    EXPECT_EQ(column(dict::file::ZTV20, "V20:VETERINARYDATE"), (Strings{day(2000, 5, 5)}));
    EXPECT_EQ(std::stod(column(dict::file::ZTC10, "C10:AVEICP")[1]), 396);

    EXPECT_EQ(folders("Before-Rhcon-").size(), 1u);
    EXPECT_TRUE(folders(".staging-").empty());
    EXPECT_FALSE(fs::exists(folder_ / "ZtW60.tps"));
    EXPECT_FALSE(fs::exists(folder_ / "VE3Spec.tps"));
    EXPECT_TRUE(fs::exists(folder_ / "Rhcon.log"));
}

// Numbers that do not fit their field (a negative mass or count, a date past
// the calendar) are stored as 0 and listed with their record, never wrapped.
TEST_F(ConvertDataTest, NumbersThatDoNotFitAreStoredAsZeroAndListed) {
    write(rhcon::DATA, {{{"IDNR", "B1"}, {"GESLAG", "1"}, {"GEBDATUM", day(2000, 1, 1)}, {"GEBMASSA", "-5"},
                         {"KALFAANTAL", "-1"}, {"VOLGNO", "7"}}});
    write(rhcon::WEEG, {{{"IDNR", "B1"}, {"WEEGDATUM", day(2001, 1, 1)}, {"MASSA", "-20"}}});
    classlib::Window& w = open();
    host_.press(w, "?Start");
    ASSERT_TRUE(host_.visible(w, "?OK")) << (host.shown().empty() ? "" : host.shown().back().box.text);
    const std::string summary = host.shown().back().box.text;
    host_.press(w, "?OK");
    EXPECT_EQ(column(dict::file::ZTC10, "C10:BIRTHMASS"), (Strings{"0"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:LACTATIONNUMBER"), (Strings{"0"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:SEQUENCENUMBER"), (Strings{"7"}));
    EXPECT_EQ(column(dict::file::ZTM10, "M10:MASS"), (Strings{"0"}));
    for (const char* listed : {"record 1 GEBMASSA: \"-5\" stored as 0", "record 1 KALFAANTAL: \"-1\" stored as 0",
                               "record 1 MASSA: \"-20\" stored as 0"})
        EXPECT_NE(summary.find(listed), std::string::npos) << listed << "\n" << summary;
}

TEST_F(ConvertDataTest, DeclinedOrFailedConversionsLeaveTheSetAsItWas) {
    writeHerd();
    add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "7"}, {"C10:ANIMALCODE", "OLD"}});
    dict::KillFileManagers();
    const auto before = setFiles();

    classlib::Window& declined = open();
    host.answer("No");
    host_.press(declined, "?Start");
    EXPECT_NE(host.shown().back().box.text.find("ZTC10: 1"), std::string::npos) << host.shown().back().box.text;
    EXPECT_TRUE(host_.visible(declined, "?Start"));
    host_.press(declined, "?Cancel");
    EXPECT_FALSE(host_.isOpen(kTitle));
    dict::KillFileManagers();
    EXPECT_EQ(setFiles(), before);

    // A calving the staged calving file refuses fails the main pass.
    classlib::Window& failing = open();
    const Strings staging = folders(".staging-");
    ASSERT_EQ(staging.size(), 1u);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ / staging[0] / "ZTC15.tps").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'kovantra%' "
                           "AND name NOT LIKE 'sqlite%'", -1, &tables, nullptr);
    Strings names;
    while (sqlite3_step(tables) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
    sqlite3_finalize(tables);
    for (const std::string& name : names) {
        const std::string trigger = "CREATE TRIGGER refuse_" + name + " BEFORE INSERT ON \"" + name +
                                    "\" BEGIN SELECT RAISE(ABORT, 'refused'); END";
        ASSERT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
    host.answer("Yes");
    host_.press(failing, "?Start");
    EXPECT_EQ(host.beeps(), 1u);
    EXPECT_EQ(host.shown().back().box.text.rfind("Transaction Error - ", 0), 0u) << host.shown().back().box.text;
    EXPECT_NE(host.shown().back().box.text.find("|Adding the calvings"), std::string::npos);
    EXPECT_FALSE(host_.isOpen(kTitle));
    EXPECT_EQ(ends, 0);
    dict::KillFileManagers();
    EXPECT_EQ(setFiles(), before);
    EXPECT_TRUE(folders(".staging-").empty());
    EXPECT_TRUE(folders("Before-Rhcon-").empty());
}

// A parent's record is the one her own animal record gives, whichever comes
// first in the table: the code as the child named her, her own sex and
// values, the codes she names looked up as they stand at her record (an
// animal numbered further on is not found yet), her values listed once. A
// parent with two records of her own takes the second over the first.
TEST_F(ConvertDataTest, AParentTakesHerOwnRecordWhereverItStands) {
    write(rhcon::DATA,
          {{{"IDNR", "S2"}, {"GESLAG", "2"}, {"IDNAAM", "Early bull"}, {"REKNR", "0101"}, {"BULID", "C9"},
            {"GEBDATUM", day(1994, 6, 1)}, {"VOLGNO", "1"}},
           {{"IDNR", "C5"}, {"IDVAAR", "S2"}, {"IDMOER", "d7"}, {"GESLAG", "1"}, {"GEBDATUM", day(2001, 2, 3)},
            {"VOLGNO", "5"}},
           {{"IDNR", "D7"}, {"IDVAAR", "S3"}, {"IDMOER", "D8"}, {"GESLAG", "1"}, {"IDNAAM", "Cow"},
            {"GEBDATUM", day(1996, 4, 4)}, {"BULID", "S2"}, {"SKENKER", "C5"}, {"REKNR", "0200"},
            {"GENERASIE", "SP"}, {"GEBMASSA", "-5"}, {"MAS205", "180"}, {"DAT205", day(1996, 10, 26)},
            {"VOLGNO", "7"}},
           {{"IDNR", "D8"}, {"GESLAG", "1"}, {"IDNAAM", "First"}, {"GENERASIE", "F2"}, {"GEBDATUM", day(1990, 1, 1)},
            {"VOLGNO", "8"}, {"BULID", "S2"}},
           {{"IDNR", "C9"}, {"IDMOER", "D7"}, {"GESLAG", "2"}, {"GEBDATUM", day(2002, 3, 3)}},
           {{"IDNR", "d8"}, {"GESLAG", "1"}, {"IDNAAM", "Second"}, {"UITKREDE", "02"},
            {"UITKDATUM", day(2003, 1, 1)}}});
    classlib::Window& w = open();
    host_.press(w, "?Start");
    ASSERT_TRUE(host_.visible(w, "?OK")) << (host.shown().empty() ? "" : host.shown().back().box.text);
    const std::string summary = host.shown().back().box.text;
    host_.press(w, "?OK");

    // Code, sex, name, sire, last bred sire, donor, class, history code,
    // breeding status, registration number.
    EXPECT_EQ(rows(dict::file::ZTC10, {"C10:ANIMALCODE", "C10:SEX", "C10:NAME", "C10:SIRENUMBER",
                                      "C10:LASTBREDSIRENUMBER", "C10:DONATORNUMBER", "C10:REGCLASS",
                                      "C10:HISTORYANIMALCODE", "C10:BREEDINGSTATUS", "C10:REGISTRATIONNUMBER"}),
              (Strings{"S2 2 Early bull 0 0 0 3 S2 0 0101", "d7 1 Cow 3 1 5 1 d7 0 0200", "S3 2  0 0 0 0  0 ",
                       "D8 1 Second 0 0 0 3  9 ", "C5 1  1 0 0 3 C5 0 ", "C9 2  0 0 0 3 C9 0 "}));
    EXPECT_EQ(rows(dict::file::ZTP10, {"P10:ANIMALNUMBER", "P10:SIRENUMBER", "P10:SEX"}), (Strings{"2 3 1"}));
    EXPECT_EQ(rows(dict::file::ZTC15, {"C15:ANIMALNUMBER", "C15:SIRENUMBER", "C15:LACTNUMBER"}),
              (Strings{"2 1 1", "4 3 1", "2 0 2"}));
    EXPECT_EQ(rows(dict::file::ZTC16, {"C16:CALFCODE", "C16:SEX"}), (Strings{"C5 1", "d7 1", "C9 2"}));
    std::size_t listed = 0;
    for (std::size_t at = summary.find("GEBMASSA"); at != std::string::npos; at = summary.find("GEBMASSA", at + 1))
        ++listed;
    EXPECT_EQ(listed, 1u) << summary;
    EXPECT_NE(summary.find("record 3 GEBMASSA"), std::string::npos) << summary;
}

// Calvings are numbered by date per cow, twins sharing their number; a dam
// whose own record makes her no cow keeps hers at 0 (with a warning where
// her record came first).
TEST_F(ConvertDataTest, OnlyCowsHaveTheirCalvingsNumbered) {
    write(rhcon::DATA, {{{"IDNR", "B1"}, {"GESLAG", "2"}},
                        {{"IDNR", "K1"}, {"IDMOER", "M1"}, {"GEBDATUM", day(2003, 5, 1)}},
                        {{"IDNR", "K2"}, {"IDMOER", "B1"}, {"GEBDATUM", day(2002, 5, 1)}},
                        {{"IDNR", "K3"}, {"IDMOER", "M1"}, {"GEBDATUM", day(2001, 5, 1)}},
                        {{"IDNR", "K4"}, {"IDMOER", "B1"}, {"GEBDATUM", day(2001, 5, 1)}},
                        {{"IDNR", "K5"}, {"IDMOER", "M1"}, {"GEBDATUM", day(2003, 5, 1)}}});
    classlib::Window& w = open();
    host_.press(w, "?Start");
    ASSERT_TRUE(host_.visible(w, "?OK")) << (host.shown().empty() ? "" : host.shown().back().box.text);
    const std::string summary = host.shown().back().box.text;
    host_.press(w, "?OK");
    EXPECT_EQ(column(dict::file::ZTC15, "C15:ANIMALNUMBER"), (Strings{"1", "2", "1", "2", "1"}));
    EXPECT_EQ(column(dict::file::ZTC15, "C15:LACTNUMBER"), (Strings{"2", "0", "1", "0", "2"}));
    EXPECT_EQ(column(dict::file::ZTC15, "C15:INTERCALVINGPERIOD"), (Strings{"730", "0", "0", "0", "730"}));
    EXPECT_NE(summary.find("who is not a cow"), std::string::npos) << summary;
}

// Whatever the conversion writes fits the older record layouts the set may be
// read under: every text within its older width, the registration number's
// value as digits.
TEST_F(ConvertDataTest, WhatIsWrittenFitsTheOlderLayouts) {
    write(rhcon::TEEG, {{{"KODE", "SPR001"}, {"BESK", "Spring"}}});
    write(rhcon::BEHA, {{{"KODE", "ABCD"}, {"BESK", "Dip"}}});
    write(rhcon::SIEK, {{{"KODE", "WXYZ"}, {"BESK", "Ticks"}}});
    write(rhcon::INEN, {{{"KODE", "HAPP"}, {"BESK", "Dosed"}}});
    write(rhcon::DATA, {{{"IDNR", "W1"}, {"IDNAAM", std::string(35, 'N')}, {"DRAER", "CARRIER12345"},
                         {"TEELGROEP", "ABCDEF"}, {"INDEKSKODE", "GHIJKL"}, {"REKNR", "X123456789"},
                         {"GENERASIE", "F2"}, {"BLOEDLYN", "BL"}, {"TOGGLE2", "T"}, {"JAARLE", "ZZ"},
                         {"KALFBNR", "KB123456"}, {"UITKREDE", "77"}, {"UITKDATUM", day(2005, 1, 1)}}});
    write(rhcon::DEKK, {{{"IDMOER", "W1"}, {"OPMERK", "A long remark"}, {"INSEM", "IN"}}});
    write(rhcon::VEEA, {{{"IDNR", "W1"}, {"SIEKTE", "WXYZ"}, {"BEHAND", "ABCD"}}});
    classlib::Window& w = open();
    host_.press(w, "?Start");
    ASSERT_TRUE(host_.visible(w, "?OK"));
    host_.press(w, "?OK");
    struct Older {
        int file;
        const char* field;
        std::size_t width;
    };
    const Older older[] = {
        {dict::file::ZTG10, "G10:GROUPCODE", 2},         {dict::file::ZTV11, "V11:TREATMENTCODE", 3},
        {dict::file::ZTV10, "V10:AILMENTCODE", 3},       {dict::file::ZTV13, "V13:HAPPENINGSCODE", 3},
        {dict::file::ZTC10, "C10:NAME", 25},             {dict::file::ZTC10, "C10:CARRIERCOW", 6},
        {dict::file::ZTC10, "C10:REGISTRATIONNUMBER", 12}, {dict::file::ZTC10, "C10:INDEXGROUP", 2},
        {dict::file::ZTC10, "C10:BREEDINGGROUP", 2},     {dict::file::ZTC10, "C10:YEARLETTER", 4},
        {dict::file::ZTC10, "C10:GENERATION", 3},        {dict::file::ZTC10, "C10:CALFBOOKNUMBER", 12},
        {dict::file::ZTC10, "C10:DAMLINEMARK", 20},      {dict::file::ZTC90, "C90:LEFTHERDCODE", 4},
        {dict::file::ZTA10, "A10:OBSERVERCODE", 4},      {dict::file::ZTA10, "A10:INSEMINATORCODE", 4},
        {dict::file::ZTV20, "V20:AILMENTCODE", 3},       {dict::file::ZTV20, "V20:TREATMENTCODE", 3}};
    for (const Older& o : older) {
        const Strings values = column(o.file, o.field);
        EXPECT_FALSE(values.empty()) << o.field;
        for (const std::string& value : values) EXPECT_LE(value.size(), o.width) << o.field << " \"" << value << "\"";
    }
    EXPECT_EQ(column(dict::file::ZTC10, "C10:BREEDINGGROUP"), (Strings{"AB"}));
    EXPECT_EQ(column(dict::file::ZTC10, "C10:MRIDNUMBER"), (Strings{""}));  // "X123456789" reads as no number
}

// A child process converts and is killed with SIGKILL at each step of the
// replace that puts the converted set in place, and at random moments; after
// the next start the set holds the whole conversion or none of it, and no
// staging folder is left.
TEST_F(ConvertDataTest, AConversionKilledAtAnyMomentLeavesTheSetBeforeOrAfter) {
    writeHerd();
    legacytest::killRounds(
        folder_, 20, 10, std::chrono::milliseconds(300), [&] { host_.press(open(), "?Start"); },
        [&] {
            legacy::Staging next("Rhcon");
            std::string problem;
            EXPECT_TRUE(next.begin(folder_, &problem)) << problem;
            next.discard();
            EXPECT_TRUE(folders(".staging-").empty());
        },
        [&] {
            const bool converted = !column(dict::file::ZTC10, "C10:ANIMALCODE").empty();
            EXPECT_EQ(column(dict::file::ZTC15, "C15:ANIMALNUMBER").empty(), !converted);
            EXPECT_EQ(column(dict::file::ZTV20, "V20:ANIMALNUMBER").empty(), !converted);
            return converted;
        },
        "conversion");
}

}  // namespace
