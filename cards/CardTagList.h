// The card set-up windows' tag list: one row per listed animal in the
// thread's work file ZTW50 (W50:BREDNUMBER the tag, W50:BREEDINGDATE 1 for an
// animal that has left the herd), Toggle One or a double click for the
// highlighted row, Select All and Clear All, each change written at once;
// Print keeps only the tagged rows (deleted in one transaction) and, when
// any are left, prints the cards. The work file is emptied on every way out,
// so no tagged rows are left for the next window that uses it.
#pragma once

#include <string>
#include <vector>

#include "shared/WorkFileTagList.h"

namespace vlk3a {

class CardTagList : public shared::WorkFileTagList {
  public:
    // `bulls`: the bull list — code and name columns, a "Load Bulls" button
    // that fills it (pressed once as the window opens) in place of the
    // animals read at opening.
    CardTagList(std::string procedure, std::string title, bool bulls = false);

    classlib::Level Init() override;
    classlib::Level TakeEvent() override;
    classlib::Level TakeAccepted() override;
    void OpenFiles() override;
    void CloseFiles() override;

  protected:
    // Whether the animal in the ZTC10 buffer gets a row.
    virtual bool Listed() { return true; }
    // The option boxes' enabling, after opening and after each click.
    virtual void EnableOptions() {}
    // Prints the cards of the rows left in ZTW50.
    virtual void PrintCards() = 0;
    // A check box of the card options on `value`: `ticked` when ticked, 0 when not.
    int OptionBox(const std::string& equate, const std::string& text, int& value, const std::string& ticked);
    // The options' enabling: each ticked box disables the boxes it excludes,
    // the rules applied in table order; a disabled box keeps its value.
    struct OptionRule {
        int box;
        bool ticked;
        std::vector<int> disables;
    };
    void ApplyOptionRules(const std::vector<OptionRule>& rules);

    int print_ = 0, cancel_ = 0;

  private:
    bool bulls_ = false;
    bool loaded_ = false;
    int loadBulls_ = 0;
    void fill();
    void printTagged();

    std::vector<int> options_;
};

}  // namespace vlk3a
