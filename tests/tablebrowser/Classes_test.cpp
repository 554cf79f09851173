// The one-time lock's password arithmetic and the run-time dictionary.
#include "tablebrowser/classes/PROONETIMEPASSWORDCLASS.h"
#include "tablebrowser/tool/RegisterDictionary.h"
#include <tuple>

#include "platform/runtime/Text.h"
#include "tests/support/DataSetFolderTest.h"

namespace tablebrowser {
namespace {

// The expected passwords are fixed numbers, so any change in how CALC feeds its keys and numbers
// into the CRC shows up here. The first two rows differ only in the minutes, 0 against 15, and
// expect different passwords, so the minutes take part in the sum. The first and third differ only
// in the number, which therefore takes part as well. The last row has empty keys and still expects
// a usable password.
TEST(OneTimePassword, CalcIsTheCrcOfKeysAndNumbersMadePositive) {
    struct Case {
        const char* pre;
        const char* post;
        // All three are signed 32-bit values. A CRC with its top bit set would come out negative
        // in that type, which is why the result has to be made positive.
        std::int32_t number, minutes, password;
    };
    for (const Case& c : {Case{"TestKeyOne", "TestKeyTwo", 12345, 0, 556527384},
                          Case{"TestKeyOne", "TestKeyTwo", 12345, 15, 1897420458},
                          Case{"TestKeyOne", "TestKeyTwo", 99999, 0, 484254157},
                          Case{"", "", 10000, 0, 233122237}}) {
        // A fresh lock for each row keeps the keys of one row from reaching the next.
        PROONETIMEPASSWORDCLASS lock;
        lock.PRESTRING = c.pre;
        // The second key is given three trailing blanks, as a fixed-length text would have. The
        // expected numbers hold for the key in this padded form.
        lock.POSTSTRING = std::string(c.post) + "   ";
        // The message carries the number and the minutes because the number alone does not
        // identify a row: 12345 occurs twice.
        EXPECT_EQ(c.password, lock.CALC(c.number, c.minutes)) << c.number << " " << c.minutes;
    }
}

// The current time is an argument of both grant and granted, so the test moves the clock by adding
// minutes and does not wait. A grant of 10 minutes still holds at 9 and is over at 11.
TEST(OneTimePassword, ATimedGrantEndsOnTheMonotonicClockAndOnceOnlyGrantsNothingAfter) {
    PROONETIMEPASSWORDCLASS lock;
    const auto now = PROONETIMEPASSWORDCLASS::Clock::now();
    lock.grant(10, now);
    EXPECT_TRUE(lock.granted(now + std::chrono::minutes(9)));
    EXPECT_FALSE(lock.granted(now + std::chrono::minutes(11)));
    // The same lock is used on purpose. Its earlier grant would still cover this moment, so the
    // refusal below shows that, with ONCEONLY set, neither the new grant nor the one before it
    // lets anyone in.
    lock.ONCEONLY = true;
    lock.grant(10, now);
    EXPECT_FALSE(lock.granted(now));
}

// BUILDKEYQ turns the key declarations of a file into rows of text. The small file declared here
// has one string and one number, with a descending component in one key, so the signs, the UPPER
// wrapping and the flags can each be told apart.
TEST(DictionaryKeys, AKeyListsItsComponentsAsAnOrderAndAsText) {
    using storage::FieldType;
    // The offsets and sizes have to agree with the record length given below: the name takes bytes
    // 0 to 9, the count bytes 10 to 13, together 14.
    static constexpr storage::FieldDeclaration fields[] = {
        {.label = "T:NAME", .type = FieldType::String, .offset = 0, .size = 10},
        {.label = "T:COUNT", .type = FieldType::Long, .offset = 10, .size = 4},
    };
    // A component is a zero-based index into the fields and a descending switch. Here {0, false}
    // is the name ascending and {1, true} the count descending, which the order below writes as +
    // and -.
    static constexpr storage::KeyComponent nameThenCount[] = {{0, false}, {1, true}};
    static constexpr storage::KeyComponent count[] = {{1, false}};
    namespace kf = storage::key_flags;
    // Neither key carries a flag about duplicates. Whether a key admits them has to be derived,
    // and the expectations below differ between the plain key and the primary one.
    static constexpr storage::KeyDeclaration keys[] = {
        {.label = "T:NAMEKEY", .flags = kf::noCase | kf::optional, .components = nameThenCount},
        {.label = "T:COUNTKEY", .flags = kf::primary, .components = count},
    };
    const storage::FileDeclaration file = {.label = "TBL", .prefix = "T", .recordLength = 14, .fields = fields,
                                           .keys = keys};
    // This dictionary has no file list and needs none: BUILDKEYQ works from the declaration and
    // the queue it is handed.
    PRODICTIONARYCLASS dictionary;
    KeyQueue list;
    dictionary.BUILDKEYQ(file, list, false, false);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ("T:NAMEKEY", list[0].KEYLABEL);
    // UPPER goes around the name because the key has noCase and the field is a string. The count
    // in the same key stays bare, with a minus for its descending order.
    EXPECT_EQ("+UPPER(T:NAME), -T:COUNT", list[0].KEYORDER);
    // The component text has the same signs and sequence as the order, but no UPPER, so it cannot
    // stand in for the order of a key without case.
    EXPECT_EQ("+T:NAME, -T:COUNT", list[0].KEYCOMPONENTS);
    // The flags declared were noCase and optional. DUP is set as well, since the key is not
    // primary.
    EXPECT_TRUE(list[0].DUP && list[0].OPT && list[0].NOCASE && !list[0].PRIMARY);
    EXPECT_EQ("+T:COUNT", list[1].KEYORDER);  // a number is never upper-cased
    EXPECT_TRUE(list[1].PRIMARY && !list[1].DUP);
    dictionary.BUILDKEYQ(file, list, true, true);  // built again: the old rows go
    // Two rows and not four: a second build into the same queue starts from nothing, so a caller
    // can reuse its queue.
    ASSERT_EQ(2u, list.size());
    // With both switches on, the label loses its prefix and is put in lower case, so T:NAMEKEY
    // becomes namekey.
    EXPECT_EQ("namekey", list[0].KEYLABEL);
    EXPECT_EQ("+name, -count", list[0].KEYCOMPONENTS);
    // The order text ignores both switches. It keeps the full labels and the UPPER, unlike the
    // component text, which is shortened.
    EXPECT_EQ("+UPPER(T:NAME), -T:COUNT", list[0].KEYORDER);
    ASSERT_EQ(2u, list[0].KEYCOMPONENTQ.size());
    // FIELDNO counts from one while the declaration counts from zero: component index 1, the
    // count, is field number 2.
    EXPECT_EQ(2, list[0].KEYCOMPONENTQ[1].FIELDNO);
    // ASCENDING is the reverse of the declared switch, which says descending.
    EXPECT_FALSE(list[0].KEYCOMPONENTQ[1].ASCENDING);
    PRODICTIONARYCLASS::FREEKEYQ(list);
    EXPECT_TRUE(list.empty());
}

// REPLACETOKEN works on one text with a size limit and reports 1 or 0. APPLYTOKENS does the same
// for the tokens stored with ADDTOKEN. The first is called on the class and needs no dictionary,
// the second needs one that holds the tokens.
TEST(DictionaryTokens, TokensAreReplacedByTheirValuesAndAReplacementThatDoesNotFitChangesNothing) {
    struct Case {
        const char* text;
        const char* searched;
        const char* value;
        std::size_t size;
        int result;
        const char* after;
    };
    // The rows cover a token found twice, an empty search text, an empty value and a result that
    // is too long. An empty search text counts as done and changes nothing. In the last row nine
    // characters stay and ten come in, 19 in all, which exceeds the 12 allowed, so the answer is 0
    // and the text is left whole.
    for (const Case& c : {Case{"a <x> b <x>", "<x>", "12", 20, 1, "a 12 b 12"},
                          Case{"a <x>", "", "12", 20, 1, "a <x>"},
                          Case{"<x><x>", "<x>", "", 20, 1, ""},
                          Case{"0123456789", "9", "long value", 12, 0, "0123456789"}}) {
        // REPLACETOKEN changes its argument in place, so it gets a copy and the row's own text
        // remains for the failure message.
        std::string text = c.text;
        EXPECT_EQ(c.result, PRODICTIONARYCLASS::REPLACETOKEN(text, c.size, c.searched, c.value)) << c.text;
        // The text is compared after a refusal too, since a caller relies on finding it unchanged
        // and not half replaced.
        EXPECT_EQ(c.after, text) << c.text;
    }
    PRODICTIONARYCLASS dictionary;
    // A token's value is an expression, not plain text: 1 + 2 appears as 3. The name is stored
    // without the angle brackets that surround it in the text.
    dictionary.ADDTOKEN("Sum", "1 + 2");
    // The third argument is a picture for the result, so 7 is shown as 007.
    dictionary.ADDTOKEN("Padded", "7", "@n03");
    std::string text = "<Sum> and <Padded>";
    EXPECT_EQ(1, dictionary.APPLYTOKENS(text, 100));
    EXPECT_EQ("3 and 007", text);
}

// The table browser's file list as the system has always shown it: label,
// description (spelling included), prefix, driver and number of fields.
struct ListedFile {
    // The views point at string literals, which last as long as the program, so the table holds no
    // text of its own.
    std::string_view label, description, prefix, driver;
    // This is the number as listed. For two files the registered record has a different number,
    // and the test that walks the table puts the right one in.
    std::size_t fields;
};
// The rows stand in the order of the registered list and are compared by position, so a new file
// has to go in at its place by character code, with capitals before small letters. Several
// descriptions break off after 40 characters, as ZtE11's does in "the gro", and have to be kept
// like that.
constexpr ListedFile kListedFiles[] = {
    {"CbC61", "The Bull measurements link file", "C61", "TOPSPEED", 2},
    {"DbBirth", "BirthDates for calender", "DBB", "TOPSPEED", 8},
    {"DbMonth", "Month controler file for calender", "DMO", "TOPSPEED", 4},
    {"JwA90", "The Ascii file", "A90", "ASCII", 1},
    {"JwS90", "The Data Sets file", "S90", "TOPSPEED", 13},
    {"PZ_Ailment", "", "PZE", "ODBC", 3},
    {"PZ_BGCodes", "", "PZBG", "ODBC", 2},
    {"PZ_BreedCodes", "", "PZB", "ODBC", 2},
    {"PZ_ColorCodes", "", "PZCC", "ODBC", 2},
    {"PZ_EClass", "", "PZC", "ODBC", 2},
    {"PZ_EocCodes", "", "EOC", "ODBC", 2},
    {"PZ_Event", "", "PZV", "ODBC", 8},
    {"PZ_EyeCodes", "", "PZEC", "ODBC", 2},
    {"PZ_FeedingStatusCodes", "", "FSC", "ODBC", 2},
    {"PZ_HerdCodes", "", "PZHC", "ODBC", 2},
    {"PZ_HornCodes", "", "PZHN", "ODBC", 2},
    {"PZ_PattenCodes", "", "PZP", "ODBC", 2},
    {"PZ_Pers_list", "", "PZW", "ODBC", 3},
    {"PZ_RearStatusCodes", "", "RSC", "ODBC", 2},
    {"PZ_StatusCodes", "", "PZS", "ODBC", 2},
    {"PZ_Sys", "", "PZSY", "ODBC", 21},
    {"PZ_Treatment", "", "PZT", "ODBC", 8},
    {"PZ_Unreliable", "", "URB", "ODBC", 2},
    {"PZ_WIAcodes", "", "PZWI", "ODBC", 2},
    {"PZ_Weights", "", "PZWT", "ODBC", 10},
    {"PZ_heat", "", "PZH", "ODBC", 11},
    {"PZ_id", "Tarvello animals", "PZI", "ODBC", 40},
    {"ZkN01", "The birth notifications formats", "CN01", "TOPSPEED", 2},
    {"ZkS02", "The Conceived by Codes", "CS02", "TOPSPEED", 2},
    {"ZkS03", "The Sexes", "CS03", "TOPSPEED", 2},
    {"ZkS05", "The Registration classes", "CS05", "TOPSPEED", 2},
    {"ZkS06", "The Happenings Type file", "CS06", "TOPSPEED", 2},
    {"ZkS07", "The Birth remarks file", "CS07", "TOPSPEED", 2},
    {"ZkS08", "Birth Status file", "CS08", "TOPSPEED", 2},
    {"ZkS09", "The Ease of Calving file", "CS09", "TOPSPEED", 2},
    {"ZkS10", "The Type of Cycle File (same as Conceive", "CS10", "TOPSPEED", 2},
    {"ZkS13", "The Breeding Status file", "CS13", "TOPSPEED", 2},
    {"ZkS14", "Rear Status Codes", "CS14", "TOPSPEED", 2},
    {"ZkS15", "Feeding Status Codes", "CS15", "TOPSPEED", 2},
    {"ZkS16", "Reason for unreliable", "CS16", "TOPSPEED", 2},
    {"ZkS17", "Horn Status Codes", "CS17", "TOPSPEED", 2},
    {"ZkS21", "The Methods of Identifications", "CS21", "TOPSPEED", 2},
    {"ZkS40", "The Performance Testing Phases", "CS40", "TOPSPEED", 6},
    {"ZkS41", "The performance testing Index groups", "CS41", "TOPSPEED", 2},
    {"ZkS50", "The performance testing centres", "CS50", "TOPSPEED", 4},
    {"ZkS60", "Sales Catalogue Categories", "CS60", "TOPSPEED", 10},
    {"ZkS70", "Animal Classes", "CS70", "TOPSPEED", 3},
    {"ZkS80", "The Animal Efficiency Formuales", "CS80", "TOPSPEED", 2},
    {"ZtA10", "The AI Breeding File", "A10", "TOPSPEED", 20},
    {"ZtA11", "The planned breedings per cow", "A11", "TOPSPEED", 4},
    {"ZtA30", "The Attention list", "A30", "TOPSPEED", 5},
    {"ZtA40", "The Auctions file", "A40", "TOPSPEED", 3},
    {"ZtB10", "The Breeds file", "B10", "TOPSPEED", 16},
    {"ZtB11", "The Breed Linear Traits", "B11", "TOPSPEED", 7},
    {"ZtB12", "The breeds correction figures", "B12", "TOPSPEED", 7},
    {"ZtB15", "Breed types (Sub species)", "B15", "TOPSPEED", 3},
    {"ZtB16", "The Generation or Appendix sequence", "B16", "TOPSPEED", 4},
    {"ZtB16L", "Alias of Generations", "B16L", "TOPSPEED", 4},
    {"ZtB16a", "The Breed Generation Calving file", "B16a", "TOPSPEED", 5},
    {"ZtB17", "The Inspection reasons", "B17", "TOPSPEED", 4},
    {"ZtB20", "Animals selected for Cancelation", "B20", "TOPSPEED", 2},
    {"ZtB21", "The animals for inspection header", "B21", "TOPSPEED", 7},
    {"ZtB22", "The animals for inspection detail", "B22", "TOPSPEED", 7},
    {"ZtB90", "Blup values - Intergis", "B90", "TOPSPEED", 38},
    {"ZtB91", "Blup values - BreedPlan Group", "B91", "TOPSPEED", 77},
    {"ZtB91D", "BreedPlan Group Alias", "B91D", "TOPSPEED", 77},
    {"ZtB91S", "BreedPlan Group Alias", "B91S", "TOPSPEED", 77},
    {"ZtB92", "Blup values - BreedPlan Interim", "B92", "TOPSPEED", 77},
    {"ZtB92D", "BreedPlan Interim Alias", "B92D", "TOPSPEED", 77},
    {"ZtB92S", "BreedPlan Interim Alias", "B92S", "TOPSPEED", 77},
    {"ZtC10", "The Main animals file", "C10", "TOPSPEED", 95},
    {"ZtC10A", "The lookup alias, Donator Rela", "C10A", "TOPSPEED", 95},
    {"ZtC10AI", "The Breeding AI Sire Alias (Query)", "C10AI", "TOPSPEED", 95},
    {"ZtC10CV", "The calves Alias from C16 (Query)", "C10CV", "TOPSPEED", 95},
    {"ZtC10CVS", "The Calving record alias for Sire (Query)", "C10CVS", "TOPSPEED", 95},
    {"ZtC10Dam", "Dam Alias for queries", "C10Dam", "TOPSPEED", 95},
    {"ZtC10MD", "The Maternal Dam Alias", "C10MD", "TOPSPEED", 95},
    {"ZtC10MS", "The Maternal Sire Alias", "C10MS", "TOPSPEED", 95},
    {"ZtC10S", "The Sires Alias", "C10S", "TOPSPEED", 95},
    {"ZtC10SP", "The Planned Breeding Alias (Query)", "C10SP", "TOPSPEED", 95},
    {"ZtC11", "The animals progeny averages", "C11", "TOPSPEED", 5},
    {"ZtC12", "The animal Efficiency Indexes", "C12", "TOPSPEED", 3},
    {"ZtC13", "The Managemet notes for each animal", "C13", "TOPSPEED", 3},
    {"ZtC15", "The Calvings Header & Production File", "C15", "TOPSPEED", 21},
    {"ZtC16", "The Calvings Detail records", "C16", "TOPSPEED", 22},
    {"ZtC20", "The countries file for Sires", "C20", "TOPSPEED", 2},
    {"ZtC30", "The Clients sold animals to database", "C30", "TOPSPEED", 11},
    {"ZtC40", "The Animal Classifications", "C40", "TOPSPEED", 4},
    {"ZtC41", "The Classifications detail", "C41", "TOPSPEED", 3},
    {"ZtC50", "The Color markings", "C50", "TOPSPEED", 2},
    {"ZtC51", "The Patterns file", "C51", "TOPSPEED", 2},
    {"ZtC60", "The Bull measurements file", "C60", "TOPSPEED", 2},
    {"ZtC90", "The Historical animals", "C90", "TOPSPEED", 35},
    {"ZtE10", "The Sire Evaluation groups", "E10", "TOPSPEED", 4},
    {"ZtE11", "The list of bulls to evaluate in the gro", "E11", "TOPSPEED", 2},
    {"ZtE20", "The Eye markings", "E20", "TOPSPEED", 2},
    {"ZtF055", "Fotos", "F55", "TOPSPEED", 9},
    {"ZtG10", "The Calving Season or Birth groups", "G10", "TOPSPEED", 10},
    {"ZtG11", "The Breeding Groups", "G11", "TOPSPEED", 6},
    {"ZtH10", "The Herds file", "H10", "TOPSPEED", 11},
    {"ZtH20", "The Horn markings", "H20", "TOPSPEED", 2},
    {"ZtL10", "Left Herd reasons", "L10", "TOPSPEED", 4},
    {"ZtM10", "The animal mass recordings", "M10", "TOPSPEED", 17},
    {"ZtP10", "Each animals performance testing data", "P10", "TOPSPEED", 23},
    {"ZtP10CV", "The calves performance (Query)", "P10CV", "TOPSPEED", 23},
    {"ZtP10CVS", "The Calf's sire Performance (Query)", "P10CVS", "TOPSPEED", 23},
    {"ZtP10Dam", "The Dams performance testing", "P10Dam", "TOPSPEED", 23},
    {"ZtP10S", "The Sire's performance data (Query)", "P10S", "TOPSPEED", 23},
    {"ZtP11", "Historical animals performance testing d", "P11", "TOPSPEED", 16},
    {"ZtP50", "Phase C & D Performance testing groups", "P50", "TOPSPEED", 17},
    {"ZtP51", "Phase C & D Test Day Header", "P51", "TOPSPEED", 6},
    {"ZtP52", "Phase C&D Test day Detail", "P52", "TOPSPEED", 11},
    {"ZtP53", "Phase C&D Test Results", "P53", "TOPSPEED", 32},
    {"ZtP60", "The paddocks file", "P60", "TOPSPEED", 4},
    {"ZtP61", "Paddock stocking", "P61", "TOPSPEED", 7},
    {"ZtQ00", "The Queries List of Files", "Q00", "TOPSPEED", 2},
    {"ZtQ01", "The queries fields file", "Q01", "TOPSPEED", 7},
    {"ZtQ02", "The queries result fields file", "Q02", "TOPSPEED", 6},
    {"ZtQ03", "The operators file", "Q03", "TOPSPEED", 1},
    {"ZtQ04", "The qualifiers file", "Q04", "TOPSPEED", 1},
    {"ZtQ10", "The browse format for querry", "Q10", "TOPSPEED", 2},
    {"ZtQ11", "The query format detail", "Q11", "TOPSPEED", 17},
    {"ZtQ15", "The querry header", "Q15", "TOPSPEED", 2},
    {"ZtQ16", "The queries detail file", "Q16", "TOPSPEED", 9},
    {"ZtQ17", "The sorting options", "Q17", "TOPSPEED", 5},
    {"ZtQMain", "The Query results file", "QM", "TOPSPEED", 23},
    {"ZtR10", "The Stock Register specs", "R10", "TOPSPEED", 13},
    {"ZtS01", "The User speci" "fication files", "S01", "TOPSPEED", 9},
    {"ZtS10", "The sire file", "S10", "TOPSPEED", 19},
    {"ZtS10A", "The Planned Alias", "S10A", "TOPSPEED", 19},
    {"ZtS11", "Each Bulls Traits header", "S11", "TOPSPEED", 11},
    {"ZtS12", "The Male Breeding Values Detail", "S12", "TOPSPEED", 7},
    {"ZtS20", "The staff members and responsibities", "S20", "TOPSPEED", 2},
    {"ZtS20O", "The observers alias", "S20O", "TOPSPEED", 2},
    {"ZtT10", "The Traits header file", "T10", "TOPSPEED", 3},
    {"ZtT11", "The Trait detail file", "T11", "TOPSPEED", 3},
    {"ZtU10", "User Marks", "U10", "TOPSPEED", 3},
    {"ZtU10A", "A second reference", "U10A", "TOPSPEED", 3},
    {"ZtV10", "The Veterinary Diseases File", "V10", "TOPSPEED", 3},
    {"ZtV11", "The Veterinary Treatments File", "V11", "TOPSPEED", 7},
    {"ZtV12", "The Disease Treatments File", "V12", "TOPSPEED", 3},
    {"ZtV13", "The Happenings file", "V13", "TOPSPEED", 13},
    {"ZtV15", "The Veterinary records classification fi", "V15", "TOPSPEED", 2},
    {"ZtV20", "The Animals veterinary file", "V20", "TOPSPEED", 9},
    {"ZtW50", "The works and reports file", "W50", "TOPSPEED", 116},
    {"ZtW51", "Each animals performance testing work fi", "W51", "TOPSPEED", 13},
    {"ZtWExp", "The export query file", "WExp", "ASCII", 1},
};

// Each test starts with the whole dictionary registered into the fixture's own file list. The
// tests then read the list directly or through file(), which selects an entry in the dictionary.
class RegistrationTest : public testsupport::DataSetFolderTest {
  protected:
    // The order matters. The file list has to be set before RegisterDictionary runs, because
    // ADDFILE and ADDFIELD refuse to work without one.
    void SetUp() override {
        DataSetFolderTest::SetUp();
        dictionary.SETFILEDEFQ(files);
        RegisterDictionary(dictionary);
    }
    // Looking up a file also makes it the dictionary's current one, so every call moves that
    // position. SETTOFIELDQ answers 1 when the label exists, and the label is printed when it does
    // not.
    const FILEDEFQTYPE& file(std::string_view label) {
        EXPECT_EQ(1, dictionary.SETTOFIELDQ(label)) << label;
        return *dictionary.current();
    }
    // The list is declared before the dictionary that refers to it. Members are destroyed in
    // reverse order, so the list outlives the dictionary.
    FileDefQueue files;
    PRODICTIONARYCLASS dictionary;
};

// The list is checked as a whole first, for number, order and the columns of every file, and then
// in detail for a few files whose fields have something particular about them.
TEST_F(RegistrationTest, EveryFileOnceSortedByCharacterCodeWithItsRecordsFields) {
    ASSERT_EQ(147u, files.size());
    EXPECT_EQ("CbC61", files.front().FILENAME);
    EXPECT_EQ("ZtWExp", files.back().FILENAME);
    // The comparison is strict, so it proves two things at once: the labels are sorted, and no
    // label occurs twice.
    for (std::size_t i = 1; i < files.size(); ++i) EXPECT_LT(files[i - 1].FILENAME, files[i].FILENAME);
    auto at = [&](std::string_view label) {
        for (std::size_t i = 0; i < files.size(); ++i)
            if (files[i].FILENAME == label) return i;
        // A label that is not in the list gives the position past the end, which is larger than
        // that of any entry.
        return files.size();
    };
    // These two pairs tell sorting by character code from sorting without case. The capital L (76)
    // comes before the small a (97), and W (87) before h (104); without case both pairs would be
    // the other way round.
    EXPECT_LT(at("ZtB16L"), at("ZtB16a"));
    EXPECT_LT(at("PZ_Weights"), at("PZ_heat"));
    EXPECT_EQ(0, dictionary.SETTOFIELDQ("ztc10"));  // labels match exactly

    // Every file as the list shows it, in the same order. A registration never
    // names a field the record lacks: ZtW50's record holds 105 fields, and
    // ZtH10's holds one more, the weigh lists' bundle counter.
    ASSERT_EQ(std::size(kListedFiles), files.size());
    // The sizes were asserted equal just before, so one index can serve both lists without running
    // past the end of either.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const ListedFile& listed = kListedFiles[i];
        const FILEDEFQTYPE& entry = files[i];
        EXPECT_EQ(listed.label, entry.FILENAME);
        EXPECT_EQ(listed.description, entry.FILEDESCRIPTION) << listed.label;
        EXPECT_EQ(listed.prefix, entry.FILEPREFIX) << listed.label;
        EXPECT_EQ(listed.driver, entry.FILEDRIVER) << listed.label;
        // The table keeps 116 for ZtW50 and 11 for ZtH10. Only the comparison uses 105 and 12, so
        // the two exceptions are found here and not in the rows.
        const std::size_t fields = listed.label == "ZtW50" ? 105 : listed.label == "ZtH10" ? 12 : listed.fields;
        // FIELDQ is reached through a pointer: an entry leads to a queue of its own fields.
        EXPECT_EQ(fields, entry.FIELDQ->size()) << listed.label;
    }

