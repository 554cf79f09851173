/*
 * Turns declared records into SQL text values and back over ODBC. open() finds or makes the
 * connection for the calling thread and source and checks the table against the catalogue; after
 * that, statements are built from fields_, whose order also numbers the result columns and
 * parameters. next() fetches from cursor_, which either seek() has opened or next() opens itself
 * in the order chosen by set(). next() and put() keep a copy of the row in held_, and put() uses
 * it to find the row to replace. Tables sharing a connection also share its transaction flag and
 * its discards count, which tells add() when its kept INSERT must be prepared again.
 */
#include "platform/storage/OdbcTable.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/runtime/LogicalThread.h"
#include "platform/storage/Connection.h"
#include "platform/runtime/Text.h"

namespace storage {

// Owns the two handles and ends with the last table that holds it. Tables must free their
// statements before they let go of it, because the destructor disconnects.
class OdbcConnection {
public:
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool inTransaction = false;
    // Counts the commits and rollbacks that discarded the prepared
    // statements of this connection (drivers that keep them never count).
    std::uint64_t discards = 0;
    // Set once in open() from what the driver reports about its cursors at a commit or a rollback.
    bool commitDiscards = false;
    bool rollbackDiscards = false;
    // Call after a transaction has ended. A raised count makes the INSERT of each table on this
    // connection stale, so the next add() there prepares a new one.
    void ended(bool committed) {
        if (committed ? commitDiscards : rollbackDiscards) ++discards;
    }
    ~OdbcConnection() {
        if (dbc) {
            // ODBC refuses to disconnect while a transaction is open, so the unfinished one is
            // rolled back first.
            if (inTransaction) SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
            SQLDisconnect(dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        }
        // The environment goes last, since it cannot be freed while a connection handle still
        // belongs to it.
        if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

namespace {

// Guards the map below, which tables of different threads reach.
std::mutex connectionsMutex;
// Holds weak pointers, so the map keeps no connection alive. Once the last table has closed,
// lock() on the entry yields null and the next open() connects again under the same key.
std::map<std::pair<rt::ThreadId, std::string>, std::weak_ptr<OdbcConnection>>& connections() {
    static std::map<std::pair<rt::ThreadId, std::string>, std::weak_ptr<OdbcConnection>> open;
    return open;
}

// The driver's error for an SQLSTATE.
int errorOf(const std::string& state, const std::string& message) {
    // Class 23 is the standard's group for integrity constraint violations. The state is tested
    // before the message texts, which serve drivers that report such cases under a general state.
    if (state.rfind("23", 0) == 0) return DuplicateKey;
    if (state == "42S02") return FileNotFound;
    // A timeout, a serialization failure or a message about a lock all become AccessDenied, so a
    // caller can treat them alike as a row or table held by someone else.
    if (state == "HYT00" || state == "40001" || message.find("locked") != std::string::npos ||
        message.find("busy") != std::string::npos)
        return AccessDenied;
    // Connection failures (class 08), an unknown data source name and a refused login.
    if (state.rfind("08", 0) == 0 || state == "IM002" || state == "28000") return AccessDenied;
    if (message.find("UNIQUE") != std::string::npos || message.find("unique") != std::string::npos) return DuplicateKey;
    return SystemError;
}

// Reads a field out of a record image as trimmed text, still in the record's own character set.
// Callers convert it to UTF-8 before binding.
std::string fieldText(const FieldDeclaration& f, const unsigned char* image) {
    const char* p = reinterpret_cast<const char*>(image + f.offset);
    std::size_t n = f.type == FieldType::CString ? strnlen(p, f.size) : f.size;
    if (f.type == FieldType::PString) {
        // The first byte is the length. It is capped at the bytes that follow it, so a length byte
        // of 200 in a field of 20 bytes reads 19 characters and not past the field.
        n = std::min<std::size_t>(static_cast<unsigned char>(*p), f.size - 1);
        ++p;
    }
    // This matters for STRING, which has no terminator: a full field of 10 bytes gives 9
    // characters, the same limit as a CSTRING of that size.
    n = std::min<std::size_t>(n, f.size - 1);  // a column holds at most n - 1 characters
    while (n > 0 && p[n - 1] == ' ') --n;
    return std::string(p, n);
}

// Counterpart of fieldText(). It fills the whole field before copying, so nothing of a longer
// earlier value stays behind a shorter new one.
void storeText(const FieldDeclaration& f, unsigned char* image, const std::string& text) {
    unsigned char* p = image + f.offset;
    if (f.type == FieldType::String) {
        std::memset(p, ' ', f.size);
        std::memcpy(p, text.data(), std::min<std::size_t>(text.size(), f.size));
    } else if (f.type == FieldType::PString) {
        // The length must fit both the field after its length byte and the single byte that stores
        // it.
        const std::size_t n = std::min<std::size_t>({text.size(), std::size_t{f.size} - 1, std::size_t{255}});
        std::memset(p, ' ', f.size);
        *p = static_cast<unsigned char>(n);
        std::memcpy(p + 1, text.data(), n);
    } else {
        // Zero fill plus a copy of at most size - 1 bytes leaves a terminator even when the text
        // is cut.
        std::memset(p, 0, f.size);
        std::memcpy(p, text.data(), std::min<std::size_t>(text.size(), f.size - 1));
    }
}

// Folds a to z and leaves other bytes as they are, whatever the locale. open() applies it to both
// sides when it looks for a column name.
std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

bool textField(const FieldDeclaration& f) {
    return f.type == FieldType::CString || f.type == FieldType::String || f.type == FieldType::PString;
}

}  // namespace

// The table's INSERT, prepared once with every column bound to a buffer of
// its own that each add() refills.
struct OdbcTable::PreparedInsert {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    std::vector<std::vector<char>> values;  // one per column, room for its widest UTF-8 text
    // Bound by address along with the values: add() writes the byte count here and the driver
    // reads it when the statement runs.
    std::vector<SQLLEN> lengths;
    // Differs from the connection's count once a commit or rollback has thrown the statement away.
    std::uint64_t discards = 0;             // the connection's count when prepared
    ~PreparedInsert() {
        if (statement) SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
};

// Keeps a reference to the declaration, which must outlive the table. Groups and fields whose over
// is 0 or more get no column and are not read or written.
OdbcTable::OdbcTable(const FileDeclaration& declaration) : declaration_(declaration) {
    for (std::size_t i = 0; i < declaration_.fields.size(); ++i) {
        const FieldDeclaration& f = declaration_.fields[i];
        if (inRecord(f) && f.type != FieldType::Group && f.over < 0) fields_.push_back(static_cast<int>(i));
    }
    // Sized once and only written in place afterwards, so the pointer from record() stays valid
    // for the table's life.
    buffer_.assign(declaration_.recordLength, 0);
    clearRecord();
}

// cursor_ is a plain handle that no member would free by itself, so close() has to run here.
OdbcTable::~OdbcTable() {
    if (isOpen()) close();
}

// Zero bytes make CSTRING and PSTRING fields empty; STRING fields need blanks instead, because
// they have neither a length nor a terminator.
void OdbcTable::clearRecord() {
    std::fill(buffer_.begin(), buffer_.end(), 0);
    for (int i : fields_)
        if (declaration_.fields[i].type == FieldType::String)
            std::memset(buffer_.data() + declaration_.fields[i].offset, ' ', declaration_.fields[i].size);
}

// Turns a return code into an error code and keeps the driver's text in sourceMessage_. Success
// leaves the earlier message there, so look at error() first.
int OdbcTable::check(short rc, void* handle, short type) {
    // SQL_NO_DATA is not a failure here. ODBC also answers it for an UPDATE or DELETE that touched
    // no row, so empty() on an empty table succeeds and put() goes on to look at the row count.
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return NoError;
    SQLCHAR state[6] = {0}, message[512] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length);
    sourceMessage_ = reinterpret_cast<char*>(message);
    return errorOf(reinterpret_cast<char*>(state), sourceMessage_);
}

int OdbcTable::open(std::uint8_t) {
    if (isOpen()) return fail(FileAlreadyOpen);
    if (checkDeclaration(declaration_) != "") return fail(InvalidStructure);
    // Values travel as character data in both directions, so a declaration with another type of
    // column is turned down before connecting.
    for (int i : fields_)
        if (!textField(declaration_.fields[i])) return fail(InvalidStructure);
    const std::string source(declaration_.owner);
    // Held until open() returns, so connecting and the catalogue queries of different threads run
    // one after the other.
    std::lock_guard lock(connectionsMutex);
    auto& open = connections();
    const auto key = std::make_pair(rt::ThreadContext::current().id(), source);
    connection_ = open[key].lock();
    if (!connection_) {
        auto c = std::make_shared<OdbcConnection>();
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &c->env);
        SQLSetEnvAttr(c->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, c->env, &c->dbc);
        const short rc = SQLConnect(c->dbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>(source.c_str())), SQL_NTS,
                                    nullptr, 0, nullptr, 0);
        // A failed connect leaves connection_ null, so isOpen() stays false, and the new handles
        // are freed with c. An unclassified error is reported as AccessDenied.
        if (const int e = check(rc, c->dbc, SQL_HANDLE_DBC)) return fail(e == SystemError ? AccessDenied : e);
        // The assumed answer if the driver does not reply: prepared statements survive. Only
        // SQL_CB_DELETE means that they are lost.
        SQLUSMALLINT behaviour = SQL_CB_PRESERVE;
        if (SQL_SUCCEEDED(SQLGetInfo(c->dbc, SQL_CURSOR_COMMIT_BEHAVIOR, &behaviour, sizeof behaviour, nullptr)))
            c->commitDiscards = behaviour == SQL_CB_DELETE;
        behaviour = SQL_CB_PRESERVE;
        if (SQL_SUCCEEDED(SQLGetInfo(c->dbc, SQL_CURSOR_ROLLBACK_BEHAVIOR, &behaviour, sizeof behaviour, nullptr)))
            c->rollbackDiscards = behaviour == SQL_CB_DELETE;
        connection_ = c;
        open[key] = c;
    }
    // The table must be there with every declared column.
    SQLHSTMT s = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, connection_->dbc, &s);
    const std::string table(declaration_.physicalName);
    short rc = SQLTables(s, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(const_cast<char*>(table.c_str())),
                         SQL_NTS, nullptr, 0);
    const bool exists = SQL_SUCCEEDED(rc) && SQL_SUCCEEDED(SQLFetch(s));
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    if (!exists) {
        // isOpen() tests this pointer, so each failure after connecting must drop it again.
        connection_.reset();
        return fail(FileNotFound);
    }
    // Asked of the catalogue: some sources take an unknown quoted name in a
    // query for a text literal instead of failing.
    std::vector<std::string> present;
    SQLAllocHandle(SQL_HANDLE_STMT, connection_->dbc, &s);
    rc = SQLColumns(s, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(const_cast<char*>(table.c_str())), SQL_NTS,
                    nullptr, 0);
    while (SQL_SUCCEEDED(rc) && SQL_SUCCEEDED(SQLFetch(s))) {
        char name[256] = {0};
        SQLLEN indicator = 0;
        // Column 4 of the SQLColumns result is the column name. Names are compared in capitals
        // because sources differ in how they store case.
        if (SQL_SUCCEEDED(SQLGetData(s, 4, SQL_C_CHAR, name, sizeof name, &indicator))) present.push_back(upperAscii(name));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    for (int i : fields_) {
        if (std::find(present.begin(), present.end(), upperAscii(columnName(declaration_.fields[i]))) == present.end()) {
            connection_.reset();
            return fail(InvalidStructure);
        }
    }
    order_ = -1;
    return ok();
}

// Ends the current reading. The next call of next() then runs a new query in the order of set(),
// unless seek() opens a cursor before it.
void OdbcTable::closeCursor() {
    if (cursor_) SQLFreeHandle(SQL_HANDLE_STMT, cursor_);
    cursor_ = nullptr;
}

void OdbcTable::freeInsert() {
    insert_.reset();
}

int OdbcTable::close() {
    if (!isOpen()) return fail(FileNotOpen);
    // Both statements must go before the connection is released, since this table may be its last
    // holder and releasing it disconnects.
    closeCursor();
    freeInsert();
    connection_.reset();
    return ok();
}

// Answers -1 on failure, with the reason in error(). It uses a statement of its own, so a reading
// in progress keeps its cursor.
long OdbcTable::records() {
    if (!isOpen()) return fail(FileNotOpen), -1;
    SQLHSTMT s = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, connection_->dbc, &s);
    std::string sql = "SELECT count(*) FROM " + sqlName(declaration_.physicalName);
    long n = -1;
    int e = check(SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), s, SQL_HANDLE_STMT);
    if (!e && SQL_SUCCEEDED(SQLFetch(s))) {
        SQLBIGINT count = 0;
        SQLLEN indicator = 0;
        if (SQL_SUCCEEDED(SQLGetData(s, 1, SQL_C_SBIGINT, &count, 0, &indicator))) n = static_cast<long>(count);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    // A count that could not be fetched without a driver error still has to be reported, hence
    // SystemError.
    if (n < 0) return fail(e ? e : SystemError), -1;
    ok();
    return n;
}

int OdbcTable::empty() {
    if (!isOpen()) return fail(FileNotOpen);
    closeCursor();
    SQLHSTMT s = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, connection_->dbc, &s);
    std::string sql = "DELETE FROM " + sqlName(declaration_.physicalName);
    const int e = check(SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), s, SQL_HANDLE_STMT);
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    return e ? fail(e) : ok();
}

