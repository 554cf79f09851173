// PrintStockRegister: the stock register's rows as the caller left them.
#include "herdlists/HerdLists.h"
#include "platform/runtime/Picture.h"
#include "tests/herdlists/HerdListsTest.h"

namespace {

using herdliststest::Texts;

// Fills the ZTW50 work file with stock rows, prints the register from it and compares the page
// texts with the rows and their sums. Writing the rows, printing and closing the file happen
// inside one procedure started on the host, because the report reads what its caller left in the
// file. The second test also calls the report with no rows written, where a message takes the
// place of the preview.
class PrintStockRegisterTest : public herdliststest::HerdListsTest {
  protected:
    // Goes through the shared W50 buffer, cleared first so that nothing carries over from the row
    // before. The two amounts are parsed from text into decimals; a failed ASSERT here leaves only
    // this helper, not the calling test.
    static void row(const char* description, std::uint32_t count, double units, const char* tax,
                    const char* management) {
        dict::Access::ZTW50().ClearBuffer();
        dict::W50().DESCRIPTION = description;
        dict::W50().STOCKCOUNT = count;
        dict::W50().SOLDPRICE = units;
        rt::Decimal value;
        ASSERT_TRUE(rt::Decimal::parse(tax, value));
        dict::W50().TAXVALUE = value;
        ASSERT_TRUE(rt::Decimal::parse(management, value));
        dict::W50().MANAGEMENTVALUE = value;
        ASSERT_EQ(dict::Access::ZTW50().Insert(), 0);
    }
    void print(std::int32_t date) {
        host_.start([date] {
            dict::Relate::ZTW50().Open();
            row("Cows", 3, 3.6, "1500.50", "-20.25");
            row("Heifers", 0, 0, "0", "0");
            row("Bulls", 2, 2.5, "999.99", "100.10");
            vlk3a::PrintStockRegister(date);
            dict::Relate::ZTW50().Close();
        });
        waitForReport();
    }
};

TEST_F(PrintStockRegisterTest, EveryClassInTheOrderWrittenWithTheCountAndTheColumnSums) {
    print(day(2024, 3, 1));
    ASSERT_EQ(previews, std::vector<std::string>{"PrintStockRegister"});
    ASSERT_EQ(pageTexts.size(), 1u);
    const Texts& page = pageTexts[0];
    EXPECT_TRUE(has(page, "as at " + rt::format(day(2024, 3, 1), "@d17")));
    EXPECT_TRUE(has(page, rt::format(day(2024, 6, 30), "@d17")));  // today beside "as at .:"
    EXPECT_EQ(between(page, "Cows", "End of Report"),
              (Texts{"Cows", "3", "3.60", "1500.50", "-20.25", "Heifers", "0", "0.00", "0.00", "0.00", "Bulls", "2",
                     "2.50", "999.99", "100.10"}));
    const Texts closing = between(page, "End of Report", "no such text");
    // Three rows are counted, Heifers with its zeros included. The sums are 3 + 0 + 2 = 5, 3.60 +
    // 2.50 = 6.10, 1500.50 + 999.99 = 2500.49 and -20.25 + 100.10 = 79.85.
    EXPECT_EQ(closing, (Texts{"End of Report", "3", "classes listed", "5", "6.10", "2500.49", "79.85"}));
}

TEST_F(PrintStockRegisterTest, TheAfrikaansHeadingAndNoPreviewWithoutRows) {
    shared::GLO().LANGUAGENO = 2;
    print(day(2024, 3, 1));
    ASSERT_EQ(pageTexts.size(), 1u);
    EXPECT_TRUE(has(pageTexts[0], "soos op " + rt::format(day(2024, 3, 1), "@d17")));
    EXPECT_TRUE(std::any_of(pageTexts[0].begin(), pageTexts[0].end(),
                            [](const std::string& text) { return text.starts_with("Bls."); }));

    shared::GLO().LANGUAGENO = 1;
    // Without this the name recorded by the first print would still be in the list and the check
    // for no preview would fail.
    previews.clear();
    host_.start([] { vlk3a::PrintStockRegister(day(2024, 3, 1)); });
    waitForReport();
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(captions().back(), "No Records");
}

}  // namespace
