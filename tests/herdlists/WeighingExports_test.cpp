// WriteIntergisWeights and WriteBreedPlanWeights: the files byte for byte
// against the fixtures, the bundle counters, and the runs that write nothing.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dictionary/SystemFiles.h"
#include "herdlists/HerdLists.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Picture.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

using classlib::Window;
using herdliststest::Fields;
using dict::file::ZTC10;
using dict::file::ZTH10;
using dict::file::ZTM10;

// Drives the two weight exports through their windows and compares the files they write with
// stored fixtures, read in binary mode so that line endings count too. A common base points the
// data folder at the test's own folder, adds the breed and the groups, and offers helpers for
// herds, calves and weighings; run() fills in the window and presses OK. The Intergis tests build
// a larger set of animals on top and also follow the bundle counters, which move only when the
// file has been put in place. The BreedPlan tests store their own records.
std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WeighingExportsTest : public herdliststest::HerdListsTest {
  protected:
    void SetUp() override {
        HerdListsTest::SetUp();
        // The exports write into DATADIR, so this has to be set before a run for the files to land
        // where the tests look for them.
        shared::GLO().DATADIR = folder_.string();
        add(dict::file::ZTB10, {{"B10:BREEDCODE", "SM"}, {"B10:OFFICIALBREEDCODE", "SIM"}});
        group("G1", "Autumn calves");
        group("G2", "Spring calves");
    }
    // The counter is the herd's last bundle number, from which an Intergis run moves on; the mark
    // is needed only where animals carry one too.
    static void herd(const char* code, const char* breeder, int counter, const char* mark = "") {
        add(ZTH10, {{"H10:HERDCODE", code},
                    {"H10:BREEDERNUMBER", breeder},
                    {"H10:WEIGHLISTBUNDLENR", std::to_string(counter)},
                    {"H10:HERDDESIGNATIONMARK", mark}});
    }
    static void calf(std::uint32_t number, const char* code, const char* herdCode, Fields more = {}) {
        Fields fields = {{"C10:GROUPCODE", "G1"}, {"C10:HISTORYANIMALCODE", code}, {"C10:HERDCODE", herdCode},
                         {"C10:BREEDCODE", "SM"}};
        fields.insert(fields.end(), more.begin(), more.end());
        beast(number, code, 1, 0, "", fields);
    }
    // Dates are stored as day numbers. Whatever is not passed in `more` is left unset, which lets
    // a test give one weighing dam values and another none.
    static void weighing(std::uint32_t animal, std::int32_t date, int mass, Fields more = {}) {
        Fields fields = {{"M10:ANIMALNUMBER", std::to_string(animal)},
                         {"M10:RECORDDATE", std::to_string(date)},
                         {"M10:MASS", std::to_string(mass)}};
        fields.insert(fields.end(), more.begin(), more.end());
        add(ZTM10, fields);
    }
    // Runs the export over group G1 from `from` to `to` (0: left blank).
    void run(void (*exportProcedure)(), const char* title, std::int32_t from, std::int32_t to) {
        // The window is expected to close after each run, including those that end in a message
        // and write nothing. Callers therefore judge the outcome by lastMessage(), the files and
        // the counters.
        Window& w = start(exportProcedure, title);
        host_.type(w, "?LOC:GROUPCODE", "g1");
        host_.type(w, "?LOC:WEIGHDATE", rt::format(from, "@d17"));
        if (to != 0) host_.type(w, "?LOC:TOWEIGHDATE", rt::format(to, "@d17"));
        host_.press(w, "?OK");
        EXPECT_FALSE(host_.isOpen(title));
    }
    static std::string fixture(const char* name) { return contentOf(std::filesystem::path(HERDLISTS_FIXTURES) / name); }
    // Gives an empty text when no message was shown, so a comparison fails normally instead of
    // calling back() on an empty list.
    std::string lastMessage() const { return host.shown().empty() ? std::string() : host.shown().back().box.text; }
};

