// PrnAttentionList: the window "Attention List" — the stored attention list
// (ZTA30) with the animals' birth, calving and breeding dates, rebuilt on
// Update from the animal file, the ticked reasons and, when asked, the
// happenings, and printed through PrintAttentionList.
//
// Guarantees: a rebuild runs only while no other window of any user has the
// list open (the file is opened for this window alone; otherwise the user is
// told and the list stays as it was). Emptying and refilling happen in one
// transaction, so a rebuild that fails or is interrupted leaves the previous
// list whole. Departed animals (status 9) and animals of a class above 100 are
// never listed; males only through happenings.
#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/AttentionRules.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk3a {

namespace {

using classlib::ControlType;
using classlib::Level;

bool afrikaans() { return shared::GLO().LANGUAGENO == 2; }

// The list's row: ZTA30's fields, then the animal's.
enum Field { Reason, AnimalCode, Code, Happening, AnimalNumber, Born, LastCalving, LastBred, BredNumber };

// An update passes through three layers: rebuild() changes how the list file is opened, refill()
// holds the transaction and fill() writes the contents. The browse and the rebuild share the ZTA30
// access object, so refresh() has to reset the browse afterwards.
class PrnAttentionListWindow : public shared::FileListWindow {
  public:
    PrnAttentionListWindow() : FileListWindow("PrnAttentionList", "Attention List", dict::file::ZTA30) {
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?LIST");
        // The columns here and the AddColumn calls in OpenFiles pair up by position, so a column
        // added or moved in one has to change in the other.
        window.setFormat(list_, "80L(2)|M~Reason~@s20@56L(2)|M~Animal~@s14@44R(2)|M~Birth Date~C(0)@d17b@"
                                "[44R(2)|M~Last Calv~C(0)@d17b@44R(2)|M~Date~C(0)@d17b@14R(2)|M~#~C(0)@n2b@]|M~Breeding~");
        box("?LOC:CYCLE21", "21 days Cycling", ticks_.cycle21);
        box("?LOC:CYCLE42", "42 Days cycling", ticks_.cycle42);
        box("?LOC:NOTCYCLING", "Print Animals Not Cycling", ticks_.notCycling);
        box("?LOC:NOTBRED", "Print Animals Not Bred", ticks_.notBred);
        box("?LOC:NOTINCALF", "Print Aniamls Not in Calf", ticks_.notInCalf);
        box("?LOC:PREGCHECK", "Preg Check", ticks_.pregCheck);
        box("?LOC:PRINTHAPPENINGS", "Check Happenings", happenings_);
        update_ = window.add(ControlType::Button, "?Update", "Update");
        print_ = window.add(ControlType::Button, "?Print", "&Print");
        const int close = window.add(ControlType::Button, "?Close", "Close");
        window[close].icon = "Close.ico";
        SetCloseControl(close);
        percent_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(percent_, classlib::UseBinding::of(percentValue_));
    }

    void OpenFiles() override {
        // These five fields must stand in the order of the Field enum, whose values are used as
        // positions. The four animal fields joined below continue the same numbering from Born on.
        classlib::RelationManagerView& view =
            openView({"A30:ATTENTIONREASON", "A30:ANIMALCODE", "A30:ATTENTIONCODE", "A30:HAPPENINGSCODE",
                      "A30:ANIMALNUMBER"});
        dict::Relate::ZTS01().Open();
        for (int file : {dict::file::ZTC10, dict::file::ZTV13, dict::file::ZTV20, dict::file::ZTS10})
            dict::access(file).UseFile();
        join_ = std::make_unique<classlib::ViewJoin>(view);
        join_->setPrimaryDeclaration(dict::Access::ZTA30().Declaration());
        classlib::ViewJoinSpec animal;
        animal.file = dict::Access::ZTC10().File();
        animal.key = shared::keyIndex("C10:ANIMALNUMBERKEY");
        animal.link = {{AnimalNumber, shared::fieldIndex("C10:ANIMALNUMBER")}};
        for (const char* field : {"C10:DATEOFBIRTH", "C10:LASTCALVINGDATE", "C10:LASTBREDDATE", "C10:LASTBREDNUMBER"})
            animal.fields.push_back(shared::fieldIndex(field));
        join_->addJoin(std::move(animal));
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *join_);
        for (int field : {Reason, AnimalCode, Born, LastCalving, LastBred, BredNumber})
            browse_->AddColumn({field, false});
        browse_->AddSortOrder({{Code, false}, {AnimalCode, false}, {Happening, false}}, classlib::LocatorKind::Step);
    }
    void CloseFiles() override {
        // Released in the reverse order of building, before the base class closes its files: the
        // browse was built on the join, and the join on the view.
        browse_.reset();
        join_.reset();
        dict::Relate::ZTS01().Close();
        FileListWindow::CloseFiles();
    }

