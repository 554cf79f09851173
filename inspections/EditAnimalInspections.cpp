// EditAnimalInspections: the form of one inspection ("Edit Animal
// Inspections"): its date, inspector, kilometres and the society's form code
// and number. A new inspection takes the number one above the highest in
// use (the file's own numbering; Cancel gives it back). Every save also
// writes the date as "yyyymmdd" text into the date key's field, so the
// inspection list's date tab orders by date and finds a date typed that way.
#include <string>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "inspections/Vlk07.h"
#include "platform/runtime/Date.h"

namespace vlk07 {

namespace {

class EditAnimalInspectionsWindow : public vlk02::CodeFormWindow {
  public:
    using CodeFormWindow::CodeFormWindow;

    bool Save() override {
        dict::B21().INSPECTIONDATESTR = rt::yyyymmdd(dict::B21().INSPECTIONDATE);
        return CodeFormWindow::Save();
    }
};

}  // namespace

void EditAnimalInspections() {
    static const vlk02::CodeFormDesign design{
        .procedure = "EditAnimalInspections",
        .file = dict::file::ZTB21,
        .title = "Edit Animal Inspections",
        .fields = {{"B21:INSPECTIONDATE", "&Date .:", "@d17", "The inspection date"},
                   {"B21:INSPECTOR", "&Inspector .:", "@s40", "The inspector"},
                   {"B21:KMTRAVELLED", "&KM Travelled .:", "@n6", "The km travelled by inspector"},
                   {"B21:INSPECTIONFORMCODE", "Inspection Form &Code .:", "@s1", "The inspection form code"},
                   {"B21:INSPECTIONFORMNUMBER", "Inspection Form &Number .:", "@n_6",
                    "The breed societies inspection form number"}},
    };
    EditAnimalInspectionsWindow window(design);
    window.Run();
}

}  // namespace vlk07
