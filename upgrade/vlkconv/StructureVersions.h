// The data files the upgrade program declares, in the order it declares
// them, each with the name and prefix it passes and the structure version
// this release expects of it.
#pragma once

#include <span>
#include <string_view>

namespace vlkconv {

struct StructureVersion {
    std::string_view name, prefix;
    int version = 0;
};

std::span<const StructureVersion> structureVersions();

}  // namespace vlkconv
