#pragma once
// A character's appearance: the worn looks, the hair colour and the skin tint, kept both as
// typed members and as the AMF object they came from ({"looks", "hairColor", "skinTint"}, the
// fields of "setLook"), with the changes and the price of going to another appearance.

#include <list>
#include <map>

#include "core/amf/Amf.h"
#include "data/LevelToVipBuffGroupRecords.h"

class UserLooks {
public:
    UserLooks() = default;
    explicit UserLooks(const core::Amf& source) { readFromAmf(source); }

    /// Takes the appearance from an AMF object; the look records are rebuilt in drawing order.
    void readFromAmf(const core::Amf& source);
    /// Wears the look in place of the worn look of its group, or adds it at the end.
    void putOn(const Look& look);
    /// The first skin tint (ascending id) of that colour becomes the tint; none: no change.
    void setSkinTintByColor(int color);
    /// Back to the empty appearance.
    void clear();
    /// The members of the other appearance that differ from this one: "looks" (the ids not worn
    /// here, only when there is one), "hairColor", "skinTint".
    core::Amf makeChanges(const core::Amf& next) const;
    /// Money type -> price of going from this appearance to the other ("game" and "real" always
    /// listed): looks not worn here, then hair colour and skin tint in "game" money.
    std::map<int, int> getChangeCost(const UserLooks& other) const;
    /// The "skinTints" record of the tint, or null.
    const SkinTint* getSkinTintTemplate() const;
    bool hasLook(int lookId) const;

    virtual int getHairColor() const { return m_hairColor; }
    /// Sets the colour, also in the source object.
    virtual void setHairColor(int color);
    virtual int getSkinTint() const { return m_skinTint; }
    virtual void setSkinTint(int value) { m_skinTint = value; }
    virtual int getRebornRingIndex() const { return m_rebornRingIndex; }
    virtual void setRebornRingIndex(int value) { m_rebornRingIndex = value; }
    virtual const std::list<int>& getLookIds() const { return m_lookIds; }
    virtual void setLookIds(const std::list<int>& value) { m_lookIds = value; }
    virtual const std::list<Look>& getLookRecords() const { return m_lookRecords; }
    virtual void setLookRecords(const std::list<Look>& value) { m_lookRecords = value; }
    virtual const core::Amf& getSource() const { return m_source; }
    virtual void setSource(const core::Amf& value) { m_source = value; }

private:
    int m_hairColor = 0;
    int m_skinTint = 0;
    int m_rebornRingIndex = 0;
    std::list<int> m_lookIds;
    std::list<Look> m_lookRecords;
    core::Amf m_source;
};
