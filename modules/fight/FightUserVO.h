#pragma once
// One fighter of the current fight: its id (the persId), its health and mana, its team, its
// state (dead, bot, ghost), its owner, its bot template and its nick. Main thread only.

#include <string>

struct BotTpl;

class FightUserVO {
public:
    FightUserVO() = default;
    explicit FightUserVO(int id) : m_id(id) {}
    virtual ~FightUserVO() = default;

    virtual int getId() const { return m_id; }
    virtual void setId(int value) { m_id = value; }
    virtual int getHp() const { return m_hp; }
    virtual void setHp(int value) { m_hp = value; }
    virtual int getMaxHp() const { return m_maxHp; }
    virtual void setMaxHp(int value) { m_maxHp = value; }
    virtual int getMp() const { return m_mp; }
    virtual void setMp(int value) { m_mp = value; }
    virtual int getMaxMp() const { return m_maxMp; }
    virtual void setMaxMp(int value) { m_maxMp = value; }
    /// The fighter's current round.
    virtual int getRound() const { return m_round; }
    virtual void setRound(int value) { m_round = value; }

    /// Team 1 or 2.
    virtual int getTeam() const { return m_team; }
    virtual void setTeam(int value) { m_team = value; }
    virtual bool isDead() const { return m_dead; }
    virtual void setDead(bool value) { m_dead = value; }
    virtual bool isBot() const { return m_bot; }
    virtual void setBot(bool value) { m_bot = value; }
    virtual bool isGhost() const { return m_ghost; }
    virtual void setGhost(bool value) { m_ghost = value; }
    /// The fighter id of the fighter that summoned or owns this one; 0 for none.
    virtual int getOwnerId() const { return m_ownerId; }
    virtual void setOwnerId(int value) { m_ownerId = value; }
    /// The bot template of a bot or ghost; null for none.
    virtual const BotTpl* getBotTemplate() const { return m_botTemplate; }
    virtual void setBotTemplate(const BotTpl* value) { m_botTemplate = value; }
    virtual const std::string& getNick() const { return m_nick; }
    virtual void setNick(const std::string& value) { m_nick = value; }
    /// The player's own dragon.
    virtual bool isMyDragon() const { return m_myDragon; }
    virtual void setMyDragon(bool value) { m_myDragon = value; }
    /// The fighter id of the dragon this fighter summoned; 0 for none.
    virtual int getSummonedDragonId() const { return m_summonedDragonId; }
    virtual void setSummonedDragonId(int value) { m_summonedDragonId = value; }
    /// The source type ("fightConst" group "spellSrcType") of the belt the fighter uses; 0 none.
    virtual int getActiveBeltSrcType() const { return m_activeBeltSrcType; }
    virtual void setActiveBeltSrcType(int value) { m_activeBeltSrcType = value; }

private:
    int m_id = 0;
    int m_hp = -1;  // not known yet
    int m_maxHp = 0;
    int m_mp = 0;
    int m_maxMp = 0;
    int m_round = 0;
    int m_team = 0;
    bool m_dead = false;
    bool m_bot = false;
    bool m_ghost = false;
    int m_ownerId = 0;
    const BotTpl* m_botTemplate = nullptr;
    std::string m_nick;
    bool m_myDragon = false;
    int m_summonedDragonId = 0;
    int m_activeBeltSrcType = 0;
};
