// The filter panel's drop-list cell editors: the column cell offers the
// declared columns (TCOLEDITCLASS), the operator cell the operators of the
// form in use by name only (TCOLOPECLASS), the connector cell the eight
// connectors (TCONNEDITCLASS). Each reads its queue as the cell opens, so a
// column declared later is offered too.
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/BrowseCells.h"
#include "platform/classlib/BrowseList.h"
#include "tablebrowser/classes/CFILTERBASE.h"

namespace tablebrowser {

class FilterDropEditor {
  public:
    virtual ~FilterDropEditor() = default;
    // Makes list column `column` of `list` a drop list over the queue.
    void CREATECONTROL(classlib::BrowseList& list, int column) {
        classlib::browseCells(list).dropLists[column] = [this] { return items(); };
    }

  protected:
    virtual classlib::DropItems items() const = 0;
    static classlib::DropItems named(const std::vector<std::string>& names) {
        classlib::DropItems out;
        for (const std::string& name : names) out.emplace_back(name, name);
        return out;
    }
};

class TCOLEDITCLASS : public FilterDropEditor {
  public:
    explicit TCOLEDITCLASS(const std::vector<std::string>& columns) : COLQ(columns) {}
    const std::vector<std::string>& COLQ;

  protected:
    classlib::DropItems items() const override { return named(COLQ); }
};

class TCOLOPECLASS : public FilterDropEditor {
  public:
    // The owner's operator queue, which its INIT chooses.
    explicit TCOLOPECLASS(const std::vector<FilterOperator>* const& operators) : COLOPEQ(operators) {}
    const std::vector<FilterOperator>* const& COLOPEQ;

  protected:
    classlib::DropItems items() const override {
        classlib::DropItems out;
        if (COLOPEQ)
            for (const FilterOperator& op : *COLOPEQ) out.emplace_back(op.OPERATORUSER, op.OPERATORUSER);
        return out;
    }
};

class TCONNEDITCLASS : public FilterDropEditor {
  public:
    explicit TCONNEDITCLASS(const std::vector<std::string>& connectors) : CONNOPEQ(connectors) {}
    const std::vector<std::string>& CONNOPEQ;

  protected:
    classlib::DropItems items() const override { return named(CONNOPEQ); }
};

}  // namespace tablebrowser
