#pragma once
// A character's appearance ("outward"): the worn look ids, the hair colour and the skin tint.
// Public data of other players carries one by value, so the type lives with the records; the
// player's model keeps its own two (worn and tried on).

#include <list>
#include <map>
#include <string>

#include "core/amf/Amf.h"

class UserLooks {
public:
    UserLooks() = default;
    explicit UserLooks(const core::Amf& source) { readFromAmf(source); }

    int getHairColor() const { return m_hairColor; }
    void setHairColor(int value) { m_hairColor = value; }
    int getSkinTint() const { return m_skinTint; }
    void setSkinTint(int value) { m_skinTint = value; }
    /// Ids of the worn looks, in the order of the source.
    const std::list<int>& getLookIds() const { return m_lookIds; }
    void setLookIds(const std::list<int>& ids) { m_lookIds = ids; }
    /// Worn look parts by name.
    const std::map<std::string, int>& getParts() const { return m_parts; }
    std::map<std::string, int>& getParts() { return m_parts; }

    /// "hairColor" and "skinTint" as ints (0 when absent); the looks are the values of "looks"
    /// read as an id-keyed map (array elements by position, decimal member names otherwise), in
    /// ascending key order.
    void readFromAmf(const core::Amf& source);
    void clear() { *this = UserLooks(); }

private:
    int m_hairColor = 0;
    int m_skinTint = 0;
    std::list<int> m_lookIds;
    std::map<std::string, int> m_parts;
};
