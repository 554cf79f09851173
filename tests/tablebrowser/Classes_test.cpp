// The one-time lock's password arithmetic and the run-time dictionary.
#include "tablebrowser/classes/PROONETIMEPASSWORDCLASS.h"
#include "tablebrowser/tool/RegisterDictionary.h"
#include "platform/runtime/Text.h"
#include "tests/support/DataSetFolderTest.h"

namespace tablebrowser {
namespace {

TEST(OneTimePassword, CalcIsTheCrcOfKeysAndNumbersMadePositive) {
    struct Case {
        const char* pre;
        const char* post;
        std::int32_t number, minutes, password;
    };
    for (const Case& c : {Case{"TestKeyOne", "TestKeyTwo", 12345, 0, 556527384},
                          Case{"TestKeyOne", "TestKeyTwo", 12345, 15, 1897420458},
                          Case{"TestKeyOne", "TestKeyTwo", 99999, 0, 484254157},
                          Case{"", "", 10000, 0, 233122237}}) {
        PROONETIMEPASSWORDCLASS lock;
        lock.PRESTRING = c.pre;
        lock.POSTSTRING = std::string(c.post) + "   ";
        EXPECT_EQ(c.password, lock.CALC(c.number, c.minutes)) << c.number << " " << c.minutes;
    }
}

TEST(OneTimePassword, ATimedGrantEndsOnTheMonotonicClockAndOnceOnlyGrantsNothingAfter) {
    PROONETIMEPASSWORDCLASS lock;
    const auto now = PROONETIMEPASSWORDCLASS::Clock::now();
    lock.grant(10, now);
    EXPECT_TRUE(lock.granted(now + std::chrono::minutes(9)));
    EXPECT_FALSE(lock.granted(now + std::chrono::minutes(11)));
    lock.ONCEONLY = true;
    lock.grant(10, now);
    EXPECT_FALSE(lock.granted(now));
}

class RegistrationTest : public testsupport::DataSetFolderTest {
  protected:
    void SetUp() override {
        DataSetFolderTest::SetUp();
        dictionary.SETFILEDEFQ(files);
        RegisterDictionary(dictionary);
    }
    const FILEDEFQTYPE& file(std::string_view label) {
        EXPECT_EQ(1, dictionary.SETTOFIELDQ(label)) << label;
        return *dictionary.current();
    }
    FileDefQueue files;
    PRODICTIONARYCLASS dictionary;
};

TEST_F(RegistrationTest, EveryFileOnceSortedByCharacterCodeWithItsRecordsFields) {
    ASSERT_EQ(147u, files.size());
    EXPECT_EQ("CbC61", files.front().FILENAME);
    EXPECT_EQ("ZtWExp", files.back().FILENAME);
    for (std::size_t i = 1; i < files.size(); ++i) EXPECT_LT(files[i - 1].FILENAME, files[i].FILENAME);
    auto at = [&](std::string_view label) {
        for (std::size_t i = 0; i < files.size(); ++i)
            if (files[i].FILENAME == label) return i;
        return files.size();
    };
    EXPECT_LT(at("ZtB16L"), at("ZtB16a"));
    EXPECT_LT(at("PZ_Weights"), at("PZ_heat"));
    EXPECT_EQ(0, dictionary.SETTOFIELDQ("ztc10"));  // labels match exactly

    // Every file has its record's fields (ZtW50's record holds 105).
    for (const auto& [label, count] : std::vector<std::pair<std::string, std::size_t>>{
             {"ZtC10", 95}, {"ZtF055", 9}, {"PZ_id", 40}, {"PZ_Sys", 21}, {"ZtW50", 105}, {"ZtQ03", 1},
             {"JwA90", 1}, {"ZtWExp", 1}, {"ZtB91", 77}, {"ZtG11", 6}, {"CbC61", 2}}) {
        EXPECT_EQ(count, file(label).FIELDQ->size()) << label;
    }
    for (const auto& entry : files) EXPECT_FALSE(entry.FIELDQ->empty()) << entry.FILENAME;

    const auto& c60 = file("ZtC60");
    EXPECT_EQ("C60", c60.FILEPREFIX);
    EXPECT_EQ("TOPSPEED", c60.FILEDRIVER);
    ASSERT_EQ(2u, c60.FIELDQ->size());
    EXPECT_EQ("STRING", (*c60.FIELDQ)[0].FIELDTYPE);
    EXPECT_EQ("@s3", (*c60.FIELDQ)[0].FIELDPICTURE);
    EXPECT_EQ("@s40", (*c60.FIELDQ)[1].FIELDPICTURE);

    const auto& g11 = file("ZtG11");
    EXPECT_EQ("The Breeding Groups", g11.FILEDESCRIPTION);
    std::vector<std::string> names, pictures;
    for (const auto& field : *g11.FIELDQ) {
        names.push_back(rt::upper(field.FIELDNAME));
        pictures.push_back(field.FIELDPICTURE);
        EXPECT_EQ(1, field.columns());
    }
    EXPECT_EQ((std::vector<std::string>{"BREEDINGGROUP", "DESCRIPTION", "SIRENUMBER", "DATEIN", "DATEOUT",
                                        "TYPEOFCYCLE"}),
              names);
    EXPECT_EQ("@s4", pictures[0]);
    EXPECT_EQ("@d17", pictures[3]);

    const auto& pz = file("PZ_id");
    EXPECT_EQ("Tarvello animals", pz.FILEDESCRIPTION);
    EXPECT_EQ("ODBC", pz.FILEDRIVER);
    for (const auto& field : *pz.FIELDQ) {
        EXPECT_EQ("CSTRING", field.FIELDTYPE);
        EXPECT_EQ("", field.FIELDDESCRIPTION);
    }
    EXPECT_EQ("ASCII", file("JwA90").FILEDRIVER);
    for (const auto& field : *file("ZtF055").FIELDQ)
        if (rt::equalNoCase(field.FIELDNAME, "FOTODATUM")) {
            EXPECT_EQ("@d17b", field.FIELDPICTURE);
        }

    // An alias registers exactly its base file's fields.
    const auto base = *file("ZtC10").FIELDQ;
    for (const char* alias : {"ZtC10A", "ZtC10AI", "ZtC10CV", "ZtC10CVS", "ZtC10Dam", "ZtC10MD", "ZtC10MS",
                              "ZtC10S", "ZtC10SP"}) {
        const auto& fields = *file(alias).FIELDQ;
        ASSERT_EQ(base.size(), fields.size()) << alias;
        for (std::size_t i = 0; i < base.size(); ++i) {
            EXPECT_EQ(base[i].FIELDNAME, fields[i].FIELDNAME);
            EXPECT_EQ(base[i].FIELDPICTURE, fields[i].FIELDPICTURE);
        }
    }
}

TEST_F(RegistrationTest, WithoutAFileListEachCallSaysSoAndNothingIsRegistered) {
    PRODICTIONARYCLASS empty;
    EXPECT_EQ(0, empty.ADDFILE("A", "", "A", "TOPSPEED"));
    EXPECT_EQ(0, empty.ADDFIELD("F", "", "STRING", "@s1"));
    ASSERT_EQ(2u, host.shown().size());
    EXPECT_EQ("Error", host.shown()[0].box.caption);
    EXPECT_EQ(0, empty.SETTOFIELDQ("A"));

    FileDefQueue list;
    empty.SETFILEDEFQ(list);
    host.clear();
    EXPECT_EQ(0, empty.ADDFIELD("F", "", "STRING", "@s1"));  // no current file yet
    EXPECT_EQ(1u, host.shown().size());

    // Setting another list empties the one referred to before.
    dictionary.SETFILEDEFQ(list);
    EXPECT_TRUE(files.empty());
}

TEST(FieldColumns, DimensionsMultiplyUpToTheFirstZero) {
    auto columns = [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        FIELDDEFQTYPE field;
        field.DIM1 = a, field.DIM2 = b, field.DIM3 = c, field.DIM4 = d;
        return field.columns();
    };
    EXPECT_EQ(1, columns(0, 5, 0, 0));
    EXPECT_EQ(12, columns(3, 4, 0, 7));
    EXPECT_EQ(3, columns(3, 0, 0, 0));
}

}  // namespace
}  // namespace tablebrowser
