#include "platform/login/AccessRightsWindow.h"

#include "platform/login/WindowParts.h"

namespace login {

using classlib::ControlType;
using classlib::Level;

AccessRightsWindow::AccessRightsWindow(const AccessEditRequest& request)
    : WindowManager("AccessRightsWindow",
                    std::string(inLanguage(request.language, "Access Rights - ", "Toegangsregte - ")) +
                        request.procedure),
      original_(request.users),
      entries_(request.users) {
    const Language language = request.language;
    users_ = window.add(ControlType::List, "?Users");
    window.setFormat(users_, "80L(2)|~" + std::string(inLanguage(language, "Login name", "Aanmeldnaam")) +
                                 "~@s32@120L(2)|~" + std::string(inLanguage(language, "Name", "Naam")) +
                                 "~@s64@60L(2)~" + std::string(inLanguage(language, "Status", "Status")) +
                                 "~@s20@");
    std::vector<classlib::ListRow> rows;
    for (const auto& entry : entries_) {
        std::string status;
        if (entry.supervisor) status = inLanguage(language, "Supervisor", "Toesighouer");
        if (entry.disabled) status = inLanguage(language, "Disabled", "Gedeaktiveer");
        rows.push_back({{entry.loginName, entry.displayName, status}});
    }
    window.setRows(users_, std::move(rows));

    // One check box per named place; unnamed places keep their value untouched.
    for (std::size_t place = 0; place < request.rightNames.size(); ++place) {
        if (request.rightNames[place].empty()) continue;
        const int check =
            window.add(ControlType::Check, "?Right:" + std::to_string(place + 1), request.rightNames[place]);
        window.setUse(check, classlib::UseBinding::custom(
                                 [this, place] {
                                     const AccessEntry* entry = highlighted();
                                     const bool granted =
                                         entry && (entry->supervisor || (place < entry->access.size() &&
                                                                         entry->access[place] == '1'));
                                     return std::string(granted ? "1" : "0");
                                 },
                                 [this, place](std::string_view value) {
                                     AccessEntry* entry = highlighted();
                                     if (!entry || entry->supervisor) return true;
                                     if (entry->access.size() <= place) entry->access.resize(place + 1, '0');
                                     entry->access[place] = value == "1" ? '1' : '0';
                                     return true;
                                 }));
        rightChecks_.push_back(check);
    }
    windowparts::addButtons(*this, language);
    windowparts::applyFont(window, request.font);
}

AccessEntry* AccessRightsWindow::highlighted() {
    const int row = window[users_].selection;
    if (row < 1 || row > static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<std::size_t>(row - 1)];
}

void AccessRightsWindow::showHighlighted() {
    const AccessEntry* entry = highlighted();
    for (const int check : rightChecks_) window.disable(check, !entry || entry->supervisor);
    window.display();
}

Level AccessRightsWindow::Init() {
    const Level level = WindowManager::Init();
    showHighlighted();
    window.select(users_);
    return level;
}

Level AccessRightsWindow::TakeNewSelection() {
    if (window.field() == users_) showHighlighted();
    return WindowManager::TakeNewSelection();
}

std::optional<std::vector<AccessEntry>> AccessRightsWindow::changes() const {
    if (Response != classlib::RequestCompleted) return std::nullopt;
    std::vector<AccessEntry> changed;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].access != original_[i].access) changed.push_back(entries_[i]);
    return changed;
}

}  // namespace login
