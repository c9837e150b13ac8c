#pragma once
// Another character's appearance as public data carries it ("outward"): the worn look ids, the
// hair colour and the skin tint. The player's own appearance, with its look records and prices,
// is UserLooks of the user model.

#include <list>

#include "core/amf/Amf.h"

class OutwardLooks {
public:
    OutwardLooks() = default;
    explicit OutwardLooks(const core::Amf& source) { readFromAmf(source); }

    int getHairColor() const { return m_hairColor; }
    void setHairColor(int value) { m_hairColor = value; }
    int getSkinTint() const { return m_skinTint; }
    void setSkinTint(int value) { m_skinTint = value; }
    /// Ids of the worn looks, in the order of the source.
    const std::list<int>& getLookIds() const { return m_lookIds; }
    void setLookIds(const std::list<int>& ids) { m_lookIds = ids; }

    /// "hairColor" and "skinTint" as ints (0 when absent); the looks are the values of "looks"
    /// read as an id-keyed map (array elements by position, decimal member names otherwise), in
    /// ascending key order.
    void readFromAmf(const core::Amf& source);
    void clear() { *this = OutwardLooks(); }

private:
    int m_hairColor = 0;
    int m_skinTint = 0;
    std::list<int> m_lookIds;
};
