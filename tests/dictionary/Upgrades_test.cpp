// Files stored under an earlier layout are brought to the current one on
// their first open, every record and value kept: the herds gain the
// weigh-list bundle counter (starting from the shared one), the breeding
// groups hold a bull's full number. Only the file managers upgrade: the raw
// driver gives error 47 (invalid structure) for a file of the earlier layout.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "dictionary/Vlk01Upgrades.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "tests/support/DataSetFolderTest.h"

namespace {

using namespace dict;

class UpgradesTest : public testsupport::DataSetFolderTest {
  protected:
    void TearDown() override {
        KillFileManagers();
        DataSetFolderTest::TearDown();
    }
    // Writes records under the file's earlier layout; `fill` sets each image.
    template <class Fill>
    static void writeEarlier(int file, int count, Fill fill) {
        const storage::FileDeclaration& earlier = *earlierDeclaration(file);
        storage::KeyedFile f(earlier);
        ASSERT_EQ(f.create(), 0);
        ASSERT_EQ(f.open(), 0);
        for (int i = 0; i < count; ++i) {
            f.clearRecord();
            fill(earlier, f.record(), i);
            ASSERT_EQ(f.add(), 0);
        }
        f.close();
        // The driver itself never upgrades: opened raw (as a table browser
        // would), the file is of another structure until a manager opens it.
        storage::KeyedFile current(declarationFor(file));
        EXPECT_EQ(current.open(), storage::InvalidStructure);
    }
    static void put(const storage::FileDeclaration& d, unsigned char* record, std::string_view field,
                    std::int64_t value) {
        for (const auto& f : d.fields)
            if (f.label.substr(f.label.find(':') + 1) == field)
                classlib::writeInteger(f, record + f.offset, value);
    }
    static void put(const storage::FileDeclaration& d, unsigned char* record, std::string_view field,
                    std::string_view value) {
        for (const auto& f : d.fields)
            if (f.label.substr(f.label.find(':') + 1) == field)
                classlib::writeText(f, record + f.offset, value);
    }
};

TEST_F(UpgradesTest, HerdsKeepTheirValuesAndTheWeighListCounterStartsFromTheSharedOne) {
    writeEarlier(file::ZTH10, 2, [](const storage::FileDeclaration& d, unsigned char* r, int i) {
        put(d, r, "HERDCODE", i == 0 ? "01" : "02");
        put(d, r, "DESCRIPTION", i == 0 ? "Home herd" : "Second herd");
        put(d, r, "HERDDESIGNATIONMARK", "KVA");
        put(d, r, "INTERGISBUNDLENR", i == 0 ? 7 : 42);
    });
    ASSERT_EQ(Access::ZTH10().UseFile(), 0);
    EXPECT_TRUE(host.shown().empty());
    EXPECT_EQ(Access::ZTH10().Records(), 2);
    for (const auto& [code, counter, description] :
         {std::tuple{"01", 7, "Home herd"}, std::tuple{"02", 42, "Second herd"}}) {
        Access::ZTH10().ClearBuffer();
        H10().HERDCODE = code;
        ASSERT_EQ(Access::ZTH10().TryFetch(0), 0) << code;
        EXPECT_EQ(H10().INTERGISBUNDLENR, counter);
        EXPECT_EQ(H10().WEIGHLISTBUNDLENR, counter);
        EXPECT_EQ(H10().DESCRIPTION.clipped(), description);
        EXPECT_EQ(H10().HERDDESIGNATIONMARK.clipped(), "KVA");
    }
    // The two counters go their own ways from here.
    H10().WEIGHLISTBUNDLENR = 8;
    ASSERT_EQ(Access::ZTH10().Update(), 0);
    ASSERT_EQ(Access::ZTH10().TryFetch(0), 0);
    EXPECT_EQ(H10().WEIGHLISTBUNDLENR, 8);
    EXPECT_EQ(H10().INTERGISBUNDLENR, 42);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "ZTH10-upgrade.tps"));
}

TEST_F(UpgradesTest, BreedingGroupsHoldABullsFullNumber) {
    writeEarlier(file::ZTG11, 1, [](const storage::FileDeclaration& d, unsigned char* r, int) {
        put(d, r, "BREEDINGGROUP", "SUM");
        put(d, r, "DESCRIPTION", "Summer bulls");
        put(d, r, "SIRENUMBER", 60000);
        put(d, r, "DATEIN", 80000);
    });
    Access::ZTG11().ClearBuffer();
    G11().BREEDINGGROUP = "SUM";
    ASSERT_EQ(Access::ZTG11().TryFetch(0), 0);
    EXPECT_EQ(G11().SIRENUMBER, 60000u);
    EXPECT_EQ(G11().DATEIN, 80000);
    EXPECT_EQ(G11().DESCRIPTION.clipped(), "Summer bulls");
    G11().SIRENUMBER = 70000;  // wrapped at 16 bits before
    ASSERT_EQ(Access::ZTG11().Update(), 0);
    G11().SIRENUMBER = 0;
    ASSERT_EQ(Access::ZTG11().TryFetch(0), 0);
    EXPECT_EQ(G11().SIRENUMBER, 70000u);
    EXPECT_TRUE(host.shown().empty());
}

}  // namespace