// Any negative key means the table's own order. No query runs yet; the first next() sends it, so
// errors from the source show up there.
int OdbcTable::set(int key) {
    if (!isOpen()) return fail(FileNotOpen);
    if (key >= static_cast<int>(declaration_.keys.size())) return fail(NotSupported);
    closeCursor();
    order_ = key;
    return ok();
}

int OdbcTable::next() {
    if (!isOpen()) return fail(FileNotOpen);
    // An open cursor is used as it is, so rows arrive in the order of seek() when that came last.
    // Both queries select fields_ in the same sequence, which the column numbers below rely on.
    if (!cursor_) {
        std::string sql = "SELECT ";
        for (std::size_t j = 0; j < fields_.size(); ++j)
            sql += (j ? ", " : "") + sqlName(columnName(declaration_.fields[fields_[j]]));
        sql += " FROM " + sqlName(declaration_.physicalName);
        if (order_ >= 0) {
            const KeyDeclaration& k = declaration_.keys[order_];
            sql += " ORDER BY ";
            for (std::size_t j = 0; j < k.components.size(); ++j)
                sql += (j ? ", " : "") + sqlName(columnName(declaration_.fields[k.components[j].field])) +
                       (k.components[j].descending ? " DESC" : "");
        }
        SQLAllocHandle(SQL_HANDLE_STMT, connection_->dbc, &cursor_);
        if (const int e = check(SQLExecDirect(cursor_, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), cursor_,
                                SQL_HANDLE_STMT)) {
            closeCursor();
            return fail(e);
        }
    }
    const short rc = SQLFetch(cursor_);
    if (rc == SQL_NO_DATA) {
        // Closing here means that a further call runs the query of set() from its first row.
        closeCursor();
        return fail(NoRecord);
    }
    if (const int e = check(rc, cursor_, SQL_HANDLE_STMT)) {
        closeCursor();
        return fail(e);
    }
    for (std::size_t j = 0; j < fields_.size(); ++j) {
        const FieldDeclaration& f = declaration_.fields[fields_[j]];
        std::string text;
        char chunk[1024];
        SQLLEN indicator = 0;
        // Read the whole value, whatever its length; the field cuts it.
        for (;;) {
            const short got = SQLGetData(cursor_, static_cast<SQLUSMALLINT>(j + 1), SQL_C_CHAR, chunk, sizeof chunk, &indicator);
            // A NULL ends the loop with the text still empty.
            if (got == SQL_NO_DATA || !SQL_SUCCEEDED(got) || indicator == SQL_NULL_DATA) break;
            // The indicator is the length left before this call, while the buffer takes 1023 bytes
            // and a terminator. A value of 2500 bytes comes as 1023, 1023 and 454, with indicators
            // 2500, 1477 and 454.
            const std::size_t n = (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof chunk))
                                      ? sizeof chunk - 1
                                      : static_cast<std::size_t>(indicator);
            text.append(chunk, n);
            if (got == SQL_SUCCESS) break;
        }
        // Converted only when complete, because a chunk may end in the middle of a UTF-8
        // character.
        storeText(f, buffer_.data(), rt::fromUtf8(text));
    }
    held_ = buffer_;
    return ok();
}

