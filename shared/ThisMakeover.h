// The window-styling object `ThisMakeover`: every window hands itself to it
// on opening and lets it see each event. It reads its settings file and the
// style that suits the screen's colour depth at start-up; the program's
// windows keep their own look, so styling a window changes nothing on it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/classlib/WindowServices.h"

namespace shared {

class StylingObject : public classlib::Makeover {
public:
    // The settings file, the first control number of controls it adds, and
    // the folder of its pictures.
    void Init(std::filesystem::path settingsFile, int controlOffset, std::filesystem::path graphicsFolder);
    // 1 up to 4 bits per pixel, 2 up to 8, 3 above.
    int GETCOLORDEPTH() const;
    // Chooses the style; false when the settings file is missing.
    bool LOAD(const std::string& style);

    void SetWindow(classlib::Window& window, int kind) override;
    int SheetColor(classlib::Window& window, int kind, int tab, int sheet) override;
    void Refresh(classlib::Window& window, int kind) override;
    void TakeEvent(classlib::Window& window, int kind) override;

    const std::filesystem::path& settingsFile() const { return settingsFile_; }
    const std::string& style() const { return style_; }
    long windowsStyled() const { return windowsStyled_; }
    long eventsSeen() const { return eventsSeen_; }

private:
    std::filesystem::path settingsFile_;
    std::filesystem::path graphicsFolder_;
    int controlOffset_ = 0;
    std::string style_;
    long windowsStyled_ = 0;
    long eventsSeen_ = 0;
};

StylingObject& ThisMakeover();

// The folder of the running program, with a trailing separator (the kit's GETPATH).
std::filesystem::path executableFolder();

}  // namespace shared
