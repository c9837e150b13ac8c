/*
 * Fills the player's portrait panel from two sources: the user record outside fights and the
 * player's own fighter during them. Events switch between the two, while update() polls the health
 * values that change without an event. It also owns the mount bar, a dragon bar that is created
 * and removed on demand, and a pointer that guides the player to the dragon or the bag. The fight
 * flag has to be set before the user data is applied, since the dragon's upgrade sign depends on
 * it. When both sources are applied, the fighter comes last so that its values stay on screen.
 */
#include "modules/main_screen/hud/GUIPersPanel.h"

#include <algorithm>
#include <cstdio>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/ServerNumbers.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIProgressBar.h"
#include "game/script/ScriptClient.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIEffectsList.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIArcBar.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "records/BotTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kBotAvatar = 12;
constexpr PropertyBag::Field kFashionAvatar = 5;
constexpr PropertyBag::Field kSettingsInvisBotTplId = 10;

int persScaled(float length) {
    return Gui::Units::S(length);
}

/// The top panel's effects frame of the player's side; empty without the panel.
std::shared_ptr<GUIBuffFrame> ownEffectsFrame() {
    auto gui = World::getInstance()->getMainGUI();
    auto top = gui ? gui->getTopPanel() : nullptr;
    return top ? top->getFightBuffFrame(true) : nullptr;
}

/// A follow icon names a file of the follow folder: a name that could leave it falls back to the
/// mouse icon.
std::string followIconName(const std::string& status) {
    // A status of "talk" is kept as it is, while "a/b", "..x" and an empty status all give
    // "mouse".
    if (status.empty() || status.find_first_of("/\\") != std::string::npos ||
        status.find("..") != std::string::npos)
        return "mouse";
    return status;
}

// Gives 0 both for an absent key and for a value that is not exactly an int, since the pointer
// form of any_cast returns null on a type mismatch.
int intParam(const EventParams& params, const char* key) {
    auto it = params.find(key);
    const int* value = it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
    return value ? *value : 0;
}

// The result points into params, so it may be used only while params exists and is unchanged.
const core::Amf* amfParam(const EventParams& params, const char* key) {
    auto it = params.find(key);
    return it == params.end() ? nullptr : boost::any_cast<core::Amf>(&it->second);
}

// The target sub-types for which a pointer is placed; placeTargetPointer() stores the others
// without drawing anything for them.
const char* const kPointerSubTypes[] = {"selectDragon", "dragonTraining", "dragonTalents", "findInBag"};

}  // namespace

GUIPersPanel::~GUIPersPanel() {
    // Set once init() has registered the listeners, so a panel without init() skips the whole
    // removal.
    if (!m_listening) return;
    Model* model = Model::getInstance();
    model->removeListener(BusEvent::kUserInfoApplied, this);
    model->removeListener(BusEvent::kDragonChanged, this);
    model->removeListener(BusEvent::kPersWindowToggled, this);
    FightModel* fight = FightModel::getInstance();
    // This list must match the one in init(): an event registered there and left out here would
    // keep a pointer to a destroyed panel.
    for (int id : {BusEvent::kFightOwnFighterInfo, BusEvent::kFightResurrected, BusEvent::kFightMountDied,
                   BusEvent::kFightFinished, BusEvent::kFightStateRead})
        fight->removeListener(id, this);
    if (auto fighter = fight->getUsers().findUser(m_ownFighterId))
        fighter->removeListener(BusEvent::kFighterChanged, this);
}

