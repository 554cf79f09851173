#include "backup/vlkback/JwSy01.h"

namespace vlkback {

namespace {

using storage::FieldDeclaration;
using storage::FieldType;

constexpr FieldDeclaration jwsy01Fields[] = {
    {.label = "S01:BACKUPNUMBER", .type = FieldType::UShort, .offset = 0, .size = 2, .picture = "@n3"},
    {.label = "S01:BACKUPNAME", .type = FieldType::String, .offset = 2, .size = 13, .picture = "@s13"},
    {.label = "S01:BACKUPDATE", .type = FieldType::Long, .offset = 15, .size = 4, .picture = "@d17b"},
    {.label = "S01:BACKUPTIME", .type = FieldType::Long, .offset = 19, .size = 4, .picture = "@T1b"},
    {.label = "S01:SIZE", .type = FieldType::Long, .offset = 23, .size = 4, .picture = "@n-14b"},
};

}  // namespace

const storage::FileDeclaration& JwSy01Declaration() {
    static const storage::FileDeclaration declaration{
        .label = "JWSY01",
        .prefix = "S01",
        .managerLabel = "JwSy01",
        .physicalName = "JWSY01",
        .flags = storage::file_flags::create | storage::file_flags::threadedBuffer,
        .recordLength = 27,
        .fields = jwsy01Fields,
    };
    return declaration;
}

}  // namespace vlkback
