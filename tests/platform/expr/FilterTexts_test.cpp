// Every filter and condition text the system writes as a constant, and the
// shapes its filter builders compose, must parse: a typo fails here instead of
// in front of a user.
#include <gtest/gtest.h>

#include "platform/expr/Parser.h"

namespace expr {
namespace {

// The entries keep their exact wording, with double spaces, "And" beside "AND" and "=2" without a
// space, because the text itself is under test; tidying one would stop it matching the filter it
// stands for. One entry spans two lines: adjacent literals join into a single string, so "... <= "
// and "Loc:ToDate)" form one filter. For the same reason a comma forgotten between two entries
// would silently merge them into one longer text and lose a case.
const char* const kConstantFilters[] = {
    // browse and picker lists
    "(S90:PostCode <> 'DELE')",
    "(C10A:Sex = 1)",
    "(~C10:BreedingStatus = 9 AND C10:AnimalClass < 101)",
    "(C10:BreedingStatus < 9)",
    "(CS70:DisplayRecord)",
    "(A10:LactNumber = Loc:LactationNumber)",
    "(V20:LactationNumber = Loc:LactationNumber)",
    "(V20:AilmentCode = Loc:AilmentCode)",
    "(V20:ClassCode = Loc:ClassCode)",
    "(V20:TreatmentCode = Loc:TreatmentCode)",
    "(V20:LactationNumber = Loc:LactationNumber AND V20:AilmentCode = Loc:AilmentCode)",
    "(V20:LactationNumber = Loc:LactationNumber AND V20:ClassCode = Loc:ClassCode)",
    "(V20:LactationNumber = Loc:LactationNumber AND V20:TreatmentCode = Loc:TreatmentCode)",
    "(C10:PaddockCode = P60:PaddockCode  AND C10:BreedingStatus <> 9)",
    "(C10:HistoryAnimalCode)",
    "(C10:BreedingStatus = 0 AND C10:Sex = 1)",
    "(C10:BreedingStatus = 1 AND C10:Sex = 1)",
    "(C10:BreedingStatus <> 9 And (C10:UserMarkCode1 = U10:UserMark OR C10:UserMarkCode2 = U10:UserMark))",
    "(C90:LeftHerdCode = Loc:LeftHerdCode)",
    "C90:ClientCode=Loc:ClientCode",
    "(C10:AnimalCodeNumber AND C10:Sex = 1 AND C10:BreedingStatus <> 9)",
    "(C10:GroupCode  AND C10:Sex = 1  AND C10:BreedingStatus <> 9)",
    "(C10:HistoryAnimalCode AND C10:Sex = 1)",
    "(C10:Sex = 1 AND C10:BreedingStatus <> 9)",
    "(C10:AnimalCodeNumber AND C10:Sex = 1 AND C10:AnimalClass < 101)",
    "(C10:Sex = 1 AND C10:HistoryAnimalCode)",
    "(C10:GroupCode  AND C10:Sex = 1)",
    "(C10:BreedingStatus  < 9 AND C10:Sex = 1)",
    "(P10:PhaseNumber = CS40:PhaseNumber)",
    "(C10:BreedingStatus <> 9)",
    "(C10:HistoryAnimalCode AND C10:BreedingGroup)",
    "(A10:LactNumber = C10:LactationNumber)",
    "(C10:BreedingGroup <> Loc:BreedingGroup AND C10:BreedingStatus <> 9)",
    "(C10:BreedingStatus < 9 AND C10:Sex = 1)",
    "(C10:BreedingStatus = 9 AND C10:Sex = 1)",
    "(C10:BreedingStatus < 9 AND C10:Sex = 2)",
    "(C10:BreedingStatus = 9 AND C10:Sex =2)",
    "(~Q01:FileNumber)",
    // report and view filters
    "C10:MarkRecord = '2'",
    "C10:AuctionCode = A40:AuctionCode",
    "C10:MarkRecord = 1 AND B90:Date",
    "C10:MarkRecord = 1 AND B91:AnalysisDate",
    "C10:MarkRecord = 1 AND B92:AnalysisDate",
    "C10:BreedingStatus < 9 AND (C10:ExpectedCalvingDate >= Loc:FromDate AND C10:ExpectedCalvingDate <= "
    "Loc:ToDate)",
    "C10:MarkRecord = 1",
    "C10:MarkRecord = 1 AND (C13:NoteDate >= Loc:FromDate AND C13:NoteDate <= Loc:ToDate)",
    "P61:PaddockCode >= Loc:FromPaddock AND P61:PaddockCode <= Loc:ToPaddock",
    // result columns and names read back by the query tools
    "QM:QueryField1",
    "QM:QueryField20",
    "P10DAM:MASS",
    "C10S:NAME",
};

// The shapes the selection editor, the link builder and the query-by-example
// panel compose, with typical values in place.
const char* const kComposedFilters[] = {
    "(Instring('BULL',Upper(C10:NAME),1,1) <> 0 )",
    "Sub(C10:NAME,1,2) = 'XY'",
    "Sub(C10:NAME,1,0) = ''",
    "Upper(C10:Name) >= 'ABC'",
    "C10:SEX>= 300",
    "P10:MASS<> 300",
    "C10:BIRTHDATE< 80123",
    "(Instring('BULL',Upper(C10:NAME),1,1) <> 0 ) AND C10:SEX>= 1 OR P10:MASS<> 300",
    "C13:ANIMALNUMBER = C10:ANIMALNUMBER AND UPPER(C13:ANIMALCODE) = UPPER(C10:ANIMALCODE)",
    "( MATCH(upper(C10:NAME) , 'KR*') AND C10:SEX = 1)",
    "INLIST(upper(C10:NAME) , '1','2','3') <> 0",
    "( NOT MATCH(upper(C10:NAME) , '*KR*') OR (C10:SEX <> 1 ) AND NULL(C10:SEX) = 0)",
    "( NOT (INLIST(C10:SEX, 1,2) <> 0))",
    "(INRANGE(C10:SEX, 1, 2) AND not INRANGE(C10:ANIMALCLASS, 100, 200))",
    "(upper(C10:NAME)  >= 'A' AND upper(C10:NAME)  <= 'K')",
    "(C10:BIRTHDATE = deformat('01/02/2020', @d17))",
    "(inrange(C10:BIRTHDATE, deformat('01/02/2020', @d17), deformat('05/02/2020', @d17)))",
    "(INLIST(left(format(C10:BIRTHDATE, @d17)), '01/02/2020','05/02/2020') <> 0)",
    "(NOT (INLIST(left(format(C10:BIRTHDATE, @d17)), '01/02/2020') <> 0))",
    "(format(C10:WEIGHTIME, @t04) = '10:00')",
    "(format(C10:MASS, @n-10.2) <> '0.00')",
    "(C10:NAME = 'O''Neil')",
};

// Only the parser runs and nothing is bound, so this checks the form of each text and not that its
// names exist. A well-formed but misspelt field name is not caught here; evaluating against bound
// files is what reveals that.
TEST(FilterTextsTest, EveryConstantFilterParses) {
    for (const char* text : kConstantFilters) {
        // The result carries a tree on success and an error otherwise, so the tree doubles as the
        // success flag and the error text is only of use when it is missing.
        const ParseResult parsed = parse(text);
        // EXPECT lets the loop go on after a failure, so one run lists every text that does not
        // parse; the text is printed first because the loop gives no other clue to which entry
        // failed.
        EXPECT_TRUE(parsed.tree) << text << ": " << parsed.error.text;
    }
}

// As above, only form is checked. "a AND b OR c" passes however the parser groups it, so a change
// to operator precedence needs a test that evaluates the result. Entries such as 'O''Neil' (a
// doubled quote inside a literal) and the bare pictures @d17 and @n-10.2 cover tokens that the
// constant filters do not contain.
TEST(FilterTextsTest, EveryComposedShapeParses) {
    for (const char* text : kComposedFilters) {
        const ParseResult parsed = parse(text);
        // A new shape from a builder belongs in kComposedFilters with realistic values filled in,
        // since a template with placeholders would not exercise the literals.
        EXPECT_TRUE(parsed.tree) << text << ": " << parsed.error.text;
    }
}

}  // namespace
}  // namespace expr
