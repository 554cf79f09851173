// CFILTERBASE: a query-by-example filter kept as rows of column, operator,
// value and connector, and the one filter text they make, in the expression
// language of the views (what the table browser uses) or in SQL.
//
// What the text promises: every value is checked against its column before it
// is put in (a number column takes numbers only, a date or time column values
// that read with its picture, text is quoted with its quotes doubled), so a
// value can never change the shape of the filter. A row that cannot be made
// into text (an unknown column or operator, a value that does not fit, a
// range without its two values) refuses the whole filter and says which row,
// instead of leaving it out and selecting more than was asked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tablebrowser {

// COLDATATYPE
enum FilterDataType : std::int32_t { FilterDate = 4, FilterTime = 5, FilterNumber = 6, FilterString = 18 };

struct FilterRow {
    std::string COLUMN;      // 25
    std::string OPERATOR;    // 25
    std::string VALUE;       // 128
    std::string CONNECTION;  // 25
};

struct FilterColumn {
    std::string COLNAME;      // 25, as the user sees it
    std::string COLNAME_SQL;  // as the filter text names it ("C10:SEX")
    std::int32_t COLDATATYPE = FilterNumber;
    std::string COLPICTURE;  // 25, optionally followed by a separator and "DATETIME"
    std::uint8_t CASESENSITIVE = 0;
};

struct FilterOperator {
    std::string OPERATORUSER;  // 25
    std::string OPERATOR;      // 100: the template
};

struct TypedFilterOperator {
    std::int32_t COLDATATYPE = 0;
    std::string OPERATORUSER;  // 25
    std::string OPERATOR;      // 100
};

// The connectors, in the order offered.
const std::vector<std::string>& filterConnectors();

class CFILTERBASE {
  public:
    CFILTERBASE() = default;
    virtual ~CFILTERBASE() = default;

    std::vector<FilterRow> FILTERQ;
    std::vector<FilterColumn> COLFILTERQ;
    const std::vector<FilterOperator>* COLOPEQREF = nullptr;         // kept in ascending order of name
    const std::vector<TypedFilterOperator>* COLOPEEXQREF = nullptr;  // by data type, then name
    std::string USERID, APPID, PROCID, QUERYNAME;
    std::uint8_t SAVED = 0;
    std::uint8_t ISNEW = 1;
    std::uint8_t USESQL = 0;
    std::string SQLFILTERSTR;  // 1024: the last text made

    // 1 with the text in SQLFILTERSTR; 0 when there are no rows, the last
    // row is not terminated, or a row cannot be made into text (then with
    // the message "Illegal filter" naming the row).
    virtual std::uint8_t GENERATEFILTER();
    // The items of a value list as "'a','b'" (quoted for text, dates and
    // times); `error` set when an item does not fit the column.
    virtual std::string GENERATESET(std::string_view values, std::int32_t type, std::string_view picture,
                                    std::string_view columnPicture, std::string& error) const;
    // The text of row `row` (0-based); `error` set when it cannot be made.
    virtual std::string PARSEANDREPLACE(std::size_t row, std::string& error) const;
    virtual void RESET();
    virtual void SETCASESENSITIVE(std::uint8_t sensitive);
    virtual void SAVE(std::string_view) {}
    virtual void SAVEAS(std::string_view) {}
    virtual std::uint8_t LOAD() { return 0; }

    // The built-in template tables: general (22 operators, in name order)
    // and typed (dates, times, and ranges of text), each in both forms.
    static const std::vector<FilterOperator>& expressionOperators();
    static const std::vector<FilterOperator>& sqlOperators();
    static const std::vector<TypedFilterOperator>& typedExpressionOperators();
    static const std::vector<TypedFilterOperator>& typedSqlOperators();

    const FilterColumn* column(std::string_view name) const;

  private:
    std::string valueSet(std::string_view values, std::int32_t type, std::string_view picture,
                         std::string_view columnPicture, std::string_view columnName,
                         std::string& error) const;
};

}  // namespace tablebrowser
