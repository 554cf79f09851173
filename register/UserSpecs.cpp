// UserSpecs: the data set's program settings, the one record of ZTS01. An
// empty file gets the default record first; OK writes the record back and
// hands the sort flag to the lists, only once the write succeeded; a failed
// add or write is reported and the form stays open.
#include "codetables/CodeForm.h"
#include "dictionary/DataSetDefaults.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/ErrorClass.h"
#include "register/Vlk04.h"
#include "shared/Pickers.h"

namespace vlk04 {

namespace {

class UserSpecsWindow : public vlk02::CodeFormWindow {
  public:
    explicit UserSpecsWindow(const vlk02::CodeFormDesign& design) : CodeFormWindow(design) {
        InsertAllowed = false;
    }

    classlib::Level Init() override {
        // The one record: the defaults added to an empty file, then the first record read.
        dict::FileAccessClass& settings = dict::Access::ZTS01();
        settings.ClearBuffer();
        settings.SetOrder(-1);
        if (settings.TryNext() != 0) {
            settings.ClearBuffer();
            dict::primeSettings(dict::S01(), dict::SettingsCreator::UserSpecs);
            if (settings.TryInsert() != 0) classlib::errorObject().report(rt::Msg::InsertError);
            settings.ClearBuffer();
            settings.SetOrder(-1);
            settings.TryNext();
        }
        classlib::GlobalRequest() = classlib::ChangeRecord;
        return CodeFormWindow::Init();
    }

    bool Save() override {
        if (dict::Access::ZTS01().TryUpdate() != 0) {
            classlib::errorObject().report(rt::Msg::UpdateError);
            return false;
        }
        shared::SORTBYNUMBER() = dict::S01().SORTANIMALSNUMBER;
        return true;
    }
};

}  // namespace

void UserSpecs() {
    using vlk02::CodeFormDesign;
    static const CodeFormDesign design{
        .procedure = "UserSpecs",
        .file = dict::file::ZTS01,
        .title = "Program Specifications",
        .fields = {{"S01:GESTATIONDAYS", "&Gestation Period (in days) .:", "@n3b",
                    "How many days are the cows pregnant"},
                   {"S01:RESTPERIOD", "&Rest Period before Breeding again .:", "@n3b",
                    "How many days after calving before breeding again"},
                   {"S01:WARNNOTCYCLING", "Days to &warn if not Cycled yet .:", "@n3b",
                    "How many days to warning of not cycling"},
                   {"S01:WARNNOTBRED", "Days to warn if not &Bred yet .:", "@n3b",
                    "How many days to warn if NOT bred"},
                   {"S01:WARNNOTINCALF", "Days to warn if not Certified &In Calf .:", "@n3b",
                    "How many to warn if not in calf"},
                   {"S01:WARNBRINGHOME", "Days before Calving to bring &Home .:", "@n3b",
                    "How many days before calving to bring home"},
                   {"S01:DAYSTOFIRSTCIC", "Days to &1st Preg Check .:", "@n3b",
                    "Days to first Certified in Calf"},
                   {"S01:DAYSTOSECONDCIC", "Days to &2nd Preg Check .:", "@n3b", "Days to 2nd Preg Check"},
                   {.field = "S01:SORTANIMALSNUMBER",
                    .prompt = "Sort my animals numerically",
                    .picture = "",
                    .tip = "To sort animals by number",
                    .check = true}},
        .okTip = "Save changes and Close this Window",
        .cancelTip = "Cancel changes and Close this Window",
    };
    UserSpecsWindow window(design);
    window.Run();
}

}  // namespace vlk04
