// ZEDUZIRIDAZIVA: the generic browser of one data file. The table browser
// makes one per table when it opens, tells it the table's browse key and
// field entries, gives it its related-table links, and opens its "Browse:"
// window with BROWSE. Nothing is opened or read before BROWSE.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tablebrowser/classes/PROATTRIBUTECLASS.h"
#include "tablebrowser/classes/PRODICTIONARYCLASS.h"

namespace tablebrowser {

class ZEDUZIRIDAZIVA;

// One entry of the table browser's list of tables: label and browse object.
struct BROWSERLISTQTYPE {
    std::string BROWSERFILENAME;  // 80
    ZEDUZIRIDAZIVA* BROWSER = nullptr;
};
using BrowserListQueue = std::vector<BROWSERLISTQTYPE>;
// Adds an entry in label order (by character code).
void addToBrowserList(BrowserListQueue& list, std::string_view label, ZEDUZIRIDAZIVA& browser);

// A link to a related table: "1:MANY" to the children of this table's row,
// "MANY:1" to its parent.
struct RelatedBrowser {
    std::string RELATEDFILENAME;   // 80
    std::string FILERELATIONTYPE;  // "1:MANY" or "MANY:1"
    std::string FILEKEYFIELD;      // this table's link fields, "B16a:BreedCode,B16a:BullGeneration"
    std::string FILEKEYFIELDLINK;  // the related table's, paired by position
    int FILEKEY = -1;              // key index in this table's declaration
    int KEYFIELD = -1;             // field index of this table's first link field
    int RELATIONKEY = -1;          // key index in the related table's declaration
    int LOCATORFIELD = -1;         // field index of the related table's first link field
    ZEDUZIRIDAZIVA* BROWSER = nullptr;
    std::string FILTER;  // 1024: the related rows of this table's row, as an expression
};

class ZEDUZIRIDAZIVA {
  public:
    // The export separator starts as the program locale's list separator (a
    // program setting, never the machine's locale, so exports are the same
    // everywhere); "," when blank.
    ZEDUZIRIDAZIVA();
    explicit ZEDUZIRIDAZIVA(std::string_view listSeparator);
    virtual ~ZEDUZIRIDAZIVA() = default;

    // `file` is the dictionary's file index, `key` the browse key and
    // `locatorField` the key's first component (indexes in its declaration).
    void INIT(std::string_view label, int file, int key, int locatorField, const FieldDefQueue* fieldDefQ,
              std::string_view prefix, BrowserListQueue* browserList, PROATTRIBUTECLASS* settings);
    void ADDRELATEDBROWSER(std::string_view relatedLabel, std::string_view kind, std::string_view fileFields,
                           std::string_view relatedFields, int fileKey, int keyField, int relationKey,
                           int locatorField, ZEDUZIRIDAZIVA* browser);
    // Opens the table's window on this thread and returns when it closes.
    virtual void BROWSE(std::string_view filter = {}, int key = -1, int locatorField = -1,
                        std::string_view value = {});
    // The registered type of a field ("C10:SEX" matched without regard to case), "" when unknown.
    std::string FIELDTYPE(std::string_view label) const;

    bool initialized() const { return file_ >= 0; }
    int file() const { return file_; }
    int browseKey() const { return BROWSEKEY; }
    const std::vector<RelatedBrowser>& relatedBrowsers() const { return RELATEDBROWSERQ; }

    // Options, as the browse window reads them each time it opens.
    std::uint8_t OPENMAXIMIZED = 0;
    std::uint8_t GRIDON = 0;
    std::uint8_t COLUMNSORTING = 0;
    std::uint8_t COLUMNWARNING = 0;
    std::int32_t LINEHEIGHT = 0;
    std::int32_t COLUMNWIDTH = 60;
    std::uint8_t ALLOWINSERT = 0;
    std::uint8_t ALLOWCHANGE = 1;
    std::uint8_t ALLOWDELETE = 0;
    std::int32_t FILELOADEDMAX = 0;
    std::uint8_t CONFIRMSAVE = 1;
    std::uint8_t CASCADEUPDATES = 0;
    std::uint8_t DEBUGON = 0;
    std::uint8_t DEBUGOUTPUTON = 0;
    std::uint8_t FIXEDCOLNO = 1;
    std::int32_t RECORDSPERUPDATE = 2500;
    std::string CSVSEPARATOR = ",";

    std::string FILELABEL;
    std::string FILEPREFIX;
    int BROWSEKEY = -1;
    int LOCATORFIELD = -1;
    bool ISPRIMARYKEY = false;
    std::string KEYSORTCOMPONENTS;
    const FieldDefQueue* FIELDDEFQ = nullptr;
    BrowserListQueue* BROWSERLISTQ = nullptr;
    PROATTRIBUTECLASS* BROWSEATTRIBUTE = nullptr;

  protected:
    std::vector<RelatedBrowser> RELATEDBROWSERQ;
    int file_ = -1;
};

}  // namespace tablebrowser
