/*
 * Builds, animates and paints a sea battle between two ships and passes taps to its parts. setup()
 * creates the numbered parts from one animation definition and files them twice: in maps for
 * lookup by number, and in a player list and an enemy list that fix step and paint order.
 * loadShips() fetches the hulls and the steering wheel separately, so the scene may be set up
 * before or after the wheel arrives; whichever comes second builds the steering control. After
 * that update() steps the parts, draw() paints them from back to front, and the play functions
 * restart single effects.
 */
#include "modules/sea/AreaSeaFight.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/sea/SeaFightObjects.h"
#include "modules/sea/SelectableObject.h"
#include "modules/sea/ShipControl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Fields of "shipTpls" the scene reads.
constexpr int kFieldWheel = 17;
constexpr int kFieldWheelX = 18;
constexpr int kFieldWheelY = 19;
constexpr int kFieldPlayerShip = 20;
constexpr int kFieldEnemyShip = 21;

/// The steering control opens this far above the wheel button.
constexpr float kControlLift = 20.f;

// Gives null when there is no world, so callers must test the result; loadShips() then leaves out
// that ship.
const ShipTpl* shipTpl(int id) {
    World* world = World::getInstance();
    return world ? world->getShipTpl(id) : nullptr;
}

/// Order of the hole states for the repair icons; unknown states after all of them.
int repairRank(const std::string& state) {
    // A lower number means an earlier place: "small" is 0, "large" is 2, and a state not listed
    // gets 5, one past the last index. The loop bound and that 5 must grow with the array.
    static const char* const kOrder[] = {"small", "medium", "large", "empty", "damp"};
    for (int i = 0; i < 5; ++i)
        if (state == kOrder[i]) return i;
    return 5;
}

// Looks up without inserting, unlike operator[], so asking for an unknown number gives null and
// leaves the map as it was.
template <class T>
std::shared_ptr<T> find(const std::map<int, std::shared_ptr<T>>& map, int i) {
    const auto it = map.find(i);
    return it == map.end() ? nullptr : it->second;
}

// A clip without an animation counts as playing and a null one does not. Both update() and draw()
// ask this, so a finished effect disappears while staying in its map for the next use.
bool playing(const std::shared_ptr<TSWFPlayer>& clip) {
    return clip && !(clip->getAnimation() && clip->getAnimation()->isFinished());
}

}  // namespace

// The parts were given a raw pointer to this scene and the loader callbacks capture it, so they
// are let go first, while the scene is still whole. The wheel button is named separately because
// clearObjects() keeps it.
AreaSeaFight::~AreaSeaFight() {
    clearObjects();
    m_playerShipLoader.reset();
    m_enemyShipLoader.reset();
    m_wheelLoader.reset();
    m_wheelButton.reset();
}

// ---- building ----

std::shared_ptr<TSWFPlayer> AreaSeaFight::createPlacedClip(const std::shared_ptr<TSWFDefinition>& definition,
                                                           const std::string& path) {
    // Gives null when the player cannot be created. Otherwise the clip takes over the scale and
    // place stored in the animation; y changes sign because it grows downwards there and upwards
    // here, so (120, 80) becomes (120, -80).
    auto player = TSWFPlayer::create(definition, path);
    if (!player) return nullptr;
    const auto animation = player->getAnimation();
    player->setScaleX(player->getScaleX() * animation->getScaleX());
    player->setScaleY(player->getScaleY() * animation->getScaleY());
    player->setLoop(0);
    const auto position = animation->getPosition();
    player->setPosition(cocos2d::CCPoint(position.first, -position.second));
    return player;
}

// The name is put together from side and number: j = 2 for the player gives
// "Loc.bg_bottom.player_blow_2". It has to match a name in the definition.
std::shared_ptr<TSWFPlayer> AreaSeaFight::createBlow(int j, bool isPlayer) const {
    return createPlacedClip(m_definition,
                            std::string("Loc.bg_bottom.") + (isPlayer ? "player" : "enemy") + "_blow_" + std::to_string(j));
}

std::shared_ptr<TSWFPlayer> AreaSeaFight::createEnemyShield(int i) const {
    return createPlacedClip(m_definition, "Loc.bg_bottom.enemy_shield_" + std::to_string(i));
}

