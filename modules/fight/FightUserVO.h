#pragma once
// One fighter of the current fight: its id (the persId), its health and mana, its team, its
// state (dead, bot, ghost), its owner, its bot template and its nick, the values the portrait
// panels read (level, rank, faction, gender, looks, dragonform, mount), its effects and the view
// that lists them. It posts 40 (BusEvent::kFighterChanged) to its own listeners when one of its
// values changed (notifyChanged). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/EventDispatcher.h"
#include "modules/fight/FightEffectVO.h"

struct BotTpl;

/// What lists a fighter's effects (the effects lists of the portrait panels).
class FightEffectsView {
public:
    virtual ~FightEffectsView() = default;
    virtual void showEffects(const std::vector<FightEffectVO>& effects) = 0;
};

class FightUserVO : public EventDispatcher {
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

    // ---- the values the portrait panels read ----
    virtual int getLevel() const { return m_level; }
    virtual void setLevel(int value) { m_level = value; }
    virtual int getRank() const { return m_rank; }
    virtual void setRank(int value) { m_rank = value; }
    /// The faction ("kind").
    virtual int getKind() const { return m_kind; }
    virtual void setKind(int value) { m_kind = value; }
    virtual int getGender() const { return m_gender; }
    virtual void setGender(int value) { m_gender = value; }
    virtual bool isInvis() const { return m_invis; }
    virtual void setInvis(bool value) { m_invis = value; }
    /// The fighter is a dragon ("dragon").
    virtual bool isDragon() const { return m_dragon; }
    virtual void setDragon(bool value) { m_dragon = value; }
    /// "botTplId"; 0 for none.
    virtual int getBotTplId() const { return m_botTplId; }
    virtual void setBotTplId(int value) { m_botTplId = value; }
    /// "outward": the looks object ({"looks", "hairColor", "skinTint", ...}).
    virtual const core::Amf& getOutward() const { return m_outward; }
    virtual void setOutward(const core::Amf& value) { m_outward = value; }
    /// The id of the dragonform worn; 0 for none.
    virtual int getDragonformId() const { return m_dragonformId; }
    virtual void setDragonformId(int value) { m_dragonformId = value; }
    bool isInDragonform() const { return m_dragonformId != 0; }
    /// The mount fighter ("mount"), with its own "hp", "maxHp" and "dead"; empty for none.
    virtual const std::shared_ptr<FightUserVO>& getMount() const { return m_mount; }
    virtual void setMount(std::shared_ptr<FightUserVO> value) { m_mount = std::move(value); }
    bool hasLivingMount() const { return m_mount && !m_mount->isDead(); }
    /// The fighter id of the fighter's current opponent; 0 for none.
    virtual int getOpponentId() const { return m_opponentId; }
    virtual void setOpponentId(int value) { m_opponentId = value; }

    /// The fighter is the player's own fighter.
    bool isMe() const;
    /// The current opponent from the fight's fighters; empty when none or not in the fight.
    std::shared_ptr<FightUserVO> getOpponent() const;
    /// Tells the listeners that a value changed (40).
    void notifyChanged();

    // ---- effects ----
    const std::vector<FightEffectVO>& getEffects() const { return m_effects; }
    void setEffects(std::vector<FightEffectVO> effects) { m_effects = std::move(effects); }
    /// The view that lists the effects (may be empty).
    void setEffectsView(std::shared_ptr<FightEffectsView> view) { m_effectsView = std::move(view); }
    const std::shared_ptr<FightEffectsView>& getEffectsView() const { return m_effectsView; }
    /// Pushes the effects into the view.
    void refreshEffectsViews() {
        if (m_effectsView) m_effectsView->showEffects(m_effects);
    }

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
    int m_level = 0;
    int m_rank = 0;
    int m_kind = 0;
    int m_gender = 0;
    bool m_invis = false;
    bool m_dragon = false;
    int m_botTplId = 0;
    core::Amf m_outward;
    int m_dragonformId = 0;
    std::shared_ptr<FightUserVO> m_mount;
    int m_opponentId = 0;
    std::vector<FightEffectVO> m_effects;
    std::shared_ptr<FightEffectsView> m_effectsView;
};
