// The breeding-value lists of the tagged animals: the Intergis values
// (ZTB90) and the BreedPlan values of the group run (ZTB91) and of the
// interim run (ZTB92), the two BreedPlan lists one layout over their files.
// An animal is listed when it is tagged ("1") and its record of values exists
// with a date; without any, the frame's "No Records" shows. The values print
// as stored (BreedPlan's are text as imported); the tags are left as they are.
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/ListLayout.h"
#include "shared/RecordFetch.h"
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

// One printed value: its line, heading (none for a value under another's
// heading), field name without prefix, picture and place.
struct ValueColumn {
    // Counted from 0 within the animal's block of lines. The layout takes the number of lines from
    // the last entry of the list, so the entry with the highest line must stand last.
    int line;
    const char* heading;
    const char* field;
    // The picture also decides the column's width in BreedingValueLayout, so a new picture needs a
    // look at the widths there.
    const char* picture;
    std::int32_t x;
};

// Everything in which the three reports differ; runBreedingValueReport does the rest for each of
// them. Field and key names are built as prefix, colon and name, for example "B90:ANIMALNRKEY", so
// the prefix must belong to the file.
struct BreedingValueDesign {
    const char* procedure;
    const char* title;
    int file;
    const char* prefix;
    // Decides whether an animal is listed: an empty or 0 date in this field leaves it out. It is
    // the only field of the values file that the join itself reads.
    const char* dateField;
    std::vector<ValueColumn> columns;
};

const std::vector<ValueColumn> kIntergisColumns{
    {0, "Date", "DATE", "@d6", 942},
    {0, "Brth Dir", "BIRTHDIRECT", "@n-8.2", 1583},        {0, "Acc", "BIRTHDIRECTACC", "@n3", 2108},
    {0, "Brth Mat", "BIRTHMATERNAL", "@n-8.2", 2442},      {0, "Acc", "BIRTHMATERNALACC", "@n3", 2992},
    {0, "Calf Temp", "CALFTEMPO", "@n-8.2", 3342},         {0, "Acc", "CALFTEMPOACC", "@n3", 3858},
    {0, "Wean Dir", "WEANDIRECT", "@n-8.2", 4217},         {0, "Acc", "WEANDIRECTACC", "@n3", 4742},
    {0, "Wean Mat", "WEANMATERNAL", "@n-8.2", 5117},       {0, "Acc", "WEANMATERNALACC", "@n3", 5642},
    {0, "Year Dir", "YEARDIRECT", "@n-8.2", 5925},         {0, "Acc", "YEARACC", "@n3", 6450},
    {1, "18 Mths Dir", "MONTHDIRECT", "@n-8.2", 1583},     {1, nullptr, "MONTHACC", "@n3", 2108},
    {1, "FCR", "FEEDCONVERSIONRATIO", "@n-8.2", 2442},     {1, nullptr, "FCRACC", "@n3", 2992},
    {1, "ADG", "AVEARAGEDAILYGAIN", "@n-8.2", 3342},       {1, nullptr, "ADGACC", "@n3", 3858},
    {1, "Kleiber", "KLEIBERRATIO", "@n-8.2", 4217},        {1, nullptr, "KLBACC", "@n3", 4742},
    {1, "SCR", "SCROTUMCIRCUMFERENCE", "@n-8.2", 5117},    {1, nullptr, "SCRACC", "@n3", 5642},
    {1, "SHD", "SHOULDERHEIGHT", "@n-8.2", 5925},          {1, nullptr, "SHDACC", "@n3", 6450},
    {2, "Body Lgth", "BODYLENGTH", "@n-8.2", 1583},        {2, nullptr, "BODYLENGTHACC", "@n3", 2108},
};