namespace {

// A component as the queries compare it: NULL as "", upper-cased for a no-case order.
std::string orderTerm(const FileDeclaration& declaration, const OdbcTable::OrderComponent& c) {
    // Comparing with NULL is neither true nor false in SQL, so without COALESCE rows with a NULL
    // column would drop out of the conditions.
    const std::string term = "COALESCE(" + sqlName(columnName(declaration.fields[c.field])) + ", '')";
    return c.noCase ? "UPPER(" + term + ")" : term;
}

// Binds each value (UTF-8, kept alive by the caller until the statement has run).
short bindValues(SQLHSTMT statement, const std::vector<std::string>& values, std::vector<SQLLEN>& lengths) {
    // Sized before the first bind, because the driver keeps the address of each element. The
    // caller must leave both vectors alone until SQLExecute has returned.
    lengths.assign(values.size(), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        lengths[i] = static_cast<SQLLEN>(values[i].size());
        // An empty value is declared with a column size of 1, as drivers may refuse 0; its real
        // length of 0 goes through the indicator.
        const short rc = SQLBindParameter(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                          SQL_C_CHAR, SQL_VARCHAR, std::max<SQLULEN>(1, values[i].size()), 0,
                                          const_cast<char*>(values[i].c_str()), lengths[i], &lengths[i]);
        if (!SQL_SUCCEEDED(rc)) return rc;
    }
    return SQL_SUCCESS;
}

}  // namespace

