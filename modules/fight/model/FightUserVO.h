#pragma once
// One fighter of the current fight (a player's person, a player's dragon or a bot), made from a
// server event and refreshed by later events about the same fighter (update). Hit points and
// mana are stamped: of several out-of-order values the newest (server time, then order within
// the batch) wins. The record answers the expression language as a fighter. It dispatches 40
// (BusEvent::kFighterChanged) on itself when it changed and 34 (kFighterDeadChanged) when its
// dead flag changed. Main thread only.

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/utils/ServerNumbers.h"
#include "core/events/EventDispatcher.h"
#include "core/expr/ExpressionQueryObjects.h"
#include "modules/fight/model/DragonformVO.h"
#include "modules/fight/model/FightEffects.h"

class BaseEvent;
class Char;
class FightMountVO;
class MountTpl;
struct BotTpl;
struct FightStand;

/// A view that lists a fighter's effects (the effects lists of the portrait panels and of the
/// fight screen).
class FightEffectsView {
public:
    virtual ~FightEffectsView() = default;
    /// Shows the effects by id; reset empties the list first.
    virtual void showEffects(const std::map<int, std::shared_ptr<FightEffectVO>>& effects, bool reset) = 0;
    /// The fighter's round changed.
    virtual void onRoundChanged(int round) = 0;
};

/// One source of a spell: its type, its id, its item template and the count left.
class SpellSrc {
public:
    virtual ~SpellSrc() = default;
    virtual int getSrcType() const { return m_srcType; }
    virtual void setSrcType(int value) { m_srcType = value; }
    virtual int getSrcId() const { return m_srcId; }
    virtual void setSrcId(int value) { m_srcId = value; }
    virtual int getItemTplId() const { return m_itemTplId; }
    virtual void setItemTplId(int value) { m_itemTplId = value; }
    virtual int getCnt() const { return m_cnt; }
    virtual void setCnt(int value) { m_cnt = value; }

private:
    int m_srcType = 0;
    int m_srcId = 0;
    int m_itemTplId = 0;
    int m_cnt = 0;
};

