// PaddockPopulated: the stocking periods of the paddock in the ZTP60 buffer,
// added, changed and deleted through EditPaddockPopulated.
#include "codetables/CodeForm.h"
#include "codetables/CodeTableWindows.h"
#include "shared/PaddockYields.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "shared/Globals.h"

namespace vlk02 {

// Shows a paddock's stocking periods, edits one of them and lists the paddock's animals. Each
// window is a static design; two go to runCodeTable, while the edit form has its own window class
// for a date check. All of them take the paddock from the P60 buffer, so the caller must have it
// positioned there first. The form gives a new period that paddock's code, which is also the range
// of the periods list.
void PaddockPopulated() {
    static const CodeTableDesign design{
        .procedure = "PaddockPopulated",
        .file = dict::file::ZTP61,
        .title = "View Paddock record for",
        .columns = {{"P61:DATEIN"},
                    {"P61:NUMBEROFANIMALS"},
                    {"P61:MASSIN"},
                    {"P61:DATEOUT"},
                    {"P61:ANIMALSOUT"},
                    {"P61:MASSOUT"},
                    {.shown = Shown::Computed},
                    {.shown = Shown::Computed},
                    {.shown = Shown::Computed}},
        .hidden = {"P61:PADDOCKCODE"},
        .format =
            "[48R(2)|M~Date In~L@d17@28R(2)|M~Qty In~L@n6@48R(2)|M~Mass~L@n13@]|M~Paddock In~"
            "[48R(2)|M~Date Out~L@d17@28R(2)|M~Qty Out~L@n6@48R(2)|M~Mass~L@n13@36R(2)|M~Kg/Yield~L@n-8@"
            "60R(2)|M~Kg yield/Unit~L@n-15.3@60R(2)|M~Kg yield/day~L@n-15.3@]|M~Paddock Out~",
        .tabs = {{"", {"P61:PADDOCKCODE", "P61:DATEIN"}, classlib::LocatorKind::Step}},
        .deleting = CodeTableDelete::ByForm,
        .form = EditPaddockPopulated,
        .range = [] { return std::vector<std::string>{dict::P60().PADDOCKCODE.clipped()}; },
        .titleSuffix = [] { return " " + dict::P60().PADDOCKCODE.clipped(); },
        .computed =
            [](const CodeTableWindow& w, const classlib::ViewRow& row) {
                // Values are read from the row being shown, by column label, and not from the P61
                // buffer.
                const auto number = [&](const char* label) { return rt::takenAsNumber<std::int64_t>(w.field(row, label)); };
                // The units come from the P60 buffer, so every row of the list is worked out with
                // the same paddock size.
                const shared::PaddockYield y = shared::paddockYield(
                    rt::Decimal(dict::P60().PADDOCKUNITS), static_cast<std::int32_t>(number("P61:DATEIN")),
                    static_cast<std::int32_t>(number("P61:DATEOUT")), static_cast<std::uint32_t>(number("P61:MASSIN")),
                    static_cast<std::uint32_t>(number("P61:ANIMALSOUT")),
                    static_cast<std::uint32_t>(number("P61:MASSOUT")));
                // The three texts fill the three Computed columns in their order: yield, yield per
                // unit, yield per day.
                return std::vector<std::string>{std::to_string(y.kilograms), y.perUnit.toString(),
                                                y.perDay.toString()};
            },
    };
    runCodeTable(design);
}

namespace {

// A date out, when given, is not before the date in.
class EditPaddockPopulatedWindow : public CodeFormWindow {
  public:
    // The base class builds the fields of the design; the paddock's description is then added as
    // plain text bound to the P60 buffer.
    explicit EditPaddockPopulatedWindow(const CodeFormDesign& design) : CodeFormWindow(design) {
        const int description = window.add(classlib::ControlType::String, "?P60:DESCRIPTION");
        window.setUse(description, fieldBinding("P60:DESCRIPTION"));
        window[description].picture = "@s30";
    }
    bool Save() override {
        const dict::ZTP61Record& period = dict::P61();
        // A date out of 0 means none was given and passes. With date in 80010, a date out of 80005
        // is refused and 80010 itself is accepted.
        if (period.DATEOUT != 0 && period.DATEOUT < period.DATEIN) {
            // Language number 2 gets the Afrikaans text; any other number gets English.
            const bool afrikaans = shared::GLO().LANGUAGENO == 2;
            rt::message(
                afrikaans ? "Die datum uit is voor die datum in." : "The date out is before the date in.",
                afrikaans ? "Wysig Kampbesetting" : "Edit Paddocks Stocking", rt::Icon::Exclamation);
            // The cursor goes back to the date out, and returning false before the base Save
            // leaves the period unwritten.
            window.select(entry("P61:DATEOUT"));
            return false;
        }
        return CodeFormWindow::Save();
    }
};

}  // namespace

// Opens the window class above instead of calling runCodeForm, because the date check lives in its
// Save.
void EditPaddockPopulated() {
    static const CodeFormDesign design{
        .procedure = "EditPaddockPopulated",
        .file = dict::file::ZTP61,
        .title = "Edit Paddocks Stocking",
        .fields = {{"P61:PADDOCKCODE", "Paddock .:", "@s5"},
                   {"P61:DATEIN", "Date &In .:", "@d17"},
                   {"P61:NUMBEROFANIMALS", "&Number of Animals In .:", "@n8"},
                   {"P61:MASSIN", "&Mass In .:", "@n13"},
                   {"P61:DATEOUT", "Date &Out .:", "@d17"},
                   {"P61:ANIMALSOUT", "Number of Animals &Out .:", "@n8"},
                   {"P61:MASSOUT", "M&ass Out .:", "@n13"}},
        .prime =
            [] {
                // Without this code a new period would fall outside the range of the list it was
                // added from.
                dict::P61().PADDOCKCODE = dict::P60().PADDOCKCODE;
                return true;
            },
    };
    EditPaddockPopulatedWindow window(design);
    window.Run();
}

// The animals now in the paddock in the ZTP60 buffer; those that have left
// the herd (status 9) are not listed.
void ViewPaddockAnimals() {
    // The range fixes the leading part of the key, the paddock code, and the filter then drops
    // status 9. The filter text names P60:PaddockCode, which is why ZTP60 is listed in
    // filterFiles.
    static const CodeTableDesign design{
        .procedure = "ViewPaddockAnimals",
        .file = dict::file::ZTC10,
        .title = "Paddock",
        .columns = {{"C10:ANIMALCODE"}, {"C10:NAME"}, {"C10:SEX"}, {"C10:DATEOFBIRTH"}, {"C10:PADDOCKCODE"}},
        .hidden = {"C10:HISTORYANIMALCODE"},
        .format =
            "60L(2)|M~Code~@s14@100L(2)|M~Name~@s25@20R(2)|M~Sex~L@n1@48R(2)|M~Birth Date~L@d17@"
            "28L(2)|M~Code~@s5@",
        .tabs = {{"", {"C10:PADDOCKCODE", "C10:HISTORYANIMALCODE"}, classlib::LocatorKind::Step}},
        .pickerOnly = true,
        .filter = "(C10:PaddockCode = P60:PaddockCode  AND C10:BreedingStatus <> 9)",
        .filterFiles = {dict::file::ZTP60},
        .closeText = "&Cancel",
        .range = [] { return std::vector<std::string>{dict::P60().PADDOCKCODE.clipped()}; },
        .titleSuffix = [] { return " " + dict::P60().PADDOCKCODE.clipped(); },
    };
    runCodeTable(design);
}

}  // namespace vlk02