// A no-case component does not settle its field, since "abc" and "ABC" tie there. With fields 0,
// 1, 2 and an order of 1 without case, the result is 1 without case, then 0, 1, 2 as they are.
std::vector<OdbcTable::OrderComponent> OdbcTable::totalOrder(std::vector<OrderComponent> order) const {
    for (int field : fields_) {
        const bool ordered = std::any_of(order.begin(), order.end(), [field](const OrderComponent& c) {
            return c.field == field && !c.noCase;
        });
        if (!ordered) order.push_back({field, false, false});
    }
    return order;
}

// Values stay in the record's character set and case. seek() converts them to UTF-8 and leaves
// upper-casing to the SQL.
std::vector<std::string> OdbcTable::orderValues(const std::vector<OrderComponent>& order,
                                                const unsigned char* image) const {
    std::vector<std::string> values;
    for (const OrderComponent& c : order) values.push_back(fieldText(declaration_.fields[c.field], image));
    return values;
}

// Builds and runs the query that next() then fetches from. Placeholders carry no names, so each
// value must be pushed in the sequence in which its question mark appears in the text.
int OdbcTable::seek(const std::vector<OrderComponent>& order, const std::vector<std::string>& range,
                    const std::vector<std::string>& from, bool forward, bool inclusive,
                    bool lastWithoutCase) {
    if (!isOpen()) return fail(FileNotOpen);
    closeCursor();
    const std::vector<OrderComponent> total = totalOrder(order);
    const auto parameter = [&](std::size_t i) {
        return total[i].noCase ? std::string("UPPER(?)") : std::string("?");
    };
    std::vector<std::string> values;
    std::string sql = "SELECT ";
    for (std::size_t j = 0; j < fields_.size(); ++j)
        sql += (j ? ", " : "") + sqlName(columnName(declaration_.fields[fields_[j]]));
    sql += " FROM " + sqlName(declaration_.physicalName);
    std::vector<std::string> conditions;
    for (std::size_t i = 0; i < range.size() && i < total.size(); ++i) {
        conditions.push_back(orderTerm(declaration_, total[i]) + " = " + parameter(i));
        values.push_back(rt::toUtf8(range[i]));
    }
    // After `from` in the reading direction: the first component past it,
    // or equal to it and the next one past, and so on.
    if (const std::size_t n = std::min(from.size(), total.size()); n > 0) {
        std::string after;
        // For a ascending and b descending, read forward, this gives (a > ?) OR (a = ? AND b < ?),
        // bound with from[0], from[0], from[1]. With inclusive the last comparison becomes <= and
        // the earlier ones stay strict.
        for (std::size_t j = 0; j < n; ++j) {
            std::string alternative;
            for (std::size_t k = 0; k < j; ++k) {
                alternative += orderTerm(declaration_, total[k]) + " = " + parameter(k) + " AND ";
                values.push_back(rt::toUtf8(from[k]));
            }
            // Reading backwards flips each component, so a descending one read backwards goes up.
            // The ORDER BY below uses the same test; the two must agree or rows would be skipped
            // or repeated.
            const bool up = forward != total[j].descending;
            const bool upper = lastWithoutCase && j + 1 == n && !total[j].noCase;
            alternative += (upper ? "UPPER(" + orderTerm(declaration_, total[j]) + ")"
                                  : orderTerm(declaration_, total[j])) +
                           (up ? " >" : " <") + (inclusive && j + 1 == n ? "= " : " ") +
                           (upper ? "UPPER(?)" : parameter(j));
            values.push_back(rt::toUtf8(from[j]));
            after += (j ? " OR (" : "(") + alternative + ")";
        }
        conditions.push_back("(" + after + ")");
    }
    for (std::size_t i = 0; i < conditions.size(); ++i) sql += (i ? " AND " : " WHERE ") + conditions[i];
    sql += " ORDER BY ";
    for (std::size_t j = 0; j < total.size(); ++j)
        sql += (j ? ", " : "") + orderTerm(declaration_, total[j]) +
               (forward != total[j].descending ? " ASC" : " DESC");
    SQLAllocHandle(SQL_HANDLE_STMT, connection_->dbc, &cursor_);
    std::vector<SQLLEN> lengths;
    int e =
        check(SQLPrepare(cursor_, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), cursor_, SQL_HANDLE_STMT);
    // values and lengths are bound by address and live to the end of this method, past SQLExecute,
    // which is when the driver reads them.
    if (!e) e = check(bindValues(cursor_, values, lengths), cursor_, SQL_HANDLE_STMT);
    if (!e) e = check(SQLExecute(cursor_), cursor_, SQL_HANDLE_STMT);
    if (e) {
        closeCursor();
        return fail(e);
    }
    return ok();
}

