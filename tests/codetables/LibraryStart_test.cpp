// The two libraries' start-up: INIT without objects keeps the library's own
// and still registers every exported procedure and hands the error object to
// the library's files; a second INIT with other objects changes nothing.
#include <gtest/gtest.h>

#include "codetables/Vlk02.h"
#include "codetables/Vlk02Files.h"
#include "dictionary/Vlk01.h"
#include "lookups/Vlks1.h"
#include "lookups/Vlks1Files.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"

namespace {

TEST(LibraryStartTest, InitWithoutObjectsKeepsTheLibrarysOwnAndRegistersItsProcedures) {
    vlks1::INIT(nullptr, nullptr);  // chains VLK02
    for (rt::ErrorClass* errors : {vlk02::errorObject(), vlks1::errorObject()}) ASSERT_NE(errors, nullptr);
    ASSERT_NE(vlk02::settingsObject(), nullptr);
    for (const char* name : {"Colours",
                             "Countries",
                             "IDMethods",
                             "IndexGroups",
                             "Patterns",
                             "EyeCodes",
                             "QueryOperators",
                             "QueryQualifiers",
                             "SelectHornStatus",
                             "SelectAnimalClass",
                             "SelectBirthGroups",
                             "VeterinaryClasses",
                             "PhaseClasses",
                             "Breeds",
                             "Herds",
                             "BreedTypes",
                             "BreedCorrectionFactors",
                             "BreedGenerations",
                             "BreedRejections",
                             "SelectZtB16L",
                             "SelectAllSires",
                             "SelectBreedingSires",
                             "SelectMaternalDam",
                             "SelectMaternalSire",
                             "SelectSires",
                             "SelectAllFemales"})
        EXPECT_NE(classlib::findProcedure(name), nullptr) << name;
    EXPECT_NE(classlib::findProcedure("colours"), nullptr);
    EXPECT_EQ(dict::access(dict::file::ZTQ03).Errors(), vlk02::errorObject());
    EXPECT_EQ(dict::access(dict::file::ZTC10SP).Errors(), vlks1::errorObject());

    rt::ErrorClass other;
    rt::IniClass otherSettings;
    rt::ErrorClass* before = vlk02::errorObject();
    vlk02::INIT(&other, &otherSettings);
    EXPECT_EQ(vlk02::errorObject(), before);
}

}  // namespace