// Used for two files, so each field named here has to exist in both ZTB91 and ZTB92 under that
// file's prefix. The pictures are text pictures, apart from the date's.
const std::vector<ValueColumn> kBreedPlanColumns{
    {0, "Date", "ANALYSISDATE", "@d6", 925},
    {0, "Brth Wgh", "BIRTHWEIGHTEBV", "@s5", 1733},                {0, "Acc", "BIRTHWEIGHTACC", "@s2", 2183},
    {0, "BrthWMat", "BIRTHWEIGHTMATERNALEBV", "@s5", 2608},       {0, "Acc", "BIRTHWEIGHTMATERNALACC", "@s2", 3067},
    {0, "200dMilk", "DAY200MILKEBV", "@s4", 3550},                {0, "Acc", "DAY200MILKACC", "@s2", 3950},
    {0, "200dGrth", "DAY200GROWTHEBV", "@s4", 4433},              {0, "Acc", "DAY200GROWTHACC", "@s2", 4817},
    {0, "400dWght", "DAY400WEIGHTEBV", "@s4", 5317},              {0, "Acc", "DAY400WEIGHTACC", "@s2", 5717},
    {0, "600dWght", "DAY600WEIGHTEBV", "@s4", 6133},              {0, "Acc", "DAY600WEIGHTACC", "@s2", 6525},
    {1, "DaysToClf", "DAYSTOCALVINGEBV", "@s5", 1733},            {1, nullptr, "DAYSTOCALVINGACC", "@s2", 2183},
    {1, "CEaseDir", "CALFEASEDIRECTEBV", "@s5", 2608},            {1, nullptr, "CALFEASEDIRECTACC", "@s2", 3067},
    {1, "CEaseMat", "CALFEASEMATERNALEBV", "@s5", 3492},          {1, nullptr, "CALFEASEMATERNALACC", "@s2", 3950},
    {1, "CowWght", "MATURECOWWEIGHTEBV", "@s4", 4433},            {1, nullptr, "MATURECOWWEIGHTACC", "@s2", 4817},
    {1, "Scrotal Size", "SCROTALSIZEEBV", "@s5", 5258},           {1, nullptr, "SCROTALSIZEACC", "@s2", 5717},
};

// The design holds its own copy of the columns, made when the program starts. Objects of one
// source file are set up in the order they are written, so the column lists must stay above the
// designs that copy them.
const BreedingValueDesign kIntergis{"PrintBlupReport", "Animals Blup Values (Intergis)", dict::file::ZTB90, "B90",
                                    "DATE", kIntergisColumns};
const BreedingValueDesign kGroupRun{"PrintBreedPlanGroupReport", "BreedPlan breeding values (Group)",
                                    dict::file::ZTB91, "B91", "ANALYSISDATE", kBreedPlanColumns};
const BreedingValueDesign kInterimRun{"PrintBreedPlanInterimReport", "BreedPlan breeding values (Interim)",
                                      dict::file::ZTB92, "B92", "ANALYSISDATE", kBreedPlanColumns};

// A field of a file's record buffer as a report value: text clipped, numbers exact.
std::function<Value()> bufferValue(int file, const std::string& label) {
    // The field is looked up once, while the layout is built. The closure below keeps a reference
    // to its declaration, which therefore has to outlive the report.
    const storage::FieldDeclaration& field =
        dict::access(file).Declaration().fields[static_cast<std::size_t>(shared::fieldIndex(label))];
    // Nothing is read until the band prints, so each call gives the value of the record that is in
    // the file's buffer at that moment.
    return [file, &field] {
        const std::string text = classlib::ViewFile::fieldText(field, dict::access(file).Buffer());
        if (field.type == storage::FieldType::String) return Value{rt::clip(text)};
        return Value{rt::takenAsNumber(text)};
    };
}

struct BreedingValueLayout : ListLayout {
    // The frame does not exist yet when the layout is built, because it needs the finished report.
    // The pointer is therefore taken by reference, and the caller fills it in before the run.
    BreedingValueLayout(const BreedingValueDesign& design, const shared::ReportFrame*& frame)
        : ListLayout(design.title, frame) {
        const int lines = design.columns.back().line + 1;
        std::vector<std::vector<ListColumn>> headingRows(static_cast<std::size_t>(lines));
        std::vector<std::vector<ListColumn>> detailLines(static_cast<std::size_t>(lines));
        headingRows[0].push_back(label(83, 800, "Code"));
        // The code comes from the animal's own record, not from the values file, so it needs no
        // prefix of the design.
        detailLines[0].push_back(value(83, 800, "?C10:ANIMALCODE", "@s14",
                                       [] { return Value{dict::C10().ANIMALCODE.clipped()}; }));
        for (const ValueColumn& column : design.columns) {
            // This local name hides the function label(), which is why the calls in this
            // constructor are written vlk3a::label.
            const std::string label = std::string(design.prefix) + ":" + column.field;
            const std::string picture = column.picture;
            // Dates get 600, the signed decimals and five-character texts 450, and the remaining
            // pictures, such as the accuracies, 300.
            const std::int32_t width = picture == "@d6" ? 600 : picture == "@n-8.2" || picture == "@s5" ? 450 : 300;
            const std::int32_t left = column.x;
            if (column.heading)
                headingRows[static_cast<std::size_t>(column.line)].push_back(
                    vlk3a::label(left, width, column.heading, Align::Right));
            detailLines[static_cast<std::size_t>(column.line)].push_back(
                value(left, width, "?" + label, column.picture, bufferValue(design.file, label), Align::Right));
        }
        this->headingRows(headingRows);
        // The closure refers to the total itself and asks for its value when the closing line
        // prints, so it shows the full count and not the one at building time.
        report::Total& count = total("Count", report::TotalKind::Count);
        closing({{vlk3a::label(0, 900, "End of Report", Align::Left, report::FontUnderline),
                  value(900, 300, "?LOC:COUNT", "@n4", [&count] { return count.value(); }, Align::Right),
                  vlk3a::label(1250, 900, "animals listed")}});
        detail("Detail", detailLines);
    }
};

