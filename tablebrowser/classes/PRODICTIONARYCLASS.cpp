// PRODICTIONARYCLASS: files and their fields as the table browser lists them.
#include "tablebrowser/classes/PRODICTIONARYCLASS.h"

#include <algorithm>

#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"

namespace tablebrowser {

namespace {

// Maintains a list of data files and their fields that belongs to the caller. SETFILEDEFQ must
// come first, since the class holds only a pointer to the list. The index current_ then links the
// calls: ADDFILE and SETTOFIELDQ set it, and ADDFIELD appends to the file it names. Whatever
// replaces or reorders the list sets it back to -1, so fields cannot land in the wrong file.
std::string cut(std::string_view text, std::size_t width) {
    return rt::clip(text.substr(0, std::min(text.size(), width)));
}

// Returns true when the list is missing, after telling the user, so that callers can simply return
// 0.
bool noFileList(const FileDefQueue* queue) {
    if (queue) return false;
    rt::message(said("FileDefQ not defined|Do SetFileDefQ first"), said("Error"), rt::Icon::Exclamation);
    return true;
}

}  // namespace

std::int32_t FIELDDEFQTYPE::columns() const {
    if (DIM1 == 0) return 1;
    std::int32_t count = 1;
    for (const std::int32_t dim : {DIM1, DIM2, DIM3, DIM4}) {
        // The first 0 ends the list of dimensions: 3, 4, 0, 0 gives 12 columns, and 3, 0, 5, 0
        // gives 3 because the 5 is not reached.
        if (dim == 0) break;
        count *= dim;
    }
    return count;
}

void PRODICTIONARYCLASS::SETFILEDEFQ(FileDefQueue& queue) {
    // The earlier list is emptied through the stored pointer, so it must still exist at this
    // point. Passing the same list again keeps its entries and resets only the current file.
    if (fileDefQ_ && fileDefQ_ != &queue) FREEFILEDEFQ(*fileDefQ_);
    fileDefQ_ = &queue;
    current_ = -1;
}

int PRODICTIONARYCLASS::ADDFILE(std::string_view label, std::string_view description, std::string_view prefix,
                                std::string_view driver) {
    if (noFileList(fileDefQ_)) return 0;
    // Labels are not checked for duplicates; with two equal ones SETTOFIELDQ finds the first. Each
    // file gets a field list of its own, which ADDFIELD requires.
    fileDefQ_->push_back(FILEDEFQTYPE{cut(label, 64), cut(description, 80), cut(prefix, 15), cut(driver, 30),
                                      std::make_shared<FieldDefQueue>()});
    // An index rather than a pointer, because a later push_back may move the entries in memory.
    current_ = static_cast<std::ptrdiff_t>(fileDefQ_->size()) - 1;
    return 1;
}

int PRODICTIONARYCLASS::ADDFIELD(std::string_view name, std::string_view description, std::string_view type,
                                 std::string_view picture, std::string_view externalName, std::int32_t dim1,
                                 std::int32_t dim2, std::int32_t dim3, std::int32_t dim4) {
    if (noFileList(fileDefQ_)) return 0;
    // The upper bound matters because the caller owns the list and may have shortened it since
    // current_ was set.
    if (current_ < 0 || current_ >= static_cast<std::ptrdiff_t>(fileDefQ_->size()) ||
        !(*fileDefQ_)[static_cast<std::size_t>(current_)].FIELDQ) {
        rt::message(said("FieldDefQ not defined"), said("Error"), rt::Icon::Exclamation);
        return 0;
    }
    (*fileDefQ_)[static_cast<std::size_t>(current_)].FIELDQ->push_back(
        FIELDDEFQTYPE{cut(name, 64), cut(description, 80), cut(type, 15), cut(picture, 30), cut(externalName, 64),
                      dim1, dim2, dim3, dim4});
    return 1;
}

int PRODICTIONARYCLASS::SETTOFIELDQ(std::string_view label) {
    // Reset before the search, so after a failed lookup ADDFIELD refuses instead of adding to the
    // file chosen earlier.
    current_ = -1;
    if (!fileDefQ_) return 0;
    const std::string wanted = cut(label, 64);
    for (std::size_t i = 0; i < fileDefQ_->size(); ++i) {
        if ((*fileDefQ_)[i].FILENAME == wanted) {
            current_ = static_cast<std::ptrdiff_t>(i);
            return 1;
        }
    }
    return 0;
}

void PRODICTIONARYCLASS::FREEFILEDEFQ(FileDefQueue& queue) {
    // The field lists are shared pointers, so they are cleared explicitly: another holder of the
    // same list then sees it empty too.
    for (auto& file : queue)
        if (file.FIELDQ) file.FIELDQ->clear();
    queue.clear();
}

void PRODICTIONARYCLASS::ADDTOKEN(std::string_view token, std::string_view replaceValue, std::string_view picture,
                                  bool justify) {
    tokens_.push_back({rt::clip(token), rt::clip(replaceValue), rt::clip(picture), justify});
}

std::string PRODICTIONARYCLASS::INSERTTOKENINTOTEXT(const std::string& text, const TokenRow& token) const {
    std::string out = rt::clip(text);
    // Separates the token from the text before it, except at the start or after a bracket: "A +"
    // becomes "A + <X>", while "UPPER(" becomes "UPPER(<X>" for the replacement value X and the
    // default delimiters.
    if (!out.empty() && out.back() != ' ' && out.back() != '(') out += ' ';
    return out + BEGINDELIMITER + token.REPLACEVALUE + ENDDELIMITER;
}

void PRODICTIONARYCLASS::sortByLabel() {
    if (!fileDefQ_) return;
    // Files with equal labels keep their relative order, so SETTOFIELDQ still finds the same one
    // first.
    std::stable_sort(fileDefQ_->begin(), fileDefQ_->end(),
                     [](const FILEDEFQTYPE& a, const FILEDEFQTYPE& b) { return a.FILENAME < b.FILENAME; });
    // Sorting moves entries, so the old index could now name another file; one has to be chosen
    // again.
    current_ = -1;
}

const FILEDEFQTYPE* PRODICTIONARYCLASS::current() const {
    if (!fileDefQ_ || current_ < 0 || current_ >= static_cast<std::ptrdiff_t>(fileDefQ_->size())) return nullptr;
    // Points into the caller's vector, so it must not be kept across ADDFILE, a sort or any other
    // change to the list.
    return &(*fileDefQ_)[static_cast<std::size_t>(current_)];
}

}  // namespace tablebrowser
