// The data files VLK07 uses, in the order its start-up hands them the error
// object in use.
#pragma once

#include <span>
#include <string_view>

namespace rt {
class ErrorClass;
}

namespace vlk07 {

std::span<const std::string_view> libraryFiles();
// Sets `errors` on the calling thread's file managers of those files.
void setErrorsOfLibraryFiles(rt::ErrorClass* errors);

}  // namespace vlk07
