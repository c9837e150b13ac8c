/*
 * Plays one fighter of the scene: it turns attacks and hit results into animation labels on its
 * ModelMc and reports progress as events that carry the fighter's id. load clears the previous
 * fighter and starts the entrance or idle pose. attack starts the actor's label at once, while
 * react mostly just stores a label in m_currentReaction, which playReaction or syncAvoidance
 * starts later. Label ends and sound points come back from the model through onEvent to onLabelEnd
 * and playSounds. update runs the timers for the death fade, the avoidance start and the delayed
 * contact.
 */
#include "modules/fight/scene/Char.h"

#include <cstdio>

#include <boost/any.hpp>

#include "core/log/Logger.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "engine/audio/MusicPlayer.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight/scene/FlightSymbols.h"
#include "modules/fight/scene/ModelMc.h"
#include "records/AmfContainers.h"
#include "records/BotTpl.h"
#include "records/ItemTpl.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kBotSoundPack = 5;      // "botTpls" "fightSoundsPackMobile"
constexpr PropertyBag::Field kBotFightSwfScale = 26;  // "botTpls" "fightSwfScale"
constexpr PropertyBag::Field kPackSounds = 2;        // "fightSoundsPackMobile" "sounds"
constexpr PropertyBag::Field kSoundLabel = 2;        // "fightSoundsMobile" "label"
constexpr PropertyBag::Field kSoundFile = 3;         // "fightSoundsMobile" "fileDesktop"
constexpr PropertyBag::Field kSpellDmgType = 30;     // "itemTpls" "spellDmgType"

// Frame flags looked up in the model: the contact frame of an attack label, and the matching frame
// of a block or dodge label. syncAvoidance lines the two up.
constexpr int kFlagContact = 2;
constexpr int kFlagOwnContact = 128;
// Converts a delay in seconds to frames at 26 frames per second.
constexpr float kSceneFrameTime = 1.f / 26.f;
constexpr float kFadeTime = 0.2f;
constexpr float kSpell7ContactDelay = 0.1f;

void logLine(int category, const std::string& line) {
    Varnok::Log::Logger::getInstance()->write(category, line, std::string());
}

// Both strings are passed even if the format has one %s; snprintf ignores surplus arguments. Text
// beyond 511 characters is cut off.
std::string formatted(const char* format, const std::string& a, const std::string& b = std::string()) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, a.c_str(), b.c_str());
    return buffer;
}

}  // namespace

Char::Char(int side) : m_model(std::make_shared<ModelMc>()), m_side(side) {
    m_model->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.f));
    m_model->setPosition(cocos2d::CCPoint(0.f, 0.f));
    addChild(m_model, 0.f);
    m_model->addListener(ModelMc::kLabelEndEvent, this);
    m_model->addListener(ModelMc::kSoundPointEvent, this);
    setContentSize(cocos2d::CCSize(0.f, 0.f));
    setAnchorPoint(cocos2d::CCPoint(0.f, 0.f));
    // Side 1 stands on the left unmirrored, any other side on the right mirrored by a negative x
    // scale. showHit reads the facing back from that sign.
    if (side == 1) {
        setPosition(cocos2d::CCPoint(-150.f, 0.f));
        setScaleX(1.f);
    } else {
        setPosition(cocos2d::CCPoint(150.f, 0.f));
        setScaleX(-1.f);
    }
}

Char::~Char() = default;

// Looks the fighter up by id on every call instead of keeping a pointer, so callers must expect
// null, both with no id and with an id no longer in the list.
std::shared_ptr<FightUserVO> Char::fighter() const {
    if (m_persId == 0) return nullptr;
    return FightModel::getInstance()->getUsers().findUser(m_persId);
}

// The parameters are copied because the caller's are const. With no fighter loaded, "persId" is
// left out, not sent as 0.
void Char::dispatch(int eventId, const EventParams& params) {
    EventParams copy = params;
    if (m_persId != 0) copy["persId"] = m_persId;
    EventDispatcher::dispatch(eventId, copy);
}

int Char::entranceFrames(const FightUserVO& user) {
    FightModel* fight = FightModel::getInstance();
    if (user.isObserved() && !user.isMe() && !user.isMyOpponent())
        return fight->getMyOpponent() ? 12 : 8;
    return 12;
}