// Copies recordLength bytes, so the image must be at least that long and may change afterwards.
void OdbcTable::hold(const unsigned char* image) {
    held_.assign(image, image + declaration_.recordLength);
}

int OdbcTable::put() {
    if (!isOpen()) return fail(FileNotOpen);
    // held_ is empty until next(), hold() or a successful put() has filled it, so there is no row
    // to replace yet.
    if (held_.size() != declaration_.recordLength) return fail(RecordNotFound);
    closeCursor();
    std::vector<int> identifying;
    // Takes the components of the first unique key and stops. Further unique keys add nothing to
    // finding the row.
    for (const KeyDeclaration& k : declaration_.keys) {
        if (!k.isUnique()) continue;
        for (const KeyComponent& c : k.components) identifying.push_back(c.field);
        break;
    }
    if (identifying.empty()) identifying = fields_;
    std::vector<std::string> values;
    std::string sql = "UPDATE " + sqlName(declaration_.physicalName) + " SET ";
    for (std::size_t j = 0; j < fields_.size(); ++j) {
        const FieldDeclaration& f = declaration_.fields[fields_[j]];
        sql += (j ? ", " : "") + sqlName(columnName(f)) + " = ?";
        values.push_back(rt::toUtf8(fieldText(f, buffer_.data())));
    }
    for (std::size_t j = 0; j < identifying.size(); ++j) {
        const FieldDeclaration& f = declaration_.fields[identifying[j]];
        sql += (j ? " AND COALESCE(" : " WHERE COALESCE(") + sqlName(columnName(f)) + ", '') = ?";
        // The search values come from the held image, not the buffer, so the row is found even
        // when the caller has changed its key fields. They follow the SET values, as their
        // placeholders do.
        values.push_back(rt::toUtf8(fieldText(f, held_.data())));
    }
    SQLHSTMT s = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, connection_->dbc, &s);
    std::vector<SQLLEN> lengths;
    int e = check(SQLPrepare(s, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), s, SQL_HANDLE_STMT);
    if (!e) e = check(bindValues(s, values, lengths), s, SQL_HANDLE_STMT);
    if (!e) e = check(SQLExecute(s), s, SQL_HANDLE_STMT);
    SQLLEN changed = 0;
    // -1 stands for a count the driver cannot give; the update is then taken as done, and only a
    // plain 0 means that no row matched.
    if (!e && !SQL_SUCCEEDED(SQLRowCount(s, &changed))) changed = -1;
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    if (e) return fail(e);
    if (changed == 0) return fail(RecordNotFound);
    // A second put() must look for the values just written, as the old ones are no longer in the
    // table.
    held_ = buffer_;
    return ok();
}

