// The fixture of the card reports' tests: a data-set folder with the code
// files, the headless host, a recording preview that keeps the text of every
// page, and a small herd — a cow with a known pedigree and three calvings
// (twins in the second, one of them departed and one not in the animal file),
// her calves' phase records, a bull and a heifer.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "dictionary/AnimalRules.h"
#include "dictionary/Records.h"
#include "platform/classlib/Procedures.h"
#include "platform/report/PageFile.h"
#include "platform/report/preview/Premiere.h"
#include "platform/runtime/Date.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"
#include "tests/codetables/CodeTableTest.h"

namespace cardstest {

using codetabletest::Fields;
using Texts = std::vector<std::string>;

// Runs card reports without a screen and turns their printed pages into plain data that a test can
// search. SetUp points file names into the test's folder, pins today's date and registers a
// recorder as the "Premiere" procedure. A test then adds records with herd or the single-record
// helpers, fills the work file with cardRows on the report's own thread, starts the report and
// calls waitForReport before it reads what was recorded. Records are linked only by the numbers
// and codes passed in, so a change to one must be followed through the others.
class CardsTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        dict::names::W50 = (folder_ / "ZtW50").string();
        dict::GLO::CS05 = (folder_ / "ZkS05").string();
        shared::GLO().PROGRAMDIR = folder_.string();
        shared::SORTBYNUMBER() = 0;
        // Ages counted up to today depend on this day: H1, born on 1 February 2023, is 1 year and
        // 4 months old on it. Moving it changes such ages.
        rt::fixNow(rt::dayNumber(2024, 6, 30));
        // The recorder captures this fixture, so it must not outlive it; TearDown unregisters it.
        classlib::registerProcedure<report::PremiereSignature>(
            "Premiere",
            [this](const report::PageQueue& pages, report::Report*, report::PremierePreviewerOptions& options) {
                previews.push_back(options.REPORTNAME);
                // Only the pages of the latest report are kept, while previews and images go on
                // growing over several reports in one test.
                pageTexts.clear();
                pageItems.clear();
                for (const std::string& file : pages) {
                    Texts texts;
                    // A page that can't be read still adds an empty entry to pageTexts but none to
                    // pageItems or images, so the indexes of the three agree only while every page
                    // reads.
                    if (const std::optional<report::Page> page = report::readPageFile(file)) {
                        for (const report::PageItem& item : page->items)
                            if (item.kind == report::ItemKind::Text) texts.push_back(rt::trim(item.text));
                        pageItems.push_back(page->items);
                        // Counts the image items that carry a text; one with an empty text is left
                        // out.
                        images.push_back(std::count_if(page->items.begin(), page->items.end(), [](const auto& i) {
                            return i.kind == report::ItemKind::Image && !i.text.empty();
                        }));
                    }
                    pageTexts.push_back(texts);
                }
                return 0;
            });
    }
    void TearDown() override {
        classlib::unregisterProcedure("Premiere");
        rt::fixNow(std::nullopt);
        // Reset here as well as in SetUp, so a test that switches the order does not pass it on to
        // the next.
        shared::SORTBYNUMBER() = 0;
        CodeTableTest::TearDown();
    }

    // Differences between two of these are whole days, which is how the calving intervals in herd
    // are worked out.
    static std::int32_t day(int y, int m, int d) { return rt::dayNumber(y, m, d); }

    // The sire is given by animal number (0 for none) but the dam by code (empty for none), so a
    // dam can be named without having a record of her own.
    static void beast(std::uint32_t number, const std::string& code, std::uint16_t sex, std::uint32_t sire,
                      const std::string& dam, Fields more = {}) {
        // The stored letters and number come from the same split as the code, so the three fields
        // can't disagree.
        const dict::AnimalCodeParts parts = dict::splitAnimalCode(code);
        Fields fields = {{"C10:ANIMALNUMBER", std::to_string(number)},
                         {"C10:ANIMALCODE", code},
                         {"C10:ANIMALCODETEXT", parts.letters},
                         {"C10:ANIMALCODENUMBER", std::to_string(parts.number)},
                         {"C10:SEX", std::to_string(sex)},
                         {"C10:SIRENUMBER", std::to_string(sire)},
                         {"C10:DAMCODE", dam},
                         {"C10:HERDCODE", "01"}};
        fields.insert(fields.end(), more.begin(), more.end());
        add(dict::file::ZTC10, fields);
    }
    static void phase(std::uint32_t animal, int phaseNumber, int mass, const char* ada, int own, int official,
                      int damMass = 0) {
        add(dict::file::ZTP10, {{"P10:ANIMALNUMBER", std::to_string(animal)},
                                {"P10:PHASENUMBER", std::to_string(phaseNumber)},
                                {"P10:CORRECTEDMASS", std::to_string(mass)},
                                {"P10:CORRECTEDADA", ada},
                                {"P10:PHASEINDEX", std::to_string(own)},
                                {"P10:OFFICIALINDEX", std::to_string(official)},
                                {"P10:DAMMASS", std::to_string(damMass)}});
    }
    // The period is stored as given, not worked out from the dates: whoever moves a calving date
    // must also correct the period of that calving and of the next.
    static void calving(std::uint32_t number, std::uint32_t cow, int lactation, std::int32_t date, std::uint32_t sire,
                        int period, int cowMass) {
        add(dict::file::ZTC15, {{"C15:CALVINGNUMBER", std::to_string(number)},
                                {"C15:ANIMALNUMBER", std::to_string(cow)},
                                {"C15:LACTNUMBER", std::to_string(lactation)},
                                {"C15:CALVINGDATE", std::to_string(date)},
                                {"C15:SIRENUMBER", std::to_string(sire)},
                                {"C15:INTERCALVINGPERIOD", std::to_string(period)},
                                {"C15:COWMASS", std::to_string(cowMass)}});
    }
    // Adds only the calving's line for the calf. The animal itself needs a beast with the same
    // code, or it stays off the animal file.
    static void calf(std::uint32_t calving, const std::string& code, int sex, int birthMass) {
        add(dict::file::ZTC16, {{"C16:CALVINGNUMBER", std::to_string(calving)},
                                {"C16:CALFCODE", code},
                                {"C16:SEX", std::to_string(sex)},
                                {"C16:BIRTHMASS", std::to_string(birthMass)}});
    }

    // The herd: cow C1 (10) with a full pedigree and three calvings; bull B1 (1); heifer H1 (30, no pedigree).
    void herd() {
        add(dict::file::ZTH10, {{"H10:HERDCODE", "01"}, {"H10:BREEDERNAME", "Karoo Stud"}});
        beast(1, "B1", 2, 0, "");
        // Sire's side.
        beast(2, "S1", 2, 3, "SD");
        // SSD, like SDD, DSD and DDD below, exists only as a dam code, while the sires of that
        // generation need records because they are linked by number.
        beast(3, "SS", 2, 4, "SSD");
        beast(4, "SSS", 2, 0, "");
        beast(5, "SD", 1, 6, "SDD");
        beast(6, "SDS", 2, 0, "");
        // Dam's side.
        beast(7, "D1", 1, 8, "DD");
        beast(8, "DS", 2, 12, "DSD");
        beast(12, "DSS", 2, 0, "");
        beast(9, "DD", 1, 11, "DDD");
        beast(11, "DDS", 2, 0, "");
        beast(10, "C1", 1, 2, "D1", {{"C10:DATEOFBIRTH", std::to_string(day(2018, 1, 10))}, {"C10:COLOURCODE", "RED"}});
        beast(30, "H1", 1, 0, "", {{"C10:DATEOFBIRTH", std::to_string(day(2023, 2, 1))}});
        add(dict::file::ZTC50, {{"C50:COLOURCODE", "RED"}, {"C50:DESCRIPTION", "Red"}});
        add(dict::file::ZTC50, {{"C50:COLOURCODE", "BLK"}, {"C50:DESCRIPTION", "Black"}});
        // Calvings: 1 at 2y 3m, 2 twins (one departed, one not on file), 3 a retained calf.
        calving(100, 10, 1, day(2020, 4, 15), 1, 0, 400);
        calf(100, "K1", 2, 30);
        // 15 April 2020 to 1 May 2021 is 381 days, and on to 11 May 2022 another 375, so the
        // average is 378. The first calving has 0, having none before it.
        calving(101, 10, 2, day(2021, 5, 1), 1, 381, 0);
        calf(101, "K2A", 1, 28);
        // K2B gets no beast below, which makes it the twin missing from the animal file; its birth
        // mass of 0 also covers a calf without one.
        calf(101, "K2B", 2, 0);
        calving(102, 10, 3, day(2022, 5, 11), 1, 375, 500);
        calf(102, "K3", 1, 35);
        beast(20, "K1", 2, 1, "C1", {{"C10:COLOURCODE", "BLK"}});
        beast(21, "K2A", 1, 1, "C1", {{"C10:BREEDINGSTATUS", "9"}});
        beast(22, "K3", 1, 1, "C1");
        // K2A's departure takes three records: its breeding status, this history record, and the
        // description that the code SOLD leads to.
        add(dict::file::ZTC90, {{"C90:ANIMALNUMBER", "21"}, {"C90:ANIMALCODE", "K2A"}, {"C90:LEFTHERDCODE", "SOLD"}});
        add(dict::file::ZTL10, {{"L10:LEFTHERDCODE", "SOLD"}, {"L10:LEFTHERDDESCRIPTION", "Sold"}});
        // Calf mass against dam mass gives round shares: 220 of 440 is 50%, 200 of 500 is 40%. K3
        // has an own index but 0 as official one, and K2A has no phase record at all.
        phase(20, 2, 220, "0.950", 98, 105, 440);
        phase(22, 2, 200, "0.850", 96, 0, 500);
        phase(10, 2, 210, "0.900", 0, 0, 420);
    }

    // Rows for the cards of these animals in the work file of the running thread.
    static void cardRows(std::initializer_list<std::pair<std::uint32_t, const char*>> animals) {
        for (const auto& [number, code] : animals) {
            dict::Access::ZTW50().ClearBuffer();
            dict::W50().ANIMALNUMBER = number;
            dict::W50().ANIMALCODE = code;
            dict::Access::ZTC10().ClearBuffer();
            dict::C10().ANIMALNUMBER = number;
            // Looks the animal up by number. If it isn't on file the row is still inserted, only
            // without colour and lactation number.
            if (dict::Access::ZTC10().TryFetch(0) == 0) {
                dict::W50().COLOURCODE = dict::C10().COLOURCODE.view();
                dict::W50().LACTATIONNUMBER = dict::C10().LACTATIONNUMBER;
            }
            // A failure here leaves cardRows only; the caller carries on with the rows inserted so
            // far.
            ASSERT_EQ(dict::Access::ZTW50().Insert(), 0);
        }
    }
    void waitForReport() {
        // Gives up silently after 400 steps of 100 ms, 40 seconds of host time, and returns at
        // once if no progress window is open.
        for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
    }
    static bool has(const Texts& texts, const std::string& text) {
        // Matches a whole trimmed text, not a part of one: "378" is not found in "378 days".
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The texts of a page from `first` on, up to (not with) `last`.
    static Texts between(const Texts& texts, const std::string& first, const std::string& last) {
        auto from = std::find(texts.begin(), texts.end(), first);
        // Searching from the first match keeps the range valid. Without `first` the result is
        // empty; without `last` it runs to the end, so a text that never occurs can serve as
        // `last`.
        auto to = std::find(from, texts.end(), last);
        return Texts(from, to);
    }

    Texts previews;
    std::vector<Texts> pageTexts;
    std::vector<std::vector<report::PageItem>> pageItems;
    std::vector<long> images;
};

}  // namespace cardstest
