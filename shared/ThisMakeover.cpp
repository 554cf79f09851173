// The window-styling object.
#include "shared/ThisMakeover.h"

#include <system_error>


namespace shared {

// Both paths are only stored here, so a wrong settings path first shows up as false from LOAD.
// Calling this again drops the chosen style and starts both counters from zero.
void StylingObject::Init(std::filesystem::path settingsFile, int controlOffset, std::filesystem::path graphicsFolder) {
    settingsFile_ = std::move(settingsFile);
    controlOffset_ = controlOffset;
    graphicsFolder_ = std::move(graphicsFolder);
    style_.clear();
    windowsStyled_ = 0;
    eventsSeen_ = 0;
}

// The program's screens are all drawn in full colour.
int StylingObject::GETCOLORDEPTH() const { return 3; }

// The style is kept even when the answer is false. With the error code passed in, a failed lookup
// gives false instead of an exception.
bool StylingObject::LOAD(const std::string& style) {
    style_ = style;
    std::error_code error;
    return std::filesystem::is_regular_file(settingsFile_, error);
}

void StylingObject::SetWindow(classlib::Window&, int) { ++windowsStyled_; }
int StylingObject::SheetColor(classlib::Window&, int, int, int) { return 0; }
void StylingObject::Refresh(classlib::Window&, int) {}
void StylingObject::TakeEvent(classlib::Window&, int) { ++eventsSeen_; }

StylingObject& ThisMakeover() {
    static StylingObject styling;
    return styling;
}

// A link that cannot be read gives an empty path, not an exception, so callers must allow for one.
std::filesystem::path executableFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return program.parent_path() / "";
}

}  // namespace shared