void GUIPersPanel::init() {
    GUIFrame::init();
    setName("my_panel");
    auto back = GUISprite::create("static/data/gui/toppanel/bar_left.png");
    const cocos2d::CCSize backSize = back->getSize();
    const int width = static_cast<int>(backSize.width);
    const int height = static_cast<int>(backSize.height);
    setSize(width, height);
    back->setPosition(0, 0, kAlignDefault);
    addChild(back, 0.f);
    // Kept in a member because the name's width, the dragon bar's place and the pointer's place
    // are worked out from it later.
    m_avatarSize = persScaled(144.f);
    const int a = m_avatarSize;

    m_nameLabel =
        GUILabel::create(m_shownName, Gui::getNormalBoldFontPath(), width - a - persScaled(15.f), 1, false);
    m_nameLabel->setColor(Gui::getNamedColor("lightYellow"));
    m_nameLabel->setPosition(a, height / 2 + persScaled(4.f), kAlignDefault);
    addChild(m_nameLabel, 1.f);

    m_avatar = GUIAvatarCircle::create(GUISprite::create("static/data/gui/toppanel/avatarCircle.png"),
                                       GUIAvatarCircle::kModePlayer);
    // Clicks go to the main screen, which tells the widgets apart by this id. If there is no main
    // screen yet, no target is set.
    if (auto gui = World::getInstance()->getMainGUI()) m_avatar->setTarget(gui.get(), kAvatarClickId);
    m_avatar->setName("button_bag");
    m_avatar->setAltParams(EventParams{{"type", std::string("userIcon")}});
    const int centreX = a / 2;
    const int centreY = height - a / 2 + persScaled(2.f);
    m_avatar->setPosition(centreX, centreY, kAlignCenterX | kAlignCenterY);

    m_disc = GUIArcBar::create();
    m_disc->setPosition(centreX, centreY, kAlignCenterX | kAlignCenterY);
    // The disc is filled completely, as the player's health has a bar of its own;
    // refreshFromUser() gives the disc its colour.
    m_disc->value = 100.f;
    addChild(m_disc, 1.f);
    addChild(m_avatar, 2.f);

    m_hpBar = GUIProgressBar::createWithTilesets(static_cast<float>(width - a + persScaled(44.f)),
                                                 "static/data/gui/tilesets/toppanel2/back_health_left_",
                                                 "static/data/gui/tilesets/toppanel2/fill_health_left_",
                                                 Gui::getSmallBoldFontPath());
    m_hpBar->setTextColor(cocos2d::ccColor3B{255, 255, 255});
    m_hpBar->setPosition(a - persScaled(14.f), persScaled(86.f), kAlignLeft | kAlignTop);
    addChild(m_hpBar, 3.f);

    m_mountPanel = GUIMountPanel::create(false);
    m_mountPanel->setPosition(0, persScaled(16.f), kAlignLeft | kAlignTop);
    // With no mount worn, the mount panel's refresh finds id 0 equal to the 0 it starts with and
    // returns without touching its visibility, so it is hidden from here.
    m_mountPanel->setVisible(false);
    addChild(m_mountPanel, 6.f);

    Model* model = Model::getInstance();
    model->addListener(BusEvent::kUserInfoApplied, this);
    model->addListener(BusEvent::kDragonChanged, this);
    model->addListener(BusEvent::kPersWindowToggled, this);
    FightModel* fight = FightModel::getInstance();
    for (int id : {BusEvent::kFightOwnFighterInfo, BusEvent::kFightResurrected, BusEvent::kFightMountDied,
                   BusEvent::kFightFinished, BusEvent::kFightStateRead})
        fight->addListener(id, this);
    m_listening = true;

    // The flag goes first because refreshFromUser() ends by updating the upgrade sign, which reads
    // it.
    m_inFight = fight->isInProgress();
    if (!m_inFight) refillMountBar();
    refreshFromUser();
    // The panel can be built while a fight is already running. The fighter is then bound after the
    // user data, so that its health and portrait replace the user's.
    if (fight->isInProgress()) setOwnFighter(fight->getMyUser());
}