int OdbcTable::prepareInsert() {
    // If a commit on a driver that discards statements raised the count from 0 to 1, an INSERT
    // prepared at 0 is dropped and built again.
    if (insert_ && insert_->discards == connection_->discards) return NoError;
    freeInsert();
    std::string sql = "INSERT INTO " + sqlName(declaration_.physicalName) + " (";
    std::string values;
    for (std::size_t j = 0; j < fields_.size(); ++j) {
        sql += (j ? ", " : "") + sqlName(columnName(declaration_.fields[fields_[j]]));
        values += j ? ", ?" : "?";
    }
    sql += ") VALUES (" + values + ")";
    // Built in a local object, so a failure on the way frees the statement and leaves insert_
    // empty for the next try.
    auto insert = std::make_unique<PreparedInsert>();
    insert->discards = connection_->discards;
    insert->values.resize(fields_.size());
    insert->lengths.resize(fields_.size());
    SQLAllocHandle(SQL_HANDLE_STMT, connection_->dbc, &insert->statement);
    int e = check(SQLPrepare(insert->statement, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), insert->statement,
                  SQL_HANDLE_STMT);
    for (std::size_t j = 0; j < fields_.size() && !e; ++j) {
        const FieldDeclaration& f = declaration_.fields[fields_[j]];
        // A Windows-1252 character takes at most three bytes in UTF-8.
        insert->values[j].resize(std::size_t{f.size} * 3 + 1);
        // Binds the address of the buffer and of its length, so neither vector may be resized
        // after this point.
        e = check(SQLBindParameter(insert->statement, static_cast<SQLUSMALLINT>(j + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                   SQL_VARCHAR, f.size, 0, insert->values[j].data(),
                                   static_cast<SQLLEN>(insert->values[j].size()), &insert->lengths[j]),
                  insert->statement, SQL_HANDLE_STMT);
    }
    if (e) return e;
    // Moves the pointer and not the object, so the bound addresses stay valid.
    insert_ = std::move(insert);
    return NoError;
}

int OdbcTable::add() {
    if (!isOpen()) return fail(FileNotOpen);
    // Adding ends a reading in progress; a loop that reads and adds has to position itself again
    // with seek().
    closeCursor();
    if (const int e = prepareInsert()) return fail(e);
    for (std::size_t j = 0; j < fields_.size(); ++j) {
        const std::string text = rt::toUtf8(fieldText(declaration_.fields[fields_[j]], buffer_.data()));
        std::vector<char>& value = insert_->values[j];
        // A field of 10 bytes gives at most 9 characters, so at most 27 bytes of UTF-8 for a
        // buffer of 31. The limit keeps room for the terminator.
        const std::size_t n = std::min(text.size(), value.size() - 1);
        std::memcpy(value.data(), text.data(), n);
        value[n] = '\0';
        insert_->lengths[j] = static_cast<SQLLEN>(n);
    }
    const int e = check(SQLExecute(insert_->statement), insert_->statement, SQL_HANDLE_STMT);
    // A refused row leaves the statement ready for the next one.
    SQLFreeStmt(insert_->statement, SQL_CLOSE);
    return e ? fail(e) : ok();
}

int OdbcTable::logout() {
    if (!isOpen()) return fail(FileNotOpen);
    // Another table of this thread may have started the transaction already; joining it is no
    // error.
    if (connection_->inTransaction) return ok();
    // ODBC has no begin call: with autocommit off, the next statement starts the transaction.
    const int e = check(SQLSetConnectAttr(connection_->dbc, SQL_ATTR_AUTOCOMMIT,
                                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
                        connection_->dbc, SQL_HANDLE_DBC);
    if (e) return fail(NotSupported);
    connection_->inTransaction = true;
    return ok();
}

int OdbcTable::commit() {
    // Without a transaction there is nothing to end, so a caller may commit each of its tables in
    // turn: the first ends the shared transaction and the others answer ok.
    if (!isOpen() || !connection_->inTransaction) return ok();
    closeCursor();
    const int e = check(SQLEndTran(SQL_HANDLE_DBC, connection_->dbc, SQL_COMMIT), connection_->dbc, SQL_HANDLE_DBC);
    connection_->ended(true);
    SQLSetConnectAttr(connection_->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    connection_->inTransaction = false;
    return e ? fail(e) : ok();
}

int OdbcTable::rollback() {
    if (!isOpen() || !connection_->inTransaction) return ok();
    closeCursor();
    SQLEndTran(SQL_HANDLE_DBC, connection_->dbc, SQL_ROLLBACK);
    // Counted apart from commits, since a driver may keep prepared statements at one and discard
    // them at the other.
    connection_->ended(false);
    SQLSetConnectAttr(connection_->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    connection_->inTransaction = false;
    return ok();
}

}  // namespace storage
