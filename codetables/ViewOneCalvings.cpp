// ViewOneCalvings: the calvings of the cow in the caller's ZTC10 buffer, the
// calves of the highlighted calving and those calves' performance-phase
// records. The phase records are copied into this thread's work files as the
// window opens (a calf's herd records, else its departed records; a calf
// whose code names no animal has none) and the work files are emptied again
// when it closes. It changes nothing else.
#include <memory>
#include <string>
#include <vector>

#include "codetables/AnimalHistory.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/storage/KeyedFile.h"
#include "platform/runtime/Number.h"
#include "shared/Confirmations.h"
#include "shared/StraightWrite.h"

namespace vlk02 {

namespace {

using classlib::ControlType;
using classlib::Level;
using shared::fieldIndex;

// View fields of the calvings list.
enum Calving {
    // The numbers follow the field list given to openView, 0 to 14, and then the two joins: the
    // sire's code is 15 and the donor's 16. A field inserted in one place must be inserted in the
    // other, or the columns show the wrong data.
    CowNumber, Lactation, CalvingDate, SireNumber, Calves, Icp, Serves, DonorNumber, Condition, CowMass,
    ConceivedBy, Remarks, Status, Ease, CalvingNumber, SireCode, DonorCode
};
// A column of the list, counted from 1, and not a view field: four columns are added before the
// computed one, which makes it the fifth. That Icp is also view field 5 is a coincidence.
constexpr int kIcpColumn = 5;

// Copies the phase records of `animal` in phase order (by `key`, the file's
// key of animal and phase, reading `fields`) into work rows; the number of
// rows copied.
template <class Record>
int copyPhases(dict::FileAccessClass& file, Record& record, int key, const std::vector<int>& fields,
               std::uint32_t animal) {
    dict::FileAccessClass& work = dict::Access::ZTW51();
    dict::ZTW51Record& row = dict::W51();
    // The buffer is cleared before the animal number goes in, so that no phase left from an
    // earlier read takes part in the key.
    file.ClearBuffer();
    record.ANIMALNUMBER = animal;
    int copied = 0;
    // Without a key range nothing is copied. For the herd records the caller takes the 0 as a sign
    // to try the departed records.
    if (setKeyRange(file, key, fields) != 0) return 0;
    // `record` is the buffer that TryNext fills, so the test looks at the record just read. In key
    // order, the first record of another animal ends the walk.
    while (file.TryNext() == 0 && record.ANIMALNUMBER == animal) {
        // Clearing first keeps values of the previous row out of fields that are not assigned
        // below.
        work.ClearBuffer();
        row.ANIMALNUMBER = record.ANIMALNUMBER;
        row.SIRENUMBER = record.SIRENUMBER;
        row.PHASENUMBER = record.PHASENUMBER;
        row.RECORDDATE = record.RECORDDATE;
        row.MASS = record.MASS;
        row.MASSDAYS = record.MASSDAYS;
        row.CORRECTEDMASS = record.CORRECTEDMASS;
        row.CORRECTEDADG = record.CORRECTEDADG;
        row.CORRECTEDADA = record.CORRECTEDADA;
        row.CORRECTIONFACTOR = record.CORRECTIONFACTOR;
        row.PHASEINDEX = record.PHASEINDEX;
        row.OFFICIALINDEX = record.OFFICIALINDEX;
        work.TryInsert();
        ++copied;
    }
    return copied;
}

// Three linked lists: the calvings at the top, with the calves and the phase records both hanging
// on the highlighted calving. The phase list reads the work files, which OpenFiles fills before it
// builds a view on them.
class ViewOneCalvingsWindow : public AnimalHistoryWindow {
  public:
    ViewOneCalvingsWindow()
        : AnimalHistoryWindow("ViewOneCalvings", "Calvings and Production for", dict::file::ZTC15, {}) {
        list_ = window.add(ControlType::List, "?Browse:1");
        // The format has thirteen columns, matched by position to the AddColumn calls in
        // OpenFiles, the computed ICP among them.
        window.setFormat(list_,
                         "16R(2)|M~CN~L@n2@44R(2)|M~CalvDate~L@d17@56L(2)|M~Sire~@s14@16R(2)|M~#Cv~L@n2@"
                         "24L(2)|M~ICP~@s5@16R(2)|M~#Sv~L@n2@28L(2)|M~Donor~@s6@16R(2)|M~CS~L@n3.1@"
                         "20R(2)|M~Mass~L@n4@12R(2)|M~Cb~L@n1@12L(2)|M~BR~@s1@12L(2)|M~BS~@s1@12L(2)|M~EC~@s1@");
        calves_ = window.add(ControlType::List, "?Browse:2");
        window.setFormat(calves_,
                         "56L(2)|M~Calf Code~@s14@[12R(2)|M~Sex~L@n1@20L(2)|M~Year~@s4@20R(2)|M~Seq#~L@n4@"
                         "16R(2)|M~Mass~L@n3@]|M~Birth~");
        phases_ = window.add(ControlType::List, "?Browse:3");
        window.setFormat(phases_,
                         "100L(2)|M~Performance Phase~@s25@20R(2)|M~Mass~L@n4@16R(2)|M~Idx~L@n3@20R(2)|M~Off~L@n4@");
        addCloseButton();
    }

