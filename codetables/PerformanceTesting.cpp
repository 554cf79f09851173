// PerformanceTesting: every animal of the data set by code or birth group,
// its birth mass, birth group and index group corrected in place (a group
// code that is not there is chosen in its picker), and below it the
// performance-phase records of the highlighted animal, kept through the phase
// form. "Corr" is worked out afresh from the current tables: the animal's
// birth mass, the phase's standard age and the factor of the band the record
// points to (none: no factor; no days of age: 0).
#include <memory>
#include <string>
#include <vector>

#include "codetables/Vlk02.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Number.h"
#include "shared/CorrectedMass.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"

namespace vlk02 {

namespace {

using classlib::ControlType;
using classlib::Level;
using shared::fieldIndex;

// View fields of the animals list.
enum Animal { Code, Name, Born, Sex, BirthMass, Group, IndexGroup, SireNumber, History, SireCode };
// View fields of the phase list.
enum Phase {
    // The order must match the field list given to phaseRows_ in OpenFiles, since rows are read by
    // these positions: AnimalNumber is 0 and Band is 10.
    AnimalNumber, PhaseNumber, Date, Mass, Days, Adg, Ada, OwnIndex, OfficialIndex, DamMass, Band,
    // These follow the file's own fields in the order the joins are added: two from ZKS40 (11 and
    // 12), then the factor from ZTB12 (13).
    Description, MeasureDays, Factor
};
// List columns of the animals list that are checked against their code files.
constexpr int kGroupColumn = 7, kIndexGroupColumn = 8;
// List columns count from 1: description, date, mass and days come first, so the computed column
// is the fifth. Adding a column before it means changing this number.
constexpr int kCorrColumn = 5;

// A code typed in a cell: blank passes; one in its file takes the file's
// spelling; any other is chosen in the file's picker (false when cancelled).
bool checkCode(std::string& cell, int file, const char* key, std::string (*code)(), void (*setCode)(const std::string&),
               void (*picker)()) {
    // A blank code passes without a lookup, so an animal can be taken out of its group.
    if (rt::clip(cell).empty()) return true;
    dict::FileAccessClass& codes = dict::access(file);
    // Clearing first keeps values of an earlier record out of the key; setCode then puts in the
    // typed code.
    codes.ClearBuffer();
    setCode(cell);
    if (codes.TryFetch(shared::keyIndex(key)) != 0) {
        const int request = classlib::GlobalRequest();
        // The picker runs under a select request, and the caller's request is restored before the
        // response is looked at, whether or not a choice was made.
        classlib::GlobalRequest() = classlib::SelectRecord;
        picker();
        classlib::GlobalRequest() = request;
        if (classlib::GlobalResponse() != classlib::RequestCompleted) return false;
    }
    // By now the buffer holds the record found by the fetch or chosen in the picker, so both ways
    // end with the code as the file has it.
    cell = code();
    return true;
}

// Joins two lists in one window: the animals above and, as their child, the phase records of the
// highlighted animal. OpenFiles builds each list in layers, from view to join to browse, and
// CloseFiles takes them down from the top layer. The link between the lists hands over the
// animal's number as the range and keeps its birth mass in birthMass_, from which ShowRow works
// out the corrected mass of each row.
class PerformanceTestingWindow : public shared::FileListWindow {
  public:
    PerformanceTestingWindow() : FileListWindow("PerformanceTesting", "Performance Testing", dict::file::ZTC10) {
        StyleKind = 1;
        sheet_ = window.add(ControlType::Sheet, "?CurrentTab");
        window.add(ControlType::Tab, "?Tab:1", "C&ode", sheet_);
        window.add(ControlType::Tab, "?Tab:2", "&Birth Group", sheet_);
        SheetControl = sheet_;
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_,
                         "56L(2)|M~Code~@s14@100L(2)|M~Name~@s25@44R(2)|M~Birth Date~L@d17@12R(2)|M~Sx~L@n1@"
                         "56L(2)|M~Sire~@s14@24R(2)|M~Birth Mass~L@n4@"
                         "[20L(2)|M~Birth~@s3@16L(2)|M~Idx~@s2@]|M~Groups~");
        change_ = window.add(ControlType::Button, "?Change", "&Change");
        phases_ = window.add(ControlType::List, "?Browse:2");
        window.setFormat(phases_,
                         "100L(2)|M~Phase~@s25@44R(2)|M~Date~L@d17@"
                         "[20R(2)|M~Act~L@n4@20R(2)|M~Age~L@n4@20R(2)|M~Corr~L@n4@28R(2)|M~ADG~L@n-6.3@"
                         "28R(2)|M~ADA~L@n-6.3@]|M~Mass / Age~"
                         "[16R(2)|M~Own~L@n3@20R(2)|M~Official~L@n4@]|M~Indexes~20R(2)|M~Dam Mass~L@n4@");
        insert_ = window.add(ControlType::Button, "?Insert:2", "&Insert");
        changePhase_ = window.add(ControlType::Button, "?Change:2", "&Edit");
        delete_ = window.add(ControlType::Button, "?Delete:2", "&Delete");
        const int close = window.add(ControlType::Button, "?Close", "Close");
        window[close].icon = "Close.ico";
        SetCloseControl(close);
        // Registers the phase form as the first update procedure; the lower list refers to it by
        // number 1.
        AddUpdateProcedure(EditAnimalPerformance);
    }

