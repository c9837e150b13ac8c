/*
 * Translates team, part and state numbers into calls on the battle scene's objects. Each operation
 * fetches the scene anew through getScene, so no caller has to know whether the battle screen is
 * open. The model's team decides whether a call goes to the player's side or the enemy's, so the
 * model must have its team before anything is drawn. Damage numbers and pictures leave as notices
 * through showNotice, and sounds through playSound.
 */
#include "modules/sea/fight/SeaFightMediator.h"

#include <cstdio>

#include "core/log/Logger.h"
#include "core/utils/Format.h"
#include "effects/swf/TSWFPlayer.h"
#include "engine/audio/AudioEffectsPlayer.h"
#include "engine/platform/Platform.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/SeaFightObjects.h"
#include "modules/sea/ShipControl.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "world/World.h"

namespace {

SeaFightModel* model() { return SeaFightModel::getInstance(); }
bool isOwn(int team) { return team == model()->getTeam(); }

// Targets and shield buttons have different types, so the getter is passed in and its return type
// is deduced. Parts count from 1, and a part without an object is skipped.
template <class Object>
void enableButtons(const std::shared_ptr<AreaSeaFight>& scene, bool enabled, Object (AreaSeaFight::*get)(int) const) {
    for (int i = 1; i <= AreaSeaFight::PART_COUNT; ++i) {
        const auto object = ((*scene).*get)(i);
        if (!object) continue;
        object->setShown(enabled);
        object->setActive(enabled);
    }
}

}  // namespace

SeaFightMediator* SeaFightMediator::getInstance() {
    static SeaFightMediator* instance = new SeaFightMediator();  // lives until the process exits
    return instance;
}

SeaFightMediator::SeaFightMediator() : m_player(std::make_unique<AudioEffectsPlayer>()) {}
SeaFightMediator::~SeaFightMediator() = default;

std::shared_ptr<AreaSeaFight> SeaFightMediator::getScene() const {
    // A scene set by hand wins; otherwise each step down from the main screen may be missing and
    // gives an empty pointer.
    if (m_scene) return m_scene;
    const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return nullptr;
    const std::shared_ptr<GUIMainArea> area = gui->getAreaMap();
    return area ? area->getSeaFight() : nullptr;
}

void SeaFightMediator::playSound(const std::string& code) {
    if (m_soundSink) m_soundSink(code);
    m_player->playFightEffect(code);
}

void SeaFightMediator::playShot(int team, int gun, int part) {
    const auto scene = getScene();
    if (!scene) return;
    std::shared_ptr<CommonSeaFightObject> object;
    if (isOwn(team))
        object = scene->getPlayerGun(gun);
    else
        object = scene->getEnemyGun(gun);
    // The two misses have three clips each, picked at random, while a shot that arrives uses its
    // part as the number. Part 2 gives "impact_2"; part 4 with a draw of 3 gives "overflight_3".
    const char* name = part == 0 ? "undershot" : part == 4 ? "overflight" : "impact";
    const int number = part == 0 || part == 4 ? Utils::randomInt(1, 3) : part;
    char clip[32];
    std::snprintf(clip, sizeof clip, "%s_%d", name, number);
    // Follows the scene check but not the gun check: without a scene the shot is silent, while a
    // missing gun still sounds.
    playSound("seafight_shot");
    if (object) object->setState(clip, false);
}

void SeaFightMediator::showDamage(int team, int part, int damage, bool colorize) {
    const auto scene = getScene();
    if (!scene) return;
    // Each part owns three consecutive points, numbered from 1: part 1 draws from 1 to 3, part 2
    // from 4 to 6 and part 3 from 7 to 9. Part 0 would give points of 0 and below, so callers pass
    // 1 to 3.
    const int point = 3 * part - Utils::randomInt(0, 2);
    const cocos2d::CCPoint at = isOwn(team) ? scene->playPlayerBlow(point) : scene->playEnemyBlow(point);
    core::Amf notice;
    notice["dmg"] = damage;
    notice["x"] = static_cast<double>(at.x);
    notice["y"] = static_cast<double>(at.y);
    notice["colorize"] = colorize;
    showNotice(notice);
}

void SeaFightMediator::showDots(const AmfLongMap<int>& dots) {
    const auto scene = getScene();
    if (!scene) return;
    for (const auto& [team, damage] : dots) {
        if (damage == 0) continue;
        std::shared_ptr<cocos2d::CCNode> anchor;
        if (isOwn(team))
            anchor = scene->getPlayerShield(2);
        else
            anchor = scene->getEnemyShield(2);
        if (!anchor) continue;
        // The shield's position belongs to the scene, while notices are placed on the main screen,
        // hence the conversion.
        const cocos2d::CCPoint at = scene->convertToMainGui(anchor->getPosition());
        core::Amf notice;
        notice["dmg"] = damage;
        notice["x"] = static_cast<double>(at.x);
        notice["y"] = static_cast<double>(at.y);
        notice["dot"] = true;
        showNotice(notice);
    }
}

void SeaFightMediator::showShieldHit(int team, int part, bool destroyed) {
    const auto scene = getScene();
    if (!scene) return;
    if (isOwn(team)) {
        // The player's shield is an object that reacts to being destroyed; for the enemy an effect
        // is played on the part and the flag is not used.
        if (const auto shield = scene->getPlayerShield(part)) shield->reflect(destroyed);
    } else {
        scene->playEnemyShield(part);
    }
}

std::string SeaFightMediator::holeClip(int state) {
    static const char* const clips[] = {"damp", "small", "medium", "large", "empty"};
    // States 0 to 4 index the table, so 0 is "damp" and 4 is "empty". The range test guards the
    // array against other numbers from the server.
    return state >= 0 && state <= 4 ? clips[state] : std::string();
}

