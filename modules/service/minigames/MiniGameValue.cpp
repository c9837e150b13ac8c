/*
 * Lookups that let the mini-game rules read loosely shaped content without checking each step
 * themselves. Wrong shapes and missing keys come back as null or empty, and list lookups go
 * through toList, so a lone value and an array read alike. Returned pointers point into the map
 * that was searched and last only as long as that member.
 */
#include "modules/service/minigames/MiniGameValue.h"

MiniGameValueList toList(const MiniGameValue& value) {
    if (value.kind == MiniGameValueKind::Array) {
        if (const MiniGameValueList* list = value.asList()) return *list;
        return {};
    }
    // A Null value is wrapped too: it becomes a list of one, not an empty list.
    return MiniGameValueList{value};
}

const MiniGameValue* findMember(const MiniGameValue* value, const std::string& key) {
    if (!value) return nullptr;
    const MiniGameValueMap* map = value->asMap();
    if (!map) return nullptr;
    const auto it = map->find(key);
    return it == map->end() ? nullptr : &it->second;
}

const MiniGameValueMap* getMemberObject(const MiniGameValueMap& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.asMap();
}

boost::optional<int> getObjectInt(const MiniGameValue* value, const std::string& key) {
    const MiniGameValue* member = findMember(value, key);
    if (!member || !member->asInt()) return boost::none;
    return *member->asInt();
}

boost::optional<MiniGameValueList> getObjectList(const MiniGameValue* value, const std::string& key) {
    const MiniGameValue* member = findMember(value, key);
    if (!member) return boost::none;
    return toList(*member);
}

boost::optional<MiniGameValueList> getMapList(const MiniGameValueMap& map, const std::string& key) {
    const auto it = map.find(key);
    if (it == map.end()) return boost::none;
    return toList(it->second);
}
