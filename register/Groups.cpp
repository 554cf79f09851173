// Groups: the birth groups (calving seasons), edited in place and picked by
// the forms of several libraries. An ending date before the starting date is
// raised to it; the season totals are not edited here.
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Number.h"
#include "register/Vlk04.h"

namespace vlk04 {

namespace {

using classlib::Level;

// The same name is used for the call and for the check that it is registered, so the button is
// enabled for exactly the procedure it runs.
constexpr const char* kSeasonResults = "UpdateCalvingSeasonResults";

// Adds one button to the editable code table and leaves the rest to the base class. Each override
// calls the base first, except TakeAccepted, which keeps the new button to itself.
class GroupsWindow : public vlk02::CodeTableWindow {
  public:
    explicit GroupsWindow(const vlk02::CodeTableDesign& design) : CodeTableWindow(design) {
        update_ = window.add(classlib::ControlType::Button, "?UpdateSeason", "&Update Season Results");
    }
    void OpenFiles() override {
        CodeTableWindow::OpenFiles();
        // Column numbers count from 1 and row.fields from 0, so column 5 is fields[4]. The row is
        // changed in place.
        list().CellCompleted = [](int column, classlib::ViewRow& row) {
            enum { Starting = 4, Ending = 5 };
            // The dates are compared as numbers, because as text "9" would come after "10". With a
            // start of 80100 and an end of 80090 the end becomes 80100; equal dates are left
            // alone.
            if (column == Ending && rt::takenAsNumber<long>(row.fields[Ending - 1]) <
                                        rt::takenAsNumber<long>(row.fields[Starting - 1]))
                row.fields[Ending - 1] = row.fields[Starting - 1];
            if (column == 1) row.fields[0] = rt::upper(row.fields[0]);
            return true;
        };
    }
    Level Init() override {
        const Level level = CodeTableWindow::Init();
        if (Opened) enableUpdate();
        return level;
    }
    Level TakeEvent() override {
        const Level level = CodeTableWindow::TakeEvent();
        // An event can fill or empty the list, so the button is set again after it.
        enableUpdate();
        return level;
    }
    Level TakeAccepted() override {
        if (window.field() != update_) return CodeTableWindow::TakeAccepted();
        // Highlight counts from 1, so highlight 3 loads Page()[2]. Without a row in range the load
        // is skipped and the call goes ahead with the buffer as it is.
        const int row = list().Highlight();
        if (row >= 1 && row <= static_cast<int>(list().Page().size()))
            view().load(list().Page()[static_cast<std::size_t>(row - 1)]);
        // The request is saved and zeroed for the call, then put back, so the procedure does not
        // see this window's request and cannot leave another in its place.
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = 0;
        classlib::callProcedure(kSeasonResults);
        classlib::GlobalRequest() = request;
        list().ResetFromBuffer();
        Reset(true);
        window.select(list_);
        return Level::Benign;
    }

  private:
    // Works while the list has rows and the season count is there to run.
    void enableUpdate() {
        // browse_ may still be null here, so it is tested before its page is read; the button is
        // disabled in that case.
        const bool rows = browse_ && !browse_->Page().empty();
        window.disable(update_, !rows || !classlib::isRegistered(kSeasonResults));
    }
    int update_ = 0;
};

}  // namespace

void Groups() {
    using vlk02::Entry;
    // STARTINGDATE and ENDINGDATE must stay fourth and fifth, the column numbers CellCompleted
    // goes by.
    static const vlk02::CodeTableDesign design{
        .procedure = "Groups",
        .file = dict::file::ZTG10,
        .title = "Animal Birth Groups / Calving Seasons Files",
        .columns = {{"G10:GROUPCODE", Entry::Capitals},
                    {"G10:GROUPDESCRIPTION"},
                    {"G10:TESTYEAR"},
                    {"G10:STARTINGDATE"},
                    {"G10:ENDINGDATE"},
                    {"G10:TOTALSERVES", Entry::AsTyped, false},
                    {"G10:TOTALPREGNANT", Entry::AsTyped, false},
                    {"G10:TOTALBIRTHS", Entry::AsTyped, false},
                    {"G10:TOTALWEAN", Entry::AsTyped, false}},
        .format =
            "24L(2)|M~Cd~@s3@160L(2)|M~Group Description~@s40@28L(2)|M~T-Y~@s6@"
            "[48R(2)|M~Starting~L@d17@48R(2)|M~Ending~L@d17@]|M~Calving Specs~"
            "[28R(2)|M~Bred~L@n6b@28R(2)|M~CiC~L@n6b@28R(2)|M~Births~L@n6b@28R(2)|M~Wean~L@n6b@]|M~Totals~",
        .tabs = {{"&Code", {"G10:GROUPCODE"}}, {"&Group Description", {"G10:GROUPDESCRIPTION"}}},
        .deleting = vlk02::CodeTableDelete::Confirmed,
        .openRelated = true,
    };
    GroupsWindow window(design);
    window.Run();
}

}  // namespace vlk04
