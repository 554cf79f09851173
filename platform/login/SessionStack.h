// AppNumQueue: the process-wide list of login handles, newest first. Its
// current handle is the one the frame works with; 0 is never stored, and when
// a session ends its entry goes and the newest remaining one is current again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace login {

using Session = std::int32_t;  // 0 = no session

class SessionStack {
  public:
    // A new handle goes first and becomes current; 0 leaves the list as it is
    // and makes its first entry current.
    void push(Session handle);
    // Removes the handle's entry; the first entry becomes current.
    void remove(Session handle);

    Session current() const { return current_; }
    std::span<const Session> entries() const { return entries_; }

  private:
    void currentFromFirst();

    std::vector<Session> entries_;
    Session current_ = 0;
};

}  // namespace login
