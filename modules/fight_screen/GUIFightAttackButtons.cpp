/*
 * Gives the buttons of a fight control their look, their enabled state and, for the dragonform
 * button, the cast itself. The inits run the common init and then present, which sets name, image
 * and tooltip; a reason for being blocked is later joined to that tooltip. The two kinds of
 * dragonform button also follow the fight: an attack button listens to its fighter, the
 * transformation button to the fight model, and each works out anew whether it can be pressed when
 * its event comes. Their destructors end these subscriptions.
 */
#include "modules/fight_screen/GUIFightAttackButtons.h"

#include <algorithm>
#include <cstdint>

#include "core/events/BusEventIds.h"
#include "core/utils/Format.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight_screen/GUIFightBaseControl.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "world/World.h"

namespace {
namespace buttons {

const std::string kButtonImages = "static/data/gui/fight/buttons/btn_";
// A stance record's "bonus" and "type".
constexpr PropertyBag::Field kStandBonus = 1;
constexpr PropertyBag::Field kStandType = 4;
// A dragon attack's "title".
constexpr PropertyBag::Field kDragonAttackTitle = 3;
// "dragonformSettings" "spellPersonalId": key -> spell id.
constexpr PropertyBag::Field kDragonformSpellIds = 3;
// An item template's "spellGroup", "usable" and "dragonformActionPoints".
constexpr PropertyBag::Field kTplSpellGroup = 31;
constexpr PropertyBag::Field kTplUsable = 42;
constexpr PropertyBag::Field kTplDragonformActionPoints = 73;
// A level's "dragonformPrice".
constexpr PropertyBag::Field kLevelDragonformPrice = 20;

const std::string& largeOutlinedFont() {
    static const std::string path = "static/data/font/large_outlined.fnt";
    return path;
}

// An unknown attack gives an empty title, and present then sets no tooltip.
std::string dragonAttackTitle(int spellId) {
    const DragonAttack* attack = World::getInstance()->getDragonAttack(spellId);
    return attack ? attack->m_fields.getString(kDragonAttackTitle) : std::string();
}

}  // namespace buttons
}  // namespace

// ---- the common button ----

GUIFightAttackButton::GUIFightAttackButton() : GUISpriteButton(std::string()) {
    setStateTinting(true);
    setInteractive(true);
    setScreenScale(0.8f);
}

GUIFightAttackButton::~GUIFightAttackButton() = default;

// Keeps the plain tooltip so that setBlockedReason can rebuild the full text from it. It writes
// the alt text without any reason, so it belongs before setBlockedReason.
void GUIFightAttackButton::present(const std::string& name, const std::string& image,
                                   const std::string& tooltip) {
    setName(name);
    load(image, 0.f);
    m_tooltip = tooltip;
    if (!tooltip.empty()) setAltText(tooltip, true);
}

void GUIFightAttackButton::setBlockedReason(const std::string& reason) {
    // Repeating the current reason must change nothing, or each repeat would hide a tooltip the
    // player is reading.
    if (reason == m_blockedReason) return;
    m_blockedReason = reason;
    // The line break appears only between two non-empty parts: tooltip "A" with reason "B" gives
    // "A\nB", and with an empty reason just "A".
    const std::string text = reason.empty() || m_tooltip.empty() ? m_tooltip + reason : m_tooltip + "\n" + reason;
    if (!text.empty()) setAltText(text, true);
    // A tooltip shown with the old reason would outlive it while the pointer rests (the turn comes
    // under it): it goes, and the rest shows the new text.
    if (hasFlags(kFlagAltShown)) hideAlt(false);
}

// Shows the reason without waiting for the pointer to move. It applies only to a visible button
// that is disabled and has a reason.
void GUIFightAttackButton::showBlockedReason() {
    if (isInteractive() || m_blockedReason.empty() || !isVisible() || isHidden()) return;
    // Marking the hover here lets the next onMouseMove outside the button notice the difference
    // and end it.
    setHovered(true);
    if (!hasFlags(kFlagAltShown)) showAlt();
}

// Takes over hover tracking only for a visible, disabled button with a reason, so that its tooltip
// can still explain the block; other cases go to the base class.
bool GUIFightAttackButton::onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    if (isInteractive() || m_blockedReason.empty() || !touch || !isVisible() || isHidden())
        return GUISpriteButton::onMouseMove(touch);
    const bool inside = isPointInside(touchPoint(*touch));
    // Only entering or leaving changes the hover state; moves within the button do not set it
    // again.
    if (inside != isHovered()) setHovered(inside);
    return inside;
}

void GUIFightTurnButton::init() {
    GUIFightAttackButton::init();
    present("pers_endturn", buttons::kButtonImages + "skip.png", localizeCopy("Завершить ход"));
}

// ---- the person's stances ----

