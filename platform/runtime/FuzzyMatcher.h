// The fuzzy text matcher every library and program builds at start: two
// options, ignore case (option 1) and whole words only (option 2), set at
// start and kept until the matcher is killed.
#pragma once

namespace rt {

class FuzzyMatcher {
  public:
    static constexpr int kIgnoreCase = 1;
    static constexpr int kWholeWords = 2;

    void init() {
        ignoreCase_ = false;
        wholeWords_ = false;
        active_ = true;
    }
    void kill() { active_ = false; }
    bool active() const { return active_; }

    // Sets option 1 or 2 to on (non-zero) or off; other option numbers are ignored.
    void setOption(int option, int value) {
        if (option == kIgnoreCase) ignoreCase_ = value != 0;
        if (option == kWholeWords) wholeWords_ = value != 0;
    }
    int option(int option) const {
        if (option == kIgnoreCase) return ignoreCase_ ? 1 : 0;
        if (option == kWholeWords) return wholeWords_ ? 1 : 0;
        return 0;
    }

  private:
    bool active_ = false;
    bool ignoreCase_ = false;
    bool wholeWords_ = false;
};

}  // namespace rt