// Opens the files, builds layout, view and join, and lets the frame run the process that prints a
// row per animal. The designs are the only input, so a change here changes all three reports.
void runBreedingValueReport(const BreedingValueDesign& design) {
    dict::FileRelateClass& animals = dict::Relate::ZTC10();
    animals.Open();
    dict::access(design.file).UseFile();
    {
        // The inner block makes sure that the process, frame, join and view are gone before the
        // animal file is closed below.
        const shared::ReportFrame* frame = nullptr;
        BreedingValueLayout layout(design, frame);
        // Positions in a row's fields: the three fields of the view in the order listed, then the
        // joined date. A field added to the view or the join must be added here at the same place.
        enum { Code, Mark, Number, Date };
        classlib::RelationManagerView view(animals, {shared::fieldIndex("C10:ANIMALCODE"),
                                                     shared::fieldIndex("C10:MARKRECORD"),
                                                     shared::fieldIndex("C10:ANIMALNUMBER")});
        view.setOrder({{Code, false}});
        classlib::ViewJoin join(view);
        join.setPrimaryDeclaration(dict::Access::ZTC10().Declaration());
        classlib::ViewJoinSpec values;
        values.file = dict::access(design.file).File();
        values.key = shared::keyIndex(std::string(design.prefix) + ":ANIMALNRKEY");
        // Ties the animal number of the view's row to the same number in the values file, which is
        // read over its animal number key.
        values.link = {{Number, shared::fieldIndex(std::string(design.prefix) + ":ANIMALNUMBER")}};
        values.fields = {shared::fieldIndex(std::string(design.prefix) + ":" + design.dateField)};
        join.addJoin(std::move(values));
        // Tagged, and with values of a date.
        join.setFilter([](const classlib::ViewRow& row) {
            // The row's fields are texts, so the date is compared as text: a tagged animal with
            // the date "0" is left out like one with an empty date.
            const std::string date = rt::trim(row.fields[Date]);
            return rt::trim(row.fields[Mark]) == "1" && !date.empty() && date != "0";
        });
        shared::ReportFrame manager("vlk3a", design.procedure, layout.report);
        // Must come before Run, since the layout reaches the frame only through this pointer.
        frame = &manager;
        // The values of the row's animal into the values file's record buffer, which the band prints.
        dict::FileAccessClass& valuesFile = dict::access(design.file);
        const std::string numberField = std::string(design.prefix) + ":ANIMALNUMBER";
        const std::string key = std::string(design.prefix) + ":ANIMALNRKEY";
        // The join reads no more than the date, so the whole record is fetched again for each row.
        // The buffer is cleared first, then the animal's number is set as the key value, then the
        // record is read; setting the number before the clearing would lose it.
        shared::DetailProcess process(join, manager, *layout.report.band("Detail"), [&] {
            valuesFile.ClearBuffer();
            classlib::ViewFile::setFieldText(
                valuesFile.Declaration().fields[static_cast<std::size_t>(shared::fieldIndex(numberField))],
                valuesFile.Buffer(), std::to_string(dict::C10().ANIMALNUMBER));
            shared::fetchBy(valuesFile, key);
        });
        manager.Run(process);
    }
    animals.Close();
}

}  // namespace

// The entry points, each with its own design; they take no choices, since the tags on the animals
// decide what is listed.
void PrintBlupReport() { runBreedingValueReport(kIntergis); }
void PrintBreedPlanGroupReport() { runBreedingValueReport(kGroupRun); }
void PrintBreedPlanInterimReport() { runBreedingValueReport(kInterimRun); }

}  // namespace vlk3a
