// A temporary folder for one test, made the current folder while it lives.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/LogicalThread.h"

class PathTestFolder {
  public:
    // The current folder is noted before the switch, since the destructor returns to it. Process
    // id and counter keep names apart between test programs running at once and between two
    // folders in one test.
    PathTestFolder() : previous_(rt::currentFolder()) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("kovantra-rt-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
        rt::setCurrentFolder(path_);
    }
    // Leaves the folder before removing it. Passing an error_code keeps a failed removal from
    // throwing out of the destructor, which would end the program.
    ~PathTestFolder() {
        rt::setCurrentFolder(previous_);
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as empty text.
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
