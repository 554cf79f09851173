// The update forms of the query dictionary, one shape (vlk02's code form):
// EditQueryFiles for a queryable file (ZTQ00), EditQueryFields for a column
// (ZTQ01, a series of inserts under the file highlighted in QueryFiles),
// EditHotFields for a result field (ZTQ02, a series of inserts). Every write
// goes through the file's relation manager, so a file's new number is carried
// into its columns and a deleted file takes its columns with it.
//
// A new queryable file is stored with its number as the form opens, so a
// second station never gets the same one; Cancel gives the number back. File
// number 0 is refused: it stands for the columns that belong to no file.
#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "queries/Queries.h"
#include "shared/Globals.h"

namespace vlk06 {

namespace {

std::vector<vlk02::CodeFormField> fieldEntries(const std::string& prefix) {
    return {{prefix + ":FIELDDESCRIPTION", "Field &Description .:", "@s50", "The field description"},
            {prefix + ":FIELDNAME", "Field &Name .:", "@s40", "The field name"},
            {prefix + ":FIELDPICTURE", "Field &Picture .:", "@s19", "The field picture"},
            {prefix + ":FIELDTYPE", "Field &Type (CND) .:", "@s1", "The Field Type (C N D)"},
            {prefix + ":FIELDLENGTH", "Field Length .:", "@n3", "The field length"}};
}

class EditQueryFilesWindow : public vlk02::CodeFormWindow {
  public:
    explicit EditQueryFilesWindow(const vlk02::CodeFormDesign& design) : CodeFormWindow(design) {
        PrimeRecord = [this] {
            if (dict::Access::ZTQ00().PrimeRecord(true) != 0) return false;
            reserved_ = dict::Q00().FILENUMBER;
            return true;
        };
    }

    bool Save() override {
        if (Request != classlib::DeleteRecord && dict::Q00().FILENUMBER == 0) {
            const bool afrikaans = shared::GLO().LANGUAGENO == 2;
            // The program's texts are Windows-1252; the literal is written in UTF-8.
            rt::message(afrikaans ? rt::fromUtf8("Lêernommer 0 is vir kolomme wat aan geen lêer behoort nie.")
                                  : std::string("File number 0 is kept for columns that belong to no file."),
                        afrikaans ? "Navrae" : "Queries", rt::Icon::Exclamation);
            window.select(entry("Q00:FILENUMBER"));
            return false;
        }
        // Another number typed over the reserved one: that one is given back first.
        if (Request == classlib::InsertRecord && dict::Q00().FILENUMBER != reserved_) giveBack();
        return CodeFormWindow::Save();
    }

    classlib::Level Kill() override {
        if (Request == classlib::InsertRecord && Response != classlib::RequestCompleted) giveBack();
        return CodeFormWindow::Kill();
    }

  private:
    // The reservation is found again by its number, whatever the entries hold now.
    void giveBack() {
        if (!dict::Access::ZTQ00().Reserved()) return;
        const dict::ZTQ00Record typed = dict::Q00();
        dict::Q00().FILENUMBER = reserved_;
        dict::Relate::ZTQ00().CancelAutoInc();
        dict::Q00() = typed;
    }

    std::uint16_t reserved_ = 0;
};

}  // namespace

void EditQueryFiles() {
    static const vlk02::CodeFormDesign design{
        .procedure = "EditQueryFiles",
        .file = dict::file::ZTQ00,
        .title = "Edit Query Files",
        .fields = {{"Q00:FILENUMBER", "File Number .:", "@n6", "The file umber"},
                   {"Q00:FILEDESCRIPTION", "File Description .:", "@s50", "The description of the file"}},
    };
    EditQueryFilesWindow window(design);
    window.Run();
}

void EditQueryFields() {
    static const vlk02::CodeFormDesign design{
        .procedure = "EditQueryFields",
        .file = dict::file::ZTQ01,
        .title = "Update the Query Fields",
        .fields = fieldEntries("Q01"),
        .insertSeries = true,
        // A new column belongs to the file highlighted in QueryFiles.
        .prime =
            [] {
                dict::Q01().FILENUMBER = dict::Q00().FILENUMBER;
                return true;
            },
    };
    vlk02::runCodeForm(design);
}

void EditHotFields() {
    static const vlk02::CodeFormDesign design = [] {
        vlk02::CodeFormDesign d{
            .procedure = "EditHotFields",
            .file = dict::file::ZTQ02,
            .title = "Update the Query Results File Fields",
            .fields = fieldEntries("Q02"),
            .insertSeries = true,
        };
        d.fields.push_back({"Q02:QUEUEFIELDNUMBER", "Queue # .:", "@n3", "The field number in the queue"});
        return d;
    }();
    vlk02::runCodeForm(design);
}

}  // namespace vlk06