// False only if both fighters are found, either one names the other as opponent, and the spell has
// an animation of its own for that case. False therefore implies a non-null spell, which attack
// relies on when it dereferences it.
bool Char::usesSpellAnim(int actorId, int targetId, const ItemTpl* spell) const {
    const FightUsers& users = FightModel::getInstance()->getUsers();
    const std::shared_ptr<FightUserVO> actor = users.findUser(actorId);
    const std::shared_ptr<FightUserVO> target = users.findUser(targetId);
    if (!actor || !target || !spell) return true;
    const bool facing = actor->getOpponentId() == target->getId() || target->getOpponentId() == actor->getId();
    return !(facing && !spell->m_fields.getString(ItemTpl::kOppSpellAnim).empty());
}

// ---- loading and resetting -------------------------------------------------------------------

bool Char::load(int persId) {
    // Must come before the new id is stored: reset detaches the old fighter through m_persId and
    // then zeroes it. Clearing m_resetDone afterwards arms the next reset.
    reset(true, false);
    m_persId = persId;
    m_resetDone = false;
    setVisible(true);
    const std::shared_ptr<FightUserVO> user = fighter();
    if (!user) return false;

    FightModel* fight = FightModel::getInstance();
    // My own fighter counts as entered once ready, any other once it needs no entrance.
    m_entered = fight->isMe(persId) ? user->isReady() : !user->needsEntrance();
    const bool ok = m_model->load(persId);
    float scale = 1.f;
    if (const BotTpl* bot = user->getBotTemplate()) {
        // A missing or near-zero template scale would make the model vanish, so 1 is kept.
        const double value = bot->m_fields.getDouble(kBotFightSwfScale);
        if (value > 0.01) scale = static_cast<float>(value);
    }
    m_model->setScale(scale);

    std::string first, next;
    if (user->isDead()) {
        // A fighter already dead at load lies still at once; marking the death as shown keeps
        // showHit from playing "die" again.
        first = next = "body_rest";
        user->setDeathShown(true);
    } else {
        next = user->isStunned() ? "stun_loop" : "idle";
        first = m_entered ? "idle" : "enter";
        // The start frame has to be set before playLabel starts the entrance.
        if (first == "enter") m_model->setStartFrame(entranceFrames(*user));
    }
    m_model->playLabel(first, 0, next);
    // No "enter" label will end for a fighter who is already in, so the event onLabelEnd would
    // send is sent here, ahead of kLoadedEvent.
    if (m_entered) dispatch(kEnteredEvent, EventParams());
    dispatch(kLoadedEvent, EventParams());
    return ok;
}

// Runs once per load. The flag is set before the first event, so a listener that calls reset again
// returns at once. A silent reset drops only kResetDoneEvent; kResetStartEvent is still sent.
void Char::reset(bool silent, bool fullModelReset) {
    if (m_resetDone) return;
    m_resetDone = true;
    m_sounds.cancelEffects();
    dispatch(kResetStartEvent, EventParams());
    m_idleTimer = 0.f;
    m_reactionTimer = 0.f;
    m_model->setScale(1.f);
    m_model->setVisible(true);
    m_entered = false;
    m_escaped = false;
    m_model->reset(fullModelReset);
    m_fadeTimer = 0.f;
    m_reactionDelay = 0.f;
    m_currentReaction.clear();
    m_attackerId = 0;
    m_spell = nullptr;
    for (const auto& symbol : m_hitSymbols) removeChild(symbol);
    m_hitSymbols.clear();
    if (!silent) dispatch(kResetDoneEvent, EventParams());
    // The id is cleared last, because both events and this lookup need it.
    if (const std::shared_ptr<FightUserVO> user = fighter()) user->setChar(nullptr);
    m_persId = 0;
}

void Char::clear() {
    reset(false, true);
}

// ---- attacks and reactions -------------------------------------------------------------------

