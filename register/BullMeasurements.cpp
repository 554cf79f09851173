// BullMeasurements and EditBullMeasurements: the traits bulls are measured
// on, each a code and a description. A changed code is carried into the
// traits' links and a trait still linked is kept, by the file's rules.
//
// The trait file has one record buffer for the whole process. So that two of
// these windows on two threads never write each other's record, each window
// keeps the record as its own copy and puts it in the shared buffer only while
// it handles an event (threads never run at the same time).
#include <algorithm>
#include <vector>

#include "codetables/CodeForm.h"
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "register/Vlk04.h"

namespace vlk04 {

namespace {

using classlib::Level;

template <class Base>
class OwnTraitRecord : public Base {
  public:
    using Base::Base;
    Level Init() override {
        const Level level = Base::Init();
        keep();
        return level;
    }
    Level TakeEvent() override {
        put();
        const Level level = Base::TakeEvent();
        keep();
        return level;
    }
    Level Kill() override {
        put();
        return Base::Kill();
    }

  private:
    static dict::FileAccessClass& traits() { return dict::access(dict::file::ZTC60); }
    void keep() { record_.assign(traits().Buffer(), traits().Buffer() + traits().RecordLength()); }
    void put() {
        if (!record_.empty()) std::copy(record_.begin(), record_.end(), traits().Buffer());
    }
    std::vector<unsigned char> record_;
};

}  // namespace

void EditBullMeasurements() {
    static const vlk02::CodeFormDesign design{
        .procedure = "EditBullMeasurements",
        .file = dict::file::ZTC60,
        .title = "Edit Bull Measurement Traits",
        .fields = {{"C60:MEASURECODE", "&Code .:", "@s3"}, {"C60:DESCRIPTON", "&Descripton .:", "@s40"}},
        .insertSeries = true,
    };
    OwnTraitRecord<vlk02::CodeFormWindow> window(design);
    window.Run();
}

void BullMeasurements() {
    static const vlk02::CodeTableDesign design{
        .procedure = "BullMeasurements",
        .file = dict::file::ZTC60,
        .title = "Bull Measurement Traits",
        .columns = {{"C60:MEASURECODE"}, {"C60:DESCRIPTON"}},
        .format = "24L(2)|M~Cde~@s3@160L(2)|M~Descripton~@s40@",
        .tabs = {{"&Code", {"C60:MEASURECODE"}}, {"Desc&ription", {"C60:DESCRIPTON"}}},
        .deleting = vlk02::CodeTableDelete::ByForm,
        .openRelated = true,
        .form = EditBullMeasurements,
    };
    OwnTraitRecord<vlk02::CodeTableWindow> window(design);
    window.Run();
}

}  // namespace vlk04
