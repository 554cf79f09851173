// Others holding a data file while a window under test writes it: another
// program reading it (a commit that wrote the file cannot end meanwhile), and
// another logical thread holding it in a transaction of its own (a
// transaction of the window cannot start meanwhile).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "dictionary/Vlk01.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Window.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"

namespace testsupport {

// Another program reading the database in a read transaction of its own for
// as long as the reader lives.
class OtherReader {
  public:
    explicit OtherReader(const std::filesystem::path& database) {
        EXPECT_EQ(sqlite3_open(database.c_str(), &db_), SQLITE_OK) << database;
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    ~OtherReader() {
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    OtherReader(const OtherReader&) = delete;
    OtherReader& operator=(const OtherReader&) = delete;

  private:
    sqlite3* db_ = nullptr;
};

// Another logical thread of `host` takes `file` into a transaction of its own
// and holds it until its window "Holder" is closed.
inline void holdInTransaction(classlib::HeadlessHost& host, dict::FileAccessClass& file) {
    host.start([&file] {
        ASSERT_EQ(file.Open(), 0);
        ASSERT_EQ(file.UseFile(), 0);
        storage::KeyedFile* const files[] = {file.File()};
        ASSERT_EQ(storage::logout(std::chrono::seconds(1), files), 0);
        classlib::Window holder("Holder");
        holder.open();
        // A plain window does not close by itself: without this the
        // holder (and its transaction) outlived the test.
        while (holder.accept())
            if (holder.event() == classlib::Event::CloseWindow) holder.close();
        storage::rollback();
        file.Close();
    });
}

}  // namespace testsupport
