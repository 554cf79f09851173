// TagWindow "Tag records": the user ticks entries of a caller's list (the
// columns to hide, to update, to export formatted). The caller hands its
// rows over and gets the ticks back only after OK; Cancel leaves them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/Window.h"

namespace tablebrowser {

struct TagRow {
    std::string NAME;         // 64
    std::string DESCRIPTION;  // 40; shown only when the caller gives descriptions
    bool TICKED = false;
    bool LISTED = true;  // rows whose listing condition is not set are not offered
};

// The window's place, kept by the caller for its own lifetime (0: the host's choice).
struct TagPlace {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

// 1 after OK (the ticks written back into `rows`), 0 after Cancel. The
// window shows in `font`, the browse window's; without one it keeps the font
// chosen for it last.
std::uint8_t TagWindow(std::vector<TagRow>& rows, bool withDescriptions, TagPlace& place,
                       std::string_view title, const classlib::FontSpec& font = {});

}  // namespace tablebrowser
