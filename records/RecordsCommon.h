// Small pieces the breeding, calving and weighing windows share: look-ups
// through the procedure registry, keyed fetches by label, bilingual message
// pairs, and the inbreeding check the breeding forms run on a bull.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Vlk01.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "shared/ChosenOrderBrowse.h"
#include "shared/RecordFetch.h"

namespace classlib {
class Window;
}

namespace vlk05 {

// Runs the picker registered under `procedure` as a look-up: the caller's
// request kept, RequestSelect meanwhile. True when a choice was made; a
// picker that is not registered takes the cancelled path.
bool pickRegistered(std::string_view procedure);
// The same for a picker of the shared services, called as a function.
bool pickShared(void (*picker)());

using shared::fetchBy;
using shared::rolledBack;

// Adds the dam's weighing of `date` with the given mass, condition score and
// hip height unless she has one that day, then works her mass summary out
// again. False when the add failed: the caller rolls its transaction back.
bool addDamWeighingOfTheDay(const dict::ZTC10ARecord& dam, decltype(dict::ZTM10Record::RECORDDATE) date,
                            decltype(dict::ZTM10Record::MASS) mass,
                            decltype(dict::ZTM10Record::CONDITIONSCORE) conditionScore,
                            decltype(dict::ZTM10Record::SHOULDERHEIGHT) hipHeight);

// Shows `read` of `total` records as a percentage in the progress control
// whose use variable is `percent`, redrawn only when the figure changes.
void showPercent(classlib::Window& window, int control, int& percent, long read, long total);
// Disables (or enables) a group of the window with every control inside it.
void disableWithContents(classlib::Window& window, int group, bool disabled = true);
// Commits the thread's transaction: 0, or the commit's error.
int commitWrites();

using shared::ChosenOrderBrowse;

// The cow list of the breeding and calving hubs: the sheet with its tabs
// ("&Code" holding the code entry, "&Name", a hidden number tab and "BG")
// and the list of the cows' codes and names.
struct CowListControls {
    int sheet = 0, code = 0, list = 0;
};
CowListControls addCowList(classlib::Window& window, std::string& codeText);

// The order a hub's cow list takes from its selected tab: the name, number
// and group tabs their own, the code tab the number order while the herd
// sorts by number and the history-code order otherwise. Each hub gives its
// order numbers for the four.
struct CowOrders {
    int history = 0, name = 0, number = 0, group = 0;
};
int cowOrder(const classlib::Window& window, int sheet, const CowOrders& orders);
// The hub's cow list over `cows`, a view whose first fields are the cow's
// code, name, code text, code number, group and history code: the code and
// name columns, the four sort orders numbered as `orders` says (from 1), the
// order and its filter (`filters`, by order number) chosen from the selected
// tab each time the list is read (a new tab from its start), the tabs and the
// code entry as its locator.
std::unique_ptr<ChosenOrderBrowse> cowBrowse(classlib::WindowManager& hub, const CowListControls& controls,
                                             classlib::RelationManagerView& cows, const CowOrders& orders,
                                             const char* const* filters);
// The cow with the code typed into `entry` (its variable `codeText`)
// highlighted in `cows`, the list's start when no cow has it; the cursor
// back in the list.
void jumpToCow(classlib::WindowManager& hub, classlib::BrowseList& cows, int entry, int list,
               const std::string& codeText);

// Reads the birth group `code` into the ZTG10 buffer; false (buffer cleared)
// when there is none.
bool readBirthGroup(std::string_view code);
// The performance-testing windows' "Birth &Group .:" entry over `code`
// (three characters, upper case), its look-up button and the string beside
// it that shows the group's description.
struct BirthGroupControls {
    int entry = 0, lookup = 0, description = 0;
};
BirthGroupControls addBirthGroupEntry(classlib::Window& window, std::string& code);

// A picker of another library as a window's update procedure: called
// through the registry, cancelled while it is not registered.
std::function<void()> registeredPicker(const char* procedure);

// Each of the cow's cycle records of `lactation`, in date order.
void forEachCycle(std::uint32_t cow, std::uint16_t lactation,
                  const std::function<void(const dict::ZTA10Record&)>& take);

// A view over the labelled fields of `file` through its relation manager.
std::unique_ptr<classlib::RelationManagerView> fileView(int file, const std::vector<std::string>& fields);

// The highlighted row of `list` into the record buffers of `source`; false
// (buffers cleared) when the list has none.
bool loadHighlightedRow(classlib::BrowseList& list, classlib::ViewSource& source);

// A service's days since the cow's last service or calving: a count that
// does not fit (a service dated before it) is 0, never wrapped.
std::uint16_t cycleDays(std::int64_t days);

// Looks a code up in its code file: the code into the field `codeField`
// ("PREFIX:NAME") of the thread's buffer, then fetchBy `key`.
bool fetchCode(dict::FileAccessClass& file, std::string_view key, std::string_view codeField,
               std::string_view code);
// The plain value text of the field "PREFIX:NAME" in the file's buffer.
std::string bufferText(dict::FileAccessClass& file, std::string_view field);

// The drop lists of a form that are filled from data files: each shows one
// field of its file's records and stores another in the control's variable.
class FileDropLists {
  public:
    // A drop list `control` over the labelled `fields` of `file` in `order`
    // (empty: file order), limited to `range`; it shows field `text` and
    // stores field `value` (indexes into `fields`).
    void add(int control, int file, const std::vector<std::string>& fields, classlib::SortOrder order = {},
             std::vector<std::string> range = {}, int text = 1, int value = 0);
    // Fills every drop list from its file (once the files are open).
    void fill(classlib::Window& window);
    void clear() { drops_.clear(); }

  private:
    struct Drop {
        int control = 0;
        std::unique_ptr<classlib::RelationManagerView> view;
        int text = 1, value = 0;
    };
    std::vector<Drop> drops_;
};

// The English text, or the Afrikaans one while the language in force is 2.
std::string_view inLanguage(std::string_view english, std::string_view afrikaans);

// The calf form as the calving form runs it: the number of the animal
// record its OK created, 0 when it created none.
std::uint32_t editCalfRecord();

// Compares the bull with this code (read through ZTC10S) with the ancestry of
// the cow in the ZTC10 buffer and warns when he is her sire or a grandsire.
// True when it showed a warning.
bool inbreedingCheck(std::string_view bullCode);

}  // namespace vlk05
