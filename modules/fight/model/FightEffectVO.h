#pragma once
// One effect on a fighter of the current fight: its record id, the fighter that carries it, the
// item template it comes from, the round at which it ends and its expiry in server time.

#include "core/amf/Amf.h"

class FightEffectVO {
public:
    FightEffectVO() = default;
    /// Read from the effect's AMF object ("id", "targetId", "itemTplId", "dropRound", "expireTime").
    explicit FightEffectVO(const core::Amf& source)
        : m_id(source.get("id").toInt()),
          m_targetId(source.get("targetId").toInt()),
          m_itemTplId(source.get("itemTplId").toInt()),
          m_dropRound(source.get("dropRound").toInt()),
          m_expireTime(source.get("expireTime").toDouble()) {}

    int getId() const { return m_id; }
    void setId(int value) { m_id = value; }
    int getTargetId() const { return m_targetId; }
    void setTargetId(int value) { m_targetId = value; }
    int getItemTplId() const { return m_itemTplId; }
    void setItemTplId(int value) { m_itemTplId = value; }
    /// The round at which the effect ends; 0 when it is not round-limited.
    int getDropRound() const { return m_dropRound; }
    void setDropRound(int value) { m_dropRound = value; }
    /// Server time (seconds) at which it ends; 0 when it does not expire.
    double getExpireTime() const { return m_expireTime; }
    void setExpireTime(double value) { m_expireTime = value; }

private:
    int m_id = 0;
    int m_targetId = 0;
    int m_itemTplId = 0;
    int m_dropRound = 0;
    double m_expireTime = 0.0;
};