// Two herds with different breeder numbers and counters, and six animals of which only CALF1 and
// CALF2 qualify. CALF2 has class 100, the highest still taken, and CALF3 has 101. With the range 1
// March to 1 April three weighings remain: two of CALF1 and one of CALF2.
class IntergisTest : public WeighingExportsTest {
  protected:
    void SetUp() override {
        WeighingExportsTest::SetUp();
        herd("01", "1234567", 98);
        herd("02", "1234567890", 99);
        calf(1, "CALF1", "01", {{"C10:DATEOFBIRTH", std::to_string(day(2024, 1, 10))}, {"C10:MRIDNUMBER", "MR1"}});
        calf(2, "CALF2", "02", {{"C10:ANIMALCLASS", "100"}, {"C10:SEX", "2"}});
        calf(3, "CALF3", "01", {{"C10:ANIMALCLASS", "101"}});
        calf(4, "CALF4", "01", {{"C10:BREEDINGSTATUS", "9"}});
        calf(5, "CALF5", "01", {{"C10:FATALMARK", "1"}});
        beast(6, "OTHER", 1, 0, "", {{"C10:GROUPCODE", "G2"}, {"C10:HISTORYANIMALCODE", "OTHER"}, {"C10:HERDCODE", "01"}});
        weighing(1, day(2024, 3, 1), 120,
                 {{"M10:DAMMASS", "450"}, {"M10:DAMCONDITION", "3.5"}, {"M10:REARSTATUS", "1"},
                  {"M10:FEEDSTATUS", "2"}, {"M10:UNRELIABLE", "U"}});
        weighing(1, day(2024, 4, 1), 150);
        weighing(1, day(2024, 4, 2), 155);  // after the to-date
        weighing(1, day(2024, 2, 29), 110);  // before the from-date
        weighing(2, day(2024, 3, 15), 1000, {{"M10:DAMCONDITION", "4"}});
        // The animals to be left out get a weighing inside the range, so that their class, status,
        // fatal mark or group must exclude them and not a lack of weighings.
        for (std::uint32_t left : {3u, 4u, 5u, 6u}) weighing(left, day(2024, 3, 10), 100);
        // Same animal and same date as the weighing of 1 April, the pair that ties a phase record
        // to a weighing.
        add(dict::file::ZTP10, {{"P10:ANIMALNUMBER", "1"}, {"P10:PHASENUMBER", "2"},
                                {"P10:RECORDDATE", std::to_string(day(2024, 4, 1))}});
        // Another animal's record of the first weighing's date decides nothing.
        add(dict::file::ZTP10, {{"P10:ANIMALNUMBER", "3"}, {"P10:PHASENUMBER", "4"},
                                {"P10:RECORDDATE", std::to_string(day(2024, 3, 1))}});
    }
    static std::vector<std::string> counters() { return column(ZTH10, "H10:WEIGHLISTBUNDLENR"); }
    // Lets a test store herds 01 and 02 again with other breeder numbers. Open and Close are
    // paired so that the file is not left open for the run that follows.
    static void emptyHerds() {
        dict::FileAccessClass& herds = dict::Access::ZTH10();
        herds.Open();
        emptyFile(herds);
        herds.Close();
    }
};

TEST_F(IntergisTest, OneLinePerWeighingOfTheRangeWithEachHerdsBundleAndTheCountersMovedAfter) {
    run(vlk3a::WriteIntergisWeights, "Write Intergis Weights", day(2024, 3, 1), day(2024, 4, 1));
    // The name is WLZT followed by a breeder number, here that of herd 02.
    const std::filesystem::path file = folder_ / "WLZT1234567890";
    EXPECT_EQ(contentOf(file), fixture("WLZT1234567890"));
    EXPECT_EQ(captions().back(), "Intergis");
    EXPECT_EQ(lastMessage(), "Writing of file " + rt::joinPath(folder_.string(), "WLZT1234567890") +
                                 " was successful|1 line(s) hold a value too wide for its column (###)");
    // Each herd moves on by itself: 98 becomes 99, and 99 starts again at 1 and not at 100.
    EXPECT_EQ(counters(), (std::vector<std::string>{"99", "1"}));
    // The lines are collected in a work file first, and it must be gone after the run, whether
    // that succeeded or not.
    EXPECT_FALSE(std::filesystem::exists(dict::exportLinesFile()));
}

