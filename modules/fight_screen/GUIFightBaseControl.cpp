/*
 * Ties a row or column of attack, end-turn and dragon buttons to one fighter and keeps the bars it
 * is given in step with that fighter's numbers. setFighter stores the fighter and the bars and
 * registers the listeners; onEvent then routes events to updateBars, onDeath and onStunChanged
 * until detach undoes the registration. Clicks come in through onWidgetEvent and end as a command
 * on the foremost queue, after the buttons have been made inert. activate and deactivate record
 * the turn in m_isActive and leave the work on the buttons to setVisible.
 */
#include "modules/fight_screen/GUIFightBaseControl.h"

#include <boost/any.hpp>
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight_screen/GUIActionPointsBar.h"
#include "modules/fight_screen/GUIDragonButton.h"
#include "modules/fight_screen/GUIFightAttackButtons.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "world/World.h"

namespace {
using Gui::Units::S;

namespace control {

// Keys into m_fields of two different records: the first two are read from an item template in
// getSpellManaCost, the next two from a Level in updateBars.
constexpr PropertyBag::Field kTplSpellGroup = 31;
constexpr PropertyBag::Field kTplSpellManaCost = 32;
constexpr PropertyBag::Field kLevelDragonformPrice = 20;
constexpr PropertyBag::Field kLevelDragonformActionPoints = 21;
constexpr std::uint32_t kLeftBottom = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;
constexpr std::uint32_t kRightBottom = GUIWidget::kAlignRight | GUIWidget::kAlignBottom;

}  // namespace control
}  // namespace

GUIFightBaseControl::GUIFightBaseControl(int width, int height) {
    setSize(width, height);
    // placeSideButtons measures from this gap, so it has to be set before createSideButtons runs.
    m_sideGap = S(390.f);
    m_sized = width != 0 || height != 0;
    if (m_sized) {
        setLayout(kLayoutHorizontal, S(60.f));
        setLayoutAlign(kAlignCenterX | kAlignTop);
        setPadding(S(10.f), S(20.f), S(10.f), S(10.f));
    } else {
        setLayout(kLayoutVertical, 0);
        setAutoWidth(true);
        setAutoHeight(true);
    }
    m_turnFrame = GUIFrame::createAutoSized();
    m_turnFrame->setLayout(kLayoutVertical, 0);
    if (m_sized)
        m_turnFrame->setPadding(0, S(50.f), 0, 0);
    else
        m_turnFrame->setPadding(0, S(119.f), 0, S(119.f));
    // The button is handed a plain this pointer while being shared itself, so it can outlive the
    // control; the destructor therefore clears the target again.
    m_turnButton = std::make_shared<GUIFightTurnButton>();
    m_turnButton->init();
    m_turnButton->setTarget(this, 0);
    m_turnFrame->addChild(m_turnButton, 0.f);
    // The qualified call skips virtual dispatch and changes plain widget visibility. The same form
    // is used throughout, because setVisible on a control of this class means usable or inert
    // instead.
    m_turnFrame->GUIWidget::setVisible(false);
    GUIFrame::addChild(m_turnFrame, 0.f);
}

// Listeners go first, since the fighter and the fight model live on after this object. In a
// destructor the virtual call runs this class's detach, whatever a derived class overrides.
GUIFightBaseControl::~GUIFightBaseControl() {
    detach();
    if (m_turnButton) m_turnButton->setTarget(nullptr, 0);
    for (const auto& button : {m_button1, m_button2, m_button3})
        if (button) button->setTarget(nullptr, 0);
}

void GUIFightBaseControl::init() {
    GUIFrame::init();
}

// Adding does not fill m_button1 to m_button3. The same button is returned so that the caller can
// store it in a slot, which is where getButton, castAttack and the destructor look.
std::shared_ptr<GUIFightAttackButton> GUIFightBaseControl::addAttackButton(
    const std::shared_ptr<GUIFightAttackButton>& button) {
    button->setTarget(this, 0);
    GUIFrame::addChild(button, 0.f, 1);
    return button;
}

