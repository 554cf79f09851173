// EditAuctions: one sales catalogue (code, description, auction date),
// written through the file manager of ZTA40: a code already in use is
// refused with the duplicate-key message and the form stays open.
#include "codetables/CodeForm.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/WindowRequests.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

const vlk02::CodeFormDesign kDesign{
    .procedure = "EditAuctions",
    .file = dict::file::ZTA40,
    .title = "Update the Auctions",
    .fields = {{"A40:AUCTIONCODE", "&Auction Code .:", "@s5", {}, true},
               {"A40:DESCRIPTION", "&Description .:", "@s40"},
               {"A40:AUCTIONDATE", "A&uction Date .:", "@d17"}},
};

class EditAuctionsWindow : public vlk02::CodeFormWindow {
  public:
    EditAuctionsWindow() : CodeFormWindow(kDesign) {}

    classlib::Level Init() override {
        const classlib::Level level = CodeFormWindow::Init();
        if (!Opened) return level;
        // The title says what the form does.
        if (Request == classlib::InsertRecord)
            window.setTitle(inLanguage("Adding a ZtA40 Record", "Voeg 'n ZtA40 Rekord by"));
        else if (Request == classlib::ChangeRecord)
            window.setTitle(inLanguage("Changing a ZtA40 Record", "Verander 'n ZtA40 Rekord"));
        else
            window.setTitle(inLanguage("View Record", "Bekyk Rekord"));
        return level;
    }
};

}  // namespace

void EditAuctions() {
    EditAuctionsWindow window;
    window.Run();
}

}  // namespace vlk06