std::shared_ptr<TSWFPlayer> AreaSeaFight::createLogo(bool isPlayer) const {
    auto logo = TSWFPlayer::create(m_definition, isPlayer ? "Loc.bg.player_logo" : "Loc.bg_bottom.enemy_logo");
    if (!logo) return nullptr;
    // Mirrors the logo left to right. Unlike createPlacedClip(), this function takes only the
    // position from the animation and not its scale.
    logo->setScaleX(-logo->getScaleX());
    const auto animation = logo->getAnimation();
    const auto position = animation->getPosition();
    logo->setPosition(cocos2d::CCPoint(position.first, -position.second));
    // Both logos show the player's own faction.
    std::string label = "valor";
    if (World* world = World::getInstance()) {
        const UserVO* user = world->getUserVO();
        if (user && user->getKind() == world->getEnumValue("kind", "sadar")) label = "sadar";
    }
    // The jump to the label comes first, so that the child attached is the one at that frame. If
    // either step fails, the logo is still returned but is not started.
    if (animation->gotoLabel(label) && animation->attachChild("", true)) {
        animation->play();
        logo->play();
    }
    return logo;
}

void AreaSeaFight::setup(const std::shared_ptr<TSWFDefinition>& definition) {
    clearObjects();
    // Must come after clearObjects(), which empties this member, and before the logos, blows and
    // enemy shields, whose create functions read it.
    m_definition = definition;
    if (!m_playerLogo) m_playerLogo = createLogo(true);
    if (!m_enemyLogo) m_enemyLogo = createLogo(false);
    // Covers the case where the wheel finished loading before the scene was set up; in the other
    // order onWheelLoaded() builds the control.
    if (!m_shipControl && m_wheelButton && m_definition) buildShipControl();

    // Parts are numbered from 1. Map and list hold the same object, and the order of the loops in
    // this function decides what is painted over what within a list.
    for (int i = 1; i <= HOLE_COUNT; ++i) {
        auto hole = std::make_shared<HoleObject>(this, definition, i, true);
        hole->setIconKind("Repair");
        m_playerHoles[i] = hole;
        m_playerObjects.push_back(hole);
    }
    for (int i = 1; i <= HOLE_COUNT; ++i) {
        auto hole = std::make_shared<HoleObject>(this, definition, i, false);
        m_enemyHoles[i] = hole;
        m_enemyObjects.push_back(hole);
    }
    for (int i = 1; i <= PART_COUNT; ++i) {
        auto gun = std::make_shared<PlayerGunObject>(this, definition, i);
        // A gun is split between the lists: the lower part goes with the enemy's objects and so is
        // painted beneath the player's ship, the upper part goes on top of it. The map keeps the
        // gun itself alive.
        m_playerGuns[i] = gun;
        if (gun->getUpper()) m_playerObjects.push_back(gun->getUpper());
        if (gun->getLower()) m_enemyObjects.push_back(gun->getLower());
    }
    for (int i = 1; i <= PART_COUNT; ++i) {
        auto gun = std::make_shared<SimpleSeaFightObject>(this, definition, "Loc.bg_bottom.enemy_gun_" + std::to_string(i),
                                                          "idle");
        m_enemyGuns[i] = gun;
        m_enemyObjects.push_back(gun);
    }
    for (int i = 1; i <= PART_COUNT; ++i) {
        auto target = std::make_shared<ButtonSeaFightObject>(ButtonSeaFightObject::kTarget, this, definition, i,
                                                             "Loc.bg_bottom.target_" + std::to_string(i), false,
                                                             cocos2d::CCPoint(0, 0));
        target->setIconKind("Gun");
        m_targets[i] = target;
        m_enemyObjects.push_back(target);
        // Targets, like the shield buttons below, start hidden and must be shown before they are
        // of use.
        target->setShown(false);
    }
    for (int i = 1; i <= PART_COUNT; ++i) {
        auto button = std::make_shared<ButtonSeaFightObject>(ButtonSeaFightObject::kShieldButton, this, definition, i,
                                                             "Loc.bg.player_shield_button_" + std::to_string(i), true,
                                                             cocos2d::CCPoint(0, 0));
        button->setIconKind("Defence");
        m_shieldButtons[i] = button;
        m_playerObjects.push_back(button);
        button->setShown(false);
    }
    for (int i = 1; i <= PART_COUNT; ++i) {
        auto shield = std::make_shared<ShieldObject>(this, definition, "Loc.bg_bottom.player_shield_" + std::to_string(i));
        m_playerShields[i] = shield;
        // The player's shields go into the enemy list, which puts them behind the player's ship
        // and lets them advance by the real frame time.
        m_enemyObjects.push_back(shield);
    }
    for (int j = 1; j <= BLOW_COUNT; ++j) {
        // A blow missing from the definition gets no entry, so its getter returns null and playing
        // it does nothing.
        if (auto blow = createBlow(j, true)) m_playerBlows[j] = blow;
        if (auto blow = createBlow(j, false)) m_enemyBlows[j] = blow;
    }
    for (int j = 1; j <= PART_COUNT; ++j)
        if (auto shield = createEnemyShield(j)) m_enemyShields[j] = shield;
    m_ready = true;
}

