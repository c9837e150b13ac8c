#pragma once
// The common part of an effect on a fighter: its record id, the item template it comes from, the
// drop and injury marks. An event dispatcher: the effect tells its own listeners when it is
// dropped (66) or read again (67). Main thread only.

#include "core/amf/Amf.h"
#include "core/events/EventDispatcher.h"

class BaseEffectVO : public EventDispatcher {
public:
    ~BaseEffectVO() override = default;

    virtual int getId() const { return m_id; }
    virtual void setId(int value) { m_id = value; }
    virtual int getItemTplId() const { return m_itemTplId; }
    virtual void setItemTplId(int value) { m_itemTplId = value; }
    virtual bool isAnyDrop() const { return m_anyDrop; }
    virtual void setAnyDrop(bool value) { m_anyDrop = value; }
    virtual int getInjuryId() const { return m_injuryId; }
    virtual void setInjuryId(int value) { m_injuryId = value; }
    /// Takes "id", "itemTplId", "anyDrop" and "injuryId" where present.
    virtual void read(const core::Amf& source);

private:
    int m_id = 0;
    int m_itemTplId = 0;
    bool m_anyDrop = false;
    int m_injuryId = 0;
};
