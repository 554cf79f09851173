// The library's process start-up as a program sees it: the login store goes
// into the folder of the running program. So that nothing lands beside the
// test binary, the test runs a copy of itself from a temporary folder and
// checks there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dictionary/Vlk01.h"
#include "platform/login/LoginKit.h"
#include "platform/login/LoginStore.h"
#include "platform/runtime/Program.h"

namespace {

constexpr const char* childMark = "KOVANTRA_PROCESS_INIT_CHILD";

// What the copy checks in its own process; failures end it with a non-zero status.
void runAsChild() {
    dict::DataDllProcessInit();
    EXPECT_TRUE(login::kit().storeOpen());
    EXPECT_EQ(login::kit().appName(), "Kovantra v3");
    EXPECT_EQ(dict::AppNameDesc.clipped(), "Kovantra v3");
    EXPECT_EQ(vlk01::sharedErrors(), &vlk01::libraryErrors());
    EXPECT_EQ(vlk01::sharedSettings(), &vlk01::librarySettings());
    EXPECT_NE(dict::accessReference(0), nullptr);  // the first thread's managers
    dict::DataDllProcessKill();
    EXPECT_FALSE(login::kit().storeOpen());
    EXPECT_EQ(vlk01::sharedSettings(), nullptr);
}

TEST(ProcessInit, LoginStoreInTheProgramsFolderAndSharedObjectsSet) {
    if (std::getenv(childMark)) return runAsChild();

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kovantra-processinit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    const std::filesystem::path program = folder / "program";
    std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe"), program);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The copy works in a data-set folder of its own, below the program's.
        if (::chdir((folder / "data").c_str()) != 0) ::_exit(126);
        ::setenv(childMark, "1", 1);
        const std::string filter =
            "--gtest_filter=ProcessInit.LoginStoreInTheProgramsFolderAndSharedObjectsSet";
        ::execl(program.c_str(), program.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(std::filesystem::exists(folder / login::LoginStore::fileName));
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / login::LoginStore::fileName));
    std::filesystem::remove_all(folder);
}

}  // namespace
