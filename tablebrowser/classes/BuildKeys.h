// BuildKeys: rebuilds every key of a browse window's table, with the table
// taken over alone for the time of the build ("Building Keys ...").
#pragma once

#include "platform/classlib/Window.h"

namespace storage {
class KeyedFile;
}

namespace tablebrowser {

// The table is reopened in the mode it had, also when it could not be had
// alone or the build failed; true when the keys were rebuilt. The window
// shows in `font`, the browse window's (none: the font chosen for it last).
bool BuildKeys(storage::KeyedFile& file, const classlib::FontSpec& font = {});

}  // namespace tablebrowser