// Goes further than clearObjects(), which setup() also uses: the ships, the wheel and their
// loaders are dropped too, so loadShips() is needed again as well as setup().
void AreaSeaFight::reset() {
    clearObjects();
    m_playerShipLoader.reset();
    m_enemyShipLoader.reset();
    m_wheelLoader.reset();
    m_playerShipClip.reset();
    m_enemyShipClip.reset();
    m_wheelButton.reset();
    m_wheelPosition = cocos2d::CCPoint(0, 0);
    m_ready = false;
}

// The lists and maps share their objects, so both have to be emptied before a part is released.
// Ship clips and the wheel button are left alone, which lets setup() run after they have loaded.
void AreaSeaFight::clearObjects() {
    m_playerObjects.clear();
    m_enemyObjects.clear();
    m_playerHoles.clear();
    m_enemyHoles.clear();
    m_playerGuns.clear();
    m_enemyGuns.clear();
    m_targets.clear();
    m_shieldButtons.clear();
    m_playerShields.clear();
    m_playerBlows.clear();
    m_enemyBlows.clear();
    m_enemyShields.clear();
    m_shipControl.reset();
    m_definition.reset();
    m_playerLogo.reset();
    m_enemyLogo.reset();
}

// ---- the ships and the wheel ----

void AreaSeaFight::loadShips(int playerShipTplId, int enemyShipTplId) {
    if (const ShipTpl* tpl = shipTpl(playerShipTplId)) {
        // The callback is in place before load() starts, so a load that ended at once would still
        // be noticed.
        m_playerShipLoader.setCallback([this] { onPlayerShipLoaded(); });
        m_playerShipLoader.load(tpl->m_fields.getString(kFieldPlayerShip));
        // Stored before the wheel is loaded because onWheelLoaded() places the button with it.
        m_wheelPosition = cocos2d::CCPoint(static_cast<float>(tpl->m_fields.getInt(kFieldWheelX)),
                                           static_cast<float>(tpl->m_fields.getInt(kFieldWheelY)));
        m_wheelLoader.setCallback([this] { onWheelLoaded(); });
        m_wheelLoader.load(tpl->m_fields.getString(kFieldWheel));
    }
    // The enemy ship is handled on its own, so an unknown player ship does not keep it from
    // loading. It has no wheel.
    if (const ShipTpl* tpl = shipTpl(enemyShipTplId)) {
        m_enemyShipLoader.setCallback([this] { onEnemyShipLoaded(); });
        m_enemyShipLoader.load(tpl->m_fields.getString(kFieldEnemyShip));
    }
}

void AreaSeaFight::onPlayerShipLoaded() {
    m_playerShipClip = createPlacedClip(m_playerShipLoader.getDefinition(), "object.obj");
    if (!m_playerShipClip) return;
    m_playerShipClip->getAnimation()->play();
    m_playerShipClip->play();
    // Replaces the loop value 0 that createPlacedClip() sets for effects that run once.
    m_playerShipClip->setLoop(1);
}

void AreaSeaFight::onEnemyShipLoaded() {
    m_enemyShipClip = createPlacedClip(m_enemyShipLoader.getDefinition(), "object.obj");
    if (!m_enemyShipClip) return;
    m_enemyShipClip->getAnimation()->play();
    m_enemyShipClip->play();
    m_enemyShipClip->setLoop(1);
}