// Slots count from 1; a slot that was not filled gives null, as does a number outside 1 to 3.
std::shared_ptr<GUIFightAttackButton> GUIFightBaseControl::getButton(int slot) const {
    switch (slot) {
        case 1:
            return m_button1;
        case 2:
            return m_button2;
        case 3:
            return m_button3;
        default:
            return nullptr;
    }
}

// Both buttons start hidden. In a (0, 0) control they stay part of the column layout, and the
// closing placeSideButtons call then leaves them alone.
void GUIFightBaseControl::createSideButtons(int width, int height) {
    const bool sized = width != 0 || height != 0;
    m_dragonformButton = std::make_shared<GUIDragonformButton>();
    m_dragonformButton->init();
    m_dragonformButton->GUIWidget::setVisible(false);
    if (sized) m_dragonformButton->setLayoutIgnored(true);
    GUIFrame::addChild(m_dragonformButton, 0.f, 1);
    m_dragonButton = std::make_shared<GUIDragonButton>();
    m_dragonButton->init();
    m_dragonButton->GUIWidget::setVisible(false);
    if (sized) m_dragonButton->setLayoutIgnored(true);
    GUIFrame::addChild(m_dragonButton, 0.f, 1);
    // Has to follow the setLayoutIgnored calls, because placement is skipped for a button that
    // still takes part in the layout.
    placeSideButtons(width);
}

// With a width of 1000 and m_sideGap at 390, the dragonform button's left edge sits at 890 and the
// dragon button's right edge at 110, so a wider button grows outwards and the gap in the middle
// stays.
void GUIFightBaseControl::placeSideButtons(int width) {
    if (m_dragonformButton && m_dragonformButton->isLayoutIgnored())
        m_dragonformButton->setPosition(width / 2 + m_sideGap, getPaddingBottom(), control::kLeftBottom);
    if (m_dragonButton && m_dragonButton->isLayoutIgnored())
        m_dragonButton->setPosition(width / 2 - m_sideGap, getPaddingBottom(), control::kRightBottom);
}

bool GUIFightBaseControl::isStunned() const {
    return m_fighter && m_fighter->isStunned() != 0;
}

// Walks the children once and decides visibility from the stun and usability from the turn. A
// stunned fighter in its own turn gets the end-turn frame with a working button and no attacks; an
// unstunned one out of turn keeps its attacks in view but inert.
void GUIFightBaseControl::setVisible(bool active) {
    const bool stunned = isStunned();
    // The mana test looks at getPersUser, which need not be m_fighter. It asks for the maximum, so
    // a character with 0 of 100 mana passes and one without a mana pool does not.
    const std::shared_ptr<FightUserVO>& self = FightModel::getInstance()->getPersUser();
    const bool selfHasMana = self && self->getMaxMp() != 0;
    for (const std::shared_ptr<GUIWidget>& child : getChildren()) {
        // These two do not follow the stun rule: the dragon button gets its own test after the
        // loop, and the dragonform button is not touched here.
        if (child == m_dragonButton || child == m_dragonformButton) continue;
        if (child == m_turnFrame) {
            m_turnFrame->GUIWidget::setVisible(stunned);
            m_turnButton->setInteractive(active);
            continue;
        }
        child->GUIWidget::setVisible(!stunned);
        // Later tests can only take usability away. For the tooltip the turn comes before mana:
        // out of turn, a magic stance without mana reports the turn, and in turn it reports the
        // mana. A stunned fighter's other attacks get an empty reason, being hidden anyway.
        bool usable = active && !stunned;
        // The magic stance needs a character with mana.
        const auto* stance = dynamic_cast<GUIPersAttackButton*>(child.get());
        const bool manaShort = stance && stance->isMagic() && !selfHasMana;
        if (manaShort) usable = false;
        child->setInteractive(usable);
        // An attack that cannot be used says why in its tooltip.
        if (auto* attack = dynamic_cast<GUIFightAttackButton*>(child.get()))
            attack->setBlockedReason(usable ? std::string()
                                     : !active ? localizeCopy(kNotYourTurnReason)
                                               : manaShort ? localizeCopy(kNoManaReason) : std::string());
    }
    // The active argument plays no part here, so the button can stay in view while the player
    // waits.
    if (m_dragonButton) {
        FightModel* fight = FightModel::getInstance();
        const bool shown = !fight->isFinished() && m_fighter && m_fighter->isDead() == 0 &&
                           m_fighter->isHaveDragon() && m_fighter->getSummonedDragonId() == 0;
        m_dragonButton->GUIWidget::setVisible(shown);
    }
}

