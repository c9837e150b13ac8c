#pragma once
// What a load item receives for a loaded file: nothing (only its availability was asked for),
// its bytes, or the value the need's convert made of the decoded AMF3 file.

#include <memory>

#include <boost/any.hpp>
#include <boost/blank.hpp>
#include <boost/variant.hpp>

namespace cocos2d {
class CCData;
}

using LoadedData = boost::variant<boost::blank, std::shared_ptr<cocos2d::CCData>, boost::any>;
