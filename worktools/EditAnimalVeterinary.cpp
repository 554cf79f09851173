// EditAnimalVeterinary: one treatment of the animal in the ZTC10 buffer. A
// new treatment starts as a copy of the one highlighted in the list (its
// codes, quantity, cost, class and remarks) dated today in the animal's
// current calving; a date typed gives the calving it falls in.
//
// Guarantees: a new treatment is written by OK only (Cancel and the close
// box leave nothing behind); OK writes through the relation manager of
// ZTV20, so a failed write is reported and the form stays open. A code that
// is not in its table is never refused.
#include <string>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/FormManager.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "worktools/VeterinaryCodes.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;
namespace Event = classlib::Event;

class EditAnimalVeterinaryWindow : private vlk02::CodeFormFile, public classlib::FormManager {
  public:
    EditAnimalVeterinaryWindow()
        : CodeFormFile(dict::file::ZTV20),
          FormManager("EditAnimalVeterinary", "Edit Animal Veterinary for", *formView_),
          animal_(dict::C10()),
          copied_(dict::V20()) {
        StyleKind = 2;
        date_ = entry("V20:VETERINARYDATE", "&Date .:", "@d17");
        entry("V20:LACTATIONNUMBER", "Calving Number .:", "@n2");
        codes_.addOne(window, "V20", VetCode::Ailment, vlk02::fieldBinding("V20:AILMENTCODE"));
        codes_.addOne(window, "V20", VetCode::Treatment, vlk02::fieldBinding("V20:TREATMENTCODE"));
        quantity_ = entry("V20:QTY", "Qt&y .:", "@n13.3");
        entry("V20:COST", "Cost .:", "@n10.2");
        codes_.addOne(window, "V20", VetCode::Class, vlk02::fieldBinding("V20:CLASSCODE"));
        remarks_ = entry("V20:REMARKS", "&Remarks .:", "@s50");
        codes_.setNext(VetCode::Ailment, codes_.entry(VetCode::Treatment));
        codes_.setNext(VetCode::Treatment, quantity_);
        codes_.setNext(VetCode::Class, remarks_);
        SetOkControl(window.add(ControlType::Button, "?OK", "OK"));
        SetCancelControl(window.add(ControlType::Button, "?CANCEL", "Cancel"));
        PrimeRecord = [this] {
            dict::V20() = copied_;
            dict::V20().ANIMALNUMBER = animal_.ANIMALNUMBER;
            dict::V20().LACTATIONNUMBER = animal_.LACTATIONNUMBER;
            dict::V20().VETERINARYDATE = static_cast<std::int32_t>(rt::today());
            return true;
        };
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTC10).Open();
        for (int file : {dict::file::ZTV10, dict::file::ZTV11, dict::file::ZTV15, dict::file::ZTC15})
            dict::access(file).UseFile();
    }
    void CloseFiles() override { dict::relate(dict::file::ZTC10).Close(); }

    Level Init() override {
        const Level level = FormManager::Init();
        if (!Opened) return level;
        window.setTitle(window.title() + " (" + animal_.ANIMALCODE.clipped() + ")");
        codes_.showDescriptions(window);
        codes_.enableLookUps(window, Request == classlib::ViewRecord);
        return level;
    }

    Level TakeEvent() override {
        const classlib::Window& w = window;
        // Entering the quantity without a treatment clears quantity and cost.
        if (w.event() == Event::Selected && w.field() == quantity_ &&
            dict::V20().TREATMENTCODE.clipped().empty()) {
            dict::V20().QTY = 0;
            dict::V20().COST = 0;
            window.display();
        }
        if (w.event() == Event::Selected && w.field() == date_) window.touch(date_);
        return FormManager::TakeEvent();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (Request != classlib::ViewRecord && codes_.accepted(*this, field, AcceptingAll())) {
            if (field == codes_.entry(VetCode::Treatment) && dict::V20().TREATMENTCODE.clipped().empty()) {
                dict::V20().QTY = 0;
                dict::V20().COST = 0;
                window.display();
            }
            return AcceptingAll() ? FormManager::TakeAccepted() : Level::Benign;
        }
        if (field == date_) {
            window.update(date_);
            dict::V20().LACTATIONNUMBER = lactationOnDate(animal_.ANIMALNUMBER, dict::V20().VETERINARYDATE);
            window.display();
        } else if (field == quantity_) {
            window.update(quantity_);
            const std::string treatment = dict::V20().TREATMENTCODE.clipped();
            if (fetchCode(dict::file::ZTV11, "V11:TREATMENTCODEKEY", "V11:TREATMENTCODE", treatment) &&
                dict::V11().UNITCOST != 0)
                dict::V20().COST = static_cast<float>(dict::V20().QTY * dict::V11().UNITCOST);
            window.display();
        }
        return FormManager::TakeAccepted();
    }

  private:
    int entry(const std::string& field, const std::string& prompt, const std::string& picture) {
        return fieldControl(window, ControlType::Entry, field, prompt, picture);
    }

    const dict::ZTC10Record animal_;
    const dict::ZTV20Record copied_;
    VeterinaryCodeFields codes_;
    int date_ = 0, quantity_ = 0, remarks_ = 0;
};

}  // namespace

void EditAnimalVeterinary() {
    EditAnimalVeterinaryWindow window;
    window.Run();
}

}  // namespace vlk06