void GUIFightBaseControl::activate() {
    if (!m_fighter) return;
    // Set before setVisible, so that code reached from there already reads the new state.
    m_isActive = true;
    setVisible(true);
}

void GUIFightBaseControl::deactivate() {
    if (!m_fighter) return;
    m_isActive = false;
    setVisible(false);
}

void GUIFightBaseControl::onStunChanged(const EventParams& params) {
    (void)params;
    // Outside the player's turn a stun change waits for the next activate or deactivate, both of
    // which ask isStunned afresh.
    if (!m_isActive) return;
    // Still the player's turn: the buttons shown are usable again.
    setVisible(true);
}

void GUIFightBaseControl::onDeath(const EventParams& params) {
    (void)params;
    // The event only says that the dead state changed. A fighter that now reads as alive leaves
    // the buttons and m_isActive as they were.
    if (m_fighter && m_fighter->isDead() != 0) deactivate();
}

void GUIFightBaseControl::setFighter(const std::shared_ptr<FightUserVO>& fighter,
                                     const std::shared_ptr<GUIProgressBar>& manaBar,
                                     const std::shared_ptr<GUIProgressBar>& rageBar,
                                     const std::shared_ptr<GUIActionPointsBar>& actionPointsBar) {
    // Must come before m_fighter is replaced, as the old pointer is needed to remove its
    // listeners. It also zeroes the last mana and rage, so the new fighter is not compared with
    // the old one.
    detach();
    m_fighter = fighter;
    m_manaBar = manaBar;
    m_rageBar = rageBar;
    m_actionPointsBar = actionPointsBar;
    const bool hasForm = fighter && fighter->getDragonform() != nullptr;
    const bool inForm = fighter && fighter->isInDragonform();
    if (m_rageBar) m_rageBar->GUIWidget::setVisible(hasForm);
    if (m_actionPointsBar) m_actionPointsBar->GUIWidget::setVisible(inForm);
    // updateBars skips the mana bar when the maximum is 0, so without this such a fighter would
    // show the level left by the previous one.
    if (m_manaBar) m_manaBar->setPercent(0, true);
    if (m_fighter) {
        m_fighter->addListener(BusEvent::kFighterChanged, this);
        m_fighter->addListener(BusEvent::kFighterDeadChanged, this);
    }
    // Registered even when the fighter is null, which is why m_listening is kept apart from
    // m_fighter.
    FightModel* fight = FightModel::getInstance();
    fight->addListener(BusEvent::kFightOwnStunChanged, this);
    fight->addListener(BusEvent::kFightDragonformChanged, this);
    m_listening = true;
    updateBars(EventParams());
}

