// An open password on a Word or Excel file: the Office Open XML package is
// encrypted as office programs expect of a password-protected document
// (ECMA-376 agile encryption: AES-256 in CBC mode, SHA-512 key derivation
// over 100000 rounds, an HMAC-SHA512 over the encrypted data) and stored as
// the "EncryptedPackage" stream, with its "EncryptionInfo" and the data-space
// description, in an OLE2 compound file.
//
// The password never leaves the memory of the call; every salt and the
// package key are fresh random bytes for each file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/report/output/WriteResult.h"

namespace report {

// The compound file holding the encrypted package, or nothing when the
// cryptography or the compound file could not be made (error says why).
// The password is UTF-8; it goes into the key as UTF-16LE.
std::optional<std::string> encryptOfficePackage(std::string_view package, std::string_view password,
                                                std::string& error);

// Writes a Word or Excel file: with an empty password as writePlain writes
// it; with a password, writePlain writes the package into a private
// temporary folder and only the encrypted file reaches fileName, so no
// unprotected copy is ever left where the user asked for a protected one.
WriteResult writeOfficeFile(const std::string& fileName, std::string_view openPassword,
                            const std::function<WriteResult(const std::string& target)>& writePlain);

}  // namespace report