class FightUserVO : public EventDispatcher,
                    public ExpressionFighter,
                    public std::enable_shared_from_this<FightUserVO> {
public:
    /// Source type -> source key -> source.
    using Spells = std::map<int, std::map<std::string, SpellSrc>>;
    using Effects = FightEffects::Effects;

    /// A shared record read from the event.
    static std::shared_ptr<FightUserVO> create(const std::shared_ptr<BaseEvent>& event);
    /// Initial values, then update(event).
    explicit FightUserVO(const std::shared_ptr<BaseEvent>& event);
    ~FightUserVO() override;

    // ---- the properties, in order ----
    /// The nick (ExpressionObject::getData answers it as the name).
    virtual const std::string& getNick() const { return m_data.name; }
    virtual void setNick(const std::string& value) { m_data.name = value; }
    virtual const std::string& getSkel() const { return m_skel; }
    virtual void setSkel(const std::string& value) { m_skel = value; }
    virtual const std::string& getFightId() const { return m_fightId; }
    virtual void setFightId(const std::string& value) { m_fightId = value; }
    virtual const std::string& getAuxString() const { return m_auxString; }
    virtual void setAuxString(const std::string& value) { m_auxString = value; }
    /// The clan object ("id" the clan id). ExpressionObject::getClan answers null for a fighter.
    virtual const core::Amf& getClanData() const { return m_clan; }
    virtual void setClan(const core::Amf& value) { m_clan = value; }
    virtual const core::Amf& getParts() const { return m_parts; }
    virtual void setParts(const core::Amf& value) { m_parts = value; }
    /// The looks object ({"looks", "hairColor", "skinTint"}); UserLooks reads it.
    virtual const core::Amf& getOutward() const { return m_outward; }
    virtual void setOutward(const core::Amf& value) { m_outward = value; }
    /// {"body", "leftHand", "rightHand"}.
    virtual const core::Amf& getSounds() const { return m_sounds; }
    virtual void setSounds(const core::Amf& value) { m_sounds = value; }
    virtual const core::Amf& getPairState() const { return m_pairState; }
    virtual void setPairState(const core::Amf& value) { m_pairState = value; }
    /// Decimal spell id -> count, as the server last sent it.
    virtual const core::Amf& getRawSpellUsedCnt() const { return m_rawSpellUsedCnt; }
    virtual void setRawSpellUsedCnt(const core::Amf& value) { m_rawSpellUsedCnt = value; }
    virtual const core::Amf& getMountData() const { return m_mountData; }
    virtual void setMountData(const core::Amf& value) { m_mountData = value; }
    /// The fighter's node on the arena; empty until the scene makes it.
    virtual const std::shared_ptr<Char>& getChar() const { return m_char; }
    virtual void setChar(const std::shared_ptr<Char>& value) { m_char = value; }
    virtual const Spells& getSpells() const { return m_spells; }
    virtual void setSpells(const Spells& value) { m_spells = value; }
    int getId() const override { return m_id; }
    virtual void setId(int value) { m_id = value; }
    int getKind() const override { return m_kind; }
    virtual void setKind(int value) { m_kind = value; }
    int getLevel() const override { return m_level; }
    virtual void setLevel(int value) { m_level = value; }
    int getGender() const override { return m_gender; }
    virtual void setGender(int value) { m_gender = value; }
    /// -1 until the first value.
    int getHp() const override { return m_hp; }
    virtual void setHp(int value) { m_hp = value; }
    int getMaxHp() const override { return m_maxHp; }
    virtual void setMaxHp(int value) { m_maxHp = value; }
    int getMp() const override { return m_mp; }
    virtual void setMp(int value) { m_mp = value; }
    virtual int getMaxMp() const { return m_maxMp; }
    virtual void setMaxMp(int value) { m_maxMp = value; }
    int getRank() const override { return m_rank; }
    virtual void setRank(int value) { m_rank = value; }
    int getRank2() const override { return m_rank2; }
    virtual void setRank2(int value) { m_rank2 = value; }
    virtual int getHonor2() const { return m_honor2; }
    virtual void setHonor2(int value) { m_honor2 = value; }
    int getTrend() const override { return m_trend; }
    virtual void setTrend(int value) { m_trend = value; }
    /// 0..127.
    virtual int getHpPercent() const { return m_hpPercent; }
    virtual void setHpPercent(int value) { m_hpPercent = value; }
    virtual int getMpPercent() const { return m_mpPercent; }
    virtual void setMpPercent(int value) { m_mpPercent = value; }
    /// Team 1 or 2.
    int getTeam() const override { return m_team; }
    virtual void setTeam(int value) { m_team = value; }
    /// 0 for a player.
    int getBotTplId() const override { return m_botTplId; }
    virtual void setBotTplId(int value) { m_botTplId = value; }
    virtual int getRound() const { return m_round; }
    /// Stores the round and tells the attached effects views.
    virtual void setRound(int value);
    /// The persId of the dragon this fighter summoned; 0 for none.
    int getSummonedDragonId() const override { return m_summonedDragonId; }
    virtual void setSummonedDragonId(int value) { m_summonedDragonId = value; }
    /// The persId of the owner (of a dragon); 0 for none.
    virtual int getOwnerId() const { return m_ownerId; }
    virtual void setOwnerId(int value) { m_ownerId = value; }
    virtual int getFightGraphPointId() const { return m_fightGraphPointId; }
    virtual void setFightGraphPointId(int value) { m_fightGraphPointId = value; }
    virtual int getResurrectSpellId() const { return m_resurrectSpellId; }
    virtual void setResurrectSpellId(int value) { m_resurrectSpellId = value; }
    /// The source type ("fightConst" group "spellSrcType") of the belt the fighter uses; 0 none.
    virtual int getActiveBeltSrcType() const { return m_activeBeltSrcType; }
    /// Stores it; the fight model dispatches 41 {"activeBeltSrcType"}.
    virtual void setActiveBeltSrcType(int value);
    virtual bool isGhost() const { return m_ghost; }
    virtual void setGhost(bool value) { m_ghost = value; }
    virtual bool isInvis() const { return m_invis; }
    virtual void setInvis(bool value) { m_invis = value; }
    int isDead() const override { return m_dead; }
    /// A change zeroes hp (death, dropping a living mount) or clears the death shown
    /// (resurrection), then dispatches 40 and 34.
    virtual void setDead(int value);
    virtual bool isInjured() const { return m_injured; }
    virtual void setInjured(bool value) { m_injured = value; }
    virtual bool getAuxFlag1() const { return m_auxFlag1; }
    virtual void setAuxFlag1(bool value) { m_auxFlag1 = value; }
    virtual bool isNoAssaulted() const { return m_noAssaulted; }
    virtual void setNoAssaulted(bool value) { m_noAssaulted = value; }
    /// Drawn with the common skeleton body.
    virtual bool isSkeleton() const { return m_skeleton; }
    virtual void setSkeleton(bool value) { m_skeleton = value; }
    virtual bool isReady() const { return m_ready; }
    virtual void setReady(bool value) { m_ready = value; }
    /// While set, the fighter's body is not shown on the arena (it stands in the player's duel).
    bool isOffScene() const { return m_offScene; }
    void setOffScene(bool value) { m_offScene = value; }
    /// Non-zero while it is this fighter's turn in its pair.
    int getActive() const override { return m_active; }
    virtual void setActive(int value) { m_active = value; }
    virtual bool isSwitchedToDragon() const { return m_switchedToDragon; }
    virtual void setSwitchedToDragon(bool value) { m_switchedToDragon = value; }
    int isUnbound() const override { return m_unbound; }
    virtual void setUnbound(int value) { m_unbound = value; }
    virtual bool isHaveDragon() const { return m_haveDragon; }
    virtual void setHaveDragon(bool value) { m_haveDragon = value; }
    int hasDragon() const override { return m_dragon; }
    virtual void setDragon(int value) { m_dragon = value; }
    int isBot() const override { return m_bot; }
    virtual void setBot(int value) { m_bot = value; }
    /// Not on the arena yet: its node plays the entrance when it loads.
    virtual bool needsEntrance() const { return m_needsEntrance; }
    virtual void setNeedsEntrance(bool value) { m_needsEntrance = value; }
    virtual bool getAuxFlag2() const { return m_auxFlag2; }
    virtual void setAuxFlag2(bool value) { m_auxFlag2 = value; }
    virtual bool isDeathShown() const { return m_deathShown; }
    virtual void setDeathShown(bool value) { m_deathShown = value; }
    virtual bool isAttacking() const { return m_attacking; }
    virtual void setAttacking(bool value) { m_attacking = value; }
    virtual bool isReacting() const { return m_reacting; }
    virtual void setReacting(bool value) { m_reacting = value; }
    /// The last event carried the fighter's full data.
    virtual bool isFullData() const { return m_fullData; }
    virtual void setFullData(bool value) { m_fullData = value; }
    virtual bool hasDefaultBody() const { return m_defaultBody; }
    virtual void setDefaultBody(bool value) { m_defaultBody = value; }
    int getBowTplId() const override { return m_bowTplId; }
    virtual void setBowTplId(int value) { m_bowTplId = value; }
    virtual int getDirectSpellId() const { return m_directSpellId; }
    virtual void setDirectSpellId(int value) { m_directSpellId = value; }
    virtual double getMaxValuesTime() const { return m_maxValuesTime; }
    virtual void setMaxValuesTime(double value) { m_maxValuesTime = value; }
    /// The fighter's current opponent; empty for none.
    virtual const std::shared_ptr<FightUserVO>& getOpponent() const { return m_opponent; }
    virtual void setOpponent(const std::shared_ptr<FightUserVO>& value) { m_opponent = value; }
    /// The event last read.
    virtual const std::shared_ptr<BaseEvent>& getEvent() const { return m_event; }
    virtual void setEvent(const std::shared_ptr<BaseEvent>& value) { m_event = value; }
    /// The opponent object of the last "pairState".
    virtual const std::shared_ptr<BaseEvent>& getOppEvent() const { return m_oppEvent; }
    virtual void setOppEvent(const std::shared_ptr<BaseEvent>& value) { m_oppEvent = value; }
    virtual const std::map<int, std::shared_ptr<BaseEvent>>& getPendingOpponents() const {
        return m_pendingOpponents;
    }
    virtual void setPendingOpponents(const std::map<int, std::shared_ptr<BaseEvent>>& value) {
        m_pendingOpponents = value;
    }
    /// The mount ridden; empty for none.
    virtual const std::shared_ptr<FightMountVO>& getMount() const { return m_mount; }
    virtual void setMount(const std::shared_ptr<FightMountVO>& value) { m_mount = value; }
    /// The bot template of a bot; null for a player or an unknown template.
    virtual const BotTpl* getBotTemplate() const { return m_botTpl; }
    virtual void setBotTemplate(const BotTpl* value) { m_botTpl = value; }
    virtual const std::shared_ptr<DragonformVO>& getDragonform() const { return m_dragonform; }
    virtual void setDragonform(const std::shared_ptr<DragonformVO>& value) { m_dragonform = value; }
    /// Spell group -> cost factor.
    virtual const std::map<int, double>& getSpellCosts() const { return m_spellCosts; }
    virtual void setSpellCosts(const std::map<int, double>& value) { m_spellCosts = value; }

    // ---- reading ----
    /// Reads the event's object into the record; ends with exactly one 40.
    void update(const std::shared_ptr<BaseEvent>& event);
    /// Stamped values: applied when time is later than the stamp's, or equal with an order not
    /// below it; keepStamp stores (time, order) as the new stamp.
    void setHpStamped(int value, double time, int order, bool keepStamp);
    void setMaxHpStamped(int value, double time, int order, bool keepStamp);
    void setMpStamped(int value, double time, int order, bool keepStamp);
    void setMaxMpStamped(int value, double time, int order, bool keepStamp);
    /// False when the record was read from a full-data event newer than (time, order).
    bool acceptsUpdate(double time, int order) const;
    /// Recomputes the percents of a tracked fighter and dispatches 40 (nothing for a dead one).
    void refreshState();
    /// Dispatches 40 with the parameters.
    void notifyChanged(const EventParams& params = EventParams());

    // ---- counters ----
    void addDragonformActionPoints(int delta);
    /// Added to the dragonform's rage (clamped to the int range) when there is a dragonform.
    void addDragonformRage(int delta);
    /// The spell group's cost factor, also stored as the fight model's factor of the group.
    void setSpellCost(int groupId, double factor);
    void incSpellUsedCount(int spellId);
    void incRawSpellUsedCount(int spellId);
    int getSpellUsedCount(int spellId) const override;
    /// The stance template ("stands"), read by its id as the table holds it now; null when the
    /// table lacks it.
    void setStand(int standId);
    const FightStand* getStand() const;

    // ---- looks and sounds ----
    std::string getGenderName() const;
    /// The "sounds" names: "body" ("derm" when absent), the hands ("body" when absent).
    std::string getBodySound() const;
    std::string getLeftHandSound() const;
    std::string getRightHandSound() const;

    // ---- effects, views, opponent and mount ----
    /// New maxima from an effect's object: nothing for a time older than the last one; a
    /// changed "maxHp" or "maxMp" is taken where its stamp allows and clips hp or mp (no stamp
    /// is changed).
    void applyMaxValues(const core::Amf& data, double time, int order);
    /// An effAdd event: the effect is read anew (67 on it) or added (pushed to the views); a
    /// stunned fighter's node plays the stun (62 on the model for the own fighter); an effect of
    /// a target without node that ends this round is dropped at once by a synthetic effDrop.
    void addEffect(const std::shared_ptr<BaseEvent>& event);
    /// The effects of the effDrop records are taken off: the node's pose follows the end of a
    /// stun (62 for the own fighter), and the end of the mount effect makes the mount die (at once
    /// for an invisible rider, else through a MountDieCmd) unless mountDeathGiven.
    void onEffectsDropped(const std::list<std::shared_ptr<BaseEvent>>& dropped, bool mountDeathGiven);
    /// The effects by id.
    const Effects& getEffects() const { return m_effects.getEffects(); }
    /// Replaces the effects by these.
    void setEffects(const std::vector<FightEffectVO>& effects);
    FightEffects& getFightEffects() { return m_effects; }
    const FightEffects& getFightEffects() const { return m_effects; }
    void setEffectsView(const std::shared_ptr<FightEffectsView>& view) { m_effectsView = view; }
    const std::shared_ptr<FightEffectsView>& getEffectsView() const { return m_effectsView; }
    void setTopEffectsView(const std::shared_ptr<FightEffectsView>& view) { m_topEffectsView = view; }
    const std::shared_ptr<FightEffectsView>& getTopEffectsView() const { return m_topEffectsView; }
    /// Each attached view shows the effects, clearing first.
    void refreshEffectsViews();
    /// Keeps the announced opponent's event until a pair change takes it (replacing an earlier
    /// one of the id).
    void storePendingOpponent(int id, std::shared_ptr<BaseEvent> event);
    /// The announced opponent's event; empty when none.
    std::shared_ptr<BaseEvent> findPendingOpponent(int id) const;
    /// The announced opponent of the id becomes the opponent (it enters the arena; 89 on the
    /// model); without an announcement the fighter stays without opponent.
    void takeOpponent(int id);
    /// Takes the opponent of the opponent event (cleared afterwards); no event: no opponent.
    void applyOpponentEvent();
    /// Lets the opponent go (its effects view detached).
    void clearOpponent();
    void dropMount();
    /// A mount exists and is not dead.
    bool hasLivingMount() const;
    /// The node, when there is one, plays the mount's death.
    void playMountDeath();

    // ---- who the fighter is for the fight ----
    bool isMe() const;
    bool isMyDragon() const;
    bool isMyOpponent() const;
    bool isObserved() const;
    bool isObservedOpponent() const;
    bool isPersUser() const;
    bool isTarget() const;
    bool isAlly() const;
    bool isClanMate() const;
    bool isTracked() const;
    bool isInMyPair() const;
    bool isInObservedPairOnly() const;
    int getEnemyTeam() const { return Utils::clampedInteger<int>(3 - std::int64_t{m_team}); }
    bool isDirectSpellSource(int srcId) const { return m_directSpellId != 0 && m_directSpellId == srcId; }

    // ---- the expression answers ----
    int isStunned() const override { return m_effects.getStunCount() > 0 ? 1 : 0; }
    int hasSpellGroup(int groupId, int count) const override {
        return m_effects.hasSpellGroupCount(groupId, count) ? 1 : 0;
    }
    int isAllyArea() const override;
    int isEnemyArea() const override;
    int getSpellCount(int itemTplId) const override;
    int isInBotGroup(int groupId) const override;
    int hasActiveMountWeapon() const override;
    int hasActiveMount(int mountGroupId) const override;
    /// The opponent's id; 0 without opponent.
    int getOpponentId() const override { return m_opponent ? m_opponent->getId() : 0; }
    int isPvpFight() const override;
    int isTournamentFight() const override;
    int getAreaId() const override;
    int hasBotTplInTeam(int botTplId, int enemy, int aliveOnly) const override;
    int getFightVar(const std::string& name) const override;
    int isAssaultFight() const override;
    double getAttr(const std::string& name) const override;
    int isNotClosableFight() const override;
    int getClanId() const override { return m_clan.get("id").toInt(); }
    const ExpressionObjectData& getData() const override { return m_data; }
    bool hasDragonform() const override { return m_dragonform != nullptr; }
    int getDragonformBotTplId() const override { return m_dragonform ? m_dragonform->getBotTplId() : 0; }
    bool isDragonformSummoned() const override { return m_dragonform && m_dragonform->isSummoned(); }
    bool isInDragonform() const override { return m_dragonform && m_dragonform->getBotTplId() != 0; }

private:
    struct Stamp {
        double time = -1.0;
        int id = -1;
        bool allows(double t, int order) const { return t > time || (t == time && order >= id); }
    };
    void applyStamped(Stamp& stamp, void (FightUserVO::*setter)(int), int value, double time, int order,
                      bool keepStamp);
    void readBotTemplate();

    ExpressionObjectData m_data;  // the nick
    std::string m_skel;
    std::string m_fightId;
    std::string m_auxString;
    core::Amf m_clan;
    core::Amf m_parts;
    core::Amf m_outward;
    core::Amf m_sounds;
    core::Amf m_pairState;
    core::Amf m_rawSpellUsedCnt;
    core::Amf m_mountData;
    std::shared_ptr<Char> m_char;
    Spells m_spells;
    int m_id = 0;
    int m_kind = 0;
    int m_level = 0;
    int m_gender = 0;
    int m_hp = -1;
    int m_maxHp = 0;
    int m_mp = 0;
    int m_maxMp = 0;
    int m_rank = 0;
    int m_rank2 = 0;
    int m_honor2 = 0;
    int m_trend = 0;
    int m_hpPercent = 0;
    int m_mpPercent = 0;
    int m_team = 0;
    int m_botTplId = 0;
    int m_round = 0;
    int m_summonedDragonId = 0;
    int m_ownerId = 0;
    int m_fightGraphPointId = 0;
    int m_resurrectSpellId = 0;
    int m_activeBeltSrcType = 0;
    bool m_ghost = false;
    bool m_invis = false;
    int m_dead = 0;
    bool m_injured = false;
    bool m_auxFlag1 = false;
    bool m_noAssaulted = false;
    bool m_skeleton = false;
    bool m_ready = false;
    bool m_offScene = false;
    int m_active = 0;
    bool m_switchedToDragon = false;
    int m_unbound = 0;
    bool m_haveDragon = false;
    int m_dragon = 0;
    int m_bot = 0;
    bool m_needsEntrance = false;
    bool m_auxFlag2 = false;
    bool m_deathShown = false;
    bool m_attacking = false;
    bool m_reacting = false;
    bool m_fullData = false;
    bool m_defaultBody = false;
    int m_bowTplId = 0;
    int m_directSpellId = 0;
    double m_maxValuesTime = 0.0;
    std::shared_ptr<FightUserVO> m_opponent;
    std::shared_ptr<BaseEvent> m_event;
    std::shared_ptr<BaseEvent> m_oppEvent;
    std::map<int, std::shared_ptr<BaseEvent>> m_pendingOpponents;
    std::shared_ptr<FightMountVO> m_mount;
    const BotTpl* m_botTpl = nullptr;
    std::shared_ptr<DragonformVO> m_dragonform;
    std::map<int, double> m_spellCosts;

    core::Amf m_spellUsedCnt;
    Stamp m_hpStamp;
    Stamp m_maxHpStamp;
    Stamp m_mpStamp;
    Stamp m_maxMpStamp;
    std::optional<int> m_standId;
    FightEffects m_effects;
    std::shared_ptr<FightEffectsView> m_effectsView;
    std::shared_ptr<FightEffectsView> m_topEffectsView;
};

/// The mount a fighter rides: a fighter record of its own, read from the "mount" object, with
/// its weapon flag and its mount template.
class FightMountVO : public FightUserVO {
public:
    static std::shared_ptr<FightMountVO> create(const std::shared_ptr<BaseEvent>& event);
    explicit FightMountVO(const std::shared_ptr<BaseEvent>& event);

    virtual bool isWeapon() const { return m_weapon; }
    virtual void setWeapon(bool value) { m_weapon = value; }
    /// The "mountTpls" template of the object's "id"; null when absent.
    virtual const MountTpl* getMountTpl() const { return m_mountTpl; }
    virtual void setMountTpl(const MountTpl* value) { m_mountTpl = value; }

private:
    bool m_weapon = false;
    const MountTpl* m_mountTpl = nullptr;
};
