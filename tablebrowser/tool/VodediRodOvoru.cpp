// VodediRodOvoru: the list of the system's tables (label, prefix, driver,
// number of columns, description). Typing part of a label finds it; Browse,
// Enter or a double-click opens it in its browse window on this thread. The
// window remembers the table opened last and selects it again next time.
//
// Opening it reads no data file: the run-time dictionary is registered anew,
// the alias files and the tables without a key are left out of the list, and
// every listed table gets a browse object with its browse key and its links
// to the tables related to it; a table's files are opened only when it is
// browsed. The browser's global settings live in "setting_browse.xml" in the
// data-set folder, written only when a setting was missing.
#include "tablebrowser/tool/VodediRodOvoru.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/PROATTRIBUTECLASS.h"
#include "tablebrowser/classes/PRODICTIONARYCLASS.h"
#include "tablebrowser/classes/PROONETIMEPASSWORDCLASS.h"
#include "tablebrowser/classes/TypeAhead.h"
#include "tablebrowser/classes/ZEDUZIRIDAZIVA.h"
#include "tablebrowser/tool/RegisterDictionary.h"
#include "tablebrowser/tool/TableBrowserLinks.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
namespace Key = classlib::Key;
using classlib::Level;

constexpr std::string_view kLastTableSection = "PreviousBrowseTable";
constexpr std::string_view kLastTableEntry = "vlk01_VodediRodOvoru";

// The browser's global settings and the values a missing one gets.
constexpr std::pair<std::string_view, std::string_view> kBrowseSettings[] = {
    {"CSVSeparator", ""},  {"DisableColumns", ""}, {"FilterMethod", "1"},    {"AskProcedure", "1"},
    {"ArrowAction", "24"}, {"DeleteAction", "1"},  {"EnterAction", "0"},     {"FocusLossAction", "0"},
    {"TabAction", "0"},    {"EIPInsert", "0"},
};

// Second views of another table's file; the table they view stays listed.
constexpr std::string_view kAliasLabels[] = {
    "ZtB91S", "ZtB91D", "ZtB92S",  "ZtB92D",   "ZtB16L", "ZtP10CV", "ZtP10S",
    "ZtP10CVS", "ZtP10Dam", "ZtS20O", "ZtS10A", "ZtU10A", "ZtC10S", "ZtC10Dam",
    "ZtC10MD", "ZtC10MS", "ZtC10AI", "ZtC10SP", "ZtC10CVS", "ZtC10CV", "ZtC10A",
};

struct FileRow {
    std::int32_t no = 0;
    std::string label, prefix, driver;
    std::int32_t columns = 0;
    std::string description;
};

class VodediRodOvoruWindow : public classlib::WindowManager {
  public:
    VodediRodOvoruWindow() : WindowManager("VodediRodOvoru", "Browse Any Dictionary Table") {
        StyleKind = 4;
        KeepPosition = false;
        UseFontAdapter = false;
        window.add(ControlType::Panel, "?PANEL1");
        list_ = window.add(ControlType::List, "?FILEQ");
        window.setFormat(list_,
                         "18L(2)|M~#~@s4@140L(2)|M~File~@s64@60L(2)|M~Prefix~@s15@70L(2)|M~Driver~@s30@"
                         "36C(2)|M~Columns~@n8@320L(2)|M~Description~@s80@");
        search_ = window.add(ControlType::String, "?SEARCHSTR");
        window[search_].picture = "@s80";
        browse_ = window.add(ControlType::Button, "?BROWSEBUTTON", "Browse");
        searchPrompt_ = window.add(ControlType::Prompt, "?PROMPT:SEARCH", "Search:");
        close_ = window.add(ControlType::Button, "?CLOSE", "Close");
        SetCloseControl(close_);
        window.setDefaultButton(browse_);
        typeAhead_ = std::make_unique<TypeAhead>(window, list_, search_, searchPrompt_, browse_);
        window.setUse(search_, classlib::UseBinding::of(typeAhead_->text()));
        // The tool builds the lock, with no keys: nothing in this system asks it.
        lock_.RANDOMMIN = 10000;
        lock_.RANDOMMAX = 99999;
    }

