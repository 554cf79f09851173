// PRORECORDEDITCLASS: the record form's field list, built from the record's
// field declarations and shaped by the dictionary (SETFIELD), the hidden
// columns (HIDEFIELD, HIDEALL) and the disabled ones (DISABLEFIELD).
#include "tablebrowser/classes/PRORECORDEDITCLASS.h"

#include <algorithm>
#include <cmath>

#include "platform/classlib/ViewFile.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "platform/storage/TypeName.h"
#include "tablebrowser/classes/ClassMessages.h"

namespace tablebrowser {

namespace {

// A label is cut before the first "|" from its second character on.
std::string cutAtBar(std::string_view label) {
    // The search starts at position 1, so a bar in first place belongs to the label: "AGE|Years"
    // gives "AGE", while "|AGE|Years" gives "|AGE".
    const auto bar = label.size() > 1 ? label.find('|', 1) : std::string_view::npos;
    return std::string(bar == std::string_view::npos ? label : label.substr(0, bar));
}

// GROUP counts as a string here, so a group's row carries ISSTRINGFIELD as well as ISGROUP.
bool isStringType(std::string_view type) {
    return type == "STRING" || type == "CSTRING" || type == "PSTRING" || type == "GROUP";
}

// One element of an array field as a field of its own.
storage::FieldDeclaration elementOf(const storage::FieldDeclaration& field, std::int32_t element) {
    // Works on a copy, as the declaration itself is const and shared. With a field at offset 20,
    // 12 bytes long and of 3 elements, element 3 becomes a 4-byte field at 20 + 4 * 2 = 28.
    // Elements count from 1; a 0 would wrap in the unsigned arithmetic. The dimensions are cleared
    // so that the copy stands for a single value.
    storage::FieldDeclaration one = field;
    const std::uint32_t size = field.size / storage::elementCount(field);
    one.offset = field.offset + size * static_cast<std::uint32_t>(element - 1);
    one.size = size;
    std::fill(std::begin(one.dims), std::end(one.dims), 0);
    return one;
}

}  // namespace

// The pointers lead into the caller's span, which must outlive the result. Declaration order is
// kept, and a field's position here plus 1 is the FIELDNO that elementText and setElementText
// later turn back into a declaration.
std::vector<const storage::FieldDeclaration*> recordFields(std::span<const storage::FieldDeclaration> fields) {
    std::vector<const storage::FieldDeclaration*> out;
    for (const auto& field : fields)
        if (storage::inRecord(field)) out.push_back(&field);
    return out;
}

void PRORECORDEDITCLASS::INIT(classlib::RelationManager& relation, int key, RecordRef record,
                              std::string_view title) {
    // Only the address is kept, so the relation manager must outlive this object or be replaced by
    // another INIT.
    EDITRELATIONMANAGER = &relation;
    EDITFILEKEY = key;
    EDITFILEBUFFER = record;
    FILEDESCRIPTION = rt::clip(title.substr(0, std::min<std::size_t>(title.size(), 128)));
    // This list starts without dictionary settings: SETFIELD, HIDEFIELD and DISABLEFIELD look
    // labels up in it and therefore have to come after INIT.
    BUILDRECORDFIELDQ(EDITFILEBUFFER, RECORDFIELDQ, &FIELDREFQ);
}

void PRORECORDEDITCLASS::BUILDRECORDFIELDQ(const RecordRef& record, RecordFieldQueue& fields, FieldRefQueue* index) {
    // Rows are made anew, so names, pictures and hidden or disabled marks set on the old ones are
    // gone after a rebuild.
    fields.clear();
    if (index) index->clear();
    const auto declared = recordFields(record.fields);
    for (std::size_t i = 0; i < declared.size(); ++i) {
        const storage::FieldDeclaration& field = *declared[i];
        const auto number = static_cast<std::int32_t>(i + 1);
        RECORDFIELDQTYPE row;
        row.FIELDLABEL = cutAtBar(field.label);
        // FIELDLABEL keeps prefix and case for lookups; only the shown name is changed:
        // "C10:ANIMALNUMBER" becomes "Animalnumber". The empty test guards a label with nothing
        // after its colon.
        std::string shown = rt::lower(PREFIXREMOVED(row.FIELDLABEL));
        if (!shown.empty()) shown[0] = static_cast<char>(rt::upper(shown.substr(0, 1))[0]);
        row.ISGROUP = field.type == storage::FieldType::Group;
        row.FIELDTYPE = std::string(storage::typeName(field.type));
        row.ISSTRINGFIELD = isStringType(row.FIELDTYPE);
        // Equal offsets mark an overlay, such as a group and its first member. If fields 3 and 4
        // both start at offset 8, row 4 gets SAMEAS 3 and field 3's row, still the last in the
        // queue, gets ISOVER 4. The form leaves out rows with ISOVER set.
        if (i > 0 && declared[i - 1]->offset == field.offset) {
            row.SAMEAS = number - 1;
            fields.back().ISOVER = number;
        }
        row.NOOFDIMS = static_cast<std::int32_t>(storage::elementCount(field));
        // The declared size covers the whole array, so a 12-byte field of 3 elements has rows of 4
        // bytes.
        const std::int32_t size = static_cast<std::int32_t>(field.size) / row.NOOFDIMS;
        if (row.NOOFDIMS == 1) {
            row.FIELDNO = number;
            row.FIELDNAME = shown;
            row.DIMNO = 1;
            row.FIELDSIZE = size;
            fields.push_back(row);
            continue;
        }
        // The list ends here, not just this field: rows already added stay and are indexed below,
        // while later fields get no row.
        if (row.ISGROUP) {
            rt::message(said("Dimensioned groups not implemented: %1", {rt::clip(row.FIELDLABEL)}),
                        said("Ignore rest of columns"), rt::Icon::Information);
            break;
        }
        // The number of digits in the element count, so that names line up and sort: 12 elements
        // give log10 of about 1.08, width 2, and names from "_01" to "_12".
        const int width = static_cast<int>(std::floor(std::log10(static_cast<double>(row.NOOFDIMS)))) + 1;
        for (std::int32_t j = 1; j <= row.NOOFDIMS; ++j) {
            std::string digits = std::to_string(j);
            digits.insert(0, static_cast<std::size_t>(std::max(0, width - static_cast<int>(digits.size()))), '0');
            RECORDFIELDQTYPE element = row;
            // Only the first element starts where the previous field does, so the others carry no
            // overlay link.
            if (j > 1) element.SAMEAS = element.ISOVER = 0;
            element.FIELDNAME = shown + "_" + digits;
            element.FIELDNO = number;
            element.DIMNO = j;
            element.FIELDSIZE = size;
            fields.push_back(element);
        }
    }
    if (!index) return;
    // The index is filled last because SEQNO is a row's final position, counted from 1, with each
    // array element counting as a row.
    for (std::size_t k = 0; k < fields.size(); ++k) {
        FIELDREFQTYPE entry{rt::lower(fields[k].FIELDLABEL), static_cast<std::int32_t>(k + 1)};
        // Equal labels keep their order, so an array's first element comes first.
        const auto at = std::upper_bound(index->begin(), index->end(), entry,
                                         [](const FIELDREFQTYPE& a, const FIELDREFQTYPE& b) {
                                             return a.FIELDLABEL < b.FIELDLABEL;
                                         });
        index->insert(at, std::move(entry));
    }
}

// The first index row of the label (compared in lower case), -1 when none.
// The queue viewer that would show the index is not part of this form, so a
// label the record lacks is written to the trace and nothing changes.
int PRORECORDEDITCLASS::findRef(std::string_view label, std::string_view caller) const {
    // Index labels are in lower case, so the key must be too, or the binary search would miss. The
    // result is a 0-based row, one less than SEQNO.
    const std::string key = rt::lower(rt::clip(label));
    const auto at = std::lower_bound(FIELDREFQ.begin(), FIELDREFQ.end(), key,
                                     [](const FIELDREFQTYPE& a, const std::string& k) { return a.FIELDLABEL < k; });
    if (at == FIELDREFQ.end() || at->FIELDLABEL != key) {
        rt::trace(std::string(caller) + " - Label not in buffer - FieldLabel: " + rt::clip(label));
        return -1;
    }
    return at->SEQNO - 1;
}

void PRORECORDEDITCLASS::SETFIELD(std::string_view label, std::string_view type, std::string_view picture,
                                  std::string_view externalName, std::int32_t d1, std::int32_t d2, std::int32_t d3,
                                  std::int32_t d4) {
    // An external name, when given, is the label the record knows, and `label` then serves only as
    // the name to show. It is cut at the bar like the labels in the list, otherwise the two could
    // not match.
    const std::string external = rt::clip(externalName);
    const int first = findRef(external.empty() ? std::string(label) : cutAtBar(external), "SetField");
    if (first < 0) return;
    const std::int32_t elements = RECORDFIELDQ[static_cast<std::size_t>(first)].NOOFDIMS;
    // The elements of an array lie in consecutive rows from its first one, so NOOFDIMS rows
    // receive the same type and picture. The second condition keeps the loop inside the queue.
    for (std::int32_t k = 0; k < elements && first + k < static_cast<int>(RECORDFIELDQ.size()); ++k) {
        RECORDFIELDQTYPE& row = RECORDFIELDQ[static_cast<std::size_t>(first + k)];
        row.FIELDNAME = PREFIXREMOVED(rt::clip(label));
        if (row.NOOFDIMS > 1) {
            std::int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
            // Replaces the "_05" style of name by subscripts: label "ORD:QTY", element 5 of a 2 by
            // 3 array, becomes "QTY[2,2]".
            row.FIELDNAME += DIMSFROMDIMNO(row.DIMNO, d1, d2, d3, d4, s1, s2, s3, s4);
        }
        row.FIELDTYPE = rt::clip(type);
        row.FIELDPICTURE = rt::clip(picture);
        // The flag is only ever set here: a field declared as a string keeps it when given another
        // type.
        if (isStringType(row.FIELDTYPE)) row.ISSTRINGFIELD = 1;
        row.DIM1 = d1;
        row.DIM2 = d2;
        row.DIM3 = d3;
        row.DIM4 = d4;
    }
}

void PRORECORDEDITCLASS::HIDEFIELD(std::string_view label, bool hide) {
    const int first = findRef(label, "HideField");
    if (first < 0) return;
    // Array elements share one label and stand together, so the walk goes on until the label
    // changes and the whole array is hidden or shown.
    for (std::size_t k = static_cast<std::size_t>(first); k < RECORDFIELDQ.size(); ++k) {
        if (k > static_cast<std::size_t>(first) && !rt::equalNoCase(rt::clip(RECORDFIELDQ[k].FIELDLABEL), rt::clip(label)))
            break;
        RECORDFIELDQ[k].HIDDEN = hide;
    }
}

void PRORECORDEDITCLASS::DISABLEFIELD(std::string_view label, bool disable) {
    const int first = findRef(label, "DisableField");
    if (first >= 0) RECORDFIELDQ[static_cast<std::size_t>(first)].DISABLED = disable;
}

// Works on the rows present now. HIDEALL(true) followed by HIDEFIELD(label, false) leaves just the
// chosen fields visible.
void PRORECORDEDITCLASS::HIDEALL(bool hide) {
    for (RECORDFIELDQTYPE& row : RECORDFIELDQ) row.HIDDEN = hide;
}

std::string PRORECORDEDITCLASS::PREFIXREMOVED(std::string_view label) {
    // Only the first colon counts: "A:B:C" gives "B:C", and a label without one is returned whole.
    const auto colon = label.find(':');
    return std::string(colon == std::string_view::npos ? label : label.substr(colon + 1));
}

std::string PRORECORDEDITCLASS::DIMSFROMDIMNO(std::int32_t n, std::int32_t d1, std::int32_t d2, std::int32_t d3,
                                              std::int32_t d4, std::int32_t& s1, std::int32_t& s2,
                                              std::int32_t& s3, std::int32_t& s4) {
    const std::int32_t d[4] = {d1, d2, d3, d4};
    std::int32_t* s[4] = {&s1, &s2, &s3, &s4};
    // c becomes the position of the last nonzero dimension. The dimensions before it must be
    // nonzero as well, since the loop below divides by each of them.
    int c = 0;
    for (int k = 0; k < 4; ++k)
        if (d[k] != 0) c = k + 1;
    for (std::int32_t* one : s) *one = 0;
    // With one dimension or none the element number is itself the subscript, so element 5 reads
    // "[5]".
    if (c <= 1) {
        s1 = n;
    } else {
        // Row-major: the last subscript varies fastest.
        std::int32_t below = 1;
        // Element 5 of 2 by 3: the last subscript is (4 / 1) % 3 + 1 = 2, then `below` is 3 and
        // the first is (4 / 3) % 2 + 1 = 2, giving "[2,2]".
        for (int k = c - 1; k >= 0; --k) {
            *s[k] = ((n - 1) / below) % d[k] + 1;
            below *= d[k];
        }
        // The first subscript is worked out again without the remainder, so a number past the end
        // counts on instead of wrapping: element 7 of 2 by 3 gives 6 / 3 + 1 = 3, "[3,1]".
        s1 = (n - 1) / (below / d[0]) + 1;
    }
    std::string text = "[";
    for (int k = 0; k < std::max(c, 1); ++k) text += (k ? "," : "") + std::to_string(*s[k]);
    text += "]";
    return text.substr(0, 40);
}

std::string PRORECORDEDITCLASS::elementText(const RecordRef& record, const RECORDFIELDQTYPE& row) {
    const auto declared = recordFields(record.fields);
    // The row must come from a list built on the same declarations; at() throws when FIELDNO lies
    // outside them. A group is returned as its raw bytes, clipped, and any other type goes through
    // ViewFile on the one element.
    const auto& field = *declared.at(static_cast<std::size_t>(row.FIELDNO - 1));
    if (field.type == storage::FieldType::Group)
        return rt::clip(std::string_view(reinterpret_cast<const char*>(record.buffer + field.offset), field.size));
    return classlib::ViewFile::fieldText(elementOf(field, row.DIMNO), record.buffer);
}

void PRORECORDEDITCLASS::setElementText(const RecordRef& record, const RECORDFIELDQTYPE& row, std::string_view text) {
    const auto declared = recordFields(record.fields);
    // Finds the field exactly as elementText does, so a value read through a row goes back to the
    // same bytes.
    const auto& field = *declared.at(static_cast<std::size_t>(row.FIELDNO - 1));
    if (field.type == storage::FieldType::Group) return;  // a group's members carry its values
    classlib::ViewFile::setFieldText(elementOf(field, row.DIMNO), record.buffer, text);
}

}  // namespace tablebrowser
