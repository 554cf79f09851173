// A password held in memory: one heap buffer that is never copied and is
// wiped when it goes, so a typed password does not linger after use.
#pragma once

#include <string_view>
#include <vector>

namespace login {

class Secret {
  public:
    Secret() = default;
    explicit Secret(std::string_view text);
    Secret(Secret&& other) noexcept = default;
    Secret& operator=(Secret&& other) noexcept;
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    ~Secret();

    std::string_view view() const { return {bytes_.data(), bytes_.size()}; }
    bool empty() const { return bytes_.empty(); }

  private:
    void wipe();
    std::vector<char> bytes_;
};

}  // namespace login
