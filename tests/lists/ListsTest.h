// The fixture of the general lists' tests: the cards' data-set folder with
// its recording preview (the text and items of every page), the happening
// types in the folder, and look-ups of printed items.
#pragma once

#include <string>
#include <vector>

#include <QFontMetricsF>

#include "platform/report/output/PageRenderer.h"
#include "tests/cards/CardsTest.h"

namespace liststest {

using cardstest::Texts;
using codetabletest::Fields;

class ListsTest : public cardstest::CardsTest {
  protected:
    void SetUp() override {
        CardsTest::SetUp();
        dict::GLO::CS06 = (folder_ / "ZkS06").string();
    }
    // Runs the report on a thread of its own and keeps the response it left there.
    void print(void (*procedure)()) {
        host_.start([this, procedure] {
            procedure();
            response = classlib::GlobalResponse();
        });
        waitForReport();
    }
    // Every text of every page of the last preview, in order.
    std::vector<std::string> allTexts() const {
        std::vector<std::string> out;
        for (const Texts& page : pageTexts) out.insert(out.end(), page.begin(), page.end());
        return out;
    }
    // The texts of the last preview that the preview cuts off: drawn in their
    // font, wider than their control.
    Texts clippedTexts() const {
        report::ensureGuiApplication();
        Texts out;
        for (const auto& page : pageItems)
            for (const report::PageItem& i : page) {
                if (i.kind != report::ItemKind::Text) continue;
                const QFontMetricsF metrics(report::pageFont(i.font));
                if (metrics.horizontalAdvance(QString::fromUtf8(
                        i.text.data(), static_cast<qsizetype>(i.text.size()))) > i.rect.width)
                    out.push_back(i.text);
            }
        return out;
    }
    // The first text item of the last preview that reads `text` (trimmed).
    const report::PageItem* item(const std::string& text) const {
        for (const auto& page : pageItems)
            for (const report::PageItem& i : page)
                if (i.kind == report::ItemKind::Text && rt::trim(i.text) == text) return &i;
        return nullptr;
    }
};

}  // namespace liststest
