// PRORECORDEDITCLASS: the generic record form of the table browser. Given any
// record it lists the record's fields, one row per element, which the form
// window "Edit" shows as name and value and lets the user change before the
// record is saved (PRORECORDEDITCLASSEDIT.cpp).
//
// The record is described by its file's field declarations: a field's label,
// whether it is a group, its element count, each element's place and size.
// Memo and blob fields are not part of the record and are never listed.
//
// What a save promises: every write the form makes goes through the table's
// relation manager with the declared rules, in one transaction; a change the
// rules refuse is reported, the file stays as it was and the user's values
// stay in the record buffer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Declaration.h"
#include "tablebrowser/classes/RecordQueue.h"

namespace classlib {
class RelationManager;
}

namespace tablebrowser {

struct RECORDFIELDQTYPE {
    std::int32_t FIELDNO = 0;   // the field's position in the record, 1 first
    std::int32_t NOOFDIMS = 0;  // its element count
    std::int32_t DIMNO = 0;     // this row's element, 1 to NOOFDIMS
    std::uint8_t ISGROUP = 0;
    std::int32_t ISOVER = 0;  // the next field starts where this one does: its number
    std::int32_t SAMEAS = 0;  // this field starts where the previous one does: its number
    std::string FIELDLABEL;   // 64, "C10:ANIMALNUMBER"
    std::string FIELDNAME;    // 64, as the form shows it
    std::string FIELDTYPE;    // 15
    std::string FIELDPICTURE;  // 40
    std::int32_t FIELDSIZE = 0;  // one element's bytes
    std::uint8_t ISSTRINGFIELD = 0;
    std::uint8_t DISABLED = 0;
    std::uint8_t HIDDEN = 0;
    std::int32_t DIM1 = 0, DIM2 = 0, DIM3 = 0, DIM4 = 0;
};
using RecordFieldQueue = std::vector<RECORDFIELDQTYPE>;

// The field list's index: lower-case labels in ascending order, the first
// element of an array first.
struct FIELDREFQTYPE {
    std::string FIELDLABEL;  // 64
    std::int32_t SEQNO = 0;  // 1-based row of the field list
};
using FieldRefQueue = std::vector<FIELDREFQTYPE>;

// Save codes of the form.
enum : std::uint8_t { EditCancelled = 0, EditSaveAlone = 1, EditSaveRelated = 2, EditUnchangedRelated = 3 };

class PRORECORDEDITCLASS {
  public:
    PRORECORDEDITCLASS() = default;
    virtual ~PRORECORDEDITCLASS() = default;

    classlib::RelationManager* EDITRELATIONMANAGER = nullptr;
    int EDITFILEKEY = -1;  // index of the key in the file's declaration
    RecordRef EDITFILEBUFFER;
    std::uint8_t DEBUGON = 0;
    std::string FILEDESCRIPTION;  // 128
    std::int32_t LINEHEIGHT = 0;
    std::uint8_t GRIDON = 0;
    std::uint8_t CASCADEUPDATES = 0;  // 0 Yes, 1 Cascade, 2 the user chooses
    RecordFieldQueue RECORDFIELDQ;
    FieldRefQueue FIELDREFQ;
    std::int32_t XPOS = 0, YPOS = 0, WIDTH = 0, HEIGHT = 0;
    std::uint8_t MAXIMIZED = 0;
    std::uint8_t READONLY = 0;
    std::uint8_t CONFIRMSAVE = 0;

    void INIT(classlib::RelationManager& relation, int key, RecordRef record, std::string_view title = {});
    static void BUILDRECORDFIELDQ(const RecordRef& record, RecordFieldQueue& fields, FieldRefQueue* index = nullptr);
    void SETFIELD(std::string_view label, std::string_view type, std::string_view picture,
                  std::string_view externalName = {}, std::int32_t d1 = 0, std::int32_t d2 = 0,
                  std::int32_t d3 = 0, std::int32_t d4 = 0);
    void HIDEFIELD(std::string_view label, bool hide);
    void DISABLEFIELD(std::string_view label, bool disable);
    void HIDEALL(bool hide);
    static std::string PREFIXREMOVED(std::string_view label);
    // "[2,3]" for element 5 of a 2 by 3 array; the subscripts into s1 … s4.
    static std::string DIMSFROMDIMNO(std::int32_t element, std::int32_t d1, std::int32_t d2, std::int32_t d3,
                                     std::int32_t d4, std::int32_t& s1, std::int32_t& s2, std::int32_t& s3,
                                     std::int32_t& s4);
    void KILL() {}

    // The form on a record, or on a caller's rows (name, value, picture,
    // length as the first four fields; Save writes the values back into the
    // second). Returns the save code.
    std::uint8_t EDIT(const RecordRef& record, std::string_view title, bool rebuild, RecordQueue* rows = nullptr);
    // Fetches the record by the key (unless `noFetch`: it is in the buffer
    // already), runs the form on it and saves through the relation manager.
    std::uint8_t EDIT(bool noFetch);

    // The element's value as plain text, and assigned from text.
    static std::string elementText(const RecordRef& record, const RECORDFIELDQTYPE& row);
    static void setElementText(const RecordRef& record, const RECORDFIELDQTYPE& row, std::string_view text);

  private:
    int findRef(std::string_view label, std::string_view caller) const;
};

// The record's fields as the form numbers them (1 first): the declared fields
// that are part of the record image.
std::vector<const storage::FieldDeclaration*> recordFields(std::span<const storage::FieldDeclaration> fields);

}  // namespace tablebrowser
