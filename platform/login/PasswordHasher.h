// Password hashes: salted Argon2id in libsodium's self-describing string form
// ("$argon2id$v=19$m=…,t=…,p=1$salt$hash"), so every stored hash carries its
// own salt and cost and older hashes stay verifiable after the cost changes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace login {

// The work an Argon2id hash costs. The shipped value is libsodium's
// interactive level; tests lower it through the kit's setup.
struct PasswordCost {
    unsigned long long opsLimit;
    std::size_t memLimit;

    static PasswordCost interactive();
    static PasswordCost minimum();
    bool operator==(const PasswordCost&) const = default;
};

class PasswordHasher {
  public:
    explicit PasswordHasher(PasswordCost cost = PasswordCost::interactive());

    // Throws std::runtime_error when the hash cannot be computed (out of memory).
    std::string hash(std::string_view password) const;
    bool verify(std::string_view storedHash, std::string_view password) const;
    // True when the stored hash was made with another cost or algorithm.
    bool needsRehash(std::string_view storedHash) const;

  private:
    PasswordCost cost_;
};

}  // namespace login
