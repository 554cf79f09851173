// A test that starts a library leaves its procedures in the registry, where
// later tests of the same process would meet real pickers instead of the
// cancelled path they expect. Made before the start, the snapshot removes
// every procedure registered since when it goes.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/classlib/Procedures.h"

namespace testsupport {

class RegistrySnapshot {
  public:
    RegistrySnapshot() {
        for (const classlib::ProcedureEntry& entry : classlib::registeredProcedures()) before_.push_back(entry.name);
    }
    ~RegistrySnapshot() {
        for (const classlib::ProcedureEntry& entry : classlib::registeredProcedures())
            if (std::find(before_.begin(), before_.end(), entry.name) == before_.end())
                classlib::unregisterProcedure(entry.name);
    }
    RegistrySnapshot(const RegistrySnapshot&) = delete;
    RegistrySnapshot& operator=(const RegistrySnapshot&) = delete;

  private:
    std::vector<std::string> before_;
};

}  // namespace testsupport