    const auto& c60 = file("ZtC60");
    // This one asserts, because the lines below index the first two fields.
    ASSERT_EQ(2u, c60.FIELDQ->size());
    EXPECT_EQ("STRING", (*c60.FIELDQ)[0].FIELDTYPE);
    EXPECT_EQ("@s3", (*c60.FIELDQ)[0].FIELDPICTURE);
    EXPECT_EQ("@s40", (*c60.FIELDQ)[1].FIELDPICTURE);

    // The breeding groups' six fields, named as their layout spells them (the
    // sire number is held wider here, so its type is ULONG).
    struct Field {
        // The same four columns serve for the breeding groups and for the single rows picked from
        // other files further down.
        std::string_view name, description, type, picture;
    };
    // Both dates have the type LONG, and only the picture @d17 makes them dates. The cycle type
    // and the sire number share the picture @n6 although their types differ.
    const Field g11[] = {
        {"BreedingGroup", "The breeding group code", "STRING", "@s4"},
        {"Description", "The breeding group description", "STRING", "@s25"},
        {"SireNumber", "The bull this breeding group is coupling to", "ULONG", "@n6"},
        {"DateIn", "The date this bull went in to the cows", "LONG", "@d17"},
        {"DateOut", "The date this bull was withdrawn", "LONG", "@d17"},
        {"TypeOfCycle", "The breeding type", "USHORT", "@n6"},
    };
    const auto& groups = *file("ZtG11").FIELDQ;
    ASSERT_EQ(std::size(g11), groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(g11[i].name, groups[i].FIELDNAME);
        EXPECT_EQ(g11[i].description, groups[i].FIELDDESCRIPTION);
        EXPECT_EQ(g11[i].type, groups[i].FIELDTYPE);
        EXPECT_EQ(g11[i].picture, groups[i].FIELDPICTURE);
        // A field without dimensions counts as one column, not as none.
        EXPECT_EQ(1, groups[i].columns());
    }
    // Some telling rows of other files.
    for (const auto& [label, index, expected] : std::vector<std::tuple<std::string_view, std::size_t, Field>>{
             {"PZ_Ailment", 0, {"AilmentCode", "", "CSTRING", "@s7"}},
             {"PZ_Ailment", 1, {"AilmentDesc", "", "CSTRING", "@s100"}},
             {"PZ_Ailment", 2, {"WhatTreatment", "", "CSTRING", "@s50"}},
             {"ZtWExp", 0, {"TextLine", "The text line", "STRING", "@s254"}},
             {"JwA90", 0, {"TxtLine", "", "STRING", "@s255"}}}) {
        // The index is the field's position in its record, counted from zero.
        const auto& field = (*file(label).FIELDQ)[index];
        EXPECT_EQ(expected.name, field.FIELDNAME) << label;
        EXPECT_EQ(expected.description, field.FIELDDESCRIPTION) << label;
        EXPECT_EQ(expected.type, field.FIELDTYPE) << label;
        EXPECT_EQ(expected.picture, field.FIELDPICTURE) << label;
    }
    // The loops below look for fields by name and check only what they find. The counter makes
    // sure they found something: without it, a renamed field would pass unnoticed.
    int telling = 0;
    for (const auto& field : *file("DbBirth").FIELDQ)
        if (field.FIELDNAME == "Year" || field.FIELDNAME == "MonthNo") {
            ++telling;
            EXPECT_EQ("LONG", field.FIELDTYPE);
            EXPECT_EQ("@n-14", field.FIELDPICTURE);
            EXPECT_EQ("", field.FIELDDESCRIPTION);
        }
    for (const auto& field : *file("ZtR10").FIELDQ)
        if (field.FIELDNAME == "AnimalType") {
            ++telling;
            EXPECT_EQ("The animal type 1=Cow 2=Bull 3=Heifers 4=Other", field.FIELDDESCRIPTION);
        }
    // Year and MonthNo from DbBirth and AnimalType from ZtR10 make three.
    EXPECT_EQ(3, telling);

