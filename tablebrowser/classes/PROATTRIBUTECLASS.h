// PROATTRIBUTECLASS: a small set of named text settings (name up to 30
// characters, value up to 255) kept for one purpose in "setting_" + name +
// ".xml" in a chosen folder, written back only when the settings changed.
// The table browser keeps its global settings in the set "browse" in the
// data-set folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tablebrowser/classes/PROQCLASS.h"
#include "tablebrowser/classes/RecordQueue.h"

namespace tablebrowser {

class PROATTRIBUTECLASS {
  public:
    virtual ~PROATTRIBUTECLASS() = default;

    virtual void ADD(std::string_view name, std::string_view value = {});
    // The window "Attributes" over the settings as stored; "Save" stores the
    // values the user gave and saves the set, "Cancel" keeps the file as it was.
    virtual void EDIT();
    virtual std::string FILENAME() const;
    // An empty folder means the running program's folder.
    virtual void INIT(std::string_view name, std::string_view folder = {});
    virtual void KILL();
    virtual void LOAD();
    virtual void SAVE();
    virtual void SET(std::string_view name, std::string_view value);
    virtual std::string VALUE(std::string_view name) const;
    // The settings in the queue viewer, titled with the file's name.
    virtual void VIEW();

    // The settings as rows (ATTRIBUTE, VALUE); null until first needed.
    const RecordQueue* attributes() const { return ATTRIBUTEQ.get(); }

    bool DEBUGON = false;
    std::string NAME;
    std::string SAVEPATH;
    std::unique_ptr<RecordQueue> ATTRIBUTEQ;
    std::uint64_t QUEUEHASH = 0;

  private:
    RecordQueue& queue();
    // Row of the setting (1-based), or 0.
    std::size_t find(std::string_view name) const;
    PROQCLASS files_;
};

}  // namespace tablebrowser
