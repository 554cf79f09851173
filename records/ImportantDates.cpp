// The important dates: named days of the year (name, month, day) kept in
// DBBIRTH beside the diary's dated notes, their list, their form and the
// month picker behind the form's month field.
//
// The form never stores a month the month table does not know, nor a day
// the month does not have (29 February is allowed): OK says so in the
// user's language and keeps the form open. A diary note changed here moves
// with its new month and day (its key text and month number follow them,
// its year stays), so the calendar shows it where the list says it is.
#include <string>

#include "codetables/CodeForm.h"
#include "codetables/CodeTableWindows.h"
#include "dictionary/DataSetDefaults.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Message.h"
#include "records/Vlk05.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"

namespace vlk05 {

namespace {

using classlib::Level;

bool afrikaans() {
    return shared::GLO().LANGUAGENO == 2;
}

// Reads DBMONTH by its name key with the name in DMO:DESCRIPTION; true when found.
bool monthKnown(std::string_view name) {
    dict::FileAccessClass& months = dict::Access::DBMONTH();
    months.ClearBuffer();
    dict::DMO().DESCRIPTION = std::string(name);
    return !rt::clip(std::string(name)).empty() &&
           months.TryFetch(shared::keyIndex("DMO:DESCRIPTIONKEY")) == 0;
}

// The days a day field may hold in a month: February has 29 (a date of the
// year, not of one year).
int daysOfMonth(int month) {
    static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 ? days[month - 1] : 31;
}

const char* formTitle(int request) {
    switch (request) {
        case classlib::InsertRecord:
            return "Create a New Important Date";
        case classlib::ChangeRecord:
            return "Change the Important Date";
        case classlib::ViewRecord:
            return "View Record";
        default:
            return "Important Date";
    }
}

class ImportantDateForm : public vlk02::CodeFormWindow {
  public:
    explicit ImportantDateForm(const vlk02::CodeFormDesign& design) : CodeFormWindow(design) {
        window.setTitle(formTitle(classlib::GlobalRequest()));
        month_ = entry("DBB:MONTH");
        day_ = entry("DBB:DAY");
    }
    void OpenFiles() override {
        CodeFormWindow::OpenFiles();
        dict::Relate::DBMONTH().Open();
    }
    void CloseFiles() override {
        dict::Relate::DBMONTH().Close();
        CodeFormWindow::CloseFiles();
    }

    Level TakeAccepted() override {
        if (window.field() == month_ && Request != classlib::ViewRecord) {
            window.update(month_);
            const std::string typed = dict::DBB().MONTH.clipped();
            if (!typed.empty() && !monthKnown(typed)) {
                const int request = classlib::GlobalRequest();
                classlib::GlobalRequest() = classlib::SelectRecord;
                BrowseMonth();
                classlib::GlobalRequest() = request;
                if (classlib::GlobalResponse() == classlib::RequestCompleted)
                    dict::DBB().MONTH = dict::DMO().DESCRIPTION.view();
                else
                    window.select(month_);
            }
            window.display();
            return Level::Benign;
        }
        return CodeFormWindow::TakeAccepted();
    }

    bool Save() override {
        dict::DBBIRTHRecord& date = dict::DBB();
        if (!monthKnown(date.MONTH.clipped())) {
            rt::message(afrikaans() ? "Die maand is nie in die maandelys nie.|Kies 'n maand."
                                    : "The month is not in the table of months.|Choose a month.",
                        afrikaans() ? "Maand" : "Month", rt::Icon::Exclamation);
            window.select(month_);
            return false;
        }
        const int month = static_cast<int>(dict::DMO().MONTHNR);
        if (date.DAY < 1 || date.DAY > daysOfMonth(month)) {
            const std::string most = std::to_string(daysOfMonth(month));
            rt::message(afrikaans() ? "Die dag moet van 1 tot " + most + " wees."
                                    : "The day must be from 1 to " + most + ".",
                        afrikaans() ? "Dag" : "Day", rt::Icon::Exclamation);
            window.select(day_);
            return false;
        }
        date.BIRTHMONTHDAY = (std::to_string(month) + std::to_string(date.DAY)).substr(0, 4);
        if (!date.BIRTHMONTHDAYYEAR.clipped().empty()) {
            // A diary note: its key text and month number follow the new day.
            date.MONTHNO = month;
            date.BIRTHMONTHDAYYEAR = rt::monthDayYearKey(rt::date(month, date.DAY, date.YEAR));
        }
        return CodeFormWindow::Save();
    }

  private:
    int month_ = 0, day_ = 0;
};

// Adds the twelve months in the language in force when month 1 is missing
// (the file open on this thread).
void fillMonthTable() {
    dict::FileAccessClass& months = dict::Access::DBMONTH();
    months.ClearBuffer();
    dict::DMO().MONTHNR = 1;
    if (months.TryFetch(shared::keyIndex("DMO:MONTHNRKEY")) == 0) return;
    storage::KeyedFile* file = months.File();
    const bool streamed = file && file->stream() == 0;
    for (const dict::DBMONTHRecord& month : dict::diaryMonths(shared::GLO().LANGUAGENO)) {
        dict::DMO() = month;
        months.TryInsert();  // a row that cannot be added stays missing
    }
    if (streamed) file->flush();
}

// The month picker fills the month table in the language in force when it
// finds no first month.
class MonthPicker : public vlk02::CodeTableWindow {
  public:
    using CodeTableWindow::CodeTableWindow;
    void OpenFiles() override {
        CodeTableWindow::OpenFiles();
        fillMonthTable();
    }
};

}  // namespace

void EditImportantDates() {
    static const vlk02::CodeFormDesign design{
        .procedure = "EditImportantDates",
        .file = dict::file::DBBIRTH,
        .title = "Important Date",
        .fields = {{"DBB:NAME", "&Name .:", "@s25"},
                   {"DBB:MONTH", "&Month .:", "@s10"},
                   {"DBB:DAY", "&Day .:", "@n3"}},
    };
    ImportantDateForm window(design);
    window.Run();
}

void BrowseMonth() {
    static const vlk02::CodeTableDesign design{
        .procedure = "BrowseMonth",
        .file = dict::file::DBMONTH,
        .title = "Select a Month",
        .columns = {{"DMO:DESCRIPTION"}},
        .hidden = {"DMO:MONTHNR"},
        .format = "40L(2)|M~Description~@s10@",
        .tabs = {{"Primary Key, Month", {"DMO:MONTHNR"}}},
        .pickerOnly = true,
    };
    MonthPicker window(design);
    window.Run();
}

void BrowseImportantDates() {
    static const vlk02::CodeTableDesign design{
        .procedure = "BrowseImportantDates",
        .file = dict::file::DBBIRTH,
        .title = "Important Dates",
        .columns = {{"DBB:NAME", vlk02::Entry::AsTyped, false},
                    {"DBB:MONTH", vlk02::Entry::AsTyped, false},
                    {"DBB:DAY", vlk02::Entry::AsTyped, false}},
        .hidden = {"DBB:BIRTHDAYNUMBER"},
        .format = "100L(2)|M~Name~@s25@40L(2)|M~Month~@s10@16R(2)|M~Day~L@n3@",
        .tabs = {{"Name", {"DBB:NAME"}, classlib::LocatorKind::Step}},
        .deleting = vlk02::CodeTableDelete::ByForm,
        .form = EditImportantDates,
    };
    vlk02::runCodeTable(design);
}

}  // namespace vlk05