void GUIFightBaseControl::updateBars(const EventParams& params) {
    (void)params;
    if (!m_fighter) return;
    FightModel* fight = FightModel::getInstance();
    const int mp = m_fighter->getMp();
    const int maxMp = m_fighter->getMaxMp();
    if (maxMp != 0 && m_manaBar) {
        // In 64 bits: mana above 21 million would overflow the product in int.
        const long long percent = static_cast<long long>(mp) * 100 / maxMp;
        m_manaBar->setPercent(Utils::clampedInteger<int>(percent), false);
        m_manaBar->setText(formatString("%i/%i", mp, maxMp));
        // A fall sends no event but still moves m_lastMp, so mana going 50, 30, 45 reports a gain
        // of 15. Once the finish is announced gains go unreported, yet the last value keeps
        // following.
        const int gain = mp - m_lastMp;
        if (!fight->isFinishAnnounced() && gain > 0) {
            EventParams gained;
            gained["mp"] = gain;
            fight->dispatch(BusEvent::kFightManaGained, gained);
        }
        m_lastMp = mp;
    }
    const std::shared_ptr<DragonformVO>& form = m_fighter->getDragonform();
    if (!form) return;
    const Level* level = World::getInstance()->findLevel(m_fighter->getLevel());
    if (!level) return;
    // Rage is followed only outside the dragonform and action points only inside it, matching the
    // bars that setFighter shows.
    if (!m_fighter->isInDragonform()) {
        const int price = level->m_fields.getInt(control::kLevelDragonformPrice);
        // Rage 30 at a price of 120 gives 30 * 100.0 / 120 = 25 percent; the double constant keeps
        // the product from overflowing int.
        const int rage = form->getRage();
        // A price of 0 shows an empty bar rather than dividing by it.
        const int percent = price > 0 ? Utils::serverInt(rage * 100.0 / price) : 0;
        if (m_rageBar) {
            m_rageBar->setPercent(percent, false);
            m_rageBar->setText(formatString("%i/%i", rage, price));
        }
        // The difference of two ints may not fit an int, so it is taken in 64 bits and clamped
        // back.
        const int gain = Utils::clampedInteger<int>(std::int64_t{rage} - m_lastRage);
        if (gain > 0) {
            EventParams gained;
            gained["rage"] = gain;
            fight->dispatch(BusEvent::kFightRageGained, gained);
        }
        // Stands still during the dragonform, so the first update after leaving it is measured
        // against the rage seen before entering, unless detach has cleared it.
        m_lastRage = rage;
    } else if (m_actionPointsBar) {
        m_actionPointsBar->setPoints(form->getActionPoints(),
                                     level->m_fields.getInt(control::kLevelDragonformActionPoints));
    }
}

void GUIFightBaseControl::completeTurn() {
    // Going inert before the request is queued keeps a quick second click from ending the turn
    // again.
    deactivate();
    CommandsManager::getInstance()->addCommand(CompleteTurnCmd::create(), CommandQueues::foremost);
}

// Outside a running fight the click stops here and the buttons keep their state, as deactivate is
// not reached. castAttack repeats the test because it can be called directly.
void GUIFightBaseControl::attack(int attackId) {
    if (FightModel::getInstance()->isInProgress()) castAttack(attackId);
}

void GUIFightBaseControl::castAttack(int attackId) {
    // The square under the pointer, taken before going inert drops its hover.
    GUIFightAttackButton* pointed = nullptr;
    // The loop runs over temporary copies, but the raw pointer stays valid because the members
    // still own the buttons.
    for (const auto& button : {m_button1, m_button2, m_button3})
        if (button && button->isHovered()) pointed = button.get();
    deactivate();
    FightModel* fight = FightModel::getInstance();
    const std::shared_ptr<FightUserVO> opponent = m_fighter ? m_fighter->getOpponent() : nullptr;
    // deactivate has already run, so a refused attack leaves the control inert until activate is
    // called again.
    if (!fight->isInProgress() || !m_fighter || m_fighter->getActive() == 0 || !opponent) {
        // Nothing is sent: the clicked square, now inert, says why at once.
        if (pointed) pointed->showBlockedReason();
        return;
    }
    const int srcType = World::getInstance()->getFightConst("spellSrcType", "personal");
    // An attack id of 0 is sent as 1; other ids go out unchanged.
    CommandsManager::getInstance()->addCommand(
        CastSpellCmd::create(srcType, attackId != 0 ? attackId : 1, opponent->getId()),
        CommandQueues::foremost);
}

