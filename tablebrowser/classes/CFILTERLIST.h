// CFILTERLIST: the rows of a browse window's query-by-example filter as its
// panel keeps them (rows added, dropped from a list cell, deleted, each change
// keeping the last row the one that ends the filter) and the named queries
// kept in the settings file:
//   [<app>_<table>_QUERIES]  ENTRIES = names ever added, ENTRY_n = name n (blank once deleted)
//   [<app>_<table>_<name>]   Entries = rows, ENTRY_i = column,operator,value,connector
//                            (a part holding "," between "[" and "]")
// IFILTER is what the browse window uses of it.
//
// On a window the rows show in a list edited in place: the column, the
// operator and the connector are chosen in drop lists, the value typed.
// Insert (or a double click on an empty panel) adds rows at the end, each
// ended with a connector other than "DONE" opening the next; a double click
// edits the highlighted row; Delete removes it; a list cell dropped on the
// panel adds a row for its column and value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tablebrowser/classes/CFILTERBASE.h"

namespace rt {
class IniClass;
}
namespace classlib {
class WindowManager;
}

namespace tablebrowser {

class IFILTER {
  public:
    virtual ~IFILTER() = default;
    virtual void SAVE(std::string_view) = 0;
    virtual void SAVEAS(std::string_view) = 0;
    virtual std::uint8_t LOAD() = 0;
    // The filter text when the rows make one, else blank.
    virtual std::string GETFILTER() = 0;
    virtual void ADDCOL(std::string_view name, std::string_view nameInFilter, std::int32_t type,
                        std::string_view picture, std::uint8_t caseSensitive) = 0;
};

class CFILTERLIST : public CFILTERBASE, public IFILTER {
  public:
    CFILTERLIST();
    ~CFILTERLIST() override;

    std::string APPNAME, PROCNAME;  // the settings' section names: APPNAME + "_" + PROCNAME + ...
    std::string CURRENTQUERY;       // the query last loaded or saved
    std::string DEFAULTOPEONDROP;   // the operator of a dropped row
    std::string ASCINDICATOR = "[+]", DESCINDICATOR = "[-]";
    std::vector<std::string> COLQ;         // the column names offered
    std::vector<std::string> CONNECTOPEQ;  // the connectors offered
    rt::IniClass* INIMGR = nullptr;

    // The operator tables of the form in use (USESQL), the connectors, the
    // operator a dropped row gets.
    void INIT();
    // INIT, and the rows shown and edited in list control `list` of `window`
    // (its drops and keys handled); its cell editors are "?FilterCell" and
    // the drop list "?FilterCellDrop".
    void INIT(classlib::WindowManager& window, int list);
    void INITINI(rt::IniClass& settings) { INIMGR = &settings; }

    void ADDCOL(std::string_view name, std::string_view nameInFilter, std::int32_t type,
                std::string_view picture, std::uint8_t caseSensitive) override;
    std::string GETFILTER() override;
    void RESET() override;
    // Stores the rows under the current name (asked for when there is none).
    void SAVE(std::string_view = {}) override;
    // Stores the rows under a new name.
    void SAVEAS(std::string_view = {}) override;
    // "Query List": a saved query chosen replaces the rows; queries can be deleted there.
    std::uint8_t LOAD() override;
    // "Query Name": the name typed, blank when cancelled.
    void ASKQUERYNAME();

    // A list cell dropped on the panel: header + ";" + value, the header
    // perhaps carrying its sort mark. Unknown columns change nothing.
    std::uint8_t ONDROP(std::string_view dropText);
    // A key of the panel's list: a double click (or Ctrl+Enter), Insert or Delete.
    std::uint8_t ONALERTKEY(int key);
    // Whether a row of the panel is being edited.
    bool EDITING() const;
    // A row added at the end: the row before it goes on with "AND".
    void ADDROW(FilterRow row);
    // Row `row` (0-based) removed; when it ended the filter, the new last row ends it.
    void DELETEROW(std::size_t row);
    // After row `row` was changed: a row before the last that now ends the
    // filter drops the rows after it.
    void ROWCHANGED(std::size_t row);

  private:
    std::string listSection() const;
    std::string querySection(std::string_view name) const;
    // The saved names with their numbers n (ENTRY_n), each up to its first ",".
    std::vector<std::pair<std::string, int>> savedNames() const;
    void loadQuery(std::string_view name);
    void deleteQuery(std::string_view name, int number);
    friend class QueryListWindow;

    // The panel's list over the rows (none without a window).
    struct Panel;
    std::unique_ptr<Panel> panel_;
    friend class FilterPanelList;
    // The rows shown again in the panel as they are now.
    void showRows();
    // Rows added at the end, each edited in place as it starts.
    void addRows();
    // The end of a row's editing: the rows as the edit leaves them; `byEditor`
    // when a key in the row's cells ended it (then a row ended with a
    // connector that goes on opens the next).
    void editEnded(bool byEditor);
};

}  // namespace tablebrowser
