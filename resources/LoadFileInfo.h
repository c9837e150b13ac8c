#pragma once
// One file request of a load item or of a data-file list. Two requests are the same request when
// their path texts are equal (byte for byte); the hash is that of the text.

#include <cstdint>
#include <functional>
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

    friend bool operator==(const LoadFileInfo& a, const LoadFileInfo& b) { return a.name == b.name; }
    friend bool operator!=(const LoadFileInfo& a, const LoadFileInfo& b) { return !(a == b); }
};

namespace std {
template <>
struct hash<LoadFileInfo> {
    std::size_t operator()(const LoadFileInfo& info) const noexcept {
        return std::hash<std::string>()(info.name);
    }
};
}  // namespace std
