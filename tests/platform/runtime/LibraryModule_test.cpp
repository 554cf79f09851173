// A library's own error and settings objects: its settings file in the folder
// current at load, by its full name, and the caller's objects adopted at INIT
// only when given.
#include "platform/runtime/LibraryModule.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "PathTestFolder.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/IniFile.h"

namespace rt {
namespace {

TEST(LibraryModule, KeepsItsSettingsInTheLoadFolderWhateverFolderIsCurrentLater) {
    PathTestFolder program;
    LibraryModule module("VLKT1");
    const std::filesystem::path expected = program.path() / "vlkt1.INI";
    EXPECT_EQ(std::filesystem::path(module.settings()->fileName()), expected);
    EXPECT_FALSE(std::filesystem::exists(expected));  // named, not written, at load

    PathTestFolder dataSet;  // a data set is chosen: the current folder moves
    ASSERT_TRUE(module.settings()->update("Main", "Width", "300"));
    EXPECT_EQ(getIni("Main", "Width", "", expected.string()), "300");
    EXPECT_FALSE(std::filesystem::exists(dataSet.path() / "vlkt1.INI"));
}

TEST(LibraryModule, InitAdoptsOnlyTheObjectsGivenAndOnlyOnce) {
    struct Case {
        const char* what;
        bool giveErrors, giveSettings;
    };
    for (const Case c : {Case{"both null", false, false}, Case{"errors only", true, false},
                         Case{"settings only", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.what);
        LibraryModule module("VLKT2");
        ErrorClass* ownErrors = module.errors();
        IniClass* ownSettings = module.settings();
        EXPECT_EQ(ownErrors, &module.ownErrors());
        EXPECT_EQ(ownSettings, &module.ownSettings());

        ErrorClass callerErrors;
        IniClass callerSettings("mavro.INI");
        EXPECT_TRUE(module.beginInit(c.giveErrors ? &callerErrors : nullptr,
                                     c.giveSettings ? &callerSettings : nullptr));
        EXPECT_EQ(module.errors(), c.giveErrors ? &callerErrors : ownErrors);
        EXPECT_EQ(module.settings(), c.giveSettings ? &callerSettings : ownSettings);

        // A second INIT, from a library that chains to this one, changes nothing.
        ErrorClass otherErrors;
        IniClass otherSettings("other.INI");
        EXPECT_FALSE(module.beginInit(&otherErrors, &otherSettings));
        EXPECT_EQ(module.errors(), c.giveErrors ? &callerErrors : ownErrors);
        EXPECT_EQ(module.settings(), c.giveSettings ? &callerSettings : ownSettings);
    }
}

}  // namespace
}  // namespace rt
