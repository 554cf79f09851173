// The upgrade record "Upg.tps"; see UpgradeRecord.h.
#include "upgrade/component/UpgradeRecord.h"

#include <cstdio>
#include <cstring>

#include "platform/runtime/Date.h"
#include "platform/runtime/FixedString.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"

namespace upgrade {

namespace {

using storage::FieldDeclaration;
using storage::FieldType;
using storage::KeyComponent;
using storage::KeyDeclaration;

// The offsets are repeated as plain numbers in value and setValue, and the length 40 in the
// constructor; a change to a field's size must reach all of them.
constexpr FieldDeclaration stateFields[] = {
    {.label = "UPG:NAME", .type = FieldType::String, .offset = 0, .size = 20},
    {.label = "UPG:VALUE", .type = FieldType::String, .offset = 20, .size = 20},
};
constexpr KeyComponent stateKey[] = {{0, false}};
constexpr KeyDeclaration stateKeys[] = {
    {.label = "UPG:NAMEKEY", .flags = storage::key_flags::primary | storage::key_flags::noCase, .components = stateKey},
};

// Packed without gaps: 8 + 2 + 16 + 4 + 4 = 34, the record length given in the constructor.
// addFile writes to these same offsets.
constexpr FieldDeclaration fileFields[] = {
    {.label = "UPG:LABEL", .type = FieldType::String, .offset = 0, .size = 8},
    {.label = "UPG:VERSION", .type = FieldType::Short, .offset = 8, .size = 2},
    {.label = "UPG:SIGNATURE", .type = FieldType::String, .offset = 10, .size = 16},
    {.label = "UPG:DATE", .type = FieldType::Long, .offset = 26, .size = 4},
    {.label = "UPG:TIME", .type = FieldType::Long, .offset = 30, .size = 4},
};

// 4 + 4 + 30 + 250 = 288 bytes, filled by addLine at the same offsets.
constexpr FieldDeclaration logFields[] = {
    {.label = "UPG:DATE", .type = FieldType::Long, .offset = 0, .size = 4},
    {.label = "UPG:TIME", .type = FieldType::Long, .offset = 4, .size = 4},
    {.label = "UPG:USER", .type = FieldType::String, .offset = 8, .size = 30},
    {.label = "UPG:LINE", .type = FieldType::String, .offset = 38, .size = 250},
};

// Copied bytewise because a packed field need not lie on a four-byte boundary, as with offset 26
// in the Files table.
void putLong(unsigned char* at, std::int32_t value) {
    std::memcpy(at, &value, sizeof value);
}

// The whole width is blanked first, so a shorter text leaves nothing of an earlier one behind. A
// longer text is cut: of 25 characters for a width of 20, the first 20 are kept.
void putText(unsigned char* at, std::size_t width, std::string_view text) {
    std::memset(at, ' ', width);
    std::memcpy(at, text.data(), std::min(width, text.size()));
}

}  // namespace

// Only describes the table; opening or creating it is a separate step. State alone has a key, so
// value and setValue belong to that table, while Files and Log are only added to.
UpgradeTable::UpgradeTable(const std::filesystem::path& folder, Which which) {
    const char* table = which == State ? "State" : which == Files ? "Files" : "Log";
    name_ = rt::fromUtf8((folder / "Upg.tps").string()) + "\\!" + table;
    declaration_ = storage::FileDeclaration{
        .label = "UPG",
        .prefix = "UPG",
        .managerLabel = "Upg",
        .physicalName = name_,
        .flags = storage::file_flags::create,
        .openMode = storage::open_mode::readWrite | storage::open_mode::denyNone,
    };
    if (which == State) {
        declaration_.recordLength = 40;
        declaration_.fields = stateFields;
        declaration_.keys = stateKeys;
    } else if (which == Files) {
        declaration_.recordLength = 34;
        declaration_.fields = fileFields;
    } else {
        declaration_.recordLength = 288;
        declaration_.fields = logFields;
    }
    file_ = std::make_unique<storage::KeyedFile>(declaration_);
}

int UpgradeTable::open() {
    return file_->open(storage::open_mode::readWrite | storage::open_mode::denyNone);
}

// Can be run again on a complete record: a table that opens is just closed. Any error other than
// FileNotFound ends the loop, and tables made before it stay.
int createUpgradeRecord(const std::filesystem::path& folder) {
    // A table is made while no other open holds the file.
    for (UpgradeTable::Which which : {UpgradeTable::State, UpgradeTable::Files, UpgradeTable::Log}) {
        UpgradeTable table(folder, which);
        int rc = table.open();
        if (rc == storage::FileNotFound) rc = table.file().create();
        table.file().close();
        if (rc) return rc;
    }
    return 0;
}

// Any failure of the keyed read gives nothing, while a recorded blank value gives an empty string.
// On success the record stays in the buffer, which setValue builds on.
std::optional<std::string> UpgradeTable::value(const std::string& name) {
    file_->clearRecord();
    putText(file_->record(), 20, name);
    if (file_->get(0)) return std::nullopt;
    return rt::clip(std::string(reinterpret_cast<const char*>(file_->record()) + 20, 20));
}

int UpgradeTable::setValue(const std::string& name, const std::string& value) {
    // This read also loads the record to be changed. For "corrections" going from "pending" to
    // "done", only bytes 20 to 39 are replaced before put; a new name starts from a cleared record
    // and is added.
    const bool present = this->value(name).has_value();
    if (!present) {
        file_->clearRecord();
        putText(file_->record(), 20, name);
    }
    putText(file_->record() + 20, 20, value);
    return present ? file_->put() : file_->add();
}

int UpgradeTable::addFile(const std::string& label, int version, const std::string& signature) {
    file_->clearRecord();
    unsigned char* r = file_->record();
    putText(r, 8, label);
    // Narrowed to fit the two-byte VERSION field at offset 8.
    const std::int16_t v = static_cast<std::int16_t>(version);
    std::memcpy(r + 8, &v, sizeof v);
    putText(r + 10, 16, signature);
    putLong(r + 26, rt::today());
    putLong(r + 30, rt::clock());
    return file_->add();
}

// A line over 250 characters loses its end, and an unknown system user leaves the field blank.
int UpgradeTable::addLine(const std::string& line) {
    file_->clearRecord();
    unsigned char* r = file_->record();
    putLong(r, rt::today());
    putLong(r + 4, rt::clock());
    putText(r + 8, 30, rt::userName().value_or(""));
    putText(r + 38, 250, line);
    return file_->add();
}

std::optional<std::string> recordedCorrections(const std::filesystem::path& folder) {
    std::error_code e;
    if (!std::filesystem::exists(folder / "Upg.tps", e)) return std::nullopt;
    UpgradeTable state(folder, UpgradeTable::State);
    // Opened read-only and not through open(), which asks for write access; asking for the
    // decision therefore creates nothing.
    if (state.file().open(storage::open_mode::readOnly | storage::open_mode::denyNone)) return std::nullopt;
    return state.value("corrections");
}

// Each byte is mixed in by exclusive-or and a multiplication that wraps at 64 bits. The result is
// 16 hex digits with leading zeros, exactly the width of UPG:SIGNATURE.
std::string signatureDigest(const std::string& signature) {
    std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
    // Taken as unsigned so that bytes above 127 are not sign-extended into the upper bits of the
    // hash.
    for (unsigned char c : signature) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    // Sixteen digits and the closing null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace upgrade