void Char::attack(const ItemTpl* spell, int targetId) {
    // Kept for playSounds, which derives the sound of a spell label from it.
    m_spell = spell;
    std::string label, view;
    if (usesSpellAnim(m_persId, targetId, spell)) {
        if (spell) {
            label = spell->getSpellAnim1Source();
            view = spell->getSpellAnim1View();
        }
    } else {
        // The text is "label/view" with an optional second part: "spell_2/flash" plays spell_2 and
        // shows the view that substituteView makes of "flash".
        const std::vector<std::string> parts = Utils::split(spell->m_fields.getString(ItemTpl::kOppSpellAnim), '/');
        if (!parts.empty()) label = parts[0];
        if (parts.size() >= 2) view = spell->substituteView(parts[1]);
    }
    if (!view.empty() && m_persId != 0) m_model->showEffect(view);
    const std::shared_ptr<FightUserVO> user = fighter();
    if (label == "charge" && user)
        m_model->playCharge(user->hasLivingMount() || user->hasDragon() != 0 || user->isInDragonform());

    // Fallback for a label the model lacks: a name containing "attack" or "spell" becomes
    // "attack_1", while an empty or other name, such as "charge", plays nothing and completes at
    // once.
    bool completeNow = false;
    if (!m_model->hasLabel(label)) {
        if (label.empty())
            completeNow = true;
        else if (label.find("attack") != std::string::npos || label.find("spell") != std::string::npos)
            label = "attack_1";
        else
            completeNow = true;
    }
    logLine(Varnok::Log::Category::kGeneral,
            formatted("ATTACK label=%s, completeAnimNow=%s\n", label, completeNow ? "true" : "false"));
    if (!completeNow) m_model->playLabel(label, 0, std::string());

    // Sent before the instant completion below, so listeners know the frame count before contact
    // is reported.
    EventParams params;
    params["currentAction"] = label;
    params["framesToContact"] = m_model->frameOfFlag(kFlagContact, label);
    params["actorInTarget"] = targetId != 0 && m_persId != 0 && targetId == m_persId;
    dispatch(kAttackStartEvent, params);

    // With no animation there is no contact frame and no label end, so both are reported by hand,
    // the end with an empty label.
    if (completeNow) {
        m_model->notifyContact();
        onLabelEnd(std::string());
    }
    // Contact and an extra empty label end follow from update after 0.1 s. A model without spell_7
    // has already switched to "attack_1" and skips this.
    if (label == "spell_7") m_idleTimer = kSpell7ContactDelay;
}

// Picks the reaction by rising priority: wound, crit, the spell's own animation, avoidance, death.
// A hit with "crit" and "block" on a ready body gives "block"; adding "death" gives "die".
void Char::react(const core::Amf& hit, const ItemTpl* spell, int attackerId) {
    std::string label;
    if (hit.hasKey("wound")) label = "wound_1";
    if (hit.hasKey("crit")) label = m_model->isBodyReady() ? "wound_2" : "wound_1";

    // usesSpellAnim also returns true for a null spell, hence the second test.
    if (usesSpellAnim(attackerId, m_persId, spell) && spell) {
        if (!spell->getSpellAnim2Source().empty()) label = spell->getSpellAnim2Source();
        if (!spell->getSpellAnim2View().empty() && m_persId != 0) m_model->showEffect(spell->getSpellAnim2View());
        m_reactionDelay = spell->getSpellAnim2Delay();
    }
    // Until the body is ready, every kind of avoidance is shown as "dodge". Afterwards a magic
    // shield or reflect shows just its effect, and the cleared label means no body animation.
    if (hit.hasKey("block") || hit.hasKey("dodge") || hit.hasKey("reflect")) {
        if (!m_model->isBodyReady()) {
            label = "dodge";
        } else if (hit.hasKey("magicShield")) {
            label.clear();
            if (m_persId != 0) m_model->showEffect("magicShield");
        } else if (hit.hasKey("reflect")) {
            label.clear();
            if (m_persId != 0) m_model->showEffect("reflect");
        } else {
            label = hit.hasKey("block") ? "block" : "dodge";
        }
    }
    if (hit.hasKey("death")) {
        label = "die";
        // Without a "die" label no label end would ever report the death, so it is reported right
        // away.
        if (!m_model->hasLabel("die")) die();
    }
    // A label the model lacks becomes "wound_1"; an empty one leaves the stored reaction as it
    // was.
    if (!label.empty()) m_currentReaction = m_model->hasLabel(label) ? label : "wound_1";
    m_attackerId = attackerId;
    m_spell = spell;
    logLine(Varnok::Log::Category::kFightAnimation, formatted("CURRENT REACTION %s\n", m_currentReaction));

    const std::shared_ptr<FightUserVO> attacker = FightModel::getInstance()->getUsers().findUser(attackerId);
    // The reaction starts here instead of waiting for a later playReaction call when the attacker
    // has no node on the scene, when there is nothing to animate, or on a reflected result. A
    // spell_7 reaction stays stored even then.
    const bool attackerWithoutNode = attacker && !attacker->getChar();
    if (attackerWithoutNode || m_currentReaction.empty() || hit.hasKey("reflectResult")) {
        // An attacker outside the fighter list has no id of its own here: the given one answers.
        if (!(spell && spell->getSpellAnim1Source() == "spell_7")) playReaction(attackerId);
    }
}

