#pragma once
// One file of a data-file list.

#include <cstdint>
#include <string>

#include <boost/optional.hpp>

#include "net/download/ResourcesNeedData.h"

struct LoadFileInfo {
    LoadFileInfo() = default;
    LoadFileInfo(std::string name, ResourcesNeedData need, boost::optional<std::uint64_t> size = boost::none)
        : name(std::move(name)), need(std::move(need)), size(size) {}

    std::string name;  // the resource path text
    ResourcesNeedData need;
    boost::optional<std::uint64_t> size;  // bytes; none when not given
};
