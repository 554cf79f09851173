// What the two lists of departed animals share (every departure, and the
// departures of one client): a list over the departure file joined to the
// animal, its sire and other files, on two tabs (the animals by code, and
// those of one left-herd reason, chosen with "Select a Left Herd Reason"),
// whose "&Edit" opens the departure's form.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/classlib/ViewJoin.h"
#include "shared/FileListWindow.h"

namespace vlk04 {

class DeparturesList : public shared::FileListWindow {
  protected:
    // `related`: the files the join reads, open while the window is.
    DeparturesList(std::string procedure, std::string title, std::span<const int> related);

    // The sheet with "&Animal Code" and "&Left Herd Code" (holding the reason
    // button); gives the first tab, where a list may keep a button of its own.
    int addTabs();
    // "&Edit" (tip `editTip`, none when empty) and the close button.
    void addEditButton(const char* editTip = "");
    void addCloseButton();
    // The view over the departure fields, the related files opened, and the
    // join over it that the list reads (its joins added by the caller).
    classlib::ViewJoin& joinDepartures(const std::vector<std::string>& fields);
    void CloseFiles() override;
    // The left-herd reason of the second tab, picked; the list read again.
    classlib::Level selectReason();

    std::unique_ptr<classlib::ViewJoin> join_;
    std::string leftHerdCode_;
    int sheet_ = 0, selectReason_ = 0, change_ = 0;

  private:
    std::span<const int> related_;
};

}  // namespace vlk04
