// A temporary folder made the current folder, and a small animal file
// declaration with the key kinds the driver must serve.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/runtime/LogicalThread.h"
#include "platform/storage/Declaration.h"
#include "platform/storage/KeyedFile.h"
#include "tests/support/FixedText.h"

namespace fixture {

using storage::FieldDeclaration;
using storage::FieldType;
using storage::KeyComponent;
using storage::KeyDeclaration;
namespace kf = storage::key_flags;

#pragma pack(push, 1)
// Packed, so the members lie at 0, 4, 14, 34, 38, 42 and 50, as in animalFields.
struct Animal {
    std::uint32_t number;
    char code[10];
    char name[20];
    std::int32_t birth;
    // Seven digits and a sign take half a byte each, which makes four bytes.
    unsigned char mass[4];  // DECIMAL(7,2)
    char reg[8];
    float score;
};
#pragma pack(pop)
// Ties the struct to the recordLength of 54 written in the declaration below. It checks the total
// only, not the single offsets.
static_assert(sizeof(Animal) == 54);

// The key components below name these fields by position, so a new field in the middle would mean
// renumbering them.
inline constexpr FieldDeclaration animalFields[] = {
    {.label = "AN:NUMBER", .type = FieldType::ULong, .offset = 0, .size = 4},
    {.label = "AN:CODE", .type = FieldType::String, .offset = 4, .size = 10},
    {.label = "AN:NAME", .type = FieldType::String, .offset = 14, .size = 20},
    {.label = "AN:BIRTH", .type = FieldType::Long, .offset = 34, .size = 4},
    {.label = "AN:MASS", .type = FieldType::Decimal, .offset = 38, .size = 4, .digits = 7, .places = 2},
    {.label = "AN:REG", .type = FieldType::String, .offset = 42, .size = 8},
    {.label = "AN:SCORE", .type = FieldType::SReal, .offset = 50, .size = 4},
};
inline constexpr KeyComponent byNumber[] = {{0, false}};
inline constexpr KeyComponent byCode[] = {{1, false}};
inline constexpr KeyComponent byName[] = {{2, false}};
inline constexpr KeyComponent byReg[] = {{5, false}};
// Latest birth first, and by name among equal births.
inline constexpr KeyComponent byBirthDescName[] = {{3, true}, {2, false}};
// Positions in animalKeys; both must keep the same order.
enum { NumberKey, CodeKey, NameKey, RegKey, BirthKey };
inline constexpr KeyDeclaration animalKeys[] = {
    {.label = "AN:NUMBERKEY", .description = "Primary Key", .flags = kf::primary | kf::noCase, .components = byNumber},
    {.label = "AN:CODEKEY", .flags = kf::unique | kf::noCase, .components = byCode},
    {.label = "AN:NAMEKEY", .flags = kf::noCase, .components = byName},
    {.label = "AN:REGKEY", .flags = kf::unique | kf::optional | kf::noCase, .components = byReg},
    {.label = "AN:BIRTHKEY", .flags = kf::noCase, .components = byBirthDescName},
};
inline constexpr storage::FileDeclaration animals = {
    .label = "ZTAN", .prefix = "AN", .physicalName = "ZtAnimal", .flags = storage::file_flags::create,
    .recordLength = 54, .fields = animalFields, .keys = animalKeys};

using testsupport::setText;
using testsupport::text;
// Pass the array member itself: sizeof of a pointer would give the pointer's size instead of the
// field's.
#define SET_TEXT(field, value) fixture::setText(field, sizeof(field), value)
#define TEXT(field) fixture::text(field, sizeof(field))

// A view of the file's own buffer, not a copy: what is written here is what add() stores, and a
// read replaces it.
inline Animal& animal(storage::KeyedFile& file) { return *reinterpret_cast<Animal*>(file.record()); }

// Fills the buffer and adds; returns the driver's error.
inline int addAnimal(storage::KeyedFile& file, std::uint32_t number, std::string_view code, std::string_view name,
                     std::int32_t birth = 0, std::string_view reg = "") {
    // Without this, mass and score, which are not set below, would keep the values of the record
    // handled before.
    file.clearRecord();
    Animal& a = animal(file);
    a.number = number;
    SET_TEXT(a.code, code);
    SET_TEXT(a.name, name);
    a.birth = birth;
    SET_TEXT(a.reg, reg);
    return file.add();
}

inline std::string numbered(std::string_view prefix, std::uint32_t i) {
    char text[32];
    // A string_view need not end in a zero, so its length is passed along. numbered("Count", 3)
    // gives "Count3"; a result over 31 characters is cut.
    std::snprintf(text, sizeof text, "%.*s%u", static_cast<int>(prefix.size()), prefix.data(), i);
    return text;
}

// Reads on with next() (or previous()) and collects the numbers until 33.
inline std::vector<std::uint32_t> readAll(storage::KeyedFile& file, bool forward = true) {
    // Starts from wherever the file is positioned, so the caller sets the order and the starting
    // point first.
    std::vector<std::uint32_t> out;
    while ((forward ? file.next() : file.previous()) == 0) out.push_back(animal(file).number);
    // Any error ends the loop, so this tells the true end of the file from a failed read.
    EXPECT_EQ(file.error(), storage::NoRecord);
    return out;
}

// Gives each test an empty folder of its own, so file names without a path cannot meet those of
// another test. A derived fixture with its own SetUp() or TearDown() has to call these too.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp() replaces the X's in place.
        char pattern[] = "/tmp/kovantra-storage-XXXXXX";
        folder_ = mkdtemp(pattern);
        // Must be read before the change on the next line, as TearDown() goes back to it.
        previous_ = rt::currentFolder();
        rt::setCurrentFolder(folder_);
    }
    void TearDown() override {
        // Leaves the folder before it is deleted.
        rt::setCurrentFolder(previous_);
        // Takes the error instead of an exception, so a failed removal does not fail the test.
        std::error_code e;
        std::filesystem::remove_all(folder_, e);
    }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_, previous_;
};

}  // namespace fixture