    Level Init() override {
        readSettings();
        const Level level = FileListWindow::Init();
        if (!Opened) return level;
        window.hide(percent_);
        enablePrint();
        return level;
    }
    Level TakeEvent() override {
        const Level level = FileListWindow::TakeEvent();
        // An event may leave the list empty or filled, so the button is set again after each one.
        if (Opened) enablePrint();
        return level;
    }
    Level TakeAccepted() override {
        const int field = window.field();
        if (field == update_) return rebuild();
        if (field == print_) {
            Update();
            PrintAttentionList();
            refresh();
            return Level::Benign;
        }
        return FileListWindow::TakeAccepted();
    }

  private:
    void box(const std::string& equate, const std::string& text, int& value) {
        const int id = window.add(ControlType::Check, equate, text);
        window.setUse(id, classlib::UseBinding::of(value));
    }
    // The null check covers calls made while no browse exists; an empty page means there is
    // nothing to print.
    void enablePrint() { window.disable(print_, !browse_ || browse_->Page().empty()); }
    void refresh() {
        browse_->ResetFromStart();
        Reset(true);
        enablePrint();
        window.select(list_);
    }

    // The warning periods of the first settings record, read as the window opens.
    void readSettings() {
        dict::FileAccessClass& settings = dict::Access::ZTS01();
        settings.ClearBuffer();
        settings.SetOrder(-1);
        // Without a settings record the buffer is cleared, so the periods come out as cleared
        // values and not as leftovers.
        if (settings.TryNext() != 0) settings.ClearBuffer();
        const dict::ZTS01Record& s = dict::S01();
        // Filled by position, so the order must match the members of AttentionSettings.
        settings_ = {s.WARNNOTCYCLING, s.WARNNOTBRED, s.WARNNOTINCALF, s.DAYSTOFIRSTCIC};
    }

    // Reopens the list for this window alone (`alone`) or shared; false when it cannot be opened so.
    bool reopen(bool alone) {
        dict::FileAccessClass& list = dict::Access::ZTA30();
        int opens = 0;
        // A new mode needs a new open, so nested opens are undone first and counted. With an
        // OpenCount of 2 the list is closed twice and, if the mode is granted, opened twice again.
        while (list.OpenCount() > 0) {
            list.Close();
            ++opens;
        }
        list.SetOpenMode(alone ? storage::open_mode::readWrite | storage::open_mode::denyAll
                               : storage::open_mode::standard);
        // One open is tried even when the count was already 0, as it can be after a refused
        // exclusive open.
        for (int i = 0; i < std::max(opens, 1); ++i)
            if (list.TryOpen() != 0) return false;
        return true;
    }

    // `rebuilt` only picks the wording. The caller passes whether the list could be opened alone,
    // which does not say that the refill succeeded.
    void closingMessage(bool rebuilt) {
        rt::message(afrikaans() ? rt::fromUtf8(rebuilt ? "Kan glad nie meer die Attensie lêer oopmaak nie ..."
                                                       : "Kan glad nie meer die lêer oopmaak nie ...")
                                : std::string(rebuilt ? "Cannot open the Attention file at all ..."
                                                      : "Cannot open the file at all ..."),
                    afrikaans() ? "Waarskuwing! Keer terug" : "Warning! Closing the Attention List",
                    rt::Icon::Information);
    }

