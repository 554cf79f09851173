/*
 * Tests the built-in English and Afrikaans text pairs: reading them from tab-separated data,
 * adding them, and finding them again by application, procedure and structure. Added pairs go into
 * a table that the lookups share, so the tests register theirs under different names. The last
 * test depends on the order in which its two pairs are added.
 */
#include "shared/LanguageSeeds.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(LanguageSeeds, DataFileFormat) {
    // The data mixes both line endings, a comment, an empty line and a last line without an end,
    // and must still give two pairs. The literal is split after \xAA because the e of "er" would
    // otherwise be read as another hex digit.
    const auto pairs = shared::parseSeedPairs(
        "# comment\r\n\nmavro\tMain\tAppFrame\t&File\t&L\xC3\xAA" "er\r\nvlk01\tSelectSex\tQuickWindow\tSex\tGeslag");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].structure, "AppFrame");
    EXPECT_EQ(pairs[0].afrikaans, "&L\xEA" "er");  // Windows-1252
    EXPECT_EQ(pairs[1].english, "Sex");
    // Four fields where a pair needs five are refused, not filled up with a blank.
    EXPECT_THROW(shared::parseSeedPairs("a\tb\tc\td\n"), std::invalid_argument);
}

TEST(LanguageSeeds, LookedUpWithoutRegardToCaseBothWays) {
    shared::addSeedPairs({{"vlk05", "PrintBreeds", "ProgressWindow", "Cancel", "Kanselleer"}});
    const shared::StructureSeeds* seeds = shared::seedsFor("VLK05", "printbreeds", "progresswindow");
    ASSERT_NE(seeds, nullptr);
    EXPECT_EQ(seeds->afrikaans("Cancel"), "Kanselleer");
    // The two directions answer differently for an unknown text: towards Afrikaans there is no
    // result, towards English the text comes back as given.
    EXPECT_FALSE(seeds->afrikaans("Kanselleer"));
    EXPECT_EQ(seeds->english("Kanselleer"), "Cancel");
    EXPECT_EQ(seeds->english("Other"), "Other");
    EXPECT_EQ(shared::seededStructureOf("PrintBreeds")->second, "ProgressWindow");
    EXPECT_EQ(shared::seedsFor("vlk05", "PrintBreeds", "Window"), nullptr);
}

// The language file gives its texts back without trailing blanks, and a
// window may give a text with one: both forms find the pair.
TEST(LanguageSeeds, ATextWithTrailingBlanksIsFoundClippedOrNot) {
    shared::addSeedPairs({{"vlk03", "ListC10", "QuickWindow", "2> Historical ", "2> Histories "}});
    const shared::StructureSeeds* seeds = shared::seedsFor("vlk03", "ListC10", "QuickWindow");
    ASSERT_NE(seeds, nullptr);
    // Both texts of the pair were added with a trailing blank, yet the answers come back without
    // it.
    for (const char* english : {"2> Historical ", "2> Historical"}) EXPECT_EQ(seeds->afrikaans(english), "2> Histories");
    EXPECT_EQ(seeds->english("2> Histories"), "2> Historical");
}

TEST(LanguageSeeds, TheMainProgramsDataFileIsBuiltIn) {
    if (!shared::seedsFor("mavro", "Main", "AppFrame")) GTEST_SKIP() << "the main program has no text data file";
    EXPECT_EQ(shared::seedsFor("mavro", "Main", "AppFrame")->afrikaans("E&xit"), "&Verlaat");
}

// Programs of their own name their frames alike ("Main"): each finds its own
// application's structure first, whichever data file came first.
TEST(LanguageSeeds, AProgramFindsItsOwnApplicationsStructureOfAProcedure) {
    shared::addSeedPairs({{"progone", "SharedName", "AppFrame", "&File", "&Leer"},
                          {"progtwo", "SharedName", "QuickWindow", "&File", "&Leer"}});
    // With no application named, the pair added first wins.
    EXPECT_EQ(shared::seededStructureOf("SharedName")->first, "progone");
    const auto own = shared::seededStructureOf("SharedName", "PROGTWO");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->first, "progtwo");
    EXPECT_EQ(own->second, "QuickWindow");
    // An application that has no such procedure falls back to the first one added.
    EXPECT_EQ(shared::seededStructureOf("SharedName", "progthree")->first, "progone");
}

}  // namespace
