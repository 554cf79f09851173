// PRODICTIONARYCLASS: the table browser's run-time dictionary, one entry per
// data file with its own list of field entries. The caller owns the file list
// and hands it over with SETFILEDEFQ; ADDFILE appends a file and makes it the
// current one, ADDFIELD appends to the current file, SETTOFIELDQ finds a file
// by its exact label (case counts).
//
// BUILDKEYQ lists a file's keys with their components; the tokens are names
// that stand for expressions in a text (PRODICTIONARYCLASSKeys.cpp).
//
// Texts are kept cut to their widths, without trailing blanks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Declaration.h"

namespace tablebrowser {

struct FIELDDEFQTYPE {
    std::string FIELDNAME;         // 64, without prefix
    std::string FIELDDESCRIPTION;  // 80
    std::string FIELDTYPE;         // 15, "STRING", "ULONG" …
    std::string FIELDPICTURE;      // 30
    std::string EXTERNALNAME;      // 64
    std::int32_t DIM1 = 0, DIM2 = 0, DIM3 = 0, DIM4 = 0;

    // 1, or the product of the dimensions up to the first 0.
    std::int32_t columns() const;
};
using FieldDefQueue = std::vector<FIELDDEFQTYPE>;

struct FILEDEFQTYPE {
    std::string FILENAME;         // 64, the label as registered ("ZtC10")
    std::string FILEDESCRIPTION;  // 80
    std::string FILEPREFIX;       // 15
    std::string FILEDRIVER;       // 30
    std::shared_ptr<FieldDefQueue> FIELDQ;
};
using FileDefQueue = std::vector<FILEDEFQTYPE>;

// A name the expression editor offers and the expression it stands for
// ("AnimalNumber" for "C10:ANIMALNUMBER").
struct TokenRow {
    std::string TOKEN;
    std::string REPLACEVALUE;
    std::string PICTURE;  // the value formatted with it when not blank
    bool JUSTIFY = false;  // the value left-justified
};

struct KEYCOMPONENTQTYPE {
    std::string FIELDLABEL;  // 64, without prefix and in lower case when asked
    std::string FIELDNAME;   // 64, the field's external name
    bool ISSTRING = false;
    bool ASCENDING = true;
    std::int32_t FIELDNO = 0;  // 1-based
};

struct KEYQTYPE {
    const storage::KeyDeclaration* KEY = nullptr;
    std::string KEYLABEL;  // 64
    std::string KEYNAME;   // 64, the key's external name
    bool DUP = false, OPT = false, NOCASE = false, PRIMARY = false;
    std::vector<KEYCOMPONENTQTYPE> KEYCOMPONENTQ;
    std::string KEYCOMPONENTS;  // 512, "+C10:BREEDCODE, -C10:DATEOFBIRTH"
    std::string KEYORDER;       // 512, "+UPPER(C10:BREEDCODE), -C10:DATEOFBIRTH"
};
using KeyQueue = std::vector<KEYQTYPE>;

class PRODICTIONARYCLASS {
  public:
    virtual ~PRODICTIONARYCLASS() = default;

    // Empties the list referred to before (its field lists with it), then refers to `queue`.
    void SETFILEDEFQ(FileDefQueue& queue);
    // 1 appended (the new current file); 0 without a file list (with a message).
    int ADDFILE(std::string_view label, std::string_view description, std::string_view prefix,
                std::string_view driver);
    // 1 appended to the current file's fields; 0 without a file list or current file.
    int ADDFIELD(std::string_view name, std::string_view description, std::string_view type,
                 std::string_view picture, std::string_view externalName = {}, std::int32_t dim1 = 0,
                 std::int32_t dim2 = 0, std::int32_t dim3 = 0, std::int32_t dim4 = 0);
    // 1 when a file has exactly that label (it becomes the current one), else 0.
    int SETTOFIELDQ(std::string_view label);
    static void FREEFILEDEFQ(FileDefQueue& queue);

    // Sorts the file list by label, by character code ("ZtB16L" before "ZtB16a").
    void sortByLabel();
    // The current file entry (after ADDFILE or a successful SETTOFIELDQ), or null.
    const FILEDEFQTYPE* current() const;
    FileDefQueue* fileDefQ() const { return fileDefQ_; }

    void ADDTOKEN(std::string_view token, std::string_view replaceValue, std::string_view picture = {},
                  bool justify = false);
    void CLEARTOKENS() { tokens_.clear(); }
    const std::vector<TokenRow>& tokens() const { return tokens_; }
    // Every token between the delimiters replaced by its expression's value;
    // 1 done, 0 when a replacement would not fit `size` (that one is not made).
    int APPLYTOKENS(std::string& text, std::size_t size) const;
    // Every `searched` in the text replaced by `value`: 1, or 0 with the text
    // unchanged when the result would be longer than `size`.
    static int REPLACETOKEN(std::string& text, std::size_t size, std::string_view searched, std::string_view value);

    // The file's keys in their order, each with its components; labels
    // without prefix and in lower case when asked.
    void BUILDKEYQ(const storage::FileDeclaration& file, KeyQueue& keys, bool removePrefix, bool lowerCase) const;
    static void FREEKEYQ(KeyQueue& keys);

    // The text with the token's expression (between the delimiters) added at its end.
    std::string INSERTTOKENINTOTEXT(const std::string& text, const TokenRow& token) const;
    // The expression editor: 1 when confirmed (`text` then holds the edited
    // text, on one line when `oneLine`), 0 when cancelled (`text` unchanged).
    int EDITTEXT(std::string_view title, std::string& text, bool oneLine);

    // The field picker: a table, one field or a run of fields of `files`,
    // their references written into `result` ("C10:ANIMALNUMBER" with
    // `withPrefix`); `result` stays as it was when nothing is chosen. A
    // reference already in `result` preselects its table and field, else the
    // last choice does.
    static void SELECTFIELD(const FileDefQueue& files, std::string& result, bool withPrefix);

    bool ENABLETEXTHISTORY = false;
    std::string BEGINDELIMITER = "<";
    std::string ENDDELIMITER = ">";
    std::int32_t MAXBUFSIZE = 1048575;

  private:
    FileDefQueue* fileDefQ_ = nullptr;
    std::ptrdiff_t current_ = -1;
    std::vector<TokenRow> tokens_;
};

}  // namespace tablebrowser