    Level rebuild() {
        Update();
        window.setBusy(true);
        // Exclusive use has to come before the refill, which deletes and rewrites the rows that
        // another window would be showing.
        const bool alone = reopen(true);
        if (!alone)
            rt::message(afrikaans() ? "Iemand anders is ook besig met die Attensielys ..."
                                    : "Someone else is also in the Attention list ...",
                        afrikaans() ? "Waarskuwing! Kan nie hernu nie" : "Warning! Cannot update",
                        rt::Icon::Information);
        else
            refill();
        // Runs in both cases, because even a refused first attempt has already closed the list.
        const bool shared = reopen(false);
        window.hide(percent_);
        window.setBusy(false);
        if (!shared) {
            closingMessage(alone);
            CloseWith(classlib::RequestCancelled);
            return Level::Notify;
        }
        refresh();
        return Level::Benign;
    }

    // Empties the list and fills it again in one transaction; a failure undoes both.
    void refill() {
        dict::FileAccessClass& list = dict::Access::ZTA30();
        // Only the list is written, so its file alone joins the transaction; animals, happenings
        // and treatments are just read.
        storage::KeyedFile* const files[] = {list.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) {
            shared::transactionError(rc);
            return;
        }
        // The code is kept before the rollback, so the user is told why the fill failed and not
        // how the rollback went.
        if (const int rc = fill()) {
            storage::rollback();
            shared::transactionError(rc);
            return;
        }
        if (const int rc = storage::commit()) {
            storage::rollback();
            shared::transactionError(rc);
        }
    }

    // Returns 0 or the error code that refill() reports. The steps are: delete the old rows, load
    // the happenings, walk the animals, add the month's actions. It must run inside refill()'s
    // transaction, since an early return leaves the list partly filled.
    int fill() {
        dict::FileAccessClass& list = dict::Access::ZTA30();
        list.ClearBuffer();
        list.SetOrder(-1);
        while (list.TryNext() == 0)
            if (list.TryDeleteRecord() != 0) return list.GetError();
        std::vector<dict::ZTV13Record> happenings;
        // The happenings are copied into memory once because they are tested against each animal.
        // With the box unticked the vector stays empty and both happening passes add nothing.
        if (happenings_) {
            dict::FileAccessClass& file = dict::Access::ZTV13();
            file.ClearBuffer();
            file.SetOrder(shared::keyIndex("V13:HAPPENINGSCODEKEY"));
            while (file.TryNext() == 0) happenings.push_back(dict::V13());
        }
        const AttentionChoice choice{ticks_.cycle21 != 0, ticks_.cycle42 != 0, ticks_.notCycling != 0,
                                     ticks_.notBred != 0,  ticks_.notInCalf != 0, ticks_.pregCheck != 0};
        // Settled once before the walk, so that without a compulsory happening the search of ZTV20
        // for each animal is saved.
        const bool compulsory = std::any_of(happenings.begin(), happenings.end(),
                                            [](const dict::ZTV13Record& h) { return h.ISCOMPULSORY != 0; });
        const std::int32_t today = static_cast<std::int32_t>(rt::today());
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        const long total = animals.Records();
        long read = 0;
        window.unhide(percent_);
        animals.ClearBuffer();
        animals.SetOrder(shared::keyIndex("C10:ANIMALCODEKEY"));
        const dict::ZTC10Record& animal = dict::C10();
        while (animals.TryNext() == 0) {
            ++read;
            // 50 read of 200 gives 25. The cap keeps the bar at 100 if animals are added during
            // the walk, and the test on total avoids dividing by 0. The bar is redrawn only when
            // the whole percentage changes.
            const int now = total > 0 ? static_cast<int>(std::min(read * 100 / total, 100L)) : 100;
            if (now != percentValue_) {
                percentValue_ = now;
                window.display(percent_);
            }
            // Tested after the progress step, because total counts the animals passed over here as
            // well.
            if (animal.BREEDINGSTATUS == 9 || animal.ANIMALCLASS > 100) continue;
            // An animal gets one row per reason, so it can be listed several times. The happening
            // code is left blank on these rows, while rows from happenings fill it.
            for (int reason : attentionReasons(animal, settings_, choice, today))
                if (int rc = add(attentionCode(reason), animal.ANIMALNUMBER, animal.ANIMALCODE.clipped(), "",
                                 attentionReasonText(reason)))
                    return rc;
            if (happenings.empty()) continue;
            // Only a compulsory happening asks for the animal's treatments.
            const std::set<std::string> treated =
                compulsory ? ailmentsTreated(animal.ANIMALNUMBER) : std::set<std::string>{};
            for (const dict::ZTV13Record& happening : happenings) {
                const std::string code = happening.HAPPENINGSCODE.clipped();
                // When no happening is compulsory, `treated` is empty and the last argument is
                // therefore false.
                if (!happeningApplies(happening, animal, today, treated.contains(happening.AILMENTCODE.clipped())))
                    continue;
                // For a happening, its code serves as attention code, happening code and shown
                // reason alike.
                if (int rc = add(code, animal.ANIMALNUMBER, animal.ANIMALCODE.clipped(), code, code)) return rc;
            }
        }
        const int month = rt::month(today);
        for (const dict::ZTV13Record& happening : happenings) {
            // Here a happening of type 4 is listed once for its month and not per animal: in
            // March, month is 3 and those with MONTHOFYEAR 3 get one row each. Such a row has
            // animal number 0 and a fixed text where the animal code would stand.
            if (happening.HAPPENINGSTYPE != 4 || happening.MONTHOFYEAR != month) continue;
            const std::string code = happening.HAPPENINGSCODE.clipped();
            if (int rc = add(code, 0, afrikaans() ? "Maand Aksie" : "Month action", code, code)) return rc;
        }
        return 0;
    }

