/*
 * Wraps libsodium's Argon2id string functions. The constructor initialises the library and fixes
 * the cost for new hashes; verify takes the cost from the stored string, and needsRehash compares
 * that string with the current cost.
 */
#include "platform/login/PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

namespace login {

namespace {

void initSodium() {
    // A repeated call returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
}

// libsodium reads hash strings up to a NUL within crypto_pwhash_STRBYTES.
bool copyHash(std::string_view storedHash, char (&out)[crypto_pwhash_STRBYTES]) {
    // One byte is kept for the NUL: with a 128-byte buffer, 127 characters fit and 128 are
    // refused.
    if (storedHash.size() >= crypto_pwhash_STRBYTES) return false;
    storedHash.copy(out, storedHash.size());
    out[storedHash.size()] = '\0';
    return true;
}

}  // namespace

PasswordCost PasswordCost::interactive() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::minimum() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(PasswordCost cost) : cost_(cost) {
    initSodium();
}

std::string PasswordHasher::hash(std::string_view password) const {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opsLimit, cost_.memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("the password hash cannot be computed");
    return std::string(out);
}

bool PasswordHasher::verify(std::string_view storedHash, std::string_view password) const {
    char stored[crypto_pwhash_STRBYTES];
    // An overlong string counts as a wrong password, not as an error.
    if (!copyHash(storedHash, stored)) return false;
    return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0;
}

bool PasswordHasher::needsRehash(std::string_view storedHash) const {
    char stored[crypto_pwhash_STRBYTES];
    if (!copyHash(storedHash, stored)) return true;
    // libsodium answers -1 for a string it cannot parse, so that also asks for a rehash.
    return crypto_pwhash_argon2id_str_needs_rehash(stored, cost_.opsLimit, cost_.memLimit) != 0;
}

}  // namespace login
