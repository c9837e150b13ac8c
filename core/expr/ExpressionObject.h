#pragma once
// The objects an expression asks about (the player, a clan, the player's dragon, fighters and
// their mounts) answer through this interface. Each class answers the questions that make sense
// for it; every other query keeps its default (0, false, null). Only getData must be answered.

#include <string>

/// The record an object's getData returns. The nodes use only its leading member: the
/// object's name (nick). Records of the implementing classes derive from it.
struct ExpressionObjectData {
    std::string name;
};

class ExpressionObject {
public:
    virtual ~ExpressionObject() = default;

    virtual int getLevel() const { return 0; }
    virtual int getHp() const { return 0; }
    virtual int getMaxHp() const { return 0; }
    virtual int getMp() const { return 0; }
    virtual int getActive() const { return 0; }
    virtual int isUnbound() const { return 0; }
    virtual int isStunned() const { return 0; }
    virtual int isDead() const { return 0; }
    virtual int getTeam() const { return 0; }
    virtual int getId() const { return 0; }
    virtual int hasSpellGroup(int groupId, int count) const {
        (void)groupId;
        (void)count;
        return 0;
    }
    virtual int isBot() const { return 0; }
    virtual int getBotTplId() const { return 0; }
    virtual int isAllyArea() const { return 0; }
    virtual int isEnemyArea() const { return 0; }
    virtual int getSpellCount(int itemTplId) const {
        (void)itemTplId;
        return 0;
    }
    virtual int getSpellUsedCount(int spellId) const {
        (void)spellId;
        return 0;
    }
    virtual int isInBotGroup(int groupId) const {
        (void)groupId;
        return 0;
    }
    virtual int hasActiveMountWeapon() const { return 0; }
    virtual int hasActiveMount(int mountId) const {
        (void)mountId;
        return 0;
    }
    virtual int hasDragon() const { return 0; }
    virtual int getKind() const { return 0; }
    virtual int getOpponentId() const { return 0; }
    virtual int isPvpFight() const { return 0; }
    virtual int isTournamentFight() const { return 0; }
    virtual int getAreaId() const { return 0; }
    virtual int hasBotTplInTeam(int botTplId, int otherTeam, int aliveOnly) const {
        (void)botTplId;
        (void)otherTeam;
        (void)aliveOnly;
        return 0;
    }
    virtual int getGender() const { return 0; }
    virtual int getTrend() const { return 0; }
    virtual int getFightVar(const std::string& name) const {
        (void)name;
        return 0;
    }
    virtual int isAssaultFight() const { return 0; }
    virtual int isClanInWar() const { return 0; }
    virtual double getAttr(const std::string& name) const {
        (void)name;
        return 0.0;
    }
    virtual int getRank() const { return 0; }
    virtual int getRank2() const { return 0; }
    virtual int getReal() const { return 0; }
    virtual int getMoney() const { return 0; }
    virtual int isNotClosableFight() const { return 0; }
    virtual ExpressionObject* getClan() const { return nullptr; }
    virtual int getClanId() const { return 0; }
    virtual int hasBuff(int buffId) const {
        (void)buffId;
        return 0;
    }
    virtual bool isEventActive() const { return false; }
    virtual int getSpellCountBySource(int itemTplId, int sourceType) const {
        (void)itemTplId;
        (void)sourceType;
        return 0;
    }
    virtual const ExpressionObjectData& getData() const = 0;
};
