// Four small related data files for the join and report tests: herds, their
// animals (one-to-many by herd), the animals' weighings (one-to-many by
// animal, in date order) and the staff who weighed (one record by code).
//
//   H1 Home:   A1 (weighed 300 by S1 and 320 by S9, who is not on the staff), A2 (never weighed)
//   H2 Empty:  no animals
//   H3 Hill:   A3 (weighed 410 by S1)
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/ViewFile.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/KeyedFile.h"

namespace herdfiles {

namespace kf = storage::key_flags;
using storage::FieldType;

// The fields fill the record end to end: 4 + 12 = 16, the recordLength in herdFile. A changed size
// moves the offsets after it and that length too.
inline constexpr storage::FieldDeclaration herdFields[] = {
    {.label = "H10:HERDCODE", .type = FieldType::String, .offset = 0, .size = 4},
    {.label = "H10:NAME", .type = FieldType::String, .offset = 4, .size = 12},
};
// The first number of a key component is a position in the field list, so 0 is H10:HERDCODE.
// Moving a field in the list means renumbering the components.
inline constexpr storage::KeyComponent herdByCode[] = {{0, false}};
inline constexpr storage::KeyDeclaration herdKeys[] = {
    {.label = "H10:HERDKEY", .flags = kf::primary | kf::noCase, .components = herdByCode}};
inline constexpr storage::FileDeclaration herdFile = {.label = "ZTH10",
                                                      .prefix = "H10",
                                                      .physicalName = "ZtH10",
                                                      .flags = storage::file_flags::create,
                                                      .recordLength = 16,
                                                      .fields = herdFields,
                                                      .keys = herdKeys};

inline constexpr storage::FieldDeclaration animalFields[] = {
    {.label = "C10:ANIMALCODE", .type = FieldType::String, .offset = 0, .size = 6},
    {.label = "C10:HERDCODE", .type = FieldType::String, .offset = 6, .size = 4},
};
// Herd first (field 1), then animal (field 0), so the animals of one herd stand together in the
// key, in code order.
inline constexpr storage::KeyComponent animalByHerd[] = {{1, false}, {0, false}};
inline constexpr storage::KeyDeclaration animalKeys[] = {
    {.label = "C10:HERDANIMALKEY", .flags = kf::noCase, .components = animalByHerd}};
inline constexpr storage::FileDeclaration animalFile = {.label = "ZTC10",
                                                        .prefix = "C10",
                                                        .physicalName = "ZtC10",
                                                        .flags = storage::file_flags::create,
                                                        .recordLength = 10,
                                                        .fields = animalFields,
                                                        .keys = animalKeys};

// Each offset is the sum of the sizes before it: 0, 6, 6 + 4 = 10, 10 + 4 = 14; the last field's 3
// bytes bring the record length to 17.
inline constexpr storage::FieldDeclaration weighFields[] = {
    {.label = "M10:ANIMALCODE", .type = FieldType::String, .offset = 0, .size = 6},
    {.label = "M10:DATE", .type = FieldType::Date, .offset = 6, .size = 4},
    {.label = "M10:MASS", .type = FieldType::Long, .offset = 10, .size = 4},
    {.label = "M10:STAFFCODE", .type = FieldType::String, .offset = 14, .size = 3},
};
inline constexpr storage::KeyComponent weighByAnimalDate[] = {{0, false}, {1, false}};
inline constexpr storage::KeyDeclaration weighKeys[] = {
    {.label = "M10:ANIMALDATEKEY", .flags = kf::noCase, .components = weighByAnimalDate}};
inline constexpr storage::FileDeclaration weighFile = {.label = "ZTM10",
                                                       .prefix = "M10",
                                                       .physicalName = "ZtM10",
                                                       .flags = storage::file_flags::create,
                                                       .recordLength = 17,
                                                       .fields = weighFields,
                                                       .keys = weighKeys};

inline constexpr storage::FieldDeclaration staffFields[] = {
    {.label = "S20:STAFFCODE", .type = FieldType::String, .offset = 0, .size = 3},
    {.label = "S20:NAME", .type = FieldType::String, .offset = 3, .size = 10},
};
inline constexpr storage::KeyComponent staffByCode[] = {{0, false}};
inline constexpr storage::KeyDeclaration staffKeys[] = {
    {.label = "S20:STAFFKEY", .flags = kf::primary | kf::noCase, .components = staffByCode}};
inline constexpr storage::FileDeclaration staffFile = {.label = "ZTS20",
                                                       .prefix = "S20",
                                                       .physicalName = "ZtS20",
                                                       .flags = storage::file_flags::create,
                                                       .recordLength = 13,
                                                       .fields = staffFields,
                                                       .keys = staffKeys};

// The four files in a folder of the test's own, filled as the opening comment says.
struct HerdFiles : ::testing::Test {
    std::filesystem::path folder;
    // Taken before the constructor body changes the current folder, so the destructor can put it
    // back.
    std::filesystem::path previous = rt::currentFolder();
    std::unique_ptr<storage::KeyedFile> herds, animals, weighings, staff;

