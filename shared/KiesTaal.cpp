// KIESTAAL: the language-choice window. It is labelled in the language of
// the highlighted row, from that language's own captions in the language
// file, so each user reads it in the language he is about to choose.
#include "platform/classlib/WindowManager.h"
#include "shared/ProTaalClass.h"

namespace shared {

namespace {

using classlib::ControlType;
using classlib::Level;

// Row n of the list is languages_[n - 1]: Init fills both in one order, and highlighted() turns
// the selected row back into its language. Moving the highlight relabels the window only; the
// language in force changes when the choose button is accepted.
class KiesTaalWindow : public classlib::WindowManager {
  public:
    KiesTaalWindow() : WindowManager("KIESTAAL", "Kies Taal") {
        sheet_ = window.add(ControlType::Sheet, "?Sheet1");
        tab_ = window.add(ControlType::Tab, "?Tab1", "Taal", sheet_);
        list_ = window.add(ControlType::List, "?TaalLys", {}, tab_);
        window.setFormat(list_, "80L(2)|M~Taal~@s25@");
        choose_ = window.add(ControlType::Button, "?Kies", "&Kies");
        close_ = window.add(ControlType::Button, "?Klaar", "Klaar");
        help_ = window.add(ControlType::Button, "?Help", "Help");
        window.setDefaultButton(choose_);
        SetCloseControl(close_);
        KeepPosition = false;
    }

    Level Init() override {
        languages_ = languageChoices();
        const int current = PROTAALCLASS().GETTAALNO();
        std::vector<classlib::ListRow> rows;
        // Selections count from 1, and 0 means no row. The first row is the fallback when the
        // current language is not in the list; if it is the second entry, i is 1 and row 2 is
        // highlighted.
        int highlighted = languages_.empty() ? 0 : 1;
        for (std::size_t i = 0; i < languages_.size(); ++i) {
            rows.push_back(classlib::ListRow{{languages_[i].name}});
            if (languages_[i].no == current) highlighted = static_cast<int>(i + 1);
        }
        window.setRows(list_, std::move(rows));
        window.setSelection(list_, highlighted);
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        window.disable(help_);  // no help files ship
        window.disable(choose_, languages_.empty());
        relabel();
        return level;
    }

    Level TakeNewSelection() override {
        if (window.field() == list_) relabel();
        return WindowManager::TakeNewSelection();
    }

    Level TakeAccepted() override {
        // Accepting the list is passed on to the choose button, so the language is set in one
        // place only.
        if (window.field() == list_) {
            window.post(classlib::Event::Accepted, choose_);
        } else if (window.field() == choose_) {
            // With no row highlighted the window still closes as completed, but the language is
            // left alone.
            if (const LanguageChoice* language = highlighted()) PROTAALCLASS().STELTAAL(language->no);
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // Null when no valid row is selected. The pointer leads into languages_, which is filled once
    // in Init and not changed afterwards.
    const LanguageChoice* highlighted() const {
        const int row = window[list_].selection;
        if (row < 1 || row > static_cast<int>(languages_.size())) return nullptr;
        return &languages_[static_cast<std::size_t>(row - 1)];
    }

    void relabel() {
        const LanguageChoice* language = highlighted();
        if (!language) return;
        window.setTitle(language->title);
        // The heading is swapped inside the list's present format, so each call replaces the
        // caption the last one put there. In the starting format the marks stand at 8 and 13, so
        // the 4 characters from 9 are replaced. Without a first mark, open + 1 wraps round to 0
        // and the second search finds nothing either.
        std::string format = window[list_].formatText;
        if (const auto open = format.find('~'), close = format.find('~', open + 1);
            open != std::string::npos && close != std::string::npos) {
            format.replace(open + 1, close - open - 1, language->heading);
            try {
                window.setFormat(list_, format);
            } catch (const std::exception&) {
                // A caption that breaks the format leaves the heading as it was.
            }
        }
        window.setText(tab_, language->heading);
        window.setText(choose_, language->chooseButton);
        window.setText(close_, language->closeButton);
        window.setText(help_, language->helpButton);
    }

    std::vector<LanguageChoice> languages_;
    int sheet_ = 0, tab_ = 0, list_ = 0, choose_ = 0, close_ = 0, help_ = 0;
};

}  // namespace

void PROTAALCLASS::KIESTAAL() {
    KiesTaalWindow window;
    window.Run();
}

}  // namespace shared