// Sorts events by sender: changes of a fighter first, then the fight model's events, then the
// general model's, which count only outside a fight.
void GUIPersPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    GUIFrame::onEvent(eventId, sender, params);
    FightModel* fight = FightModel::getInstance();
    if (eventId == BusEvent::kFighterChanged) {
        auto own = fight->getUsers().findUser(m_ownFighterId);
        // Only the bound fighter matters; a late event from one bound earlier is dropped.
        if (own && sender == own.get()) refreshFromFighter();
        return;
    }
    if (sender == fight) {
        switch (eventId) {
            case BusEvent::kFightMountDied: {
                UserVO* user = World::getInstance()->getUserVO();
                auto fighter = fight->getUsers().findUser(intParam(params, "persId"));
                // The event reports the mount of any fighter, so the bar is emptied only if the
                // fighter is the player's own and the user's buffs still show a mount. The maximum
                // stays, giving for example 0/400.
                if (user && user->getMountIdFromBuffs() != 0 && fighter && fight->isMe(*fighter) &&
                    m_mountPanel)
                    m_mountPanel->setHp(0);
                break;
            }
            case BusEvent::kFightStateRead:
                onFightStarted();
                break;
            case BusEvent::kFightFinished:
                onFightFinished();
                break;
            case BusEvent::kFightOwnFighterInfo:
                onOwnFighterInfo();
                break;
            case BusEvent::kFightResurrected: {
                // The resurrected fighter's id is inside the server object. If it is the player's
                // own, the fighter is bound again and all values are read anew.
                const core::Amf* amf = amfParam(params, "amf");
                auto target = amf ? fight->getUsers().findUser(amf->get("targetId").toInt()) : nullptr;
                if (target && fight->isMe(*target)) onOwnFighterInfo();
                break;
            }
            default:
                break;
        }
        return;
    }
    // During a fight the panel follows the fighter, so user and dragon events are ignored;
    // onFightFinished() then reads the user again.
    if (fight->isInProgress()) return;
    UserVO* user = World::getInstance()->getUserVO();
    switch (eventId) {
        case BusEvent::kUserInfoApplied:
            refreshFromUser();
            setDragonPanelVisible(user && user->hasDragon() != 0);
            break;
        case BusEvent::kDragonChanged:
            setDragonPanelVisible(true);
            // The bar has to exist before its sign can be set, and the call above may be the one
            // that creates it.
            updateDragonUpgradeIcon();
            break;
        case BusEvent::kPersWindowToggled:
            updateActionPointerVisibility();
            break;
        default:
            break;
    }
}

// Also runs after each own fighter update, not just at the start. The user data is applied first
// and the fighter second, so the fighter's values are the ones left on the bars.
void GUIPersPanel::onFightStarted() {
    FightModel* fight = FightModel::getInstance();
    m_inFight = fight->isInProgress();
    if (!m_inFight) refillMountBar();
    refreshFromUser();
    setOwnFighter(fight->getMyUser());
}

void GUIPersPanel::onFightFinished() {
    if (UserVO* user = World::getInstance()->getUserVO()) {
        m_maxHp = user->getMaxHp();
        // The health shown at the end of the fight is kept but limited to the user's maximum,
        // until update() reads the user's own value.
        m_hp = std::min(m_hp, m_maxHp);
        updateHpBar();
    }
    // The flag is read again from the model and not assumed false; the mount bar is refilled only
    // if no fight is in progress.
    m_inFight = FightModel::getInstance()->isInProgress();
    if (!m_inFight) refillMountBar();
    refreshFromUser();
    if (auto frame = ownEffectsFrame()) frame->clear();
}

void GUIPersPanel::onOwnFighterInfo() {
    // onFightStarted() binds the fighter a second time. That leaves one listener, because
    // setOwnFighter() removes the old one before adding.
    setOwnFighter(FightModel::getInstance()->getMyUser());
    onFightStarted();
}

void GUIPersPanel::setOwnFighter(const std::shared_ptr<FightUserVO>& fighter) {
    // Made on first need; remade while it has no frame (the top panel makes its frames after this
    // panel).
    if (fighter && (!m_ownEffects || !m_ownEffects->getFrame()))
        m_ownEffects = GUIEffectsList::create(ownEffectsFrame());
    // The old fighter is found through the stored id, so it must be released before the id is
    // overwritten. Otherwise it would keep this panel as a listener.
    if (auto previous = FightModel::getInstance()->getUsers().findUser(m_ownFighterId)) {
        previous->setEffectsView(nullptr);
        previous->removeListener(BusEvent::kFighterChanged, this);
    }
    m_ownFighterId = 0;
    if (fighter) {
        m_ownFighterId = fighter->getId();
        fighter->setEffectsView(m_ownEffects);
        // The view is attached just before, so the effects the fighter already has appear at once.
        fighter->refreshEffectsViews();
        fighter->addListener(BusEvent::kFighterChanged, this);
    }
    refreshFromFighter();
}