    void OpenFiles() override {
        // These nine fields take positions 0 to 8 of enum Animal, so the list and the enum must be
        // changed together.
        classlib::RelationManagerView& animals =
            openView({"C10:ANIMALCODE", "C10:NAME", "C10:DATEOFBIRTH", "C10:SEX", "C10:BIRTHMASS", "C10:GROUPCODE",
                      "C10:INDEXGROUP", "C10:SIRENUMBER", "C10:HISTORYANIMALCODE"});
        for (int file : kFiles) dict::relate(file).Open();
        animalsJoined_ = std::make_unique<classlib::ViewJoin>(animals);
        // Looks up the sire's code by his number. The joined field comes after the view's nine own
        // fields, at position 9, which is SireCode.
        animalsJoined_->addJoin({.file = dict::access(dict::file::ZTC10S).File(),
                                 .key = dict::findKey("C10S:ANIMALNUMBERKEY")->index,
                                 .link = {{SireNumber, fieldIndex("C10S:ANIMALNUMBER")}},
                                 .fields = {fieldIndex("C10S:ANIMALCODE")}});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *animalsJoined_);
        classlib::BrowseList& b = *browse_;
        for (int field : {Code, Name, Born, Sex, SireCode}) b.AddColumn({field, false});
        b.AddColumn({BirthMass});
        b.AddColumn({Group, true, true});
        b.AddColumn({IndexGroup, true, true});
        // The sort orders are added in the order of the tabs: code for the first, birth group and
        // then history code for the second.
        b.AddSortOrder({{Code, false}});
        b.AddSortOrder({{Group, false}, {History, false}});
        b.SetSheet(sheet_);
        b.HeaderSort = true;
        b.SetButtons(0, change_, 0);
        // Animals are neither added nor removed here.
        b.TakeKey = [](int key) { return key == classlib::Key::Insert || key == classlib::Key::Delete; };
        // Only the two group columns are checked against a file; other cells pass. A false result,
        // from a cancelled picker, tells the list that the cell was not accepted.
        b.CellCompleted = [](int column, classlib::ViewRow& row) {
            if (column == kGroupColumn)
                return checkCode(
                    row.fields[Group], dict::file::ZTG10, "G10:GROUPCODEKEY",
                    [] { return dict::G10().GROUPCODE.clipped(); },
                    [](const std::string& code) { dict::G10().GROUPCODE = code; }, SelectBirthGroups);
            if (column == kIndexGroupColumn)
                return checkCode(
                    row.fields[IndexGroup], dict::file::ZKS41, "CS41:INDEXGROUPKEY",
                    [] { return dict::CS41().INDEXGROUP.clipped(); },
                    [](const std::string& code) { dict::CS41().INDEXGROUP = code; }, IndexGroups);
            return true;
        };

