// The files the two libraries' start-up hands the error object: declared,
// each once, in their order, and set on the thread's managers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "codetables/Vlk02Files.h"
#include "dictionary/Vlk01.h"
#include "lookups/Vlks1Files.h"
#include "platform/runtime/ErrorClass.h"

namespace {

// What is expected of one library. The function pointers let one test body run over both
// libraries, and the count with the first and last name pins the length and the ends of each list.
struct Library {
    const char* name;
    std::span<const std::string_view> (*files)();
    void (*setErrors)(rt::ErrorClass*);
    std::size_t count;
    const char* first;
    const char* last;
};

TEST(LibraryFilesTest, EveryListedFileIsDeclaredOnceAndTakesTheErrorObject) {
    const Library libraries[] = {
        {"VLK02", vlk02::libraryFiles, vlk02::setErrorsOfLibraryFiles, 80, "ZTC60", "ZTC10A"},
        {"VLKS1", vlks1::libraryFiles, vlks1::setErrorsOfLibraryFiles, 77, "ZTC60", "ZTC10SP"},
    };
    for (const Library& library : libraries) {
        SCOPED_TRACE(library.name);
        const auto files = library.files();
        // Stops the test on a wrong count, since front() and back() are undefined on an empty
        // span.
        ASSERT_EQ(files.size(), library.count);
        EXPECT_EQ(files.front(), library.first);
        EXPECT_EQ(files.back(), library.last);
        std::set<std::string_view> seen;
        for (std::string_view name : files) {
            EXPECT_NE(dict::findFile(name), nullptr) << name;
            EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        }
        rt::ErrorClass errors;
        library.setErrors(&errors);
        for (std::string_view name : files)
            EXPECT_EQ(dict::access(dict::indexOf(*dict::findFile(name))).Errors(), &errors) << name;
        // The managers hold the address of the local error object, so they go before it does.
        // Managers kept from the first library could also pass the second check if its object
        // landed at the same address.
        dict::KillFileManagers();
    }
}

}  // namespace
