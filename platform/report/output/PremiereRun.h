// PREMIERERUN: opens a made file, with the desktop's default program for it
// or with a viewer program named by the caller, and tells the user when that
// fails. The file name is handed to the program as one argument, never
// through a shell.
#pragma once

#include <cstdint>
#include <string_view>

namespace report {

class PREMIERERUN {
  public:
    // 0 when the file was handed to its program, 1 when it could not be
    // (the user has been told why).
    std::uint8_t RUN(std::string_view file, std::string_view viewer = {});
};

}  // namespace report
