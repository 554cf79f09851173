// MarkAnimals: tags the herd's animals. Only "1" is a tag: the handheld
// read-back writes "2" into the same field to flag a calving date that
// differs, and that flag is neither shown as a tag nor cleared as one.
#include "dictionary/Codes.h"
#include "dictionary/Records.h"
#include "shared/TagList.h"
#include "shared/TagLists.h"

namespace shared {

void MarkAnimals() {
    static const TagListDesign design{
        .procedure = "MarkAnimals",
        .file = dict::file::ZTC10,
        .title = "Mark Animals",
        .fields = {"C10:MARKRECORD", "C10:ANIMALCODE", "C10:NAME", "C10:ANIMALNUMBER", "C10:BREEDINGSTATUS"},
        .format = "12L(2)|MI~M~@s1@60L(2)|M~Code~@s14@100L(2)|M~Name~@s25@",
        .walkKey = "C10:ANIMALNUMBERKEY",
        .tagged = [] { return dict::C10().MARKRECORD[0] == '1'; },
        .setTag = [](bool tag) { dict::C10().MARKRECORD = tag ? "1" : ""; },
        .shownTagged = [](const std::string& mark) { return mark == "1"; },
        .listed = [] { return dict::C10().BREEDINGSTATUS < dict::breeding_status::historical; },
        .keep =
            [](const std::vector<std::string>& row) {
                return std::stoul("0" + row[4]) < dict::breeding_status::historical;
            },
    };
    runTagList(design);
}

}  // namespace shared