TEST_F(IntergisTest, ARunWithoutLinesOrWhoseFileCannotBePutInPlaceWritesNothingAndMovesNoCounter) {
    std::ofstream(folder_ / "WLZT1234567890") << "an earlier list\r\n";
    // Weighings after 1 March are on file, yet a blank to-date takes none of them. The earlier
    // list must then survive unchanged instead of being replaced by an empty file.
    run(vlk3a::WriteIntergisWeights, "Write Intergis Weights", day(2024, 3, 1), 0);  // no to-date
    EXPECT_EQ(lastMessage(), "There is nothing to write ...");
    EXPECT_EQ(contentOf(folder_ / "WLZT1234567890"), "an earlier list\r\n");

    // A folder of the target's name cannot be replaced by the file.
    std::filesystem::remove(folder_ / "WLZT1234567890");
    // The inner folder keeps the target from being empty, so it can be neither replaced nor
    // quietly removed.
    std::filesystem::create_directories(folder_ / "WLZT1234567890" / "inside");
    shared::GLO().LANGUAGENO = 2;
    run(vlk3a::WriteIntergisWeights, "Write Intergis Weights", day(2024, 3, 1), day(2024, 4, 1));
    // The program's texts are Windows-1252: "ê" is one letter, as the path beside it.
    EXPECT_EQ(lastMessage(),
              "L\xEA"
              "er " +
                  rt::joinPath(folder_.string(), "WLZT1234567890") + " kon nie geskryf word nie");
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "WLZT1234567890" / "inside"));
    // Both counters stand where the set-up put them. Had they moved, the next successful run would
    // skip a bundle number.
    EXPECT_EQ(counters(), (std::vector<std::string>{"98", "99"}));
    EXPECT_FALSE(std::filesystem::exists(dict::exportLinesFile()));

    // With the obstacle gone the same run succeeds, which shows that the failed one left nothing
    // behind that blocks a retry.
    std::filesystem::remove_all(folder_ / "WLZT1234567890");
    run(vlk3a::WriteIntergisWeights, "Write Intergis Weights", day(2024, 3, 1), day(2024, 4, 1));
    // The literal is split after \xEA because a hex escape takes in every hex digit that follows,
    // and the "e" of "er" is one. In "re\xEBl" no split is needed, as "l" is not a hex digit.
    EXPECT_EQ(lastMessage(),
              "L\xEA"
              "er " +
                  rt::joinPath(folder_.string(), "WLZT1234567890") +
                  " is suksesvol geskryf|1 re\xEBl(s) hou 'n waarde te wyd vir sy kolom (###)");
}

TEST_F(IntergisTest, ABreederNumberThatCannotNameAFileWritesNothing) {
    // Two dots name the parent folder, and either slash would turn part of the number into a
    // folder name, so each has to be refused before a path is built from it.
    for (const char* number : {"..", "a/b", "a\\b"}) {
        emptyHerds();
        herd("01", number, 5);
        herd("02", "", 5);
        run(vlk3a::WriteIntergisWeights, "Write Intergis Weights", day(2024, 3, 1), day(2024, 4, 1));
        EXPECT_EQ(lastMessage(), "Herd 01 has no breeder number that can name the file ...") << number;
        EXPECT_EQ(counters(), (std::vector<std::string>{"5", "5"}));
    }
    // Looks through the whole folder after the three runs, since a file under a mangled name would
    // escape a check for one exact name.
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_FALSE(entry.path().filename().string().starts_with("WLZT")) << entry.path();
}

TEST_F(WeighingExportsTest, BreedPlanAnimalAndDamLinesWithEachHerdsBreederNumber) {
    herd("01", "1234567", 0, "XY");
    herd("02", "7654321", 0);
    // The dam belongs to group G2, so she is not taken as an animal of G1 herself and appears only
    // through the calves that name her.
    beast(50, "D1", 1, 0, "", {{"C10:HERDDESIGNATIONMARK", "XY"}, {"C10:GROUPCODE", "G2"}});
    calf(1, "123", "01", {{"C10:HERDDESIGNATIONMARK", "XY"}, {"C10:DAMCODE", "D1"}});
    calf(2, "124", "02", {{"C10:DAMCODE", "D1"}});
    // This animal has no weighing, but as the last one taken it still decides which herd's number
    // names the file.
    calf(3, "125", "02", {{"C10:DAMCODE", "NOTONFILE"}});
    weighing(1, day(2024, 3, 1), 200,
             {{"M10:SHOULDERHEIGHT", "97.6"}, {"M10:UNRELIABLE", "U"}, {"M10:DAMMASS", "450"},
              {"M10:DAMCONDITION", "3.5"}});
    weighing(2, day(2024, 3, 2), 210, {{"M10:DAMSHOULDERHEIGHT", "-5"}});
    run(vlk3a::WriteBreedPlanWeights, "Write BreedPlan Weights", day(2024, 3, 1), day(2024, 3, 31));
    // Named after the herd of the last animal taken (125, whose dam is not on file: no dam line).
    EXPECT_EQ(contentOf(folder_ / "BPW7654321"), fixture("BPW7654321"));
    EXPECT_EQ(captions().back(), "BreedPlan");
}

TEST_F(WeighingExportsTest, ABreedPlanFileIsNeverNamedBPWAlone) {
    // No herd is stored in this test, so there is no breeder number to add to BPW. The run must
    // stop with the message although a weighing is ready to be written.
    calf(1, "123", "NO");  // a herd not on file
    weighing(1, day(2024, 3, 1), 200);
    run(vlk3a::WriteBreedPlanWeights, "Write BreedPlan Weights", day(2024, 3, 1), day(2024, 3, 31));
    EXPECT_EQ(lastMessage(), "Herd NO has no breeder number that can name the file ...");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "BPW"));
}

}  // namespace
