// PROQCLASS::COPYTOFILE and COPYFROMFILE: whole records between a queue whose
// record starts with a data file's layout and that file, through the
// calling thread's file manager (its buffer and open state). The file is
// left open or closed as it was found.
#include <chrono>
#include <cstring>
#include <optional>

#include "platform/classlib/FileManager.h"
#include "platform/expr/Bind.h"
#include "platform/expr/Expression.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/PROQCLASS.h"

namespace tablebrowser {

namespace {

constexpr std::chrono::seconds kLockWait{3};

std::string reason(int code) {
    return saidError(storage::errorText(code));
}

// Closes the file on every way out when this call opened it.
struct OpenedHere {
    classlib::FileManager& file;
    bool opened = false;
    ~OpenedHere() {
        if (!opened) return;
        file.Close();
        file.SetOpenMode(file.Declaration().openMode);  // the file's own mode for later opens
    }
};

bool queueTooShort(const classlib::FileManager& file, const RecordQueue& queue, const std::string& caption) {
    if (queue.recordLength() >= file.RecordLength()) return false;
    rt::message(said("FileQ Size less than %1", {std::to_string(file.RecordLength())}), caption,
                rt::Icon::Exclamation);
    return true;
}

}  // namespace

int PROQCLASS::COPYTOFILE(classlib::FileManager& file, RecordQueue& queue, bool emptyFirst) {
    const std::string caption = rt::clip(file.FileName());
    if (queueTooShort(file, queue, caption)) return 0;
    OpenedHere guard{file};
    file.UseFile(classlib::use_type::Initialise);  // the file's own settings first, then ours
    if (file.OpenCount() == 0) {
        // Our own open, denying everyone else, so the file can be emptied.
        file.SetOpenMode(storage::open_mode::readWrite | storage::open_mode::denyAll);
        if (file.TryOpen() != 0) {
            file.SetOpenMode(file.Declaration().openMode);
            rt::message(said("Open File:") + reason(file.GetError()), caption, rt::Icon::Exclamation);
            return 0;
        }
        guard.opened = true;
    }
    storage::KeyedFile* keyed = file.File();
    if (!keyed) {
        rt::message(said("Open File:") + reason(storage::NotSupported), caption, rt::Icon::Exclamation);
        return 0;
    }
    const bool transaction = file.Declaration().driver != storage::Driver::Memory;
    if (transaction) {
        storage::KeyedFile* const files[] = {keyed};
        if (int rc = storage::logout(kLockWait, files)) {
            rt::message(said("Logout:") + reason(rc), caption, rt::Icon::Exclamation);
            return 0;
        }
    }
    const auto failed = [&] {
        if (transaction) storage::rollback();
        return 0;
    };
    // Emptied inside the transaction: a copy that fails leaves the old records.
    if (emptyFirst && keyed->empty()) {
        const int error = keyed->error();
        failed();
        rt::message(said("Empty File:") + reason(error), caption, rt::Icon::Exclamation);
        return 0;
    }
    for (std::size_t row = 1; row <= queue.records(); ++row) {
        if (!queue.get(row)) {
            failed();
            rt::message(said("Get FileQ:") + reason(storage::NoRecord));
            return 0;
        }
        std::memcpy(file.Buffer(), queue.record(), file.RecordLength());
        if (file.TryInsert() != 0) {
            const std::string error = reason(file.GetError());
            failed();
            VIEWRECORD(RecordRef{queue.fields(), queue.record(), queue.recordLength()},
                       said("#%1 Add File %2 - %3", {std::to_string(row), caption, error}), true);
            return 0;
        }
    }
    if (transaction) {
        if (int rc = storage::commit()) {
            rt::message(said("Logout:") + reason(rc), caption, rt::Icon::Exclamation);
            return 0;
        }
    }
    return 1;
}

int PROQCLASS::COPYFROMFILE(classlib::FileManager& file, RecordQueue& queue, bool append,
                            std::string_view filter) {
    const std::string caption = rt::clip(file.FileName());
    if (queueTooShort(file, queue, caption)) return 0;
    if (!append) queue.free();
    OpenedHere guard{file};
    file.UseFile(classlib::use_type::Initialise);  // the file's own settings first, then ours
    if (file.OpenCount() == 0) {
        // Read as it is: a file that does not exist is not made.
        const bool create = file.createWhenMissing;
        file.createWhenMissing = false;
        file.SetOpenMode(storage::open_mode::readOnly | storage::open_mode::denyNone);
        const int rc = file.TryOpen();
        file.createWhenMissing = create;
        if (rc != 0) {
            file.SetOpenMode(file.Declaration().openMode);
            if (file.GetError() == storage::FileNotFound) return 1;
            rt::message(said("Open File:") + reason(file.GetError()), caption, rt::Icon::Exclamation);
            return 0;
        }
        guard.opened = true;
    }
    const std::string condition = rt::clip(filter);
    std::optional<expr::Expression> test;
    if (!condition.empty()) {
        expr::pushBind();
        expr::bindRecord(file.Declaration(), file.Buffer());
        test.emplace(condition);
    }
    struct Scope {
        bool pushed;
        ~Scope() {
            if (pushed) expr::popBind();
        }
    } scope{test.has_value()};
    file.SetOrder(-1);
    while (file.TryNext() == 0) {
        if (test) {
            expr::Error error;
            const bool passes = test->isTrue(&error);
            if (error) {
                rt::message(saidError(error.text) + "|" + condition, said("Evaluate Error"), rt::Icon::Exclamation);
                return 0;
            }
            if (!passes) continue;
        }
        queue.clearRecord();
        std::memcpy(queue.record(), file.Buffer(), file.RecordLength());
        // The queue's own fields after the file's record start blank.
        std::memset(queue.record() + file.RecordLength(), ' ', queue.recordLength() - file.RecordLength());
        queue.add();
    }
    return 1;
}

}  // namespace tablebrowser