// Starts the stored reaction, but only for the attacker it was stored for; a call with another id
// is ignored. Block and dodge are not played here, since syncAvoidance times them, yet their label
// is cleared too, so syncAvoidance has to run first.
void Char::playReaction(int attackerId) {
    if (m_persId == 0 || attackerId != m_attackerId) return;
    if (m_currentReaction.empty()) {
        logLine(Varnok::Log::Category::kGeneral, "REACTION m_currentReaction is empty\n");
        // Nothing to animate: the effect is placed and an empty label end is reported, so that
        // whoever waits for the end still gets it.
        m_model->placeEffect();
        onLabelEnd(std::string());
        return;
    }
    if (m_currentReaction != "block" && m_currentReaction != "dodge") {
        if (m_reactionDelay > 0.f) m_model->placeEffect();
        logLine(Varnok::Log::Category::kFightAnimation, formatted("REACTION m_currentReaction=%s\n", m_currentReaction));
        // The spell's delay in seconds becomes frames: 0.5 s is about 13.
        m_model->playLabel(m_currentReaction, Utils::serverInt(m_reactionDelay / kSceneFrameTime), std::string());
        dispatch(kReactionStartEvent, EventParams());
    }
    m_currentReaction.clear();
    m_attackerId = 0;
    m_reactionDelay = 0.f;
}

// Starts a block or dodge so that its own contact frame meets the attack's. With contact in 10
// frames and the own one at frame 4, it waits 6; with the own one at 12, it starts at once. Other
// labels are left to playReaction, and an empty one just sends the start event.
void Char::syncAvoidance(int framesToContact) {
    if (m_currentReaction.empty()) {
        dispatch(kReactionStartEvent, EventParams());
        return;
    }
    if (m_currentReaction != "block" && m_currentReaction != "dodge") return;
    const int own = m_model->frameOfFlag(kFlagOwnContact, m_currentReaction);
    const int delay = framesToContact - own > 0 ? framesToContact - own : 0;
    // playLabel's result serves as the time until the start; update counts it down and sends the
    // event, unless it is already zero or less.
    m_reactionTimer = m_model->playLabel(m_currentReaction, delay, std::string());
    if (m_reactionTimer <= 0.f) {
        m_reactionTimer = 0.f;
        dispatch(kReactionStartEvent, EventParams());
    }
}

// ---- label ends, death and the frame update --------------------------------------------------

void Char::onLabelEnd(const std::string& label) {
    // Each label's follow-up comes first, then the general end event. An empty label, used where
    // no animation ran, has no follow-up and goes straight to that event.
    if (label == "enter") {
        m_entered = true;
        dispatch(kEnteredEvent, EventParams());
    } else if (label == "die") {
        m_model->showStill("body_rest");
        // Without a fighter the pose stays but no death is reported.
        if (const std::shared_ptr<FightUserVO> user = fighter()) {
            user->setDeathShown(true);
            die();
        }
    } else if (label == "mount_die") {
        m_model->setVisible(false);
    } else if (label == "body_rest") {
        if (m_model->isBodyReady()) m_model->showStill("body_rest");
    } else if (label == "reserve") {
        // "reserve" plays once, then its loop follows itself.
        m_model->playLabel("reserve_loop", 0, "reserve_loop");
    } else if (label == "escape") {
        setVisible(false);
        m_escaped = true;
        dispatch(kEscapedEvent, EventParams());
    }
    // "idle" has no end to report, and a death is reported by die(), perhaps only after the fade.
    if (label == "idle" || label == "die") return;
    EventParams params;
    params["animation"] = label;
    dispatch(kAnimationEndEvent, params);
}

// My opponent or an observed one fades out first, and update sends the report when the fade ends;
// for others it goes out at once. The report uses the key "anim", while onLabelEnd uses
// "animation".
void Char::die() {
    FightModel* fight = FightModel::getInstance();
    if (m_persId != 0 && (fight->isMyOpponentId(m_persId) || fight->isObservedOpponentId(m_persId))) {
        m_fadeTimer = kFadeTime;
        return;
    }
    EventParams params;
    params["anim"] = std::string("die");
    dispatch(kAnimationEndEvent, params);
}

void Char::removeSymbol(const std::shared_ptr<FlightSymbols>& symbol) {
    removeChild(symbol);
}