        // ZTP10 is opened apart from kFiles, and CloseFiles likewise closes it on its own once the
        // lower list and its view are gone.
        dict::FileRelateClass& records = dict::relate(dict::file::ZTP10);
        records.Open();
        phaseRows_ = std::make_unique<classlib::RelationManagerView>(
            records, std::vector<int>{fieldIndex("P10:ANIMALNUMBER"), fieldIndex("P10:PHASENUMBER"),
                                      fieldIndex("P10:RECORDDATE"), fieldIndex("P10:MASS"),
                                      fieldIndex("P10:MASSDAYS"), fieldIndex("P10:CORRECTEDADG"),
                                      fieldIndex("P10:CORRECTEDADA"), fieldIndex("P10:PHASEINDEX"),
                                      fieldIndex("P10:OFFICIALINDEX"), fieldIndex("P10:DAMMASS"),
                                      fieldIndex("P10:MONTHAGE")});
        phasesJoined_ = std::make_unique<classlib::ViewJoin>(*phaseRows_);
        phasesJoined_->addJoin({.file = dict::access(dict::file::ZKS40).File(),
                                .key = dict::findKey("CS40:PHASENUMBERKEY")->index,
                                .link = {{PhaseNumber, fieldIndex("CS40:PHASENUMBER")}},
                                .fields = {fieldIndex("CS40:DESCRIPTION"), fieldIndex("CS40:MEASUREDAYS")}});
        // The factor is found through the band number stored in the record, so a factor changed in
        // ZTB12 shows here at once, while the mass stored in the record stays as it was saved.
        phasesJoined_->addJoin({.file = dict::access(dict::file::ZTB12).File(),
                                .key = dict::findKey("B12:KEYMONTHAGE")->index,
                                .link = {{Band, fieldIndex("B12:MONTHAGE")}},
                                .fields = {fieldIndex("B12:CORRECTIONFACTOR")}});
        lower_ = std::make_unique<classlib::BrowseList>(*this, phases_, *phasesJoined_);
        classlib::BrowseList& p = *lower_;
        for (int field : {Description, Date, Mass, Days}) p.AddColumn({field, false});
        // Holds the place of the corrected mass, which has no view field behind it; ShowRow writes
        // the text into it.
        p.AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {Adg, Ada, OwnIndex, OfficialIndex, DamMass}) p.AddColumn({field, false});
        // The animal number leads because the parent list supplies it as the range; within one
        // animal the rows run by phase number.
        p.AddSortOrder({{AnimalNumber, false}, {PhaseNumber, false}}, classlib::LocatorKind::Step);
        p.HeaderSort = true;
        p.SetButtons(insert_, changePhase_, delete_);
        p.UpdateProcedure = 1;
        p.Deleting = classlib::DeleteMode::ByForm;
        // Called for a row about to be shown. All inputs come from the row except the birth mass,
        // which belongs to the parent animal.
        p.ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            const auto& f = row.fields;
            const std::uint16_t corr = shared::phaseCorrectedMass(
                rt::takenAsNumber(f[Mass]), rt::Decimal(birthMass_), rt::takenAsNumber<std::int64_t>(f[Days]),
                rt::takenAsNumber<std::uint16_t>(f[MeasureDays]), rt::takenAsNumber(f[Factor]));
            lower_->SetCell(shown, kCorrColumn, std::to_string(corr));
        };
        // Gives the lower list its range when the highlighted animal changes. The birth mass has
        // to be taken here as well, or the rows would be corrected with the mass of the animal
        // highlighted before.
        b.AddChild(p, [this] {
            birthMass_ = dict::C10().BIRTHMASS;
            return std::vector<std::string>{std::to_string(dict::C10().ANIMALNUMBER)};
        });
    }

    void CloseFiles() override {
        // Each object goes before the one it was built on: the browse, then its join, then the
        // view, and only then the file. The upper list follows the same order, and the base class
        // closes last because the animals view came from its openView.
        lower_.reset();
        phasesJoined_.reset();
        phaseRows_.reset();
        dict::relate(dict::file::ZTP10).Close();
        browse_.reset();
        animalsJoined_.reset();
        for (int file : kFiles) dict::relate(file).Close();
        FileListWindow::CloseFiles();
    }

  private:
    static constexpr int kFiles[] = {dict::file::ZTC10S, dict::file::ZTC10A, dict::file::ZTG10,
                                     dict::file::ZKS41, dict::file::ZKS40, dict::file::ZTB12};
    int sheet_ = 0, change_ = 0, phases_ = 0, insert_ = 0, changePhase_ = 0, delete_ = 0;
    // Birth mass of the highlighted animal, set by the child link in OpenFiles and read by
    // ShowRow.
    std::uint16_t birthMass_ = 0;
    std::unique_ptr<classlib::ViewJoin> animalsJoined_, phasesJoined_;
    std::unique_ptr<classlib::RelationManagerView> phaseRows_;
    std::unique_ptr<classlib::BrowseList> lower_;
};

}  // namespace

// The window lives for one call; Run returns when it is closed.
void PerformanceTesting() {
    PerformanceTestingWindow window;
    window.Run();
}

}  // namespace vlk02