// Can run repeatedly: a second call finds no fighter and m_listening false, and so removes nothing
// twice. setFighter, the destructor and the owning screen all rely on that.
void GUIFightBaseControl::detach() {
    if (m_fighter) {
        m_fighter->removeListener(BusEvent::kFighterChanged, this);
        m_fighter->removeListener(BusEvent::kFighterDeadChanged, this);
        m_fighter.reset();
    }
    if (m_listening) {
        FightModel* fight = FightModel::getInstance();
        fight->removeListener(BusEvent::kFightOwnStunChanged, this);
        fight->removeListener(BusEvent::kFightDragonformChanged, this);
        m_listening = false;
    }
    m_manaBar.reset();
    m_lastMp = 0;
    m_lastRage = 0;
}

void GUIFightBaseControl::resize(int width, int height) {
    if (width != 0 && height != 0) setSize(width, height);
}

void GUIFightBaseControl::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    FightModel* fight = FightModel::getInstance();
    // The same event ids may come from another fighter, so the sender is compared as well as the
    // id.
    const bool fromFighter = m_fighter && sender == m_fighter.get();
    if (eventId == BusEvent::kFighterDeadChanged && fromFighter) {
        onDeath(params);
    } else if (eventId == BusEvent::kFighterChanged && fromFighter) {
        updateBars(params);
    } else if (eventId == BusEvent::kFightOwnStunChanged && sender == fight) {
        onStunChanged(params);
    } else if (eventId == BusEvent::kFightDragonformChanged && sender == fight && m_fighter &&
               m_actionPointsBar) {
        // The pointer form of any_cast gives null for another type instead of throwing, so an
        // event without a usable payload is ignored. The bar changes only if the payload names
        // this fighter.
        auto it = params.find("params");
        const core::Amf* amf = it != params.end() ? boost::any_cast<core::Amf>(&it->second) : nullptr;
        if (amf && amf->get("targetId").toInt() == m_fighter->getId())
            m_actionPointsBar->GUIWidget::setVisible(m_fighter->isInDragonform());
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIFightBaseControl::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    (void)eventId;
    (void)point;
    if (code != kUiClicked || !sender) return;
    // Compared by pointer ahead of the tag test, so the end-turn button works whatever its tag is.
    if (sender == m_turnButton.get()) return completeTurn();
    if (sender->getTag() < 0) return;
    if (auto* button = dynamic_cast<GUIFightAttackButton*>(sender)) attack(button->getAttackId());
}

// Being static, it asks the model for the fighter. A cost of 50 in two groups with factors 0.5 and
// 1.5 becomes 37.5 and rounds to 38; without a fighter the template's cost stands.
int GUIFightBaseControl::getSpellManaCost(const ItemTpl* tpl) {
    if (!tpl) return -1;
    double cost = static_cast<double>(tpl->m_fields.getInt(control::kTplSpellManaCost));
    const std::shared_ptr<FightUserVO>& fighter = FightModel::getInstance()->getMyUser();
    auto groups = tpl->m_fields.find(control::kTplSpellGroup);
    if (fighter && groups != tpl->m_fields.end())
        if (const auto* map = core::fieldCast<AmfLongMap<int>>(&groups->second)) {
            const std::map<int, double>& factors = fighter->getSpellCosts();
            for (const auto& group : *map) {
                // Only the group's key is used. A group for which the fighter has no factor leaves
                // the cost as it is, and rounding waits until all factors are applied.
                auto factor = factors.find(static_cast<int>(group.first));
                if (factor != factors.end()) cost *= factor->second;
            }
        }
    return Utils::serverInt(std::round(cost));
}