    Level Init() override {
        named_ = vlk01::sharedErrors();
        if (named_) named_->setProcedureName("VodediRodOvoru");
        settings_.INIT("browse", rt::currentFolder().string());
        settings_.LOAD();
        for (const auto& [name, value] : kBrowseSettings) settings_.ADD(name, value);
        settings_.SAVE();

        dictionary_.SETFILEDEFQ(fileDefQ_);
        RegisterDictionary(dictionary_);
        for (const std::string_view alias : kAliasLabels) {
            for (auto it = fileDefQ_.begin(); it != fileDefQ_.end(); ++it)
                if (it->FILENAME == alias) {
                    fileDefQ_.erase(it);
                    break;
                }
        }
        for (std::size_t i = 0; i < fileDefQ_.size(); ++i) {
            const FILEDEFQTYPE& file = fileDefQ_[i];
            std::int32_t columns = 0;
            for (const auto& field : *file.FIELDQ) columns += field.columns();
            rows_.push_back({static_cast<std::int32_t>(i + 1), file.FILENAME, file.FILEPREFIX, file.FILEDRIVER,
                             columns, file.FILEDESCRIPTION});
        }
        prepareBrowsers();
        showRows();

        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        typeAhead_->alertKeys();
        window.disable(searchPrompt_);

        if (rt::IniClass* settings = vlk01::sharedSettings()) {
            lastTable_ = settings->tryFetch(kLastTableSection, kLastTableEntry);
            const std::string wanted = rt::clip(lastTable_);
            if (!wanted.empty())
                for (std::size_t i = 0; i < rows_.size(); ++i)
                    if (rt::equalNoCase(rt::clip(rows_[i].label), wanted)) {
                        restoreRow_ = static_cast<int>(i + 1);
                        break;
                    }
        }
        return level;
    }

    Level TakeWindowEvent() override {
        const Level level = WindowManager::TakeWindowEvent();
        if (window.event() == classlib::Event::OpenWindow) {
            window[list_].lineHeight = 10;
            if (rows_.empty()) {
                rt::message(said("No files to Browse"), said("Browse Any Table"), rt::Icon::Information);
                CloseWith(classlib::RequestCompleted);
                return Level::Benign;
            }
            window.setSelection(list_, restoreRow_ ? restoreRow_ : 1);
        }
        return level;
    }

    Level TakeFieldEvent() override {
        if (window.field() == list_ && window.event() == classlib::Event::AlertKey) typedKey(window.keyCode());
        return WindowManager::TakeFieldEvent();
    }

    Level TakeNewSelection() override {
        const Level level = WindowManager::TakeNewSelection();
        if (window.field() == list_) typeAhead_->newSelection(window.keyCode());
        return level;
    }

    Level TakeAccepted() override {
        if (window.field() == browse_) openSelected();
        return WindowManager::TakeAccepted();
    }

    Level Kill() override {
        const Level level = WindowManager::Kill();
        if (named_) std::exchange(named_, nullptr)->setProcedureName();  // the name Init gave the error object
        if (level != Level::Benign) return level;
        PRODICTIONARYCLASS::FREEFILEDEFQ(fileDefQ_);
        settings_.KILL();
        if (!rt::clip(lastTable_).empty())
            if (rt::IniClass* settings = vlk01::sharedSettings())
                settings->update(kLastTableSection, kLastTableEntry, rt::clip(lastTable_));
        return level;
    }

  private:
    rt::ErrorClass* named_ = nullptr;

    void showRows() {
        std::vector<classlib::ListRow> shown;
        for (const FileRow& row : rows_)
            shown.push_back(classlib::ListRow{{std::to_string(row.no), row.label, row.prefix, row.driver,
                                               std::to_string(row.columns), row.description}});
        window.setRows(list_, std::move(shown));
    }

    // The rows of the tables without a key leave the list (the others keep their numbers).
    void prepareBrowsers() {
        for (const TableSetUp& table : tableSetUps(fileDefQ_))
            if (table.browseKey < 0)
                std::erase_if(rows_, [&](const FileRow& row) { return row.label == table.label; });
        browsers_ = prepareBrowseObjects(dictionary_, browserList_, &settings_);
    }

    void typedKey(int key) {
        std::vector<std::string> labels;
        for (const FileRow& row : rows_) labels.push_back(row.label);
        typeAhead_->key(key, labels);
    }

    void openSelected() {
        const int selected = window[list_].selection;
        if (selected < 1 || selected > static_cast<int>(rows_.size())) {
            if (!rows_.empty()) window.setSelection(list_, 1);
            return;
        }
        const FileRow& row = rows_[static_cast<std::size_t>(selected - 1)];
        lastTable_ = row.label;
        for (const auto& entry : browserList_)
            if (entry.BROWSERFILENAME == rt::clip(row.label)) {
                entry.BROWSER->BROWSE();
                break;
            }
        window.setSelection(list_, selected);
    }

    PRODICTIONARYCLASS dictionary_;
    FileDefQueue fileDefQ_;
    PROATTRIBUTECLASS settings_;
    PROONETIMEPASSWORDCLASS lock_;
    BrowserListQueue browserList_;
    BrowseObjects browsers_;
    std::vector<FileRow> rows_;
    std::unique_ptr<TypeAhead> typeAhead_;
    std::string lastTable_;
    int restoreRow_ = 0;
    int list_ = 0, search_ = 0, browse_ = 0, searchPrompt_ = 0, close_ = 0;
};

}  // namespace

void VodediRodOvoru() {
    VodediRodOvoruWindow window;
    window.Run();
}

}  // namespace tablebrowser
