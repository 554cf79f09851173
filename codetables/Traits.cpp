// Traits: the linear traits, edited in place; Scores opens the score codes of
// the highlighted trait. Deleting a trait takes its score codes with it, and
// is refused while animals carry scores of it.
#include "codetables/CodeTableWindows.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"

namespace vlk02 {

void Traits() {
    static const CodeTableDesign design{
        .procedure = "Traits",
        .file = dict::file::ZTT10,
        .title = "Traits",
        .columns = {{"T10:TRAITCODE", Entry::Capitals}, {"T10:DESCRIPTION"}},
        .format = "28L(2)|M~Code~@s4@160L(2)|M~Description~@s40@",
        .tabs = {{"&Code", {"T10:TRAITCODE"}}, {"Descri&ption", {"T10:DESCRIPTION"}}},
        .deleting = CodeTableDelete::Immediate,
        .openRelated = true,
        .buttons = {{"?Scores", "&Scores", TraitsDetail}},
    };
    runCodeTable(design);
}

// The score codes of the trait in the ZTT10 buffer; every new row takes that
// trait's code, however its cells are left.
void TraitsDetail() {
    static const CodeTableDesign design{
        .procedure = "TraitsDetail",
        .file = dict::file::ZTT11,
        .title = "Trait Scores for",
        .columns = {{"T11:SCORECODE", Entry::Capitals}, {"T11:DESCRIPTON"}},
        .hidden = {"T11:TRAITCODE"},
        .format = "20L(2)|M~Cd~@s2@160L(2)|M~Descripton~@s40@",
        .tabs = {{"", {"T11:TRAITCODE", "T11:SCORECODE"}}},
        .deleting = CodeTableDelete::Immediate,
        .headerSort = true,
        .openRelated = true,
        .range = [] { return std::vector<std::string>{dict::T10().TRAITCODE.clipped()}; },
        .titleSuffix = [] { return " " + dict::T10().DESCRIPTION.clipped(); },
    };
    runCodeTable(design);
}

}  // namespace vlk02