void SeaFightMediator::setHole(int team, int hole, int state) {
    const auto scene = getScene();
    if (!scene) return;
    const std::string name = holeClip(state);
    // Logged before the name is tested, so an unknown state leaves a trace with an empty clip name
    // although nothing is drawn.
    Varnok::Log::Logger::getInstance()->log([&](Varnok::Log::Record& record) {
        record.setCategory(Varnok::Log::Category::kFightAnimation);
        char text[160];
        std::snprintf(text, sizeof text, "setHole: team=%ld, holeIdx=%ld, value=%ld => state=%s",
                      static_cast<long>(team), static_cast<long>(hole), static_cast<long>(state), name.c_str());
        record.setSourceString(text);
        record.setMessage(std::string());
    });
    if (name.empty()) return;
    const auto object = isOwn(team) ? scene->getPlayerHole(hole) : scene->getEnemyHole(hole);
    if (object) object->setState(name, false);
}

void SeaFightMediator::setHoles(int team, const AmfLongMap<int>& holes) {
    const auto scene = getScene();
    if (!scene) return;
    for (const auto& [hole, state] : holes) setHole(team, hole, state);
    // Runs after the loop, when the holes already have their new clips. Other roles get no repair
    // icons.
    if (model()->isEngineer()) scene->showRepairIcons();
}

void SeaFightMediator::showHoles(const AmfLongMap<AmfLongMap<int>>& holes) {
    if (!getScene()) return;
    const int own = model()->getTeam();
    const int enemy = model()->getEnemyTeam();
    // Entries for any team other than these two are ignored, and a team without an entry keeps the
    // holes it shows.
    if (auto it = holes.find(own); it != holes.end()) setHoles(own, it->second);
    if (auto it = holes.find(enemy); it != holes.end()) setHoles(enemy, it->second);
}

void SeaFightMediator::enableRepair(bool enabled) {
    const auto scene = getScene();
    if (!scene) return;
    // Holes of the player's ship alone are switched, as the crew repairs its own ship. Switching
    // off leaves the icons to the scene.
    for (int i = 1; i <= AreaSeaFight::HOLE_COUNT; ++i)
        if (const auto hole = scene->getPlayerHole(i)) hole->setActive(enabled);
    if (enabled && model()->isEngineer()) scene->showRepairIcons();
}

void SeaFightMediator::enableTargets(bool enabled) {
    if (const auto scene = getScene()) enableButtons(scene, enabled, &AreaSeaFight::getTarget);
}

void SeaFightMediator::enableShieldButtons(bool enabled) {
    if (const auto scene = getScene()) enableButtons(scene, enabled, &AreaSeaFight::getShieldButton);
}

void SeaFightMediator::clearRecommendationMarks() {
    const auto scene = getScene();
    if (!scene) return;
    for (int i = 1; i <= AreaSeaFight::PART_COUNT; ++i) {
        if (const auto button = scene->getShieldButton(i)) button->clearRecommendation();
        if (const auto target = scene->getTarget(i)) target->clearRecommendation();
    }
}

void SeaFightMediator::markRecommendedTarget(int part) {
    if (const auto scene = getScene())
        if (const auto target = scene->getTarget(part)) target->showRecommendation();
}

void SeaFightMediator::markRecommendedShield(int part) {
    if (const auto scene = getScene())
        if (const auto button = scene->getShieldButton(part)) button->showRecommendation();
}

void SeaFightMediator::clearShields() {
    const auto scene = getScene();
    if (!scene) return;
    for (int i = 1; i <= AreaSeaFight::PART_COUNT; ++i)
        if (const auto shield = scene->getPlayerShield(i)) shield->deactivate();
}

void SeaFightMediator::showShields(const std::vector<int>& parts) {
    const auto scene = getScene();
    if (!scene) return;
    // Raises the listed shields without lowering the rest; clearShields does that.
    for (int part : parts)
        if (const auto shield = scene->getPlayerShield(part)) shield->activate();
}

void SeaFightMediator::highlightGun(int gun) {
    if (const auto scene = getScene())
        if (const auto object = scene->getPlayerGun(gun)) object->setState("active", false);
}

void SeaFightMediator::enableTurnControl(bool enabled) {
    const auto scene = getScene();
    if (!scene) return;
    if (const auto& wheel = scene->getWheelButton()) wheel->setActive(enabled);
    // Switching off also hides an open ship control, so a turn cannot be chosen from it
    // afterwards. Switching on does not open it.
    if (!enabled)
        if (const auto& control = scene->getShipControl())
            if (control->isVisible()) control->setVisible(false);
}

void SeaFightMediator::setShips(int ownShipTplId, int enemyShipTplId) {
    if (const auto scene = getScene()) scene->loadShips(ownShipTplId, enemyShipTplId);
}

std::pair<float, float> SeaFightMediator::screenSize() {
    const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return {0.f, 0.f};
    return {static_cast<float>(gui->getWidth()), static_cast<float>(gui->getHeight())};
}

core::Amf SeaFightMediator::centredNotice(const std::string& picture) {
    const auto [w, h] = screenSize();
    core::Amf notice;
    notice["picture"] = picture;
    notice["x"] = static_cast<double>(w * 0.5f);
    // On a screen 1000 by 800 the notice is at x 500 and y 400 plus the scaled 240. Without a main
    // screen the size is (0, 0), leaving x 0 and y the scaled 240.
    notice["y"] = static_cast<double>(scaleToScreen(240.f) + h * 0.5f);
    return notice;
}

void SeaFightMediator::showNotice(const core::Amf& notice) {
    // The observer is told first and also when there is no main screen, where the notice is
    // otherwise lost.
    if (m_noticeSink) m_noticeSink(notice);
    if (const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI()) gui->updateSeaFightProgress(notice);
}
