// The backup-list work file JwSy01: the archives of the data folder and an
// "Ext drive" row, rebuilt each time the restore window opens. A keyed file
// "JWSY01" in the current folder, no keys, read in record order.
#pragma once

#include <cstdint>

#include "platform/runtime/FixedString.h"
#include "platform/storage/Declaration.h"

namespace vlkback {

#pragma pack(push, 1)
struct JWSY01Record {
    std::uint16_t BACKUPNUMBER;
    rt::FixedString<13> BACKUPNAME;
    std::int32_t BACKUPDATE;
    std::int32_t BACKUPTIME;
    std::int32_t SIZE;
};
#pragma pack(pop)
static_assert(sizeof(JWSY01Record) == 27);

const storage::FileDeclaration& JwSy01Declaration();

}  // namespace vlkback
