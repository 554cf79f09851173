// MassUpdate: changes chosen columns in every record of a browse window's
// view at once ("Mass Update"), basic (constant values the record form checks
// against the pictures) or extended (an expression per column, evaluated for
// each record with that record in the buffer).
//
// The run ("Mass update") is all or nothing: every record is written through
// the table's relation manager (a data source's table's straight over its
// row) inside one transaction, so a write that the rules or the file refuse,
// or a run stopped by closing its window, leaves the table as it was. A
// record for which an expression fails is left out and counted, the summary
// naming the first error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/classlib/Window.h"

namespace classlib {
class ViewSource;
}
namespace storage {
struct FileDeclaration;
class KeyedFile;
class OdbcTable;
}  // namespace storage

namespace tablebrowser {

class PRORECORDEDITCLASS;

enum MassUpdateMode : std::uint8_t { MassUpdateBasic = 1, MassUpdateExtended = 2 };

// A list column of the browse window as the mass update sees it.
struct MassUpdateColumn {
    std::string name;       // its heading (RECORDFIELDNAME)
    std::string label;      // the field's label with its prefix (RECORDCOLNAME)
    int declaredField = 0;  // the field in the table's declaration
    std::string picture;
    bool text = false;               // a string field
    std::uint8_t* tagged = nullptr;  // UPDATECOL, kept by the browse window for its life
};

// What the mass update works on: the browse window's view, its table's
// declaration, record buffer and file (or data source's table, whose
// connection then holds the run's transaction), its record form and options.
struct MassUpdateTable {
    classlib::ViewSource* view = nullptr;
    const storage::FileDeclaration* declaration = nullptr;
    unsigned char* buffer = nullptr;
    storage::KeyedFile* file = nullptr;
    storage::OdbcTable* table = nullptr;
    PRORECORDEDITCLASS* form = nullptr;
    std::vector<MassUpdateColumn> columns;
    bool filtered = false;
    bool allowChange = true;
    std::uint8_t confirmSave = 1;
    std::uint8_t cascadeUpdates = 0;
    std::int32_t recordsPerUpdate = 2500;
    long numberOfRecords = 0;
    classlib::FontSpec font;  // the browse window's: both windows show in it
};

void MassUpdate(MassUpdateTable& table, std::uint8_t mode);

}  // namespace tablebrowser
