// The register's members of the code-table family: each is its design, run
// by the family's one window.
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "register/Vlk04.h"

namespace vlk04 {

using vlk02::CodeTableDelete;
using vlk02::CodeTableDesign;
using vlk02::Entry;

// Runs three code tables, each from a static design handed to runCodeTable. A design names the
// file, the columns, the list format and the tabs with their sort fields. The format has one group
// for each column in the same order, so a column and its group must be added or removed together.
// The registration classes can only be picked from.
void RegClasses() {
    static const CodeTableDesign design{
        .procedure = "RegClasses",
        .file = dict::file::ZKS05,
        .title = "Select a Registration Class",
        .columns = {{"CS05:REGCLASS"}, {"CS05:DESCRIPTION"}},
        .format = "24R(2)|M~Cde~L@n1@160L(2)|M~Description~@s40@",
        .tabs = {{"&Code", {"CS05:REGCLASS"}}, {"&Description", {"CS05:DESCRIPTION"}}},
        .pickerOnly = true,
    };
    vlk02::runCodeTable(design);
}

// Codes and names have different entry kinds here, set per column, and each tab sorts by one of
// the two.
void HerdStaff() {
    static const CodeTableDesign design{
        .procedure = "HerdStaff",
        .file = dict::file::ZTS20,
        .title = "Staff Files",
        .columns = {{"S20:STAFFCODE", Entry::CapitalsEachStep}, {"S20:NAME", Entry::Words}},
        .format = "24L(2)|M~Code~@s4@160L(2)|M~Name~@s40@",
        .tabs = {{"&Code", {"S20:STAFFCODE"}}, {"&Name", {"S20:NAME"}}},
        .deleting = CodeTableDelete::Confirmed,
        .openRelated = true,
    };
    vlk02::runCodeTable(design);
}

// DeparturesList::selectReason() runs this table as a picker and then reads the chosen code from
// the L10 buffer.
void LeftHerdReasons() {
    static const CodeTableDesign design{
        .procedure = "LeftHerdReasons",
        .file = dict::file::ZTL10,
        .title = "Left Herd Reasons",
        .columns = {{"L10:LEFTHERDCODE", Entry::CapitalsEachStep},
                    {"L10:LEFTHERDDESCRIPTION"},
                    {"L10:OFFICIALCODE", Entry::CapitalsEachStep}},
        .format = "24L(2)|M~Code~@s4@100L(2)|M~Left Herd Description~@s25@24L(2)|M~OffCd~@s4@",
        .tabs = {{"&Code", {"L10:LEFTHERDCODE"}}, {"&Description", {"L10:LEFTHERDDESCRIPTION"}}},
        .deleting = CodeTableDelete::Confirmed,
        .openRelated = true,
    };
    vlk02::runCodeTable(design);
}

}  // namespace vlk04