void Char::update(float dt) {
    if (m_fadeTimer > 0.f) {
        // The third argument is the time elapsed: with 0.15 s left of 0.2 it is 0.05. The last
        // step may overshoot, so opacity 0 is set explicitly below.
        const float shown = Utils::interpolate(1.f, 0.f, kFadeTime - m_fadeTimer, kFadeTime);
        m_model->setOpacity(static_cast<int>(255.f * shown));
        m_fadeTimer -= dt;
        if (m_fadeTimer <= 0.f) {
            m_fadeTimer = 0.f;
            m_model->setOpacity(0);
            EventParams params;
            params["anim"] = std::string("die");
            dispatch(kAnimationEndEvent, params);
        }
    }
    for (auto it = m_hitSymbols.begin(); it != m_hitSymbols.end();) {
        if ((*it)->isFinished()) {
            // The symbol is passed by reference into the list, so it must leave the scene before
            // its list entry is erased.
            removeSymbol(*it);
            it = m_hitSymbols.erase(it);
        } else {
            ++it;
        }
    }
    if (m_reactionTimer > 0.f) {
        m_reactionTimer -= dt;
        if (m_reactionTimer <= 0.f) {
            // Zeroed before the event goes out, so a timer that a listener starts is not
            // overwritten. The other two timers keep the same order.
            m_reactionTimer = 0.f;
            dispatch(kReactionStartEvent, EventParams());
        }
    }
    // Set by attack for spell_7: reports the contact and the end that its label does not time
    // itself.
    if (m_idleTimer > 0.f) {
        m_idleTimer -= dt;
        if (m_idleTimer <= 0.f) {
            m_idleTimer = 0.f;
            m_model->notifyContact();
            onLabelEnd(std::string());
        }
    }
    CCNode::update(dt);
}

void Char::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Only the own model's events are handled here; those of any other sender go to the base
    // class.
    if (sender != static_cast<EventDispatcher*>(m_model.get())) {
        CCNode::onEvent(eventId, sender, params);
        return;
    }
    std::string label;
    // A missing "animation", or one that is not a std::string, leaves the label empty; the pointer
    // form of any_cast gives null instead of throwing.
    auto it = params.find("animation");
    if (it != params.end())
        if (const auto* text = boost::any_cast<std::string>(&it->second)) label = *text;
    if (eventId == ModelMc::kLabelEndEvent)
        onLabelEnd(label);
    else if (eventId == ModelMc::kSoundPointEvent)
        playSounds(label);
}

// ---- other requests --------------------------------------------------------------------------

void Char::escape() {
    const std::shared_ptr<FightUserVO> user = fighter();
    if (user && m_model->hasLabel("escape")) {
        // The trim must be set before playLabel. onLabelEnd hides the node when the label ends.
        m_model->setEndTrim(entranceFrames(*user));
        m_model->playLabel("escape", 0, std::string());
        return;
    }
    // With no fighter or no "escape" label the node is hidden at once and an empty label end is
    // reported.
    setVisible(false);
    onLabelEnd(std::string());
}

void Char::gotoLoop(const std::string& label) {
    // A loop already lined up is not restarted. For "reserve" the check is against "reserve_loop",
    // because that is what its first call leaves as the next label.
    if (label == m_model->getNextLabel()) return;
    std::string loop = label;
    if (label == "reserve") {
        if (m_model->getNextLabel() == "reserve_loop") return;
        loop = "reserve_loop";
    }
    if (m_model->hasLabel(label)) m_model->playLabel(label, 0, loop);
}

void Char::playItemAnimation(int itemTplId) {
    const ItemTpl* item = World::getInstance()->getItemTpl(itemTplId);
    if (!item) return;
    // The animation and the effect are independent; an item may have either, both or none.
    if (!item->getSpellAnim1Source().empty()) m_model->playLabel(item->getSpellAnim1Source(), 0, std::string());
    if (!item->getSpellAnim1View().empty() && m_persId != 0) m_model->showEffect(item->getSpellAnim1View());
    m_model->placeEffect();
}