    const auto& pz = file("PZ_id");
    // All fields of this file share one type and have no description, so the rule is checked over
    // the whole queue instead of row by row.
    for (const auto& field : *pz.FIELDQ) {
        EXPECT_EQ("CSTRING", field.FIELDTYPE);
        EXPECT_EQ("", field.FIELDDESCRIPTION);
    }
    for (const auto& field : *file("ZtF055").FIELDQ)
        if (rt::equalNoCase(field.FIELDNAME, "FOTODATUM")) {
            EXPECT_EQ("@d17b", field.FIELDPICTURE);
        }

    // An alias registers exactly its base file's fields.
    const auto base = *file("ZtC10").FIELDQ;
    // The base fields were copied, not referred to, because file() moves the dictionary to another
    // entry on each pass.
    for (const char* alias : {"ZtC10A", "ZtC10AI", "ZtC10CV", "ZtC10CVS", "ZtC10Dam", "ZtC10MD", "ZtC10MS",
                              "ZtC10S", "ZtC10SP"}) {
        const auto& fields = *file(alias).FIELDQ;
        // An alias with fewer fields would make the loop below read past its end, so a difference
        // in size stops the test here.
        ASSERT_EQ(base.size(), fields.size()) << alias;
        for (std::size_t i = 0; i < base.size(); ++i) {
            EXPECT_EQ(base[i].FIELDNAME, fields[i].FIELDNAME);
            EXPECT_EQ(base[i].FIELDPICTURE, fields[i].FIELDPICTURE);
        }
    }
}

// The fixture's dictionary is left alone at first. A second one without a list shows how the calls
// fail, and the fixture's own comes in at the end, where its filled list is exchanged for another.
TEST_F(RegistrationTest, WithoutAFileListEachCallSaysSoAndNothingIsRegistered) {
    PRODICTIONARYCLASS empty;
    EXPECT_EQ(0, empty.ADDFILE("A", "", "A", "TOPSPEED"));
    EXPECT_EQ(0, empty.ADDFIELD("F", "", "STRING", "@s1"));
    // One message for each of the two refused calls, so the second failure is reported although
    // the first already was.
    ASSERT_EQ(2u, host.shown().size());
    EXPECT_EQ("Error", host.shown()[0].box.caption);
    EXPECT_EQ(0, empty.SETTOFIELDQ("A"));

    FileDefQueue list;
    empty.SETFILEDEFQ(list);
    // Clearing the messages lets the count below start at zero. The list is set by now, so the
    // refusal that follows has a different cause from the first two.
    host.clear();
    EXPECT_EQ(0, empty.ADDFIELD("F", "", "STRING", "@s1"));  // no current file yet
    EXPECT_EQ(1u, host.shown().size());

    // Setting another list empties the one referred to before.
    dictionary.SETFILEDEFQ(list);
    // The list held all the registered files since SetUp, so finding it empty shows that the
    // dictionary cleared it when it let go.
    EXPECT_TRUE(files.empty());
}

// The dimensions are multiplied from the first on, starting at 1, and the first zero ends the
// product.
TEST(FieldColumns, DimensionsMultiplyUpToTheFirstZero) {
    auto columns = [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        FIELDDEFQTYPE field;
        field.DIM1 = a, field.DIM2 = b, field.DIM3 = c, field.DIM4 = d;
        return field.columns();
    };
    // The first dimension is zero, so the 5 after it does not count and the start value 1 remains.
    EXPECT_EQ(1, columns(0, 5, 0, 0));
    // 3 times 4 is 12. The zero in third place ends the product, so the 7 behind it is ignored.
    EXPECT_EQ(12, columns(3, 4, 0, 7));
    EXPECT_EQ(3, columns(3, 0, 0, 0));
}

}  // namespace
}  // namespace tablebrowser
