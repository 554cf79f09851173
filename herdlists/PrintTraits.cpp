// PrintTraits: the classification traits by code, each with its score codes
// (a trait without any prints its header and an empty line), and the number
// of traits at the end. An empty trait table gives the frame's "No Records".
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewJoin.h"
#include "shared/FileListWindow.h"
#include "shared/ListLayout.h"
#include "shared/ReportFrame.h"
#include "shared/StraightWrite.h"

namespace vlk3a {

using shared::label;
using shared::ListLayout;
using shared::value;

namespace {

using report::Align;
using report::Value;

constexpr report::Font kTraitFont{"Arial", 10, report::FontRegular, 0};

// The trait's fields the view lists.
enum Field { Code, Description };

struct TraitsLayout : ListLayout {
    // traits refers to the counter in PrintTraits and is read when the closing line prints, by
    // which time the rows have been counted.
    TraitsLayout(const shared::ReportFrame*& frame, const std::int64_t& traits) : ListLayout("Traits Report", frame) {
        headings({label(0, 800, "Code")});
        closing({{label(0, 900, "End of Report", Align::Left, report::FontUnderline),
                  value(900, 300, "?LOC:COUNT", "@n4", [&traits] { return Value{traits}; }, Align::Right),
                  label(1250, 900, "traits listed")}});
        // The join repeats the trait for each of its scores; breaking on the code keeps the header
        // to one per trait.
        report::Break& trait =
            report.addBreak("Trait", [] { return Value{dict::T10().TRAITCODE.clipped()}; });
        report::Band& header = report.groupHeader(trait, 260, "TraitHeader");
        header.field("?T10:TRAITCODE", {21, 30, 400, 200}, "@s4", [] { return Value{dict::T10().TRAITCODE.clipped()}; })
            .withFont(kTraitFont);
        header.field("?T10:DESCRIPTION", {427, 30, 4000, 200}, "@s40",
                     [] { return Value{dict::T10().DESCRIPTION.clipped()}; })
            .withFont(kTraitFont);
        // The score's fields: the join loads each score into its buffer.
        detail("Detail", {{value(417, 300, "?T11:SCORECODE", "@s2", [] { return Value{dict::T11().SCORECODE.clipped()}; }),
                           value(760, 4000, "?T11:DESCRIPTON", "@s40",
                                 [] { return Value{dict::T11().DESCRIPTON.clipped()}; })}});
    }
};

}  // namespace

void PrintTraits() {
    dict::FileRelateClass& traits = dict::Relate::ZTT10();
    traits.Open();
    // The score file is opened for use here because the join below reads it alongside the traits.
    dict::Access::ZTT11().UseFile();
    {
        std::int64_t count = 0;
        // Starts as four blanks, so a first row whose code is exactly that compares equal and is
        // not counted.
        std::string previous(4, ' ');
        const shared::ReportFrame* frame = nullptr;
        TraitsLayout layout(frame, count);
        classlib::RelationManagerView view(traits,
                                           {shared::fieldIndex("T10:TRAITCODE"), shared::fieldIndex("T10:DESCRIPTION")});
        // Code doubles as the position of T10:TRAITCODE in the list above, so the enum and that
        // list have to keep the same order.
        view.setOrder({{Code, false}});
        classlib::ViewJoin join(view);
        join.setPrimaryDeclaration(dict::Access::ZTT10().Declaration());
        classlib::ViewJoinSpec scores;
        scores.file = dict::Access::ZTT11().File();
        scores.key = shared::keyIndex("T11:KEYTRAITSCORE");
        // Ties the view's trait code to T11:TRAITCODE, so each trait meets its own scores.
        scores.link = {{Code, shared::fieldIndex("T11:TRAITCODE")}};
        scores.fields = {shared::fieldIndex("T11:SCORECODE"), shared::fieldIndex("T11:DESCRIPTON")};
        // One trait can have several scores, and each of them gives a row of its own.
        scores.many = true;
        join.addJoin(std::move(scores));
        shared::ReportFrame manager("vlk3a", "PrintTraits", layout.report);
        frame = &manager;
        // Runs over the join, not the bare view, so that the scores are read too. Rows with codes
        // A, A, B count as two traits; this needs the order by code, since a code that came back
        // later would be counted again.
        shared::DetailProcess process(join, manager, *layout.report.band("Detail"), [&] {
            const std::string code(dict::T10().TRAITCODE.view());
            if (code != previous) {
                ++count;
                previous = code;
            }
        });
        manager.Run(process);
    }
    traits.Close();
}

}  // namespace vlk3a
