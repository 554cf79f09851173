// The two libraries' start-up: INIT without objects keeps the library's own
// and still registers every exported procedure and hands the error object to
// the library's files; a second INIT with other objects changes nothing; the
// libraries' windows keep their places through their own library's settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "codetables/Vlk02.h"
#include "codetables/Vlk02Files.h"
#include "dictionary/Vlk01.h"
#include "lookups/Vlks1.h"
#include "lookups/Vlks1Files.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"
#include "tests/codetables/CodeTableTest.h"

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

class LibraryWindowPlacesTest : public codetabletest::CodeTableTest {};

// Until INIT adopts the program's settings object (here it is given none),
// each library's windows keep their places in the library's own file in the
// program folder, also where a window of one library is built on the other's
// (the breed list on the code-table window).
TEST_F(LibraryWindowPlacesTest, WindowsKeepTheirPlacesInTheirLibrarysOwnFile) {
    vlks1::INIT(nullptr, nullptr);  // chains VLK02
    rt::IniClass programSettings;
    std::map<std::string, const rt::IniClass*> keptIn;
    classlib::WindowServices& services = classlib::windowServices();
    const classlib::WindowServices saved = services;
    services.settings = &programSettings;
    services.restorePosition = [](classlib::Window&, const std::string&, rt::IniClass&) {};
    services.storePosition = [&](classlib::Window&, const std::string& section, rt::IniClass& settings) {
        keptIn[section] = &settings;
    };
    using Case = std::pair<void (*)(), const char*>;
    for (auto [procedure, title] : {Case{vlk02::Colours, "Animal Colour Files"}, Case{vlks1::Breeds, "Breed Files"},
                                    Case{vlks1::SelectAllSires, "Select a Sire"}})
        host_.press(start(procedure, title), "?Close");
    services = saved;

    EXPECT_EQ(keptIn["Colours"], vlk02::settingsObject());
    EXPECT_EQ(keptIn["Breeds"], vlks1::settingsObject());
    EXPECT_EQ(keptIn["SelectAllSires"], vlks1::settingsObject());
    EXPECT_EQ(std::filesystem::path(vlk02::settingsObject()->fileName()).filename(), "vlk02.INI");
    EXPECT_EQ(std::filesystem::path(vlks1::settingsObject()->fileName()).filename(), "vlks1.INI");
}

}  // namespace
