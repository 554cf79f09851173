/*
 * Checks the CRC-32 function against well-known values, for whole texts and for a text given in
 * two pieces.
 */
#include "platform/runtime/Crc32.h"

#include <gtest/gtest.h>

TEST(Crc32, KnownVectors) {
    struct Case {
        std::string_view text;
        std::uint32_t crc;
    };
    const Case cases[] = {
        {"", 0x00000000u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::crc32(c.text), c.crc) << c.text;
}

TEST(Crc32, RunningValueEqualsWhole) {
    // The first result goes back in as the starting value for the rest.
    EXPECT_EQ(rt::crc32(rt::crc32("12345"), "6789"), rt::crc32("123456789"));
}
