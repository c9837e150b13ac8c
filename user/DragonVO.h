#pragma once
// A player's dragon: name, class, bot template (its level), health regeneration window, skills,
// talents and buffs. The player's own dragon tells the bus when it changes (126, buffs 127);
// windows build short-lived ones from another player's data without telling.

#include <optional>
#include <string>

#include "core/expr/ExpressionQueryObjects.h"
#include "core/props/PropertyBag.h"
#include "records/AmfContainers.h"
#include "records/UserRecords.h"
#include "world/WorldTableStores.h"

struct BotTpl;

/// The dragon as the expression language sees it.
class BaseDragonVO : public ExpressionDragon {};

class DragonVO : public BaseDragonVO {
public:
    // ---- expression queries ----
    /// The template's "level"; 0 without a template.
    int getLevel() const override;
    int getTrend() const override { return m_trend; }
    /// Some buff has that item template; never for 0.
    int hasBuff(int itemTplId) const override;
    /// The record's name is the dragon's nick.
    const ExpressionObjectData& getData() const override { return m_data; }
    /// The player has a dragon while its bot template is known.
    bool hasDragonRecord() const override { return getTemplate() != nullptr; }
    /// Some buff's item template has a non-zero "buffGroupId" equal to the group.
    bool hasBuffGroup(int group) const override;

    /// Applies the fields present in a dragon record ("dragonInfo"); with notify posts bus 126.
    void update(const PropertyBag& record, bool notify);
    /// Stores the buff under its "id" and posts bus 127.
    void addBuff(const BuffData& buff);
    /// Erases the buff when present; posts bus 127 in every case.
    void removeBuff(int buffId);
    /// Back to the state of a new dragon.
    void clear();

    using BaseDragonVO::getHp;
    /// Health at the server time: linear from 0 at hpT0 to "maxHp" at hpT1, then "maxHp".
    float getHp(double time) const;
    /// The skill truncated toward zero; 0 when absent.
    int getSkill(const std::string& name) const;
    int getTalent(int talentId) const;
    /// The first buff (ascending id) with that item template, or null.
    const BuffData* findBuffByItemTpl(int itemTplId) const;
    /// The next level's template exists and the player's level reaches its "level".
    bool canLevelUp() const;
    /// An integer attribute ("maxHp", truncated); 0 when absent.
    double getAttr(const std::string& name) const override { return getSkill(name); }
    /// Health at the server time (see getHp).
    float getHpAt(double time) const { return getHp(time); }
    /// The dragon can be raised to its next level now.
    bool isUpgradeAvailable() const { return canLevelUp(); }

    const std::string& getNick() const { return m_data.name; }
    void setNick(const std::string& nick) { m_data.name = nick; }
    void setTrend(int trend) { m_trend = trend; }

    virtual double getHpT0() const { return m_hpT0; }
    virtual void setHpT0(double value) { m_hpT0 = value; }
    virtual double getHpT1() const { return m_hpT1; }
    virtual void setHpT1(double value) { m_hpT1 = value; }
    /// The dragon's bot template; read again by its id once a table was stored since.
    virtual const BotTpl* getTemplate() const;
    virtual void setTemplate(const BotTpl* value);
    virtual const AmfMap<double>& getSkills() const { return m_skills; }
    virtual void setSkills(const AmfMap<double>& value) { m_skills = value; }
    virtual const AmfLongMap<int>& getTalents() const { return m_talents; }
    virtual void setTalents(const AmfLongMap<int>& value) { m_talents = value; }
    virtual const AmfLongMap<BuffData>& getBuffs() const { return m_buffs; }
    virtual void setBuffs(const AmfLongMap<BuffData>& value) { m_buffs = value; }
    virtual int getNextTplId() const { return m_nextTplId; }
    virtual void setNextTplId(int value) { m_nextTplId = value; }

private:
    void findNextTemplate();

    int m_trend = 0;
    ExpressionObjectData m_data;  // the nick
    double m_hpT0 = 0.0;
    double m_hpT1 = 0.0;
    WorldTables::HeldRecord<BotTpl> m_template;
    std::optional<int> m_templateId;  // the record's "botTplId"
    AmfMap<double> m_skills;
    AmfLongMap<int> m_talents;
    AmfLongMap<BuffData> m_buffs;
    int m_nextTplId = 0;
};
