#pragma once
// The dragonform a fighter wears, read from its "dragonform" object.

#include "core/amf/Amf.h"

class DragonformVO {
public:
    explicit DragonformVO(const core::Amf& source) { read(source); }
    virtual ~DragonformVO() = default;

    virtual int getBotTplId() const { return m_botTplId; }
    virtual void setBotTplId(int value) { m_botTplId = value; }
    virtual int getSpellDmgType() const { return m_spellDmgType; }
    virtual void setSpellDmgType(int value) { m_spellDmgType = value; }
    virtual int getWeaponTplId() const { return m_weaponTplId; }
    virtual void setWeaponTplId(int value) { m_weaponTplId = value; }
    virtual int getActionPoints() const { return m_actionPoints; }
    virtual void setActionPoints(int value) { m_actionPoints = value; }
    virtual int getRage() const { return m_rage; }
    virtual void setRage(int value) { m_rage = value; }
    virtual bool isSummoned() const { return m_summoned; }
    virtual void setSummoned(bool value) { m_summoned = value; }
    virtual const core::Amf& getParts() const { return m_parts; }
    virtual void setParts(const core::Amf& value) { m_parts = value; }

    /// Takes every member present.
    void read(const core::Amf& source) {
        if (source.hasKey("botTplId")) setBotTplId(source.get("botTplId").toInt());
        if (source.hasKey("spellDmgType")) setSpellDmgType(source.get("spellDmgType").toInt());
        if (source.hasKey("weaponTplId")) setWeaponTplId(source.get("weaponTplId").toInt());
        if (source.hasKey("actionPoints")) setActionPoints(source.get("actionPoints").toInt());
        if (source.hasKey("rage")) setRage(source.get("rage").toInt());
        if (source.hasKey("summoned")) setSummoned(source.get("summoned").toBool());
        if (source.hasKey("parts")) setParts(source.get("parts"));
    }

private:
    int m_botTplId = 0;
    int m_spellDmgType = 0;
    int m_weaponTplId = 0;
    int m_actionPoints = 0;
    int m_rage = 0;
    bool m_summoned = false;
    core::Amf m_parts;
};
