// The field rules of the upgrade: one record of an older layout written into
// a cleared record of the current layout, value by value, so that nothing a
// user entered is lost without a trace.
//
// - Fields are matched by name without regard to case, or through an
//   alternate name (the field's name in the older layout).
// - Same type: the value as it is. Wider text: padded with blanks; a text
//   that does not fit a narrower field fails the record.
// - A number into a text (BYTE → STRING(2), the ULONG MRID number →
//   STRING(12), a trait number → a trait code): its decimal digits, 0 giving
//   blank.
// - SREAL or DECIMAL into a DECIMAL: rounded half away from zero to the
//   places; a value that does not fit fails the record.
// - A field the older layout lacks stays as CLEAR leaves it; BLOBs are copied.
// - A field the current layout lacks is dropped; every non-empty dropped value
//   is handed back so it can be listed.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/Declaration.h"

namespace upgrade {

struct DroppedValue {
    std::string field;  // the older field's name
    std::string value;  // as text
};

class RecordConverter {
  public:
    // `alternates`: (current field label "C10:GENERATION", its older name "FGENERATION").
    RecordConverter(const storage::FileDeclaration& older, const storage::FileDeclaration& current,
                    const std::vector<std::pair<std::string, std::string>>& alternates);

    // False, with `problem` naming the field and value, when a value does not fit.
    bool convert(const unsigned char* older, unsigned char* current, std::string& problem,
                 std::vector<DroppedValue>& dropped) const;

    // Pairs of (current field index, older field index) of the BLOBs to copy.
    const std::vector<std::pair<int, int>>& blobs() const { return blobs_; }

  private:
    struct Move {
        const storage::FieldDeclaration* to;
        const storage::FieldDeclaration* from;
    };
    std::vector<Move> moves_;
    std::vector<const storage::FieldDeclaration*> droppedFields_;
    std::vector<std::pair<int, int>> blobs_;
};

// The alternate names the upgrade always knows, besides those the program
// declares (ds_AlternateFieldName): values kept where a field was renamed.
const std::vector<std::pair<std::string, std::string>>& builtInAlternates();

}  // namespace upgrade
