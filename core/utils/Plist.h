#pragma once
// Reader of XML property lists (texture-atlas frame lists and the like).

#include <boost/any.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {
class CCData;
}

namespace Utils {

using PlistDict = std::unordered_map<std::string, boost::any>;
using PlistDictPtr = std::shared_ptr<PlistDict>;
using PlistStringArrayPtr = std::shared_ptr<std::vector<std::string>>;

/// Reads a property list into a dictionary. Values are std::string (for "string", "integer",
/// "real"; "1" for "true", "0" for "false"), PlistDictPtr (nested "dict") or
/// PlistStringArrayPtr (an "array" whose elements are all "string", "integer" or "real";
/// other arrays are skipped). Empty data gives an empty pointer; anything else a dictionary,
/// possibly empty.
PlistDictPtr parsePlist(std::shared_ptr<cocos2d::CCData> data);

}  // namespace Utils
