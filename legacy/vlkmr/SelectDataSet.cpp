// SelectDataSet: "Select the Data Set to merge FROM", the data-set list in
// name order with a locator on the name; "&Select" leaves the chosen entry
// for Merge Data Sets, "Close" the cancelled response.
#include "dictionary/Records.h"
#include "legacy/vlkmr/Vlkmr.h"
#include "platform/classlib/WindowRequests.h"
#include "shared/CodePicker.h"

namespace vlkmr {

DataSetEntry& pickedDataSet() {
    static DataSetEntry picked;
    return picked;
}

void SelectDataSet() {
    static const shared::CodePickerDesign design{
        .procedure = "SelectDataSet",
        .file = dict::file::JWS90,
        .title = "Select the Data Set to merge FROM",
        .fields = {"S90:DATASETNAME", "S90:DATASETDIRECTORY", "S90:DATASETNUMBER"},
        .format = "100L(2)|M~Set Name~@s25@256L(2)|M~Directory where Data Stored~@s64@",
        .orders = {{{{0, false}}, classlib::LocatorKind::Incremental, ""}},
        .closeIcon = "Close.ico",
    };
    shared::runCodePicker(design);
    if (classlib::GlobalResponse() == classlib::RequestCompleted) {
        const dict::JWS90Record& chosen = dict::S90();
        pickedDataSet() = {chosen.DATASETNUMBER, chosen.DATASETNAME.clipped(), chosen.DATASETDIRECTORY.clipped()};
    }
}

}  // namespace vlkmr