    // The order matters: the files are opened, the work rows are built from them, and then come
    // the views, joins and lists. The child lists are attached last, when all three lists exist.
    void OpenFiles() override {
        for (int file : kFiles) dict::relate(file).Open();
        buildWorkRows();

        classlib::RelationManagerView& calvings = openView(
            {"C15:ANIMALNUMBER", "C15:LACTNUMBER", "C15:CALVINGDATE", "C15:SIRENUMBER", "C15:NUMBEROFCALVES",
             "C15:INTERCALVINGPERIOD", "C15:NUMBEROFSERVES", "C15:DONATORNUMBER", "C15:CONDITIONSCORE",
             "C15:COWMASS", "C15:CONCEIVEDBY", "C15:BIRTHREMARKS", "C15:BIRTHSTATUS", "C15:EASEOFCALVING",
             "C15:CALVINGNUMBER"});
        calvingsJoined_ = std::make_unique<classlib::ViewJoin>(calvings);
        // Sire and donor are looked up through two separate files, each linked by its own number.
        // Running the sire first is what makes its code field 15 and the donor's field 16.
        for (auto [file, key, link] : {std::tuple{dict::file::ZTC10S, "C10S:ANIMALNUMBERKEY", SireNumber},
                                       std::tuple{dict::file::ZTC10A, "C10A:ANIMALNUMBERKEY", DonorNumber}}) {
            const std::string prefix = file == dict::file::ZTC10S ? "C10S:" : "C10A:";
            calvingsJoined_->addJoin({.file = dict::access(file).File(),
                                      .key = dict::findKey(key)->index,
                                      .link = {{link, fieldIndex(prefix + "ANIMALNUMBER")}},
                                      .fields = {fieldIndex(prefix + "ANIMALCODE")}});
        }
        // Limits the list to the cow in the ZTC10 buffer. The single value belongs to the first
        // field of the sort order, the cow's number.
        calvingsJoined_->setRange({std::to_string(dict::C10().ANIMALNUMBER)});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *calvingsJoined_);
        classlib::BrowseList& b = *browse_;
        for (int field : {Lactation, CalvingDate, SireCode, Calves}) b.AddColumn({field, false});
        // This column has no view field behind it; ShowRow fills it for each row. It must stay in
        // fifth place to agree with kIcpColumn and the format.
        b.AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {Serves, DonorCode, Condition, CowMass, ConceivedBy, Remarks, Status, Ease})
            b.AddColumn({field, false});
        b.AddSortOrder({{CowNumber, false}, {Lactation, false}});
        // Copied by value into the row function, so rows drawn later do not depend on what the
        // ZTC10 buffer holds by then.
        const std::int32_t cowBirth = dict::C10().DATEOFBIRTH;
        // Works out the ICP text from the row's lactation, calving date and stored period together
        // with the cow's birth date. The row's fields are converted to numbers first.
        b.ShowRow = [this, cowBirth](const classlib::ViewRow& row, classlib::ListRow& shown) {
            const auto& f = row.fields;
            browse_->SetCell(shown, kIcpColumn,
                             icpText(rt::takenAsNumber<std::uint16_t>(f[Lactation]), cowBirth,
                                     rt::takenAsNumber<std::int32_t>(f[CalvingDate]),
                                     rt::takenAsNumber<std::uint16_t>(f[Icp])));
        };