void AreaSeaFight::onWheelLoaded() {
    m_wheelButton = std::make_shared<ButtonSeaFightObject>(ButtonSeaFightObject::kWheelButton, this,
                                                           m_wheelLoader.getDefinition(), 0, "object.selector", false,
                                                           m_wheelPosition);
    m_wheelButton->setIconKind("Wheel");
    // The qualified name calls the CCNode version directly, without virtual dispatch. The button
    // stays hidden until something else shows it.
    m_wheelButton->cocos2d::CCNode::setVisible(false);
    if (!m_shipControl && m_definition) buildShipControl();
    // Posted last, so that listeners find the wheel button in place, and the steering control too
    // if the scene is already set up.
    Model::getInstance()->post(BusEvent::kSeaWheelLoaded, {});
}

// Needs both the wheel button and the definition; it uses them without a test, so each caller
// checks first.
void AreaSeaFight::buildShipControl() {
    m_shipControl = std::make_shared<ShipControl>(m_wheelButton);
    // Anchored at the middle of its lower edge, the control stands centred above the wheel: a
    // button at (300, 100) puts it at (300, 120).
    m_shipControl->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.f));
    const cocos2d::CCPoint& at = m_wheelButton->getPosition();
    m_shipControl->setPosition(cocos2d::CCPoint(at.x, at.y + kControlLift));
    m_shipControl->setVisible(false);
    m_shipControl->setup(m_definition);
}

// ---- the mediator's operations ----

std::shared_ptr<HoleObject> AreaSeaFight::getPlayerHole(int i) const { return find(m_playerHoles, i); }
std::shared_ptr<HoleObject> AreaSeaFight::getEnemyHole(int i) const { return find(m_enemyHoles, i); }
std::shared_ptr<PlayerGunObject> AreaSeaFight::getPlayerGun(int i) const { return find(m_playerGuns, i); }
std::shared_ptr<SimpleSeaFightObject> AreaSeaFight::getEnemyGun(int i) const { return find(m_enemyGuns, i); }
std::shared_ptr<ButtonSeaFightObject> AreaSeaFight::getTarget(int i) const { return find(m_targets, i); }
std::shared_ptr<ButtonSeaFightObject> AreaSeaFight::getShieldButton(int i) const { return find(m_shieldButtons, i); }
std::shared_ptr<ShieldObject> AreaSeaFight::getPlayerShield(int i) const { return find(m_playerShields, i); }
std::shared_ptr<TSWFPlayer> AreaSeaFight::getEnemyShield(int i) const { return find(m_enemyShields, i); }
std::shared_ptr<TSWFPlayer> AreaSeaFight::getPlayerBlow(int i) const { return find(m_playerBlows, i); }
std::shared_ptr<TSWFPlayer> AreaSeaFight::getEnemyBlow(int i) const { return find(m_enemyBlows, i); }

// The restart lets an effect that has already ended run again. The result is the clip's place in
// world coordinates, or (0, 0) when there is no clip with that number.
cocos2d::CCPoint AreaSeaFight::playOnce(const std::map<int, std::shared_ptr<TSWFPlayer>>& clips, int i) {
    const auto clip = find(clips, i);
    if (!clip) return cocos2d::CCPoint(0, 0);
    clip->getAnimation()->restart();
    clip->getAnimation()->play();
    clip->play();
    return nodeToWorld(clip->getPosition());
}

cocos2d::CCPoint AreaSeaFight::playPlayerBlow(int i) { return playOnce(m_playerBlows, i); }
cocos2d::CCPoint AreaSeaFight::playEnemyBlow(int i) { return playOnce(m_enemyBlows, i); }
cocos2d::CCPoint AreaSeaFight::playEnemyShield(int i) { return playOnce(m_enemyShields, i); }

// Hides every repair icon, then shows at most three, the smallest holes first. With hole 1
// "large", 2 "small", 3 "empty" and 4 "medium" the order is 2, 4, 1, 3, and the icons go to 2, 4
// and 1.
void AreaSeaFight::showRepairIcons() {
    std::vector<std::pair<int, std::string>> holes;
    for (const auto& [index, hole] : m_playerHoles) {
        holes.emplace_back(index, hole->getState());
        hole->hideIcon();
    }
    // The sort is stable and the map yields rising numbers, so holes in the same state keep their
    // number order and the choice does not jump between calls.
    std::stable_sort(holes.begin(), holes.end(), [](const auto& a, const auto& b) {
        return repairRank(a.second) < repairRank(b.second);
    });
    for (std::size_t n = 0; n < holes.size() && n < 3; ++n) {
        // Skipped holes still use up one of the three places. That costs no damaged hole its icon,
        // since "small", "medium" and "large" all sort before these two.
        if (holes[n].second == "empty" || holes[n].second == "damp") continue;
        m_playerHoles[holes[n].first]->showIcon();
    }
}

