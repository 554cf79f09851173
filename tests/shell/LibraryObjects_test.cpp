// The libraries' own objects and exports as the main program's chain starts
// them: each library's own error object and settings file in the program
// folder until INIT adopts the caller's objects (only those given), and
// VLK01's exported windows in the procedure registry from its INIT on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cards/Vlk3a.h"
#include "codetables/Vlk02.h"
#include "inspections/Vlk07.h"
#include "lists/Vlk03.h"
#include "lookups/Vlks1.h"
#include "official/Vlk3b.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/LogicalThread.h"
#include "records/Vlk05.h"
#include "register/Vlk04.h"
#include "shared/Vlk01Exports.h"
#include "shell/LibraryChain.h"
#include "worktools/Vlk06.h"

namespace shell::testing {
namespace {

struct Library {
    const char* file;
    rt::ErrorClass* (*errors)();
    rt::IniClass* (*settings)();
};
const Library kLibraries[] = {
    {"vlk02.INI", vlk02::errorObject, vlk02::settingsObject},
    {"vlk03.INI", vlk03::errorObject, vlk03::settingsObject},
    {"vlk04.INI", vlk04::errorObject, vlk04::settingsObject},
    {"vlk05.INI", vlk05::errorObject, vlk05::settingsObject},
    {"vlk06.INI", vlk06::errorObject, vlk06::settingsObject},
    {"vlk07.INI", vlk07::errorObject, vlk07::settingsObject},
    {"vlk3a.INI", vlk3a::errorObject, vlk3a::settingsObject},
    {"vlk3b.INI", vlk3b::errorObject, vlk3b::settingsObject},
    {"vlks1.INI", vlks1::errorObject, vlks1::settingsObject},
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

void runChainAndCheckObjects() {
    // The test program's folder is the folder current when the libraries loaded.
    const std::filesystem::path programFolder = rt::currentFolder();
    for (const Library& library : kLibraries) {
        if (!library.errors()) fail(std::string(library.file) + ": no error object before INIT");
        if (std::filesystem::path(library.settings()->fileName()) != programFolder / library.file)
            fail(std::string(library.file) + ": settings in " + library.settings()->fileName());
    }
    if (classlib::findProcedure("SelectBreed")) fail("VLK01's exports registered before its INIT");

    rt::ErrorClass programErrors;
    initLibraries(&programErrors, nullptr);
    for (const Library& library : kLibraries) {
        if (library.errors() != &programErrors)
            fail(std::string(library.file) + ": the caller's error object");
        if (std::filesystem::path(library.settings()->fileName()) != programFolder / library.file)
            fail(std::string(library.file) + ": a null settings object replaced its own");
    }
    if (!classlib::findProcedure("SelectBreed") || !classlib::findProcedure("MarkAnimals") ||
        !classlib::findProcedure<shared::CalendarSignature>("calendar"))
        fail("VLK01's exports are not registered after its INIT");

    killLibraries();
    if (!classlib::findProcedure("SelectBreed")) fail("VLK01's exports went with its KILL");
    std::exit(0);
}

TEST(LibraryObjects, OwnObjectsUntilTheCallersAndVlk01ExportsFromItsInit) {
    // The once-flags live for the process, so the chain runs in a fresh child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runChainAndCheckObjects(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace shell::testing
