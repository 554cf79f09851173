// Small helpers of the register's windows: fields by label ("C10:NAME") in
// the calling thread's record buffers, and reads by key name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace storage {
struct FileDeclaration;
}

namespace vlk04 {

int keyIndex(const storage::FileDeclaration& declaration, std::string_view name);
// The clipped text of a field of its file's record buffer, and setting it.
std::string fieldText(std::string_view label);
void setFieldText(std::string_view label, std::string_view text);
// Reads the record whose key `key` ("ANIMALCODEKEY") matches the buffer; true when found.
bool fetchBy(int file, std::string_view key);

// Whether the animal has any note in ZTC13 (the file open on this thread).
bool animalHasNotes(std::uint32_t animalNumber);
// Sets C10:ISNOTES of the ZTC10 buffer from the animal's notes and writes it
// over the stored record when the stored flag differs; a failure is reported.
void updateNotesFlag();

}  // namespace vlk04