void GUIPersPanel::refreshFromFighter() {
    FightModel* fight = FightModel::getInstance();
    // After the finish is announced the fighter's data no longer counts, and the panel keeps its
    // last state until the finish is handled.
    if (fight->isFinishAnnounced() || !fight->isInProgress()) return;
    auto fighter = fight->getUsers().findUser(m_ownFighterId);
    if (!fighter) return;
    // A dead mount is left out here, so the 0 set by the mount's death event is not overwritten.
    if (fighter->isMe() && fighter->hasLivingMount() && m_mountPanel) {
        const auto& mount = fighter->getMount();
        // The maximum goes first: moving a bar from 100/100 to 300/400 the other way round would
        // cut the 300 to 100 and end at 100/400.
        m_mountPanel->setMaxHp(mount->getMaxHp());
        m_mountPanel->setHp(mount->getHp());
    }
    m_maxHp = fighter->getMaxHp();
    m_hp = std::min(m_hp, m_maxHp);
    updateHpBar();
    // A dead fighter shows 0 whatever its stored health. The final draw happens after this line,
    // with both values current.
    m_hp = std::min(fighter->isDead() ? 0 : fighter->getHp(), m_maxHp);
    updateHpBar();

    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    // The level and rank come from the user record, not from the fighter, and are 0 while there is
    // no user.
    const int level = user ? user->getLevel() : 0;
    const int rank = user ? user->getRank() : 0;
    const UserLooks looks(fighter->getOutward());
    const int ring = looks.getRebornRingIndex();
    // If the template has no record, the avatar keeps the picture it has.
    auto showBot = [&](int botTplId) {
        if (const BotTpl* tpl = world->getBotTpl(botTplId))
            m_avatar->setImage(tpl->m_fields.getString(kBotAvatar), level, rank, ring, false);
    };
    const int fashionId = user ? user->getFashionId() : 0;
    // The first match wins: dragon form, then a bot template, then a fashion with a portrait of
    // its own, then the fighter's looks.
    if (fighter->isInDragonform()) {
        showBot(fighter->getDragonformBotTplId());
    } else if (fighter->getBotTplId() != 0) {
        showBot(fighter->getBotTplId());
    } else if (fashionId != 0 && world->getFashionTpl(fashionId) &&
               !world->getFashionTpl(fashionId)->m_fields.getString(kFashionAvatar).empty()) {
        m_avatar->setImage(world->getFashionTpl(fashionId)->m_fields.getString(kFashionAvatar), level, rank,
                           ring, false);
    } else {
        m_avatar->setLooks(looks, level, rank, fighter->getGender(), fighter->getKind());
    }
}

void GUIPersPanel::update(float dt) {
    FightModel* fight = FightModel::getInstance();
    UserVO* user = World::getInstance()->getUserVO();
    const bool fighting = fight->isInProgress();
    // Outside a fight the health is polled each frame, so a change shows without an event. During
    // a fight the bound fighter's change events set it.
    if (!fighting && user) {
        m_hp = user->getHp();
        updateHpBar();
    }
    // Picks the source of the dragon bar. Outside a fight it is the user's dragon; in a fight it
    // is the summoned dragon's fighter, or the user's dragon if none is summoned. If the own
    // fighter is not found, the bar is left alone.
    bool fromUserDragon = !fighting;
    if (fighting) {
        if (auto own = fight->getUsers().findUser(m_ownFighterId)) {
            const int dragonId = own->getSummonedDragonId();
            if (dragonId != 0) {
                auto dragon = fight->getUsers().findUser(dragonId);
                // A summoned dragon that is not in the user list, or has no maximum yet, leaves
                // the bar at its last values.
                if (dragon && dragon->getMaxHp() > 0) setDragonHp(dragon->getHp(), dragon->getMaxHp());
            } else {
                fromUserDragon = true;
            }
        }
    }
    if (fromUserDragon && user) {
        const DragonVO& dragon = user->getDragon();
        const int maxHp = Utils::serverInt(dragon.getAttr("maxHp"));
        // The dragon's health is asked for the current server time, so the bar can move between
        // two server messages.
        if (maxHp > 0) setDragonHp(Utils::serverInt(dragon.getHpAt(getServerTime())), maxHp);
    }
    GUIFrame::update(dt);
}

void GUIPersPanel::setDragonHp(int hp, int maxHp) {
    if (!m_dragonPanel) return;
    // Maximum before current, because setHp() cuts its value to the maximum in force.
    m_dragonPanel->setMaxHp(maxHp);
    m_dragonPanel->setHp(hp);
}

void GUIPersPanel::setInFight(bool inFight) {
    m_inFight = inFight;
    // Entering a fight only stores the flag; the refill and the reading of the user belong to
    // leaving it.
    if (inFight) return;
    refillMountBar();
    refreshFromUser();
}