namespace fixture {

// A one-record-per-number file: the smallest shape a transaction test needs.
#pragma pack(push, 1)
struct Counter {
    // The key; tests keep one record with a fixed number as the counter and add others beside it.
    std::uint32_t number;
    std::int32_t value;
    char note[12];
};
#pragma pack(pop)
inline constexpr FieldDeclaration counterFields[] = {
    {.label = "CT:NUMBER", .type = FieldType::ULong, .offset = 0, .size = 4},
    {.label = "CT:VALUE", .type = FieldType::Long, .offset = 4, .size = 4},
    {.label = "CT:NOTE", .type = FieldType::String, .offset = 8, .size = 12},
};
inline constexpr KeyComponent counterNumber[] = {{0, false}};
// The single key, so get(0) looks a record up by its number.
inline constexpr KeyDeclaration counterKeys[] = {
    {.label = "CT:NUMBERKEY", .flags = kf::primary, .components = counterNumber}};

// Declaration of counter file i ("Count0", "Count1" ...).
inline storage::FileDeclaration counterFile(int i) {
    // Static, so the names outlive the declarations returned.
    static const std::string names[] = {"Count0",  "Count1",  "Count2",  "Count3",  "Count4",  "Count5",  "Count6",
                                        "Count7",  "Count8",  "Count9",  "Count10", "Count11", "Count12", "Count13",
                                        "Count14", "Count15", "Count16", "Count17", "Count18", "Count19"};
    // i must be from 0 to 19, as it indexes the names above without a check.
    return {.label = "COUNT", .prefix = "CT", .physicalName = names[i], .flags = storage::file_flags::create,
            .recordLength = sizeof(Counter), .fields = counterFields, .keys = counterKeys};
}
inline Counter& counter(storage::KeyedFile& file) { return *reinterpret_cast<Counter*>(file.record()); }

}  // namespace fixture
