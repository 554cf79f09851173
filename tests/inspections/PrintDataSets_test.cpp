// The list of data sets: each set's number and name under the captions,
// whatever the caller passes, a removed set left out, and an empty list
// ending in "No Records" without a preview.
#include <algorithm>
#include <string>

#include "dictionary/SystemFiles.h"
#include "inspections/Vlk07.h"
#include "tests/official/OfficialTest.h"

namespace {

using officialtest::Lines;

class PrintDataSetsTest : public officialtest::OfficialTest {
  protected:
    void SetUp() override {
        OfficialTest::SetUp();
        dict::GLO::SYS90 = (folder_ / "JwS90").string();
    }
    static void dataSet(const char* number, const char* name, const char* postCode = "") {
        add(dict::file::JWS90, {{"S90:DATASETNUMBER", number},
                                {"S90:DATASETNAME", name},
                                {"S90:DATASETDIRECTORY", name},
                                {"S90:POSTCODE", postCode}});
    }
    void printList(std::string a, std::int32_t n) {
        print([=] { vlk07::PrintDataSets(a, a, n, -n, 7); });
    }
};

TEST_F(PrintDataSetsTest, EachSetItsNumberAndNameWhateverTheArguments) {
    dataSet("3", "Home Farm");
    dataSet("1", "River Herd");
    dataSet("2", "Sold Herd", std::string(dict::deletedDataSetMark).c_str());
    dataSet("7", "Hill Herd");
    for (std::int32_t n : {0, 99}) {
        SCOPED_TRACE(n);
        previews.clear();
        printList(n ? "anything" : "", n);
        ASSERT_EQ(previews, Lines{"PrintDataSets"});
        const Lines page = lines(0);
        ASSERT_GE(page.size(), 6u);
        EXPECT_EQ(page[0].rfind("List of Accounts", 0), 0u) << page[0];
        EXPECT_NE(std::find(page.begin(), page.end(), "Code Description Account type"), page.end());
        // In the order the sets were stored, the removed one left out.
        EXPECT_EQ(Lines(page.end() - 3, page.end()), (Lines{"3 Home Farm", "1 River Herd", "7 Hill Herd"}));
    }
}

TEST_F(PrintDataSetsTest, AnEmptyListSaysNoRecordsAndOpensNoPreview) {
    printList("", 0);
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(captions(), Lines{"No Records"});
}

}  // namespace