void Char::showHit(const core::Amf& hit) {
    // Cancels a pending avoidance start, so its event cannot come after the hit is shown.
    m_reactionTimer = 0.f;
    const int facing = getScaleX() < 0.f ? -1 : 1;
    auto symbol = FlightSymbols::create(hit, facing, 200.f);
    symbol->setPosition(0, 0, 33);
    addChild(symbol, 0.f);
    m_hitSymbols.push_back(symbol);
    if (!hit.hasKey("death")) return;
    const std::shared_ptr<FightUserVO> user = fighter();
    if (user && !user->isDeathShown()) {
        // Passing the stored attacker id makes playReaction's id check succeed; a delay left by
        // react still applies. A death already shown is not played twice.
        m_currentReaction = "die";
        playReaction(m_attackerId);
    }
}

void Char::stun() {
    m_model->playLabel("stun", 0, "stun_loop");
    // A made-up hit with just "stun" lets showHit raise the symbol without touching the reaction.
    core::Amf hit(core::AmfKind::Array);
    hit["stun"] = true;
    showHit(hit);
}

void Char::refreshPose() {
    const std::shared_ptr<FightUserVO> user = fighter();
    if (!user) return;
    if (user->isDead())
        m_model->playLabel("die", 0, "body_rest");
    else
        m_model->playLabel("idle", 0, "idle");
}

// Goes through playReaction for its start event; when the label ends, onLabelEnd hides the model.
void Char::mountDie() {
    m_currentReaction = "mount_die";
    playReaction(m_attackerId);
}

// ---- sounds ----------------------------------------------------------------------------------

void Char::playSounds(const std::string& label) {
    if (!MusicPlayer::getInstance()->isSoundOn()) return;
    const std::shared_ptr<FightUserVO> user = fighter();
    if (!user) return;
    const BotTpl* bot = user->getBotTemplate();
    if (!user->isSkeleton() && !bot) return;
    World* world = World::getInstance();

    // Fighters without a skeleton, and any in dragon form, take their sounds from a pack; the
    // dragon form's pack replaces the fighter's own. Every sound in the pack whose label matches
    // is played.
    if (!user->isSkeleton() || user->isInDragonform()) {
        int packId = 0;
        if (user->isInDragonform()) {
            if (const BotTpl* form = world->getBotTpl(user->getDragonform()->getBotTplId()))
                packId = form->m_fields.getInt(kBotSoundPack);
        } else if (bot) {
            packId = bot->m_fields.getInt(kBotSoundPack);
        }
        const FightSoundPackMobile* pack = world->getFightSoundPackMobile(packId);
        if (!pack || pack->m_fields.count(kPackSounds) == 0) return;
        for (const auto& entry : pack->m_fields.getIntMap<AmfLongMap<int>>(kPackSounds)) {
            const FightSoundMobile* sound = world->getFightSoundMobile(entry.second);
            if (sound && sound->m_fields.getString(kSoundLabel) == label)
                m_sounds.playEffectUrl(sound->m_fields.getString(kSoundFile));
        }
        return;
    }

    // Skeleton fighters build file names from the label, gender and gear, as in "attack_voice_2_"
    // plus the gender. Names with "_vs_" need the attacker's weapon sound and are skipped if no
    // attacker is found.
    const std::string gender = world->getEnumName("gender", user->getGender());
    const std::shared_ptr<FightUserVO> attacker = FightModel::getInstance()->getUsers().findUser(m_attackerId);
    if (label == "enter" || label == "escape" || label == "dodge") {
        m_sounds.playFightEffect(label);
    } else if (label == "attack_1" || label == "attack_2" || label == "attack_3") {
        m_sounds.playFightEffect("attack_voice_" + std::to_string(Utils::randomInt(1, 3)) + "_" + gender);
        m_sounds.playFightEffect("attack_swing_" + user->getRightHandSound());
    } else if (label == "block") {
        if (attacker) m_sounds.playFightEffect("block_" + user->getLeftHandSound() + "_vs_" + attacker->getRightHandSound());
    } else if (label == "wound_1" || label == "wound_2") {
        m_sounds.playFightEffect("wound_" + std::to_string(Utils::randomInt(1, 3)) + "_" + gender);
        if (attacker)
            m_sounds.playFightEffect("attack_contact_" + user->getBodySound() + "_vs_" + attacker->getRightHandSound());
    } else if (label == "die") {
        m_sounds.playFightEffect(label + "_" + gender);
    } else if (m_spell) {
        // Other labels are named by the spell's damage type. For spell_7, every type but "life" is
        // replaced, giving "spell_7_default".
        std::string damage = world->getFightConstName("dmgType", m_spell->m_fields.getInt(kSpellDmgType));
        if (label == "spell_7" && damage != "life") damage = "default";
        m_sounds.playFightEffect(label + "_" + damage);
    }
}