// ---- clicks ----

void AreaSeaFight::handleTouch(const cocos2d::CCPoint& point) {
    const cocos2d::CCPoint p = worldToNode(point);
    const bool controlOpen = m_shipControl && m_shipControl->isVisible();
    // An open control is asked first, then the wheel button, and a tap elsewhere closes the
    // control. None of these branches returns, so the same tap also goes on to the holes, targets
    // and shield buttons below.
    if (!(controlOpen && m_shipControl->handleTouch(p))) {
        if (m_wheelButton && m_wheelButton->isActive() && m_wheelButton->handleTouch(p)) {
            if (m_shipControl) {
                m_shipControl->setVisible(true);
                // The control is reused, so each opening puts the wheel back to its first frame
                // and both buttons to state 0.
                if (const auto& wheel = m_shipControl->getWheel()) {
                    wheel->getAnimation()->restart();
                    wheel->getAnimation()->gotoAndStop(0);
                }
                if (m_shipControl->getLeftButton()) m_shipControl->getLeftButton()->setButtonState(0);
                if (m_shipControl->getRightButton()) m_shipControl->getRightButton()->setButtonState(0);
            }
            m_wheelButton->hideIcon();
        } else if (controlOpen && !(m_shipControl->getWheelArea() && m_shipControl->getWheelArea()->hitTest(p))) {
            // Reached only for a tap outside the wheel area, or when there is no such area. The
            // wheel's icon, hidden on opening, comes back if the button is still active.
            m_shipControl->setVisible(false);
            if (m_wheelButton && m_wheelButton->isActive()) m_wheelButton->showIcon();
        }
    }
    for (const auto& [index, hole] : m_playerHoles)
        if (hole->isActive() && hole->handleTouch(p)) return;
    // The first active part that accepts the tap ends the search, so holes win over targets, and
    // targets over shield buttons, each in number order.
    for (const auto& [index, target] : m_targets)
        if (target->isActive() && target->handleTouch(p)) return;
    for (const auto& [index, button] : m_shieldButtons)
        if (button->isActive() && button->handleTouch(p)) return;
}

// ---- frames ----

void AreaSeaFight::update(float dt) {
    m_playerShipLoader.update();
    m_enemyShipLoader.update();
    m_wheelLoader.update();
    for (const auto& node : {m_playerLogo, m_enemyLogo, m_playerShipClip, m_enemyShipClip})
        if (node) node->updateTree(dt);
    // Deliberately a fixed step: the players cap a step at 0.1 s, so the player's side advances
    // 0.1 s per frame whatever the frame rate.
    for (const auto& node : m_playerObjects) node->updateTree(1.0f);
    // This list advances by real time. It also holds the lower gun parts and the shields of the
    // player, which therefore do not follow the fixed step above.
    for (const auto& node : m_enemyObjects) node->updateTree(dt);
    for (const auto* clips : {&m_playerBlows, &m_enemyBlows, &m_enemyShields})
        for (const auto& [index, clip] : *clips)
            if (playing(clip)) clip->updateTree(dt);
    // Parts are stepped here and painted in draw() by separate calls, so a new kind of part has to
    // be added to both.
    if (m_wheelButton) m_wheelButton->updateTree(dt);
    if (m_shipControl) m_shipControl->updateTree(dt);
    GUIFrame::update(dt);
}

void AreaSeaFight::draw() {
    if (m_enemyShipClip) m_enemyShipClip->visit();
    if (m_enemyLogo) m_enemyLogo->visit();
    for (const auto& node : m_enemyObjects) node->visit();
    // Effects come after the enemy's objects and before the player's ship, so they cover the
    // former and are covered by the latter.
    for (const auto* clips : {&m_playerBlows, &m_enemyBlows, &m_enemyShields})
        for (const auto& [index, clip] : *clips)
            if (playing(clip)) clip->visit();
    if (m_playerShipClip) m_playerShipClip->visit();
    if (m_playerLogo) m_playerLogo->visit();
    if (m_wheelButton) m_wheelButton->visit();
    if (m_shipControl) m_shipControl->visit();
    // Painted last, the player's holes, upper gun parts and shield buttons lie over the ship and
    // also over the wheel and its open control.
    for (const auto& node : m_playerObjects) node->visit();
}
