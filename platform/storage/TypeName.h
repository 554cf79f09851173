// The declared type of a field in capitals, as the system names it
// ("USHORT", "CSTRING", "DECIMAL" without digits or places).
#pragma once

#include <string_view>

#include "platform/storage/Declaration.h"

namespace storage {

std::string_view typeName(FieldType type);

}  // namespace storage
