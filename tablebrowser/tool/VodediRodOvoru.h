// VodediRodOvoru: the table browser window, reached through CheckPassword.
#pragma once

namespace tablebrowser {

void VodediRodOvoru();

}  // namespace tablebrowser
