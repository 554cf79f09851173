// The official reports' tests: a data-set folder with the code files in it,
// the headless host, and a preview that keeps the printed pages as lines of
// text (the texts of one band row, left to right).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/classlib/Procedures.h"
#include "platform/report/PageFile.h"
#include "platform/report/preview/Premiere.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Picture.h"
#include "shared/StraightWrite.h"
#include "tests/codetables/CodeTableTest.h"

namespace officialtest {

using Lines = std::vector<std::string>;

class OfficialTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        shared::GLO().PROGRAMDIR = folder_.string();
        shared::GLO().DATADIR = folder_.string();
        dict::names::W50 = (folder_ / "ZtW50").string();  // the work file the reports read
        classlib::registerProcedure<report::PremiereSignature>(
            "Premiere",
            [this](const report::PageQueue& queue, report::Report*, report::PremierePreviewerOptions& options) {
                previews.push_back(options.REPORTNAME);
                pages.clear();
                for (const std::string& file : queue)
                    if (const std::optional<report::Page> page = report::readPageFile(file)) pages.push_back(*page);
                return 0;
            });
    }
    void TearDown() override {
        classlib::unregisterProcedure("Premiere");
        CodeTableTest::TearDown();
    }

    // Runs a report on a thread of its own to its end; `before` runs first on that thread.
    void print(std::function<void()> report, const std::function<void()>& before = {}) {
        host_.start([=] {
            if (before) before();
            report();
        });
        for (int i = 0; i < 400 && host_.isOpen("Progress..."); ++i) host_.advance(std::chrono::milliseconds(100));
    }

    // The lines of page `page` (from 0): the texts at one height joined by
    // single blanks, top to bottom.
    Lines lines(std::size_t page) const {
        std::map<std::int32_t, std::vector<const report::PageItem*>> rows;
        for (const report::PageItem& item : pages.at(page).items)
            if (item.kind == report::ItemKind::Text && !rt::trim(item.text).empty()) rows[item.rect.y].push_back(&item);
        Lines out;
        for (auto& [y, items] : rows) {
            std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->rect.x < b->rect.x; });
            std::string line;
            for (const report::PageItem* item : items) {
                if (!line.empty()) line += ' ';
                line += rt::trim(item->text);
            }
            out.push_back(line);
        }
        return out;
    }
    // Every page's lines, one after the other.
    Lines allLines() const {
        Lines out;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const Lines page = lines(p);
            out.insert(out.end(), page.begin(), page.end());
        }
        return out;
    }
    // The lines that start with `start`.
    Lines linesStarting(const std::string& start) const {
        Lines out;
        for (const std::string& line : allLines())
            if (line.rfind(start, 0) == 0) out.push_back(line);
        return out;
    }

    // The texts of the first printed row that holds `text`, by their x on the
    // page less the left margin (the x of the layout).
    std::map<std::int32_t, std::string> row(const std::string& text, std::int32_t margin = 500) const {
        for (const report::Page& page : pages)
            for (const report::PageItem& found : page.items) {
                if (found.kind != report::ItemKind::Text || rt::trim(found.text) != text) continue;
                std::map<std::int32_t, std::string> out;
                for (const report::PageItem& item : page.items)
                    if (item.kind == report::ItemKind::Text && item.rect.y == found.rect.y)
                        out[item.rect.x - margin] = rt::trim(item.text);
                return out;
            }
        return {};
    }

    Lines previews;
    std::vector<report::Page> pages;
};

}  // namespace officialtest
