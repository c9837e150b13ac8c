#pragma once
// What a requester wants made of a file; travels with every read and download. A plain value
// type kept with the transport because the downloader carries it.

#include <boost/any.hpp>
#include <boost/variant.hpp>

#include <functional>

namespace core {
class Amf;
}

namespace ResourcesNeedDataAlternatives {

/// Only whether the file exists (the cached file).
struct No {};
/// The bytes.
struct Yes {};
/// The bytes decoded as one AMF3 value and passed through `convert`.
struct Amf {
    std::function<boost::any(core::Amf&&)> convert;
};

}  // namespace ResourcesNeedDataAlternatives

class ResourcesNeedData
    : public boost::variant<ResourcesNeedDataAlternatives::No, ResourcesNeedDataAlternatives::Yes,
                            ResourcesNeedDataAlternatives::Amf> {
public:
    using No = ResourcesNeedDataAlternatives::No;
    using Yes = ResourcesNeedDataAlternatives::Yes;
    using Amf = ResourcesNeedDataAlternatives::Amf;
    using Base = boost::variant<No, Yes, Amf>;

    ResourcesNeedData() : Base(Yes{}) {}
    ResourcesNeedData(No v) : Base(v) {}
    ResourcesNeedData(Yes v) : Base(v) {}
    ResourcesNeedData(Amf v) : Base(std::move(v)) {}

    bool isNo() const { return which() == 0; }
    bool isYes() const { return which() == 1; }
    bool isAmf() const { return which() == 2; }
};