    static int add(const std::string& attention, std::uint32_t animal, const std::string& code,
                   const std::string& happening, const std::string& reason) {
        dict::FileAccessClass& list = dict::Access::ZTA30();
        // Clearing first keeps values of the row written before out of fields that are not set
        // below.
        list.ClearBuffer();
        dict::ZTA30Record& row = dict::A30();
        row.ATTENTIONCODE = attention;
        row.ANIMALNUMBER = animal;
        row.ANIMALCODE = code;
        row.HAPPENINGSCODE = happening;
        row.ATTENTIONREASON = reason;
        // The error code is fetched straight after the failed insert, before another call on the
        // list can replace it.
        return list.TryInsert() == 0 ? 0 : list.GetError();
    }

    // The ailment codes of every treatment the animal had.
    static std::set<std::string> ailmentsTreated(std::uint32_t animal) {
        std::set<std::string> codes;
        dict::FileAccessClass& treatments = dict::Access::ZTV20();
        treatments.ClearBuffer();
        dict::V20().ANIMALNUMBER = animal;
        // Only the number is set in a cleared buffer, so reading starts at the animal's first
        // treatment, and the loop stops at the next animal's number. Repeated ailment codes fall
        // together in the set.
        treatments.SetOrderFromBuffer(shared::keyIndex("V20:ANIMALNUMBERKEY"));
        while (treatments.TryNext() == 0 && dict::V20().ANIMALNUMBER == animal)
            codes.insert(dict::V20().AILMENTCODE.clipped());
        return codes;
    }

    std::unique_ptr<classlib::ViewJoin> join_;
    AttentionSettings settings_;
    struct Ticks {
        int cycle21 = 0, cycle42 = 0, notCycling = 0, notBred = 0, notInCalf = 0, pregCheck = 0;
    } ticks_;
    int happenings_ = 0;
    int update_ = 0, print_ = 0, percent_ = 0;
    int percentValue_ = 0;
};

}  // namespace

void PrnAttentionList() {
    PrnAttentionListWindow window;
    window.Run();
}

}  // namespace vlk3a
