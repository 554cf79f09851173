// The Simmentaler row and the grid of the four older forms built on it (see
// SimmentalerGrid.h). The column borders are the society's vertical rules;
// what each form changes (the tattoo, the parents' breeds, zeros, the herd
// book's extra values and numbers) comes from its SimmentalerForm.
#include "official/SimmentalerGrid.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/BirthNotification.h"
#include "official/ReportValues.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Number.h"

namespace vlk3b {

namespace dq {

namespace {
// A part of the calf's date of birth ("yyyymmdd" cut), blank for no date.
report::Value birthPart(std::size_t from, std::size_t count) {
    const std::int32_t born = dict::C10().DATEOFBIRTH;
    // The eight characters are cut by position: 5 March 2021 is "20210305", so from 4 for 2 gives
    // "03". The test for 0 comes first, so a calf without a date prints blank in the year, month
    // and day cells alike.
    return report::Value{born == 0 ? std::string() : rt::yyyymmdd(born).substr(from, count)};
}
}  // namespace

report::Value name() {
    return text(dict::C10().NAME.view());
}
report::Value yearOfBirth() {
    return birthPart(0, 4);
}
report::Value monthOfBirth() {
    return birthPart(4, 2);
}
report::Value dayOfBirth() {
    return birthPart(6, 2);
}

std::int64_t calfDeadNotReg() {
    if (notForRegistration() != 0) return 1;
    // The remarks are stored as text, so they are converted before the comparison. The limit
    // itself does not count: "1" answers 0 and "2" answers 1.
    return rt::takenAsNumber<std::int64_t>(dict::C15().BIRTHREMARKS.view()) > 1 ? 1 : 0;
}

std::string fGeneration() {
    return std::string(dict::C10().GENERATION.view().substr(0, 2));
}
bool isF1() {
    // An exact comparison that respects case: "F1A" and "F1" match, "f1" and a blank generation do
    // not.
    return fGeneration() == "F1";
}

std::string parentName(bool sire) {
    const dict::ZTC10Record& parent = sire ? dict::C10S() : dict::C10A();
    const std::string prefix = parent.PREFIX.clipped();
    // A prefix of blanks clips to empty, so such a parent's name does not start with a stray
    // space.
    return prefix.empty() ? parent.NAME.clipped() : prefix + " " + parent.NAME.clipped();
}

}  // namespace dq

namespace {

using report::Value;

// The society's vertical rules across the 10450-wide grid.
constexpr std::array<std::int32_t, 16> kRules{0,    1250, 2354, 2604, 2969, 3292, 3583, 3948,
                                              4177, 5281, 7083, 7375, 9271, 9615, 9969, 10450};
std::int32_t widthOf(std::size_t column) {
    // A column's width is the distance between its two rules: column 1 is 2354 - 1250 = 1104.
    // Sixteen rules bound fifteen columns, so column may run from 0 to 14; 15 would read past the
    // end of the array.
    return kRules[column + 1] - kRules[column];
}

std::string tattooOf(const dict::ZTC10Record& parent, TattooShown shown) {
    switch (shown) {
        case TattooShown::MarkAndCode:
            return parent.HERDDESIGNATIONMARK.clipped() + parent.TATOOCODE.clipped();
        case TattooShown::FirstFourOnly:
            // Cut before clipping, so the four are counted from the start of the stored field and
            // only the blanks left at the end go.
            return rt::clip(std::string(parent.TATOOCODE.view().substr(0, 4)));
        case TattooShown::CodeOnly:
            break;
    }
    return parent.TATOOCODE.clipped();
}

// A parent's breed code as the breed file knows it; blank for a breed not on
// file. The breed record in hand (the form's breed) is kept.
std::string breedOf(const dict::ZTC10Record& parent) {
    // A full copy and not a reference, because the fetch below overwrites the shared B10 buffer.
    // The form's header reads its official breed code from there and the herd book's footer the
    // society's name.
    const dict::ZTB10Record kept = dict::B10();
    std::string code;
    if (readInto(dict::Access::ZTB10(), "B10:BREEDCODEKEY",
                 [&] { dict::B10().BREEDCODE = parent.BREEDCODE.view(); }))
        code = dict::B10().BREEDCODE.clipped();
    // Put back whether or not the parent's breed was found, since a failed fetch has also changed
    // the buffer by setting the key.
    dict::B10() = kept;
    return code;
}

// A parent's column: the name across it, the registration number (or the
// breed) and the tattoo below.
GridColumn parentColumn(std::size_t column, bool sire, const SimmentalerForm& form, std::string number) {
    const std::int32_t width = widthOf(column);
    // Multiplied before dividing, as whole numbers. The sire's column is 7083 - 5281 = 1802 wide,
    // so split is 9010 / 9 = 1001 and the tattoo cell gets the remaining 801; the two cells
    // together fill the column exactly.
    const std::int32_t split = width * 5 / 9;
    // Picks the buffer each time it is called, so a cell printed for a row shows the parent that
    // row's records left there. The declared return type keeps it from copying the whole record.
    auto parent = [sire]() -> const dict::ZTC10Record& { return sire ? dict::C10S() : dict::C10A(); };
    // The sire carries its prefix on every form, the dam only on the herd book's.
    const bool prefixedName = sire || form.herdBook;
    std::function<Value()> second = [parent] { return text(parent().REGISTRATIONNUMBER.view()); };
    if (form.parentBreeds) second = [parent] { return Value{breedOf(parent())}; };
    // Copied out of form because the cells' functions run after this call, when the caller's form
    // may be gone; they capture plain values and never form itself.
    const TattooShown tattoo = form.tattoo;
    return {.heading = {sire ? "Sire Name" : "Dam Name"},
            .number = std::move(number),
            .width = width,
            .cells = {{0, width, 0, "@s50",
                       [sire, parent, prefixedName] {
                           return prefixedName ? Value{dq::parentName(sire)} : text(parent().NAME.view());
                       }},
                      {0, split, 1, "@s12", second, {form.parentBreeds ? "Breed" : "Registration No."}},
                      {split,
                       width - split,
                       1,
                       tattoo == TattooShown::FirstFourOnly ? "@s4" : "@s10",
                       [parent, tattoo] { return Value{tattooOf(parent(), tattoo)}; },
                       {"Tatoo No."}}}};
}

}  // namespace

// Builds a description only: the values are functions that read the record buffers when a row is
// printed. Columns are pushed from left to right and each passes its own position to widthOf, so
// adding, dropping or moving one means changing kRules and the positions after it as well.
GridFormDesign simmentalerDesign(const SimmentalerForm& form) {
    const bool zim = form.herdBook;
    // The column numbers: the society's, or the herd book's.
    auto number = [zim](const char* society, const char* herdBook) {
        // Takes the second text for the herd book: number("11", "7") is "7" there and "11" on the
        // society's forms.
        return std::string(zim ? herdBook : society);
    };
    // The closing b of the picture blanks a zero; without it the 0 is printed.
    const std::string small = form.blankZeros ? "@n1b" : "@n1";
    GridFormDesign design{
        .procedure = form.procedure,
        .key = form.key,
        .society = form.society,
        .societyAfrikaans = form.societyAfrikaans,
        .title = form.title,
        .header = {{"1. Document Code .:", 0, 700, "@s6",
                    [documentNo = form.documentNo](const GridHerd&) { return Value{documentNo}; }},
                   {"2. Member No. .:", 2300, 1500, "@s20",
                    [](const GridHerd& h) { return Value{h.memberNo}; }},
                   {"3. Breed Code .:", 4900, 700, "@s6",
                    [](const GridHerd&) { return text(dict::B10().OFFICIALBREEDCODE.view()); }},
                   {"9. Prefix .:", 6900, 2500, "@s25",
                    [](const GridHerd& h) { return Value{h.herdPrefix}; }}},
        .footerHeight = 1104,
        .numbersAbove = true,
        .declaration = form.declaration,
    };
    std::vector<GridColumn>& c = design.columns;
    GridColumn name{.heading = {"Name of Animal"},
                    .number = number("10", "6/15"),
                    .width = widthOf(0),
                    .picture = "@s25",
                    .value = dq::name};
    // The herd book puts the first six characters of the animal code on a second line under the
    // name, with a heading of its own.
    if (zim) {
        name.heading.push_back("ID of Calf");
        name.secondPicture = "@s6";
        name.second = [] { return Value{std::string(dict::C10().ANIMALCODE.view().substr(0, 6))}; };
    }
    c.push_back(std::move(name));
    // The day cell gets what the year (460) and the month (320) leave of the column: 1104 - 780 =
    // 324.
    const std::int32_t dateWidth = widthOf(1);
    c.push_back({.heading = {"Date of birth"},
                 .number = number("11", "7"),
                 .width = dateWidth,
                 .cells = {{0, 460, 0, "@s4", dq::yearOfBirth, {"YYYY"}},
                           {460, 320, 0, "@s2", dq::monthOfBirth, {"MM"}},
                           {780, dateWidth - 780, 0, "@s2", dq::dayOfBirth, {"DD"}}}});
    c.push_back({{"Sex"}, number("12", "8"), widthOf(2), small, [] { return whole(dict::C10().SEX); }});
    // Two values share this column: the single or twin code, and below it the twin's sex, which
    // comes from the work row in W50 and not from the calf's record.
    c.push_back({{"Sing", "Twin", "with"},
                 number("13 14", "10"),
                 widthOf(3),
                 small,
                 [] { return whole(singleOrTwin()); },
                 small,
                 [] { return whole(dict::W50().TWINWITHSEX); }});
    c.push_back({{"Not", "Reg"}, number("16", "12"), widthOf(4), form.blankZeros ? "@n2b" : "@n2", [] {
                     return whole(dq::calfDeadNotReg());
                 }});
    // The herd book has no value here but still gets a column, so that the ones after it stay
    // between their own rules.
    if (zim)
        c.push_back({{}, "", widthOf(5), "@s1", none});
    else
        c.push_back({{"SBA"}, "17", widthOf(5), small, [] {
                         return whole(dict::C10S().MULTISIREBULL != 0 ? 1 : 0);
                     }});
    c.push_back({{"Beg", "by"}, number("18", "14"), widthOf(6), small, [] {
                     return whole(dict::C10().CONCEIVEDBY);
                 }});
    // No value is ever printed in this column; the society's forms carry a fixed "1" in it, the
    // herd book's form nothing.
    c.push_back({.heading = {},
                 .number = zim ? "" : "19",
                 .width = widthOf(7),
                 .picture = "@s1",
                 .value = none,
                 .preprinted = zim ? "" : "1"});
    // The sequence cell ends the column: 5281 - 4177 = 1104, less the 700 of the mark and year
    // letter, leaves 404.
    const std::int32_t tattooWidth = widthOf(8);
    GridColumn calfTattoo{
        .heading = {zim ? "" : "Tatoo"},
        .number = number("20 21 22", "16 17 18"),
        .width = tattooWidth,
        .cells = {{0, 370, 0, "@s4", [] { return text(dict::C10().HERDDESIGNATIONMARK.view()); }, {"HDM"}},
                  {370, 330, 0, "@s4", [] { return text(dict::C10().YEARLETTER.view()); }, {"Yr"}},
                  {700, tattooWidth - 700, 0, "@s6", [] { return Value{calfSequence()}; }, {"Seq"}}}};
    // The herd book's bolus number runs under all three tattoo cells, cut to the 12 characters its
    // picture holds.
    if (zim)
        calfTattoo.cells.push_back({0,
                                    tattooWidth,
                                    1,
                                    "@s12",
                                    [] { return text(dict::C10().BOLUSNUMBER.view().substr(0, 12)); },
                                    {"", "LIT No (Bolus No)"}});
    c.push_back(std::move(calfTattoo));
    c.push_back(parentColumn(9, true, form, number("24 23 25", "21 20 22")));
    // The same position serves two purposes: the dam's mass from the calving record for the herd
    // book, the first two characters of the calf's generation otherwise.
    if (zim)
        c.push_back({{"Dam", "Mass"}, "", widthOf(10), "@N4", [] { return whole(dict::C15().COWMASS); }});
    else
        c.push_back({{"SBA"}, "26", widthOf(10), "@s2", [] { return Value{dq::fGeneration()}; }});
    c.push_back(parentColumn(11, false, form, number("28 27 29", "25 24 26")));
    c.push_back({{"Obs", "at", "birth"}, number("31", "9"), widthOf(12), "@s2", [] {
                     return text(dict::C15().BIRTHREMARKS.view());
                 }});
    c.push_back({{"Ea", "of", "calv"}, number("", "28"), widthOf(13), "@s2", [] {
                     return text(dict::C15().EASEOFCALVING.view());
                 }});
    c.push_back({{"Birth", "weight"}, number("33", "28.6"), widthOf(14), "@n4", [] {
                     return whole(dict::C10().BIRTHMASS);
                 }});

    if (zim) {
        design.pageNumber = true;
        design.societyLine = "of the Zimbabwe Herd Book and the";
        // Read from the B10 buffer when the footer prints, which is why breedOf has to leave the
        // form's breed in place.
        design.footerSociety = [] { return text(dict::B10().BREEDSOCIETYNAME.view()); };
    }
    // Only the calf's own generation decides. One with a blank generation is not F1, so AllButF1
    // prints it and F1Only leaves it out. For All, takeRow stays unset and no row is tested.
    switch (form.calves) {
        case CalvesShown::AllButF1:
            design.takeRow = [] { return !dq::isF1(); };
            break;
        case CalvesShown::F1Only:
            design.takeRow = dq::isF1;
            break;
        case CalvesShown::All:
            break;
    }
    return design;
}

}  // namespace vlk3b
