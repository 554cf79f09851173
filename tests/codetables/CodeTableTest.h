// A data-set folder with the program folder's code files in it, the headless
// host, and small generic writers and readers of records by field label.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Text.h"
#include "tests/shared/SharedFixture.h"

namespace codetabletest {

using Fields = std::vector<std::pair<std::string, std::string>>;

class CodeTableTest : public sharedtest::DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        for (auto* name :
             {&dict::GLO::CS17, &dict::GLO::CS21, &dict::GLO::CS41, &dict::GLO::CS70, &dict::GLO::CS40,
              &dict::GLO::CS50, &dict::GLO::QOP, &dict::GLO::QQUAL, &dict::GLO::CS03})
            *name = "";
        dict::GLO::CS17 = (folder_ / "ZkS17").string();
        dict::GLO::CS21 = (folder_ / "ZkS21").string();
        dict::GLO::CS41 = (folder_ / "ZkS41").string();
        dict::GLO::CS70 = (folder_ / "ZkS70").string();
        dict::GLO::CS40 = (folder_ / "ZkS40").string();
        dict::GLO::CS50 = (folder_ / "ZkS50").string();
        dict::GLO::QOP = (folder_ / "ZtQ03").string();
        dict::GLO::QQUAL = (folder_ / "ZtQ04").string();
        dict::GLO::CS03 = (folder_ / "ZkS03").string();
    }

    static const storage::FieldDeclaration& field(dict::FileAccessClass& file, const std::string& label) {
        for (const auto& f : file.Declaration().fields)
            if (rt::equalNoCase(f.label, label)) return f;
        throw std::logic_error("no field " + label);
    }
    static void set(dict::FileAccessClass& file, const std::string& label, const std::string& text) {
        classlib::ViewFile::setFieldText(field(file, label), file.Buffer(), text);
    }
    static std::string get(dict::FileAccessClass& file, const std::string& label) {
        return rt::clip(classlib::ViewFile::fieldText(field(file, label), file.Buffer()));
    }
    // Adds a record of the given field values through the access manager.
    static void add(int fileIndex, const Fields& values) {
        dict::FileAccessClass& file = dict::access(fileIndex);
        file.Open();
        file.ClearBuffer();
        for (const auto& [label, text] : values) set(file, label, text);
        ASSERT_EQ(file.Insert(), 0) << values.front().second;
        file.Close();
    }
    // The values of one field of every record, in the file's record order.
    static std::vector<std::string> column(int fileIndex, const std::string& label) {
        dict::FileAccessClass& file = dict::access(fileIndex);
        file.Open();
        std::vector<std::string> out;
        file.ClearBuffer();
        file.SetOrder(-1);
        while (file.TryNext() == 0) out.push_back(get(file, label));
        file.Close();
        return out;
    }
    // Every record's values of `labels`, joined by single spaces, in the file's record order.
    static std::vector<std::string> rows(int fileIndex, const std::vector<std::string>& labels) {
        std::vector<std::vector<std::string>> columns;
        for (const std::string& label : labels) columns.push_back(column(fileIndex, label));
        std::vector<std::string> out;
        for (std::size_t r = 0; r < columns.at(0).size(); ++r) {
            std::string row;
            for (const auto& c : columns) row += (row.empty() ? "" : " ") + c[r];
            out.push_back(row);
        }
        return out;
    }
    std::vector<std::string> shown(classlib::Window& w, std::size_t index, const char* list = "?Browse:1") {
        std::vector<std::string> out;
        for (const auto& row : host_.rows(w, list)) out.push_back(rt::clip(row.at(index)));
        return out;
    }
    // Runs a procedure on a thread of its own with a request; `after` runs on
    // that thread once it returns (to read the buffers it left).
    classlib::Window& start(void (*procedure)(), const std::string& title, int request = 0,
                            std::function<void()> before = {}, std::function<void()> after = {}) {
        host_.start([=, this] {
            if (before) before();
            classlib::GlobalRequest() = request;
            procedure();
            response = classlib::GlobalResponse();
            if (after) after();
        });
        return host_.window(title);
    }

    classlib::HeadlessHost host_;
    int response = -1;
};

}  // namespace codetabletest
