// The one window of the two weighing exports ("Write Intergis Weights",
// "Write BreedPlan Weights"): a birth group (typed or picked) and a range of
// weigh dates; OK walks the group's herd animals and hands every weighing of
// the range to the export, which writes its lines into the thread's export
// carrier and then puts the file in place.
//
// The animals: the birth group read by group code from its first animal;
// departed animals (status 9) and animals of a class above 100 are passed
// over before the group is tested, the walk stops at the first other group,
// and animals marked fatal are passed over. Weighings on both ends of the
// range are taken; a blank to-date takes none.
#pragma once

#include <cstdint>
#include <string>

#include "shared/ExportCarrier.h"
#include "shared/SetUpWindow.h"

namespace vlk3a {

class WeighingExportWindow : public shared::SetUpWindow {
  public:
    WeighingExportWindow(std::string procedure, std::string title, std::string caption);

    void OpenFiles() override;
    void CloseFiles() override;
    classlib::Level Init() override;
    classlib::Level TakeAccepted() override;

  protected:
    // The animal in the ZTC10 buffer was taken; its herd is in the ZTH10
    // buffer (blank but for its code when not on file).
    virtual void TakeAnimal() {}
    // One weighing of the animal, in the ZTM10 buffer.
    virtual void TakeWeighing() = 0;
    // After the walk: names the file and finishes the carrier.
    virtual void Finish() = 0;
    // OK: the walk, then Finish.
    void Print() final;

    shared::ExportCarrier& carrier() { return *carrier_; }
    const std::string& caption() const noexcept { return caption_; }

  private:
    void takeGroup();
    classlib::Level lookUp();

    std::string caption_;
    std::unique_ptr<shared::ExportCarrier> carrier_;
    std::string groupCode_;
    std::int32_t from_ = 0, to_ = 0;
    int group_ = 0, lookUp_ = 0, description_ = 0, fromDate_ = 0, toDate_ = 0;
};

}  // namespace vlk3a