void GUIPersPanel::refillMountBar() {
    // The maximum last shown is used, so after a fight a bar of 120/400 goes to 400/400 without
    // looking up the mount again.
    if (m_mountPanel) m_mountPanel->setHp(m_mountPanel->getMaxHp());
}

void GUIPersPanel::refreshFromUser() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (!user) return;
    // The text is fitted again only when the nick differs from the one shown.
    if (user->getNick() != m_shownName) {
        m_shownName = user->getNick();
        m_nameLabel->setText(m_shownName, getWidth() - m_avatarSize - persScaled(50.f), 1, true);
    }
    const bool sadar = user->getKind() == world->getEnumValue("kind", "sadar");
    m_disc->color = sadar ? cocos2d::ccColor3B{164, 0, 1} : cocos2d::ccColor3B{56, 93, 131};

    const int level = user->getLevel();
    const int rank = user->getRank();
    const int ring = user->getLooks().getRebornRingIndex();
    auto showBot = [&](int botTplId) {
        if (const BotTpl* tpl = world->getBotTpl(botTplId))
            m_avatar->setImage(tpl->m_fields.getString(kBotAvatar), level, rank, ring, false);
    };
    // The first match wins: invisibility, then a bot template, then a fashion with its own
    // portrait, then the looks. Invisibility goes first so that the portrait from the settings
    // replaces all the others.
    if (user->isInvisible()) {
        showBot(world->getSettings().m_fields.getInt(kSettingsInvisBotTplId));
    } else if (user->getBotTplId() != 0) {
        showBot(user->getBotTplId());
    } else if (// a fashion without a portrait of its own leaves the looks' portrait
               user->getFashionId() != 0 && world->getFashionTpl(user->getFashionId()) &&
               !world->getFashionTpl(user->getFashionId())->m_fields.getString(kFashionAvatar).empty()) {
        m_avatar->setImage(world->getFashionTpl(user->getFashionId())->m_fields.getString(kFashionAvatar),
                           level, rank, ring, false);
    } else {
        m_avatar->setLooks(user->getLooks(), level, rank, user->getGender(), user->getKind());
    }
    m_maxHp = user->getMaxHp();
    // Only the limit is applied here; the current health itself is read in update() or from the
    // fighter.
    m_hp = std::min(m_hp, m_maxHp);
    updateHpBar();
    updateDragonUpgradeIcon();
}

void GUIPersPanel::updateHpBar() {
    // A maximum of 0 or less would make the division meaningless, so the bar keeps its last state,
    // as it does before the bar is created.
    if (m_maxHp <= 0 || !m_hpBar) return;
    // Widened to 64 bits before multiplying, since health times 100 may not fit an int. 45 of 60
    // gives 75.
    m_hpBar->setPercent(Utils::clampedInteger<int>(std::int64_t{m_hp} * 100 / m_maxHp), false);
    char caption[32];
    std::snprintf(caption, sizeof(caption), "%i/%i", m_hp, m_maxHp);
    m_hpBar->setText(caption);
}

// The dragon bar is created and destroyed rather than hidden, so m_dragonPanel may be null at any
// time and the other methods check it. A call that changes nothing still lays out the mount bar
// and the pointer again.
void GUIPersPanel::setDragonPanelVisible(bool visible) {
    if (visible && !m_dragonPanel) {
        m_dragonPanel = GUIMountPanel::create(true);
        // Under the health bar, whose caption it would cover (the bar reaches below 78).
        const int top = std::min(persScaled(78.f), persScaled(86.f) - (m_hpBar ? m_hpBar->getHeight() : 0));
        // As an example with unscaled units and a health bar 30 high, top is the smaller of 78 and
        // 86 - 30, which is 56.
        m_dragonPanel->setPosition(m_avatarSize / 2 - persScaled(8.f), top, kAlignLeft | kAlignTop);
        addChild(m_dragonPanel, 5.f);
    } else if (!visible && m_dragonPanel) {
        removeChild(m_dragonPanel, true);
        m_dragonPanel.reset();
    }
    // The mount's bar under the dragon's, whose caption it would cover (at 16 it reaches over it).
    if (m_mountPanel) {
        // With the dragon bar at 56 and 60 high, this gives -4, and the smaller of 16 and -4 moves
        // the mount bar down to -4. Without a dragon bar it returns to 16.
        const int below = m_dragonPanel ? m_dragonPanel->getY() - m_dragonPanel->getHeight() : persScaled(16.f);
        m_mountPanel->setPosition(0, std::min(persScaled(16.f), below), kAlignLeft | kAlignTop);
    }
    // A copy is passed because placeTargetPointer() assigns its argument to m_targetObject, and a
    // reference to that member would be assigned to itself.
    const TargetObjectVO target = m_targetObject;
    placeTargetPointer(target);
}

