// Clients: the buyers of the herd's animals, listed with the highlighted
// client's address beside the list, maintained through EditClients and
// picked by the departure forms. The client file's rules carry a changed
// code into the departed animals and keep a client they still name.
#include "codetables/CodeForm.h"
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowRequests.h"
#include "register/Vlk04.h"

namespace vlk04 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Shows the client table in a list with a panel of address fields beside it, and opens a list of
// animals for the highlighted client. Clients() builds its window from a static design, and that
// design names EditClients as the form for a row. The panel strings are bound to the C30 record
// buffer, so they show whichever record the list last put there. Events go to the base window
// first, and then follow() redraws the panel from the buffer.
constexpr const char* kClientsAnimals = "ClientsAnimals";

class ClientsWindow : public vlk02::CodeTableWindow {
  public:
    explicit ClientsWindow(const vlk02::CodeTableDesign& design) : CodeTableWindow(design) {
        static const char* const panel[][2] = {
            {"C30:ADD1", "Address 1 .:"},      {"C30:ADD2", "Address 2 .:"}, {"C30:POSTCODE", "P-Code .:"},
            {"C30:TELEPHONE", "Telephone .:"}, {"C30:FAX", "Fax .:"},        {"C30:EMAIL", "eMail .:"},
            {"C30:CELLNUMBER", "Cell .:"}};
        for (const auto& [field, prompt] : panel) {
            window.add(ControlType::Prompt, std::string("?") + field + ":Prompt", prompt);
            const int id = window.add(ControlType::String, std::string("?") + field);
            window.setUse(id, vlk02::fieldBinding(field));
        }
        animals_ = window.add(ControlType::Button, "?Animals", "Animals");
        window[animals_].tip = "List of animals bought";
    }
    Level Init() override {
        const Level level = CodeTableWindow::Init();
        // A window that did not open has no list to ask about, so the steps below are skipped.
        if (!Opened) return level;
        if (list().SelectMode()) window.hide(animals_);
        follow();
        return level;
    }
    Level TakeEvent() override {
        // The base handles the event first, so a moved highlight has already reached the record
        // buffer when follow() redraws the panel.
        const Level level = CodeTableWindow::TakeEvent();
        follow();
        return level;
    }
    Level TakeAccepted() override {
        if (window.field() != animals_) return CodeTableWindow::TakeAccepted();
        // The request is saved and zeroed so that the called procedure does not take this window's
        // own request for its own, and it is put back afterwards. ClientsAnimals reads its client
        // from the C30 buffer, which holds the highlighted row.
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = 0;
        classlib::callProcedure(kClientsAnimals);
        classlib::GlobalRequest() = request;
        list().ResetFromBuffer();
        window.select(list_);
        return Level::Benign;
    }

  private:
    // The panel shows the highlighted client, whose record the list keeps in the buffer.
    void follow() {
        // With no rows there is no client to pass on, so the button is disabled, as it is when the
        // procedure is not registered.
        const bool rows = browse_ && !browse_->Page().empty();
        window.disable(animals_, !rows || list().SelectMode() || !classlib::isRegistered(kClientsAnimals));
        window.display();
    }
    int animals_ = 0;
};

}  // namespace

void EditClients() {
    static const vlk02::CodeFormDesign design{
        .procedure = "EditClients",
        .file = dict::file::ZTC30,
        .title = "Edit Clients",
        .fields = {{"C30:CLIENTCODE", "&Code .:", "@s4", "", true},
                   {"C30:NAME", "&Name .:", "@s40"},
                   {"C30:ADD1", "Address &1 .:", "@s25"},
                   {"C30:ADD2", "Address &2 .:", "@s25"},
                   {"C30:POSTCODE", "&Post Code .:", "@s4"},
                   {"C30:TELEPHONE", "&Telephone .:", "@s15"},
                   {"C30:FAX", "&Fax .:", "@s15"},
                   {"C30:EMAIL", "&e Mail .:", "@s64"},
                   {"C30:CELLNUMBER", "Cell .:", "@s25"}},
    };
    vlk02::runCodeForm(design);
}

void Clients() {
    static const vlk02::CodeTableDesign design{
        .procedure = "Clients",
        .file = dict::file::ZTC30,
        .title = "Edit Clients",
        .columns = {{"C30:CLIENTCODE"}, {"C30:NAME"}},
        .format = "24L(2)|M~Code~@s4@160L(2)|M~Name~@s40@",
        .tabs = {{"", {"C30:CLIENTCODE"}}},
        .deleting = vlk02::CodeTableDelete::Confirmed,
        .openRelated = true,
        .form = EditClients,
    };
    // The window class is used here in place of runCodeTable because it adds the panel and the
    // button.
    ClientsWindow window(design);
    window.Run();
}

}  // namespace vlk04
