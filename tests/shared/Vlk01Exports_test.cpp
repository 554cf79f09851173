// The preview's procedures reach other libraries through the registry.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include <fstream>

#include "platform/classlib/Procedures.h"
#include "platform/report/preview/Premiere.h"
#include "shared/Vlk01Exports.h"

namespace {

// Registers the exports, calls one by name to delete a real page file, looks up two more, and
// checks that unregistering removes the preview.
TEST(Vlk01Exports, ThePreviewsProceduresAreCalledByName) {
    shared::registerExports();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kovantra-page-" + std::to_string(::getpid()) + ".kpg");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // call.
    std::ofstream(file) << "page";
    // The two trailing blanks must be ignored, or the name would not match the file.
    const report::PageQueue pages{file.string() + "  "};
    classlib::callProcedure<report::PremiereDeleteFilesSignature>("PremiereDeleteFilesInPrintPreviewQueue",
                                                                  pages);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_NE(classlib::findProcedure<report::PremiereSignature>("PREMIERE"), nullptr);
    EXPECT_NE(classlib::findProcedure("SendEmail"), nullptr);
    shared::unregisterExports();
    EXPECT_FALSE(classlib::isRegistered("Premiere"));
}

}  // namespace
