/*
 * Checks three things that need no data file: that checkDeclaration() accepts a sound declaration
 * and names the fault in a broken one, that the storage code packs decimals into the same bytes as
 * the runtime's type, and that error codes have short texts. The faults are put into copies of one
 * constant sample, so the cases do not affect each other. Some properties of the sample are
 * checked while compiling.
 */
#include "platform/storage/Declaration.h"

#include <gtest/gtest.h>

namespace {

using storage::FieldDeclaration;
using storage::FieldType;
using storage::KeyComponent;
using storage::KeyDeclaration;
namespace kf = storage::key_flags;

// Fields are referred to by index, in parent, over and the key components, so inserting one shifts
// those numbers. LEFT and RIGHT share out the four bytes of PAIR, index 3, and BOTH lies over the
// same bytes, so none of the three lengthens the record. PHOTO has no offset or size.
constexpr FieldDeclaration sampleFields[] = {
    {.label = "T:NUMBER", .type = FieldType::ULong, .offset = 0, .size = 4},
    {.label = "T:NAME", .type = FieldType::String, .offset = 4, .size = 20},
    {.label = "T:PRICE", .type = FieldType::Decimal, .offset = 24, .size = 7, .digits = 13, .places = 2},
    {.label = "T:PAIR", .type = FieldType::Group, .offset = 31, .size = 4},
    {.label = "T:LEFT", .type = FieldType::Short, .offset = 31, .size = 2, .parent = 3},
    {.label = "T:RIGHT", .type = FieldType::Short, .offset = 33, .size = 2, .parent = 3},
    {.label = "T:BOTH", .type = FieldType::Long, .offset = 31, .size = 4, .over = 3},
    {.label = "T:SCORES", .type = FieldType::Byte, .offset = 35, .size = 6, .dims = {2, 3}},
    {.label = "T:PHOTO", .type = FieldType::Blob},
};
constexpr KeyComponent numberKey[] = {{0, false}};
// A component is a field index and a descending flag: NAME ascending, then NUMBER descending.
constexpr KeyComponent nameKey[] = {{1, false}, {0, true}};
constexpr KeyDeclaration sampleKeys[] = {
    {.label = "T:NUMBERKEY", .flags = kf::primary, .components = numberKey},
    {.label = "T:NAMEKEY", .flags = kf::noCase | kf::optional, .components = nameKey},
};
// SCORES starts at 35 and takes 6 bytes, which gives the 41.
constexpr storage::FileDeclaration sample = {
    .label = "SAMPLE", .prefix = "T", .physicalName = "Sample", .recordLength = 41,
    .fields = sampleFields, .keys = sampleKeys};

static_assert(storage::columnName(sampleFields[1]) == "NAME");
static_assert(storage::elementCount(sampleFields[7]) == 6);
// The first key has just the primary flag, and that alone must make it unique.
static_assert(sampleKeys[0].isUnique() && !sampleKeys[1].isUnique());

TEST(Declaration, SoundDeclarationPasses) { EXPECT_EQ(storage::checkDeclaration(sample), ""); }

TEST(Declaration, FaultsAreNamed) {
    struct Case {
        const char* what;
        FieldDeclaration field;  // replaces field 1
        std::uint32_t recordLength;
        const char* expected;
    };
    // Each case breaks one rule: NUMBER ends at 4 but the field starts at 5; a Long is 20 bytes
    // wide; the record is 40 bytes though SCORES ends at 41; 5 digits are given 20 bytes.
    const Case cases[] = {
        {"gap", {.label = "T:NAME", .type = FieldType::String, .offset = 5, .size = 20}, 41, "does not follow"},
        {"long width", {.label = "T:NAME", .type = FieldType::Long, .offset = 4, .size = 20}, 41, "wrong width"},
        {"record length", sampleFields[1], 40, "lies outside"},
        {"decimal", {.label = "T:NAME", .type = FieldType::Decimal, .offset = 4, .size = 20, .digits = 5}, 41,
         "digits and places"},
    };
    for (const Case& c : cases) {
        FieldDeclaration fields[std::size(sampleFields)];
        // Copied afresh each time, so a case carries no fault from the one before.
        std::copy(std::begin(sampleFields), std::end(sampleFields), fields);
        fields[1] = c.field;
        storage::FileDeclaration file = sample;
        file.fields = fields;
        file.recordLength = c.recordLength;
        EXPECT_NE(storage::checkDeclaration(file).find(c.expected), std::string::npos) << c.what;
    }
    // Index 3 is the group PAIR, which may not be part of a key.
    constexpr KeyComponent badComponent[] = {{3, false}};
    const KeyDeclaration badKeys[] = {{.label = "T:GROUPKEY", .components = badComponent}};
    storage::FileDeclaration file = sample;
    file.keys = badKeys;
    EXPECT_NE(storage::checkDeclaration(file).find("cannot be a key component"), std::string::npos);
}

}  // namespace

#include "platform/runtime/Decimal.h"
#include "platform/storage/RecordLayout.h"

namespace {

// The driver's packed-decimal codec and the runtime's field type agree byte for byte.
template <int Digits, int Places>
void expectSameImage(double value, std::int64_t scaled, const char* text) {
    // scaled is the value without its decimal point: -12345.67 with two places is -1234567. The
    // runtime's bytes are unpacked first, then the same bytes have to come out of packing the
    // number and packing the text.
    const rt::PackedDecimal<Digits, Places> field(value);
    EXPECT_EQ(storage::unpackScaled(field.bytes, sizeof field.bytes), scaled) << text;
    EXPECT_EQ(storage::unpackText(field.bytes, sizeof field.bytes, Places), text);
    unsigned char mine[sizeof field.bytes];
    storage::packScaled(mine, sizeof mine, scaled);
    EXPECT_EQ(std::memcmp(mine, field.bytes, sizeof mine), 0) << text;
    storage::packText(mine, sizeof mine, Places, text);
    EXPECT_EQ(std::memcmp(mine, field.bytes, sizeof mine), 0) << text;
}

// Covers a negative value, zero, thirteen digits (too large for 32 bits when scaled), no decimals,
// and nothing but decimals, where the text still needs the 0 before the point.
TEST(Declaration, DecimalImagesMatchTheRuntime) {
    expectSameImage<7, 2>(-12345.67, -1234567, "-12345.67");
    expectSameImage<7, 2>(0, 0, "0.00");
    expectSameImage<13, 2>(98765432101.25, 9876543210125, "98765432101.25");
    expectSameImage<5, 0>(-7, -7, "-7");
    expectSameImage<3, 3>(0.125, 125, "0.125");
}

}  // namespace

#include "platform/storage/Errors.h"

namespace {

// Callers show "Transaction Error - " + the text, and forms allow 32 characters.
TEST(Errors, EveryCodeHasAShortText) {
    for (int code : {2, 3, 4, 5, 33, 35, 36, 37, 40, 45, 46, 47, 48, 52, 56, 80, 89, 90, 91}) {
        const std::string_view text = storage::errorText(code);
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_LE(text.size(), 32u) << code;
        // The fallback text is short and not empty, so the two checks above would let it through.
        EXPECT_NE(text, "Unknown error") << code;
    }
    // 0 means no error and has no text.
    EXPECT_EQ(storage::errorText(0), "");
}

}  // namespace
