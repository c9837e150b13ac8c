#pragma once
// One value of a mini-game definition: the literal arguments of the content's calls (booleans,
// integers, strings, arrays and objects nested to any depth) with the kind of literal each was
// read from. A plain value type: copies are deep, moves move the whole subtree.

#include <boost/optional.hpp>
#include <boost/variant.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct MiniGameValue;

using MiniGameValueList = std::vector<MiniGameValue>;
using MiniGameValueMap = std::map<std::string, MiniGameValue>;

/// bool (0), int (1), double (2), string (3), list (4), map (5).
using MiniGameVariant = boost::variant<bool, int, double, std::string, boost::recursive_wrapper<MiniGameValueList>,
                                       boost::recursive_wrapper<MiniGameValueMap>>;

/// The literal a value was read from. No reader makes Number; the later kinds keep their numbers.
enum class MiniGameValueKind : int32_t {
    Null = 0,
    Boolean = 1,
    Integer = 2,
    Number = 3,
    String = 4,
    Array = 5,
    Object = 6,
};

struct MiniGameValue {
    MiniGameVariant value{false};
    MiniGameValueKind kind = MiniGameValueKind::Null;

    MiniGameValue() = default;
    MiniGameValue(MiniGameVariant v, MiniGameValueKind k) : value(std::move(v)), kind(k) {}

    static MiniGameValue boolean(bool b) { return {MiniGameVariant(b), MiniGameValueKind::Boolean}; }
    static MiniGameValue integer(int i) { return {MiniGameVariant(i), MiniGameValueKind::Integer}; }
    static MiniGameValue string(std::string s) { return {MiniGameVariant(std::move(s)), MiniGameValueKind::String}; }
    static MiniGameValue list(MiniGameValueList l) { return {MiniGameVariant(std::move(l)), MiniGameValueKind::Array}; }
    static MiniGameValue map(MiniGameValueMap m) { return {MiniGameVariant(std::move(m)), MiniGameValueKind::Object}; }

    /// Null for another alternative.
    const std::string* asString() const { return boost::get<std::string>(&value); }
    const int* asInt() const { return boost::get<int>(&value); }
    const bool* asBool() const { return boost::get<bool>(&value); }
    const MiniGameValueList* asList() const { return boost::get<MiniGameValueList>(&value); }
    const MiniGameValueMap* asMap() const { return boost::get<MiniGameValueMap>(&value); }
};

/// The elements of an Array value; any other value as a list of one copy of itself.
MiniGameValueList toList(const MiniGameValue& value);
/// The member of an object value; null for a null pointer, a value holding no map or a missing key.
const MiniGameValue* findMember(const MiniGameValue* value, const std::string& key);
/// The map held by the member; null when the key is missing or the member holds no map.
const MiniGameValueMap* getMemberObject(const MiniGameValueMap& map, const std::string& key);
/// The member's int; empty when there is no such member or it holds no int.
boost::optional<int> getObjectInt(const MiniGameValue* value, const std::string& key);
/// toList of the member; empty when there is no such member.
boost::optional<MiniGameValueList> getObjectList(const MiniGameValue* value, const std::string& key);
boost::optional<MiniGameValueList> getMapList(const MiniGameValueMap& map, const std::string& key);