void GUIPersPanel::updateDragonUpgradeIcon() {
    if (!m_dragonPanel || !m_dragonPanel->getUpgradeIcon()) return;
    UserVO* user = World::getInstance()->getUserVO();
    const bool available = user && user->getDragon().isUpgradeAvailable();
    // The sign is hidden during fights even if an upgrade is available, so m_inFight must be
    // current before this is called. A hidden sign also stops advancing the shared pulse.
    m_dragonPanel->getUpgradeIcon()->setVisible(available && !m_inFight);
}

// The entry for outside callers, which writes to the call recorder. Moving the pointer after a
// layout change goes straight to placeTargetPointer(), so it is not recorded as a new target.
void GUIPersPanel::setTargetObject(const TargetObjectVO& target) {
    MainScreen::WindowCallRecorder::record("GUIPersPanel", "setTargetObject", target.getSubType());
    placeTargetPointer(target);
}

void GUIPersPanel::placeTargetPointer(const TargetObjectVO& target) {
    // The target is stored before the sub-type is checked, so setDragonPanelVisible() can place it
    // again later.
    m_targetObject = target;
    const std::string& subType = target.getSubType();
    if (std::find(std::begin(kPointerSubTypes), std::end(kPointerSubTypes), subType) ==
        std::end(kPointerSubTypes))
        return;
    const bool inBag = subType == "findInBag";
    // The click id and the icon are chosen when the pointer is made, and later calls only move it.
    // clearTargetObject() removes it, after which the next target chooses them anew.
    if (!m_actionPointer) {
        m_actionPointer = ActionPointer::create(3, 2.f);
        m_actionPointer->setLayoutIgnored(true);
        if (auto gui = World::getInstance()->getMainGUI())
            m_actionPointer->setTarget(gui.get(), inBag ? kAvatarClickId : kDragonClickId);
        m_actionPointer->setIcon("static/data/gui/follow/" + followIconName(target.getStatus()) +
                                 "ActionIcon.png");
        m_actionPointer->startAnimation();
        addChild(m_actionPointer, 10.f);
    }
    // A dragon target points at the middle of the dragon bar's right edge. A bag target, or a
    // dragon target while there is no bar, points beside the avatar.
    if (m_dragonPanel && !inBag) {
        const int middle = m_dragonPanel->getBottom() + m_dragonPanel->getHeight() / 2;
        m_actionPointer->setPosition(m_dragonPanel->getRight(), middle, kAlignLeft | kAlignCenterY);
    } else {
        m_actionPointer->setPosition(m_avatarSize, getHeight() / 2, kAlignLeft | kAlignCenterY);
    }
    // A new pointer may be made while the character window is open, so its visibility is settled
    // right away.
    updateActionPointerVisibility();
}

void GUIPersPanel::clearTargetObject() {
    MainScreen::WindowCallRecorder::record("GUIPersPanel", "clearTargetObject");
    // The stored target must go as well, or the next setDragonPanelVisible() would use it to place
    // the pointer again.
    m_targetObject = TargetObjectVO();
    if (!m_actionPointer) return;
    removeChild(m_actionPointer, true);
    m_actionPointer.reset();
}

void GUIPersPanel::updateActionPointerVisibility() {
    if (!m_actionPointer) return;
    auto gui = World::getInstance()->getMainGUI();
    auto window = gui ? gui->getPersWindow() : nullptr;
    // The pointer is hidden while the character window is open. With no main screen or no window
    // it stays visible.
    m_actionPointer->setVisible(!(window && window->isOpen()));
}

std::shared_ptr<cocos2d::CCTexture2D> GUIPersPanel::getAvatarSnapshot() {
    // Gives null before init() has made the avatar, so callers have to check the result.
    return m_avatar ? m_avatar->createSnapshot() : nullptr;
}
