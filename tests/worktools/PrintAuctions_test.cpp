// The sales catalogue through the headless host and a recording preview: the
// auction's animals by code with "F"/"V"/"M" by language under the auction's
// title, the empty animal file's "Data shortage" and an auction without
// animals' "No Records", neither with a preview.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/classlib/Procedures.h"
#include "platform/report/PageFile.h"
#include "platform/report/preview/Premiere.h"
#include "tests/codetables/CodeTableTest.h"
#include "worktools/Vlk06.h"

namespace {

using Texts = std::vector<std::string>;

// Stands in for the preview by registering its own "Premiere" procedure, which reads the finished
// pages back into `texts`. The tests can so compare what was printed and, by an empty `previews`,
// tell that no report came out.
class PrintAuctionsTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        shared::GLO().PROGRAMDIR = folder_.string();
        classlib::registerProcedure<report::PremiereSignature>(
            "Premiere",
            [this](const report::PageQueue& pages, report::Report*, report::PremierePreviewerOptions& options) {
                // `previews` grows with each report, while `texts` is emptied first and holds only
                // the latest one. Page files that cannot be read are skipped, and texts are
                // trimmed so that the padding of a field does not matter.
                previews.push_back(options.REPORTNAME + " " + options.PDFFILENAME);
                texts.clear();
                for (const std::string& file : pages)
                    if (const std::optional<report::Page> page = report::readPageFile(file))
                        for (const report::PageItem& item : page->items)
                            if (item.kind == report::ItemKind::Text) texts.push_back(rt::trim(item.text));
                return 0;
            });
    }
    void TearDown() override {
        // The registered procedure holds a pointer to this fixture, so it must be gone before the
        // fixture is destroyed.
        classlib::unregisterProcedure("Premiere");
        CodeTableTest::TearDown();
    }
    static void auctionAnimal(std::uint32_t number, const char* code, const char* name, int sex,
                              const char* auction) {
        // No date of birth is given, so a printed line has three texts and not four.
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                                {"C10:ANIMALCODE", code},
                                {"C10:NAME", name},
                                {"C10:SEX", std::to_string(sex)},
                                {"C10:AUCTIONCODE", auction}});
    }
    // Runs the catalogue of `auction` to its end.
    void print(const char* auction, const char* description) {
        // The auction is set only in the ZTA40 buffer and not stored, as the catalogue takes its
        // code and description from there. The lambda copies the pointers, not the texts, so the
        // caller's strings must outlive the run.
        host_.start([=] {
            dict::Access::ZTA40().ClearBuffer();
            dict::A40().AUCTIONCODE = auction;
            dict::A40().DESCRIPTION = description;
            vlk06::PrintAuctions();
        });
        // The report works in steps while time passes, so the host's clock is moved on by 100 ms
        // until the progress window closes. The limit of 400 steps, 40 seconds of host time, keeps
        // a report that never ends from hanging the test. If no progress window opened, the loop
        // does nothing.
        for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
    }
    // The printed texts that follow `first`, `count` of them.
    Texts after(const std::string& first, std::size_t count) const {
        // The result starts with `first` itself, at its first occurrence. It is shorter than
        // `count` when the texts end early and empty when `first` was not printed.
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == first) return Texts(texts.begin() + i, texts.begin() + std::min(texts.size(), i + count));
        return {};
    }

    std::vector<std::string> previews;
    Texts texts;
};

TEST_F(PrintAuctionsTest, TheAuctionsAnimalsByCodeWithTheirSexInTheUsersLanguage) {
    // Added out of code order, with D400 in another auction. Sex 1 prints as "F" or, in language
    // 2, as "V"; both 2 and 0 print as "M".
    auctionAnimal(1, "B200", "Bella", 1, "A1");
    auctionAnimal(2, "A100", "Abel", 2, "A1");
    auctionAnimal(3, "C300", "Cody", 0, "A1");
    auctionAnimal(4, "D400", "Dora", 1, "B2");
    // Forty characters, to show that a long description is printed whole behind the title's
    // prefix.
    const std::string description(40, 'x');
    struct Case {
        int language;
        const char* title;
        Texts lines;
    } cases[] = {
        {1, "Auction - ", {"A100", "Abel", "M", "B200", "Bella", "F", "C300", "Cody", "M"}},
        {2, "Veiling - ", {"A100", "Abel", "M", "B200", "Bella", "V", "C300", "Cody", "M"}},
    };
    for (const Case& c : cases) {
        shared::GLO().LANGUAGENO = c.language;
        // Emptied for each language, so that the check below expects exactly one preview per run.
        previews.clear();
        print("A1", description.c_str());
        ASSERT_EQ(previews, Texts{"PrintAuctions PrintAuctions.pdf"});
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.title + description), texts.end());
        Texts printed;
        for (const char* code : {"A100", "B200", "C300"}) {
            // No date of birth: the line is the code, the name and the sex.
            const Texts line = after(code, 3);
            printed.insert(printed.end(), line.begin(), line.end());
        }
        EXPECT_EQ(printed, c.lines) << c.language;
        // The order needs its own check, because the lines above were looked up code by code and
        // would match in any order.
        EXPECT_LT(std::find(texts.begin(), texts.end(), "A100"), std::find(texts.begin(), texts.end(), "B200"));
        EXPECT_LT(std::find(texts.begin(), texts.end(), "B200"), std::find(texts.begin(), texts.end(), "C300"));
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "D400"), 0);
    }
    EXPECT_TRUE(host.shown().empty());
}

// The two messages mark different cases: no animals at all, and animals of which none is in the
// auction. The captions add up over the runs, so the second check lists both.
TEST_F(PrintAuctionsTest, AnEmptyAnimalFileIsADataShortageAndAnAuctionWithoutAnimalsHasNoRecords) {
    print("A1", "Spring sale");
    ASSERT_EQ(captions(), Texts{"Data shortage"});
    // In auction B2, so the animal file is no longer empty but A1 still has nothing to print.
    auctionAnimal(1, "B200", "Bella", 1, "B2");
    print("A1", "Spring sale");
    ASSERT_EQ(captions(), (Texts{"Data shortage", "No Records"}));
    EXPECT_TRUE(previews.empty());
    shared::GLO().LANGUAGENO = 2;
    dict::Access::ZTC10().Open();
    // The file is emptied again to bring back the first case, this time in language 2; it is
    // opened for this and closed before the report runs.
    emptyFile(dict::Access::ZTC10());
    dict::Access::ZTC10().Close();
    print("A1", "Spring sale");
    EXPECT_EQ(captions().back(), "Data tekort");
}

}  // namespace