    // The order matters: an empty folder, made current, then the files, then their records. A
    // failed check in open() or put() marks the test as failed but does not stop the constructor.
    HerdFiles() {
        // The process number and test name keep tests that run side by side apart, since the
        // physical file names are the same in each.
        folder = std::filesystem::temp_directory_path() /
                 ("kovantra-herdfiles-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The physical names carry no folder, so this has to come before the files are created.
        rt::setCurrentFolder(folder);
        herds = open(herdFile);
        animals = open(animalFile);
        weighings = open(weighFile);
        staff = open(staffFile);
        put(*herds, {"H3", "Hill"});  // added out of order: reads follow the keys
        put(*herds, {"H1", "Home"});
        put(*herds, {"H2", "Empty"});
        put(*animals, {"A2", "H1"});
        put(*animals, {"A1", "H1"});
        put(*animals, {"A3", "H3"});
        // Dates go in as the text of a day number. A1's later weighing is added before its earlier
        // one, and its S9 gets no staff record below, which gives a join a partner it cannot find.
        put(*weighings, {"A1", "80010", "320", "S9"});
        put(*weighings, {"A1", "80000", "300", "S1"});
        put(*weighings, {"A3", "80005", "410", "S1"});
        put(*staff, {"S1", "Sipho"});
    }
    // The files are let go before their folder is removed, and the former current folder is back
    // before this one disappears.
    ~HerdFiles() override {
        herds.reset();
        animals.reset();
        weighings.reset();
        staff.reset();
        rt::setCurrentFolder(previous);
        std::filesystem::remove_all(folder);
    }
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns one. The caller gets a file object even when create or open failed.
    static std::unique_ptr<storage::KeyedFile> open(const storage::FileDeclaration& declaration) {
        auto file = std::make_unique<storage::KeyedFile>(declaration);
        EXPECT_EQ(file->create(), 0);
        EXPECT_EQ(file->open(), 0);
        return file;
    }
    // Adds one record from texts in field order: {"A1", "80000", "300", "S1"} fills the four
    // weighing fields. With fewer values the other fields stay as clearRecord() left them; more
    // values than fields would index past the field list.
    static void put(storage::KeyedFile& file, std::vector<std::string> values) {
        file.clearRecord();
        for (std::size_t i = 0; i < values.size(); ++i)
            classlib::ViewFile::setFieldText(file.declaration().fields[i], file.record(), values[i]);
        ASSERT_EQ(file.add(), 0);
    }
    // Reads the record buffer as it stands, so the caller first moves the file to the row it
    // wants. Fields count from 0: with a weighing loaded, 2 is its mass.
    static std::string field(const storage::KeyedFile& file, int f) {
        return classlib::ViewFile::fieldText(file.declaration().fields[static_cast<std::size_t>(f)],
                                             file.record());
    }
};

}  // namespace herdfiles
