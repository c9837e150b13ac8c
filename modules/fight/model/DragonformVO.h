#pragma once
// The dragonform a fighter wears, read from its "dragonform" object. Made with std::make_shared
// and held shared by the fighter; read again by the dragonformChange command.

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

    /// Clears the form (template, damage type, weapon, parts, summoned), then takes every member
    /// present; the action points and the rage keep their values unless given.
    void read(const core::Amf& source) {
        setBotTplId(0);
        setSpellDmgType(0);
        setWeaponTplId(0);
        setParts(core::Amf());
        setSummoned(false);
        if (source.hasKey("botTplId")) setBotTplId(source.get("botTplId").toInt());
        if (source.hasKey("spellDmgType")) setSpellDmgType(source.get("spellDmgType").toInt());
        if (source.hasKey("weaponTplId")) setWeaponTplId(source.get("weaponTplId").toInt());
        if (source.hasKey("actionPoints")) setActionPoints(source.get("actionPoints").toInt());
        if (source.hasKey("rage")) setRage(source.get("rage").toInt());
        if (source.hasKey("parts")) setParts(source.get("parts"));
        if (source.hasKey("summoned")) setSummoned(source.get("summoned").toBool());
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
