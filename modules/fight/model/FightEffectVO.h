#pragma once
// One effect on a fighter of the current fight, as "effAdd" and a fighter's "effects" send it.
// Made with std::make_shared from its AMF object and read by the constructor; read again when the
// same effect arrives anew. The drop round and the expiry only grow while it is read.

#include <string>

#include "core/amf/Amf.h"
#include "modules/fight/model/BaseEffectVO.h"

class FightEffectVO : public BaseEffectVO {
public:
    /// Values of a directness or bot-caster flag: given true, given false, not given.
    static constexpr int kYes = 1;
    static constexpr int kNo = 2;
    static constexpr int kNotGiven = 3;

    /// An effect with the initial values (for views and tests that fill one by hand).
    FightEffectVO() = default;
    /// The initial values, then read(source).
    explicit FightEffectVO(const core::Amf& source);

    /// The fighter that carries it.
    virtual int getTargetId() const { return m_targetId; }
    virtual void setTargetId(int value) { m_targetId = value; }
    virtual int getMaxHp() const { return m_maxHp; }
    virtual void setMaxHp(int value) { m_maxHp = value; }
    /// The round at which the effect ends; 0 when it is not round-limited.
    virtual int getDropRound() const { return m_dropRound; }
    virtual void setDropRound(int value) { m_dropRound = value; }
    virtual double getCreateTime() const { return m_createTime; }
    virtual void setCreateTime(double value) { m_createTime = value; }
    /// Server time (seconds) at which it ends; 0 when it does not expire.
    virtual double getExpireTime() const { return m_expireTime; }
    virtual void setExpireTime(double value) { m_expireTime = value; }
    /// Damage-type bits the effect makes its carrier immune to (a spell's "spellDmgType").
    virtual int getImmuns() const { return m_immuns; }
    virtual void setImmuns(int value) { m_immuns = value; }
    /// kYes, kNo or kNotGiven: the immunity covers direct spells (aimed at the opponent).
    virtual int getDirect() const { return m_direct; }
    virtual void setDirect(int value) { m_direct = value; }
    /// kYes, kNo or kNotGiven: the immunity covers spells cast by bots.
    virtual int getBotCast() const { return m_botCast; }
    virtual void setBotCast(int value) { m_botCast = value; }
    /// "stuns", "mounts" or another kind the views interpret.
    virtual const std::string& getType() const { return m_type; }
    virtual void setType(const std::string& value) { m_type = value; }
    /// "id", "targetId", "evtId" and "evtTime" of the object last read (undefined when absent):
    /// the body of the effDrop record made when the effect is left out of a fighter's list.
    virtual const core::Amf& getRaw() const { return m_raw; }
    virtual void setRaw(const core::Amf& value) { m_raw = value; }
    /// The mount dies with this effect.
    virtual bool isMountDeath() const { return m_mountDeath; }
    virtual void setMountDeath(bool value) { m_mountDeath = value; }

    /// The base members, then the members present; raw is always taken anew.
    void read(const core::Amf& source) override;

private:
    int m_targetId = 0;
    int m_maxHp = 0;
    int m_dropRound = 0;
    double m_createTime = 0.0;
    double m_expireTime = 0.0;
    int m_immuns = 0;
    int m_direct = kNotGiven;
    int m_botCast = kNotGiven;
    std::string m_type;
    core::Amf m_raw;
    bool m_mountDeath = false;
};
