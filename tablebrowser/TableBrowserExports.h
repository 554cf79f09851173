// The table browser's procedure in the registry, part of VLK01's exports.
#pragma once

namespace tablebrowser {

void registerExports();

}  // namespace tablebrowser
