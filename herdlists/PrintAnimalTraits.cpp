// PrintAnimalTraits: the classifications of the animals the set-up window
// left in the thread's work file, in the order written: per animal a header
// (code, name, birth date, dam, sire, maternal dam), per classification its
// date and classifier, one line per trait score with the trait's and the
// score's descriptions, a rule after each classification, and the number of
// animals at the end. An animal without classifications prints its header,
// an empty classification and a rule.
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/runtime/FixedString.h"
#include "shared/FileListWindow.h"
#include "shared/ListLayout.h"
#include "shared/ReportFrame.h"
#include "shared/StraightWrite.h"

namespace vlk3a {

using shared::label;
using shared::ListColumn;
using shared::ListLayout;
using shared::value;

namespace {

using report::Align;
using report::Value;

// The combined row the joins link from: the work row, the animal, its
// classifications, their scores, the score's and the trait's descriptions,
// the sire.
enum Field {
    // These two are the fields the view takes from the work row, at positions 0 and 1. Each line
    // after them holds the fields one addJoin call adds, in the order of the calls, so
    // AnimalNumber is 2 and Classification is 8. Changing a join's fields or the order of the
    // joins means changing this list too, or links would take their values from the wrong column.
    Animal, Sire,
    AnimalNumber, AnimalCode, Name, Born, Dam, MaternalDam,
    Classification, ClassifiedOn, ClassifiedBy,
    Trait, Score,
    ScoreDescription,
    TraitDescription,
    SireCode
};

// The bands read the records the joins load into the files' buffers.
template <std::size_t N>
std::function<Value()> text(const rt::FixedString<N>& field) {
    // The reference is captured, not the value, so the text is read from the buffer when the band
    // prints. The field must outlive the layout.
    return [&field] { return Value{field.clipped()}; };
}
// The parameter takes the field's own integer type, so the captured reference is to the buffer
// itself. A fixed wider type would bind to a converted temporary that is gone before the band
// prints.
std::function<Value()> number(const std::integral auto& field) {
    return [&field] { return Value{static_cast<std::int64_t>(field)}; };
}

// Describes the bands and the two nested breaks, animal outside and classification inside, with
// one detail line per trait score. Values come from the file buffers the joins fill, except the
// number of animals, which PrintAnimalTraits counts and this layout reads by reference when the
// closing line prints.
struct ClassificationsLayout : ListLayout {
    ClassificationsLayout(const shared::ReportFrame*& frame, const std::int64_t& animals)
        : ListLayout("Animals Classifications Report", frame) {
        headings({label(0, 1100, "Code"), label(1219, 1300, "Animal Name"), label(2594, 900, "Date of birth"),
                  label(3552, 950, "Dam Code"), label(4563, 950, "Sire Code"), label(5563, 1430, "Maternal Dam Code")});
        closing({{label(0, 900, "End of Report", Align::Left, report::FontUnderline),
                  value(900, 300, "?LOC:COUNT", "@n4", [&animals] { return Value{animals}; }, Align::Right),
                  label(1250, 900, "animals listed")}});
        // The break follows the work row's number, not the one in ZTC10, so an animal missing from
        // ZTC10 still forms a group of its own.
        report::Break& byAnimal =
            report.addBreak("Animal", [] { return Value{std::int64_t{dict::W50().ANIMALNUMBER}}; });
        report::Band& animalHeader = report.groupHeader(byAnimal, kLine + 40, "AnimalHeader");
        for (const ListColumn& column :
             {value(10, 1090, "?C10:ANIMALCODE", "@s14", text(dict::C10().ANIMALCODE)),
              value(1104, 1450, "?C10:NAME", "@s25", text(dict::C10().NAME)),
              value(2244, 600, "?C10:DATEOFBIRTH", "@d17", number(dict::C10().DATEOFBIRTH), Align::Right),
              value(3552, 1000, "?C10:DAMCODE", "@s14", text(dict::C10().DAMCODE)),
              value(4563, 1000, "?C10S:ANIMALCODE", "@s14", text(dict::C10S().ANIMALCODE)),
              value(5563, 1430, "?C10:MATERNALDAMCODE", "@s14", text(dict::C10().MATERNALDAMCODE))})
            animalHeader.field(column.text, {column.x, 20, column.width, kLine}, column.picture, column.source)
                .aligned(column.align);
        report::Break& byClassification =
            report.addBreak("Classification", number(dict::C40().CLASSIFICATIONNUMBER));
        report::Band& classificationHeader = report.groupHeader(byClassification, kLine + 20, "ClassificationHeader");
        // The b in the picture leaves a zero date blank, which is what an animal without
        // classifications shows here.
        classificationHeader.field("?C40:CLASSIFICATIONDATE", {625, 10, 900, kLine}, "@d17b",
                                   number(dict::C40().CLASSIFICATIONDATE));
        classificationHeader.field("?C40:CLASSIFIEDBY", {1594, 10, 3000, kLine}, "@s40",
                                   text(dict::C40().CLASSIFIEDBY));
        // The rule is indented by 700 and shortened by the same amount, so it still ends at the
        // right edge of the page.
        report.groupFooter(byClassification, 40, "ClassificationFooter").line({700, 20, kWidth - 700, 0});
        detail("Detail", {{value(750, 380, "?C41:TRAITCODE", "@s4", text(dict::C41().TRAITCODE)),
                           value(1146, 2600, "?T10:DESCRIPTION", "@s40", text(dict::T10().DESCRIPTION)),
                           value(3781, 250, "?C41:SCORECODE", "@s2", text(dict::C41().SCORECODE)),
                           value(4042, 2950, "?T11:DESCRIPTON", "@s40", text(dict::T11().DESCRIPTON))}});
    }
};

// A join of `file` by `key` from combined-row fields `links` (in the key's order) adding `fields`.
classlib::ViewJoinSpec joinOf(int file, const char* key, std::vector<std::pair<int, const char*>> links,
                              std::vector<const char*> fields, bool many = false) {
    // Turns the file, key and field names into the indexes ViewJoin works with. The first of each
    // link pair is a position in the combined row, so it can only name a field of the work row or
    // of a join added earlier. With many set, one row on the left can give several combined rows.
    classlib::ViewJoinSpec related;
    related.file = dict::access(file).File();
    related.key = shared::keyIndex(key);
    for (const auto& [from, to] : links) related.link.push_back({from, shared::fieldIndex(to)});
    for (const char* field : fields) related.fields.push_back(shared::fieldIndex(field));
    related.many = many;
    return related;
}

}  // namespace

// Runs the report over a chain of joins that starts at the work rows: animal, classifications,
// scores, descriptions and sire. A work row is repeated for each score found, and the breaks in
// the layout fold the repeats back into headers and lines.
void PrintAnimalTraits() {
    dict::FileRelateClass& work = dict::Relate::ZTW50();
    work.Open();
    for (int file : {dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTC40, dict::file::ZTC41, dict::file::ZTT10,
                     dict::file::ZTT11})
        dict::access(file).UseFile();
    {
        std::int64_t animals = 0;
        std::uint32_t previous = 0;
        bool first = true;
        // The layout needs the frame and the frame needs the layout's report, so the layout gets a
        // reference to this pointer, which is set once the frame exists and before Run.
        const shared::ReportFrame* frame = nullptr;
        ClassificationsLayout layout(frame, animals);
        classlib::RelationManagerView view(work, {shared::fieldIndex("W50:ANIMALNUMBER"),
                                                  shared::fieldIndex("W50:SIRENUMBER")});
        // The joins must be added in the order of the Field list, because the links refer to its
        // positions.
        classlib::ViewJoin join(view);
        join.setPrimaryDeclaration(dict::Access::ZTW50().Declaration());
        join.addJoin(joinOf(dict::file::ZTC10, "C10:ANIMALNUMBERKEY", {{Animal, "C10:ANIMALNUMBER"}},
                            {"C10:ANIMALNUMBER", "C10:ANIMALCODE", "C10:NAME", "C10:DATEOFBIRTH", "C10:DAMCODE",
                             "C10:MATERNALDAMCODE"}));
        join.addJoin(joinOf(dict::file::ZTC40, "C40:ANIMALNUMBERKEY", {{AnimalNumber, "C40:ANIMALNUMBER"}},
                            {"C40:CLASSIFICATIONNUMBER", "C40:CLASSIFICATIONDATE", "C40:CLASSIFIEDBY"}, true));
        // Linked by the classification number alone, without trait or score, so all scores of the
        // classification are found.
        join.addJoin(joinOf(dict::file::ZTC41, "C41:KEYCLASSIFICATIONTRAITSCORE",
                            {{Classification, "C41:CLASSIFICATIONNUMBER"}}, {"C41:TRAITCODE", "C41:SCORECODE"}, true));
        // Needs both trait and score code, since the description belongs to a score within its
        // trait.
        join.addJoin(joinOf(dict::file::ZTT11, "T11:KEYTRAITSCORE", {{Trait, "T11:TRAITCODE"}, {Score, "T11:SCORECODE"}},
                            {"T11:DESCRIPTON"}));
        join.addJoin(joinOf(dict::file::ZTT10, "T10:KEYTRAITCODE", {{Trait, "T10:TRAITCODE"}}, {"T10:DESCRIPTION"}));
        // The sire is found by the number in the work row, not by the one in the animal's record.
        join.addJoin(joinOf(dict::file::ZTC10S, "C10S:ANIMALNUMBERKEY", {{Sire, "C10S:ANIMALNUMBER"}},
                            {"C10S:ANIMALCODE"}));
        shared::ReportFrame manager("vlk3a", "PrintAnimalTraits", layout.report);
        frame = &manager;
        shared::DetailProcess process(join, manager, *layout.report.band("Detail"), [&] {
            // Counts changes of animal, not rows: an animal with two classifications of five
            // scores each gives ten rows and counts once. The first flag is needed because
            // previous starts at 0 and a first row with number 0 would otherwise go uncounted.
            if (first || dict::W50().ANIMALNUMBER != previous) ++animals;
            first = false;
            previous = dict::W50().ANIMALNUMBER;
        });
        manager.Run(process);
    }
    work.Close();
}

}  // namespace vlk3a