void GUIPersAttackButton::init() {
    GUIFightAttackButton::init();
    World* world = World::getInstance();
    const FightStand* stand = getStand();
    // Without a stance record the button keeps no name or image of its own, and m_isMagic stays as
    // it was.
    if (!stand) return;
    const int type = stand->m_fields.getInt(buttons::kStandType);
    const std::string typeName = world->getFightConstName("standType", type);
    // The type name makes both the widget name and the file name: "magic" gives "pers_magic" and
    // "btn_magic.png".
    present("pers_" + typeName, buttons::kButtonImages + typeName + ".png",
            formatString("%s\n%s", localizeCopy("УДАР"), stand->m_fields.getString(buttons::kStandBonus)));
    m_isMagic = type == world->getFightConst("standType", "magic");
}

const FightStand* GUIPersAttackButton::getStand() const {
    return World::getInstance()->findFightStandByType(m_standType);
}

// Relies on init having set m_isMagic; for the other stances only the id is stored and the enabled
// state is left alone.
void GUIPersAttackButton::applyAttackId(int id) {
    setAttackId(id);
    if (!m_isMagic) return;
    const std::shared_ptr<FightUserVO>& self = FightModel::getInstance()->getPersUser();
    // Tests maximum mana, not what is left, so a fighter who has merely spent his mana keeps the
    // button. A missing fighter counts as having none.
    const bool withMana = self && self->getMaxMp() != 0;
    setInteractive(withMana);
    if (!withMana) setBlockedReason(localizeCopy(kNoManaReason));
}

// ---- the dragon's attacks ----

void GUIDragonAttackButton::init() {
    GUIFightAttackButton::init();
    const std::string key = World::getInstance()->getFightConstName("spellDragonPersonalId", m_attackId);
    present("dragon_" + key, buttons::kButtonImages + "dragon_" + key + ".png",
            buttons::dragonAttackTitle(m_attackId));
}

// ---- the dragonform's attacks ----

GUIDragonformAttackButton::~GUIDragonformAttackButton() {
    if (std::shared_ptr<FightUserVO> fighter = m_fighter.lock())
        fighter->removeListener(BusEvent::kFighterChanged, this);
}

void GUIDragonformAttackButton::init() {
    GUIFightAttackButton::init();
    World* world = World::getInstance();
    // The settings map goes from key to id, so the key is found by searching for the id. The first
    // match wins; it supplies both the widget name and the image.
    for (const auto& [key, id] :
         world->getDragonformSettings().m_fields.getIntMap(buttons::kDragonformSpellIds))
        if (id == m_attackId) {
            m_key = key;
            break;
        }
    // The images are shared with the dragon's attacks while the names differ: key "bite" gives
    // "dragonform_bite" and "btn_dragon_bite.png".
    present("dragonform_" + m_key, buttons::kButtonImages + "dragon_" + m_key + ".png",
            buttons::dragonAttackTitle(m_attackId));
    const std::shared_ptr<FightUserVO>& fighter = FightModel::getInstance()->getMyUser();
    // Without a fighter the button has its look but no spell template and no subscription.
    if (!fighter) return;
    const int srcType = world->getFightConst("spellSrcType", "dragonform");
    const auto& spells = fighter->getSpells();
    auto byType = spells.find(srcType);
    if (byType != spells.end()) {
        // Spells are grouped by source type and then keyed by the id as text, so attack 12 is
        // sought under "12". If it is not found, m_spellTplId stays unset and getSpellTpl returns
        // null.
        auto entry = byType->second.find(std::to_string(m_attackId));
        if (entry != byType->second.end()) m_spellTplId = entry->second.getItemTplId();
    }
    m_fighter = fighter;
    fighter->addListener(BusEvent::kFighterChanged, this);
}

void GUIDragonformAttackButton::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    const std::shared_ptr<FightUserVO> fighter = m_fighter.lock();
    // The sender is checked against the fighter followed since init. The event goes on to the base
    // class in either case.
    if (eventId == BusEvent::kFighterChanged && fighter && sender == fighter.get()) setInteractive(canUse());
    GUIFightAttackButton::onEvent(eventId, sender, params);
}

const ItemTpl* GUIDragonformAttackButton::getSpellTpl() const {
    return m_spellTplId ? World::getInstance()->getItemTpl(*m_spellTplId) : nullptr;
}

// Needs the fighter to be in dragonform, with enough action points and enough mana. With a price
// of 3 points, 2 refuse and 3 pass on to the mana check. An unknown spell template asks for 0
// points.
bool GUIDragonformAttackButton::canUse() const {
    const std::shared_ptr<FightUserVO>& fighter = FightModel::getInstance()->getMyUser();
    if (!fighter || !fighter->isInDragonform()) return false;
    const ItemTpl* spell = getSpellTpl();
    const int needed = spell ? spell->m_fields.getInt(buttons::kTplDragonformActionPoints) : 0;
    if (fighter->getDragonform()->getActionPoints() < needed) return false;
    return fighter->getMp() >= GUIFightBaseControl::getSpellManaCost(spell);
}