        calfRows_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTC16),
            std::vector<int>{fieldIndex("C16:CALVINGNUMBER"), fieldIndex("C16:CALFCODE"), fieldIndex("C16:SEX"),
                             fieldIndex("C16:YEARLETTER"), fieldIndex("C16:SEQUENCENUMBER"),
                             fieldIndex("C16:BIRTHMASS")});
        calfList_ = std::make_unique<classlib::BrowseList>(*this, calves_, *calfRows_);
        for (int field : {1, 2, 3, 4, 5}) calfList_->AddColumn({field, false});
        // The calving number leads because the parent supplies it as the range; the calf code
        // orders the calves within one calving.
        calfList_->AddSortOrder({{0, false}, {1, false}});

        workRows_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTW50),
            std::vector<int>{fieldIndex("W50:CALVINGNUMBER"), fieldIndex("W50:ANIMALNUMBER")});
        phaseRows_ = std::make_unique<classlib::ViewJoin>(*workRows_);
        // One work row stands for a calf and can have several phase records, hence `many`; `inner`
        // drops a calf without any. If a calving has two calves with 2 and 3 phase records, the
        // list gets five rows.
        phaseRows_->addJoin({.file = dict::Access::ZTW51().File(),
                             .key = dict::findKey("W51:ANIMALNUMBERKEY")->index,
                             .link = {{1, fieldIndex("W51:ANIMALNUMBER")}},
                             .fields = {fieldIndex("W51:PHASENUMBER"), fieldIndex("W51:MASS"),
                                        fieldIndex("W51:PHASEINDEX"), fieldIndex("W51:OFFICIALINDEX")},
                             .inner = true,
                             .many = true});
        // This join hangs on field 2, the phase number that the join before it brought in, so the
        // two cannot change places. The description becomes field 6.
        phaseRows_->addJoin({.file = dict::access(dict::file::ZKS40).File(),
                             .key = dict::findKey("CS40:PHASENUMBERKEY")->index,
                             .link = {{2, fieldIndex("CS40:PHASENUMBER")}},
                             .fields = {fieldIndex("CS40:DESCRIPTION")}});
        phaseList_ = std::make_unique<classlib::BrowseList>(*this, phases_, *phaseRows_);
        // The description comes first although it was joined last; then mass, phase index and
        // official index, in the order of the format.
        for (int field : {6, 3, 4, 5}) phaseList_->AddColumn({field, false});
        phaseList_->AddSortOrder({{0, false}});

        // Both child lists are ranged by the same value, read from the ZTC15 buffer at the moment
        // of the call. In each of them view field 0 is the calving number and leads the sort
        // order.
        const auto calving = [] { return std::vector<std::string>{std::to_string(dict::C15().CALVINGNUMBER)}; };
        b.AddChild(*calfList_, calving);
        b.AddChild(*phaseList_, calving);
    }

    // Takes down each list before its join and each join before its view. The work files are
    // emptied after the lists on them are gone and before the files themselves are closed.
    void CloseFiles() override {
        phaseList_.reset();
        phaseRows_.reset();
        workRows_.reset();
        calfList_.reset();
        calfRows_.reset();
        browse_.reset();
        calvingsJoined_.reset();
        shared::FCCLEARW50();
        shared::FCCLEARW51();
        FileListWindow::CloseFiles();
        for (int file : kFiles) dict::relate(file).Close();
    }

  private:
    // OpenFiles and CloseFiles both run through this one list, which keeps the opens and closes
    // paired. ZTC15 is not in it, being the file handed to the base class.
    static constexpr int kFiles[] = {dict::file::ZTC10,  dict::file::ZTW50, dict::file::ZTW51,
                                     dict::file::ZTC16,  dict::file::ZTC10S, dict::file::ZTC10A,
                                     dict::file::ZTC90,  dict::file::ZTP10, dict::file::ZTP11,
                                     dict::file::ZKS40};

    // One work row per calf that has phase records, with those records.
    void buildWorkRows() {
        // Emptied here as well as on closing, so that rows left behind by an earlier window cannot
        // mix with this cow's.
        shared::FCCLEARW50();
        shared::FCCLEARW51();
        dict::FileAccessClass& calves = dict::Access::ZTW50();
        dict::FileAccessClass& phases = dict::Access::ZTW51();
        // Both work files go into stream mode for the run of inserts; the flush calls after the
        // walk end it.
        calves.File()->stream();
        phases.File()->stream();
        // These lists name the fields the function below takes from the calving and calf records.
        // If it comes to use another one, that belongs here too.
        static const std::vector<int> calvingFields{fieldIndex("C15:CALVINGNUMBER")};  // the work row's calving
        static const std::vector<int> calfFields{fieldIndex("C16:CALFCODE")};
        forEachCalf(calvingFields, calfFields, [&](bool hasCalf) {
            // A calving without a calf still arrives here, and adds nothing.
            if (!hasCalf) return;
            const std::uint32_t calf = calfNumber(dict::C16().CALFCODE.clipped(), true);
            if (calf == 0) return;  // no animal of that code: nothing of animal 0 belongs to it
            static const int herdRecords = shared::keyIndex("P10:ANIMALNUMBERKEY");
            static const int departedRecords = shared::keyIndex("P11:ANIMALNUMBERKEY");
            static const std::vector<int> herdFields = phaseRecordFields("P10");
            static const std::vector<int> departedFields = phaseRecordFields("P11");
            int copied = copyPhases(dict::Access::ZTP10(), dict::P10(), herdRecords, herdFields, calf);
            // The departed records are a fallback, never an addition: a calf with 3 herd records
            // gets those 3, and one with none gets whatever the departed file holds.
            if (copied == 0)
                copied = copyPhases(dict::Access::ZTP11(), dict::P11(), departedRecords, departedFields, calf);
            // A calf without phase records gets no ZTW50 row, so the phase list has nothing to
            // join for it.
            if (copied == 0) return;
            calves.ClearBuffer();
            dict::W50().ANIMALNUMBER = calf;
            // This number ties the calf to the highlighted calving in the phase list. It comes
            // from the ZTC15 buffer, which copyPhases leaves alone.
            dict::W50().CALVINGNUMBER = dict::C15().CALVINGNUMBER;
            calves.TryInsert();
        });
        phases.File()->flush();
        calves.File()->flush();
    }

    int calves_ = 0, phases_ = 0;
    std::unique_ptr<classlib::ViewJoin> calvingsJoined_, phaseRows_;
    std::unique_ptr<classlib::RelationManagerView> calfRows_, workRows_;
    std::unique_ptr<classlib::BrowseList> calfList_, phaseList_;
};

}  // namespace

void ViewOneCalvings() {
    ViewOneCalvingsWindow window;
    window.Run();
}

}  // namespace vlk02
