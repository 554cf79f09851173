/*
 * Checks the fixed-size buffer that packDefinition fills from a list of control texts and
 * unpackDefinition turns back into one. A 10-byte header holds the entry count, the bytes in use
 * and a checksum; then come a directory of position and length pairs, the entries themselves, and
 * blanks to the end. The layout is read byte by byte with shortAt and longAt, because a round trip
 * alone would miss an error that packing and unpacking share. A shorter format for a single text
 * is checked last.
 */
#include "shared/DefinitionBuffer.h"

#include <gtest/gtest.h>

#include "shared/ProUtilClass.h"

namespace {

using shared::ControlTexts;

// Reads two bytes, low byte first. The casts to unsigned char matter where char is signed: a byte
// of 0x80 or more would otherwise spread its sign over the other byte.
long shortAt(const std::string& b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
// Goes from the highest byte down and collects in an unsigned value, so the shifts cannot overflow
// a signed one; the sign is restored at the end.
long longAt(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return static_cast<std::int32_t>(v);
}

TEST(DefinitionBuffer, EmptyDefinitionIsTheHeaderAndBlanks) {
    const auto packed = shared::packDefinition({});
    ASSERT_EQ(packed.buffer.size(), shared::kDefinitionSize);
    EXPECT_EQ(shortAt(packed.buffer, 0), 0);
    EXPECT_EQ(longAt(packed.buffer, 2), 10);
    EXPECT_EQ(packed.buffer.find_first_not_of(' ', 10), std::string::npos);
    // Starts with an entry in the list, so finding it empty proves that unpacking replaces what
    // was there.
    std::vector<ControlTexts> back{{1, 1, "x", "", ""}};
    EXPECT_TRUE(shared::unpackDefinition(packed.buffer, back));
    EXPECT_TRUE(back.empty());
}

TEST(DefinitionBuffer, LayoutAndRoundTrip) {
    const std::vector<ControlTexts> entries = {
        {0, 250, "Animals", "", ""},
        {1, 1, "&Name:", "", ""},
        {2, 5, "OK", "Save the animal", "Saves"},
        {-3, 0, "", "", ""},
        {4, 14, "~Number~Name~", "", ""},
    };
    const auto packed = shared::packDefinition(entries);
    EXPECT_TRUE(packed.notes.empty());
    const std::string& b = packed.buffer;
    EXPECT_EQ(shortAt(b, 0), 5);
    // Directory from offset 10; the first entry starts at 1-based 11 + 4n.
    EXPECT_EQ(shortAt(b, 10), 11 + 4 * 5);
    // The fixed part of an entry is 7 bytes: number and type at two each, and three one-byte
    // lengths.
    EXPECT_EQ(shortAt(b, 12), 7 + 7);  // "Animals"
    const long second = shortAt(b, 14);
    EXPECT_EQ(second, 31 + 14);
    EXPECT_EQ(shortAt(b, 16), 7 + 6);  // empty message and tip: 7 bytes plus the text
    // The entry itself: control number, type, three lengths, texts.
    EXPECT_EQ(shortAt(b, second - 1), 1);
    EXPECT_EQ(shortAt(b, second + 1), 1);
    // The explicit length 3 is needed because the literal contains zero bytes, which would
    // otherwise end the string after the first.
    EXPECT_EQ(b.substr(second + 3, 3), std::string("\x06\x00\x00", 3));
    EXPECT_EQ(b.substr(second + 6, 6), "&Name:");
    // Bytes in use and the checksum taken with its own field blank.
    const long used = longAt(b, 2);
    EXPECT_EQ(b.find_first_not_of(' ', used), std::string::npos);
    std::string blanked = b;
    // The checksum sits in bytes 6 to 9 and cannot cover itself, so those bytes are blanked before
    // it is worked out again.
    blanked.replace(6, 4, "    ");
    EXPECT_EQ(static_cast<std::uint32_t>(longAt(b, 6)), shared::CRC32STR(blanked));

    std::vector<ControlTexts> back;
    ASSERT_TRUE(shared::unpackDefinition(b, back));
    EXPECT_EQ(back, entries);
}

// A text length is one byte, so 300 is cut to 255. With the message's 100 that makes 355, leaving
// 29 of the 384 for the tip. The second entry coming back whole shows that the stored lengths
// match the cut texts.
TEST(DefinitionBuffer, OverlongPartsAreCutSoTheLengthsDescribeWhatIsStored) {
    const std::vector<ControlTexts> entries = {
        {1, 4, std::string(300, 'T'), std::string(100, 'M'), std::string(50, 'P')},
        {2, 5, "OK", "", ""},
    };
    const auto packed = shared::packDefinition(entries);
    ASSERT_EQ(packed.notes.size(), 1u);
    EXPECT_EQ(packed.notes[0].caption, "Veld te lank: 1");
    std::vector<ControlTexts> back;
    ASSERT_TRUE(shared::unpackDefinition(packed.buffer, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].teks, std::string(255, 'T'));
    EXPECT_EQ(back[0].bds, std::string(100, 'M'));
    EXPECT_EQ(back[0].tip, std::string(29, 'P'));  // 384 in all
    EXPECT_EQ(back[1], entries[1]);
}

TEST(DefinitionBuffer, AFullBufferStoresOnlyWholeEntriesAndCountsThem) {
    // 391-byte entries: 41 of them with their directory fill 16,205 bytes; the 42nd does not fit.
    std::vector<ControlTexts> entries;
    // The letter changes with each entry, so an entry read from a neighbour's position would not
    // match.
    for (int i = 0; i < 60; ++i) entries.push_back({i, 4, std::string(255, 'a' + i % 26), std::string(129, 'm'), ""});
    const auto packed = shared::packDefinition(entries);
    EXPECT_EQ(packed.stored, 41u);
    ASSERT_FALSE(packed.notes.empty());
    EXPECT_EQ(packed.notes.back().caption, "Buffer >16384");
    std::vector<ControlTexts> back;
    ASSERT_TRUE(shared::unpackDefinition(packed.buffer, back));
    ASSERT_EQ(back.size(), 41u);
    // Numbers start at 0, so number 40 is the 41st and last entry stored.
    EXPECT_EQ(back[40].no, 40);
    EXPECT_EQ(back[40].teks, entries[40].teks);
    EXPECT_EQ(back[40].bds.size(), 128u);  // the message field holds 128
}

TEST(DefinitionBuffer, InconsistentBuffersAreRefused) {
    auto packed = shared::packDefinition({{1, 1, "Name", "", ""}}).buffer;
    std::vector<ControlTexts> back;
    // Each damaged buffer starts from the good one, so a refusal can come only from the one change
    // made to it.
    std::string wrongLength = packed;
    wrongLength[12] = 50;  // directory length no longer matches the entry's own lengths
    EXPECT_FALSE(shared::unpackDefinition(wrongLength, back));
    std::string beyond = packed;
    // These two bytes read as position 32752.
    beyond[10] = '\xF0';
    beyond[11] = '\x7F';  // position past the end
    EXPECT_FALSE(shared::unpackDefinition(beyond, back));
    // Shorter than the header, so it must be refused before any field is read.
    EXPECT_FALSE(shared::unpackDefinition("abc", back));
}

TEST(DefinitionBuffer, SingleText) {
    const std::string packed = shared::packSingleText("Language   ");
    ASSERT_EQ(packed.size(), shared::kDefinitionSize);
    // Trailing blanks are not counted: 11 characters go in and the length byte says 8. Unpacking
    // pads to 255 again, 8 + 247.
    EXPECT_EQ(packed[0], 8);
    EXPECT_EQ(packed.substr(1, 8), "Language");
    EXPECT_EQ(shared::unpackSingleText(packed), "Language" + std::string(247, ' '));
    // The cast is needed because a length of 255 reads as -1 where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(shared::packSingleText(std::string(300, 'x'))[0]), 255);
}

}  // namespace