// ---- the dragonform button ----

GUIDragonformButton::~GUIDragonformButton() {
    // The subscription exists only if setSpellTemplate once received a nonzero template, which
    // m_listening records.
    if (m_listening) FightModel::getInstance()->removeListener(BusEvent::kFightItemStatus, this);
}

void GUIDragonformButton::init() {
    GUIFightAttackButton::init();
    present("pers_dragonform", buttons::kButtonImages + "nefelim.png", localizeCopy("Нефилим"));
    // The button is its own target, so its clicks arrive in its own onWidgetEvent.
    setTarget(this, 0);
    // Stays disabled until refresh has found the spell usable.
    setInteractive(false);
    m_cooldownLabel = GUILabel::create(std::string(), buttons::largeOutlinedFont(), 0, 1, false);
    m_cooldownLabel->setColor(cocos2d::ccColor3B{255, 255, 255});
    m_cooldownLabel->setLayoutIgnored(true);
    m_cooldownLabel->setPosition(getWidth() / 2, getHeight() / 2, Gui::Units::kCentre);
    addChild(m_cooldownLabel, 3);
}

void GUIDragonformButton::setSpellTemplate(int itemTplId) {
    m_spellTplId = itemTplId;
    // The flag keeps repeated calls from subscribing twice. Template 0 does not subscribe, yet the
    // button is still made visible.
    if (itemTplId != 0 && !m_listening) {
        FightModel::getInstance()->addListener(BusEvent::kFightItemStatus, this);
        m_listening = true;
    }
    setVisible(true);
}

void GUIDragonformButton::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kFightItemStatus && sender == FightModel::getInstance()) refresh();
    GUIFightAttackButton::onEvent(eventId, sender, params);
}

// Works out the cooldown label and the enabled state together. Outside a running fight, or with an
// unknown template, it returns early and both stay as they were.
void GUIDragonformButton::refresh() {
    FightModel* fight = FightModel::getInstance();
    World* world = World::getInstance();
    if (!fight->isInProgress()) return;
    const ItemTpl* tpl = world->getItemTpl(m_spellTplId);
    if (!tpl) return;
    const std::shared_ptr<FightUserVO>& fighter = fight->getMyUser();
    // A spell may belong to several groups, and the latest cooldown end among them counts: ends at
    // rounds 5 and 8 give 8. With no groups it stays 0.
    int cooldownEnd = 0;
    auto groups = tpl->m_fields.find(buttons::kTplSpellGroup);
    if (groups != tpl->m_fields.end())
        if (const auto* map = core::fieldCast<AmfLongMap<int>>(&groups->second))
            for (const auto& group : *map)
                cooldownEnd =
                    std::max(cooldownEnd, fight->getSpellGroupCooldown(static_cast<int>(group.first)));
    const int round = fighter ? fighter->getRound() : 0;
    bool usable = true;
    // With an end of 8, round 6 shows "2" and blocks the button, while round 8 itself is free
    // again.
    if (round < cooldownEnd) {
        // Widened to 64 bits so that the subtraction cannot overflow an int.
        m_cooldownLabel->setText(std::to_string(std::int64_t{cooldownEnd} - round));
        m_cooldownLabel->setPosition(getWidth() / 2, getHeight() / 2, Gui::Units::kCentre);
        m_cooldownLabel->setVisible(true);
        usable = false;
    } else {
        m_cooldownLabel->setText(std::string());
        m_cooldownLabel->setVisible(false);
    }
    const UserVO* user = world->getUserVO();
    const Level* level = user ? world->findLevel(user->getLevel()) : nullptr;
    // No dragonform counts as rage 0. With a price of 100, rage 60 disables the button even when
    // the cooldown is over; without a level record the price is not checked. The target search
    // runs only when neither cooldown nor rage blocks and the template is not marked usable.
    const int rage = fighter && fighter->getDragonform() ? fighter->getDragonform()->getRage() : 0;
    if (level && rage < level->m_fields.getInt(buttons::kLevelDragonformPrice))
        usable = false;
    else if (usable && !tpl->m_fields.getBool(buttons::kTplUsable))
        usable = fight->selectSpellTarget(std::string(), tpl, "dragonform", true);
    setInteractive(usable);
}

void GUIDragonformButton::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    (void)eventId;
    (void)point;
    if (code == GUIWidget::kUiClicked && sender == this) castDragonform();
}

// The player's own fighter is the target of the cast, so without one nothing is queued.
void GUIDragonformButton::castDragonform() {
    const std::shared_ptr<FightUserVO>& fighter = FightModel::getInstance()->getMyUser();
    if (!fighter) return;
    World* world = World::getInstance();
    CommandsManager::getInstance()->addCommand(
        CastSpellCmd::create(world->getFightConst("spellSrcType", "personal"),
                             world->getFightConst("spellPersonalId", "dragonform"), fighter->getId()),
        CommandQueues::foremost);
}
