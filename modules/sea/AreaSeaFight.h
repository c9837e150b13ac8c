#pragma once
// The sea-battle scene of the main location screen: both ships, their holes, guns, targets,
// shield buttons, shields, blows, logos and the steering control, built from the location's front
// movie while a sea battle runs and from the ship and wheel movies the sea-fight mediator asks
// for. It draws and updates its objects itself (they are not its children; their follow icons
// are) and turns clicks on them into the sea-fight bus events. Showing the scene is its
// visibility. Main thread only.

#include <list>
#include <map>
#include <memory>

#include "effects/swf/TSWFLoader.h"
#include "engine/base/CCGeometry.h"
#include "gui/GUIFrame.h"

class ButtonSeaFightObject;
class HoleObject;
class PlayerGunObject;
class ShieldObject;
class ShipControl;
class SimpleSeaFightObject;
class TSWFDefinition;
class TSWFPlayer;

class AreaSeaFight : public GUIFrame {
public:
    static constexpr int HOLE_COUNT = 30;
    static constexpr int PART_COUNT = 3;
    static constexpr int BLOW_COUNT = 9;

    AreaSeaFight() = default;
    ~AreaSeaFight() override;

    void draw() override;
    void update(float dt) override;

    /// Builds the scene from the location movie (again from scratch when called twice; the ship
    /// clips, the loaders and the wheel button stay); the scene is then ready.
    void setup(const std::shared_ptr<TSWFDefinition>& definition);
    /// Drops everything; not ready.
    void reset();
    /// Empties the objects; drops the steering control, the movie and the logos.
    void clearObjects();
    /// A click on the location at the point (world coordinates).
    void handleTouch(const cocos2d::CCPoint& point);
    bool isReady() const { return m_ready; }

    /// Starts loading the ship movies of the two ship templates and the player's wheel movie.
    void loadShips(int playerShipTplId, int enemyShipTplId);

    std::shared_ptr<HoleObject> getPlayerHole(int i) const;
    std::shared_ptr<HoleObject> getEnemyHole(int i) const;
    std::shared_ptr<PlayerGunObject> getPlayerGun(int i) const;
    std::shared_ptr<SimpleSeaFightObject> getEnemyGun(int i) const;
    std::shared_ptr<ButtonSeaFightObject> getTarget(int i) const;
    std::shared_ptr<ButtonSeaFightObject> getShieldButton(int i) const;
    std::shared_ptr<ShieldObject> getPlayerShield(int i) const;
    std::shared_ptr<TSWFPlayer> getEnemyShield(int i) const;
    std::shared_ptr<TSWFPlayer> getPlayerBlow(int i) const;
    std::shared_ptr<TSWFPlayer> getEnemyBlow(int i) const;
    const std::shared_ptr<ShipControl>& getShipControl() const { return m_shipControl; }
    const std::shared_ptr<ButtonSeaFightObject>& getWheelButton() const { return m_wheelButton; }

    /// Play the clip once from its first frame; its position in world coordinates, (0, 0) for an
    /// index without a clip.
    cocos2d::CCPoint playPlayerBlow(int i);
    cocos2d::CCPoint playEnemyBlow(int i);
    cocos2d::CCPoint playEnemyShield(int i);
    /// Repair icons on at most three damaged holes of the player's ship, the smallest first.
    void showRepairIcons();

    const std::shared_ptr<TSWFDefinition>& getDefinition() const { return m_definition; }
    const std::shared_ptr<TSWFPlayer>& getPlayerShipClip() const { return m_playerShipClip; }
    const std::shared_ptr<TSWFPlayer>& getEnemyShipClip() const { return m_enemyShipClip; }
    const std::shared_ptr<TSWFPlayer>& getPlayerLogo() const { return m_playerLogo; }
    const std::shared_ptr<TSWFPlayer>& getEnemyLogo() const { return m_enemyLogo; }
    const std::list<std::shared_ptr<cocos2d::CCNode>>& getPlayerObjects() const { return m_playerObjects; }
    const std::list<std::shared_ptr<cocos2d::CCNode>>& getEnemyObjects() const { return m_enemyObjects; }
    std::size_t getPlayerHoleCount() const { return m_playerHoles.size(); }
    std::size_t getEnemyHoleCount() const { return m_enemyHoles.size(); }
    std::size_t getPlayerGunCount() const { return m_playerGuns.size(); }
    std::size_t getEnemyGunCount() const { return m_enemyGuns.size(); }
    std::size_t getTargetCount() const { return m_targets.size(); }
    std::size_t getShieldButtonCount() const { return m_shieldButtons.size(); }
    std::size_t getPlayerShieldCount() const { return m_playerShields.size(); }
    std::size_t getBlowCount() const { return m_playerBlows.size() + m_enemyBlows.size(); }
    std::size_t getEnemyShieldCount() const { return m_enemyShields.size(); }

    /// A plain player for the clip, scaled by the clip's own scale, playing once, at the clip's
    /// position (x, -y); null when the movie lacks the path.
    static std::shared_ptr<TSWFPlayer> createPlacedClip(const std::shared_ptr<TSWFDefinition>& definition,
                                                        const std::string& path);

private:
    std::shared_ptr<TSWFPlayer> createBlow(int j, bool isPlayer) const;
    std::shared_ptr<TSWFPlayer> createEnemyShield(int i) const;
    std::shared_ptr<TSWFPlayer> createLogo(bool isPlayer) const;
    void onPlayerShipLoaded();
    void onEnemyShipLoaded();
    void onWheelLoaded();
    void buildShipControl();
    cocos2d::CCPoint playOnce(const std::map<int, std::shared_ptr<TSWFPlayer>>& clips, int i);

    std::map<int, std::shared_ptr<HoleObject>> m_playerHoles;
    std::map<int, std::shared_ptr<HoleObject>> m_enemyHoles;
    std::map<int, std::shared_ptr<PlayerGunObject>> m_playerGuns;
    std::map<int, std::shared_ptr<SimpleSeaFightObject>> m_enemyGuns;
    std::map<int, std::shared_ptr<ButtonSeaFightObject>> m_targets;
    std::map<int, std::shared_ptr<ButtonSeaFightObject>> m_shieldButtons;
    std::map<int, std::shared_ptr<ShieldObject>> m_playerShields;
    std::map<int, std::shared_ptr<TSWFPlayer>> m_playerBlows;
    std::map<int, std::shared_ptr<TSWFPlayer>> m_enemyBlows;
    std::map<int, std::shared_ptr<TSWFPlayer>> m_enemyShields;
    std::shared_ptr<TSWFPlayer> m_playerShipClip;
    std::shared_ptr<TSWFPlayer> m_enemyShipClip;
    TSWFLoader m_playerShipLoader;
    TSWFLoader m_enemyShipLoader;
    TSWFLoader m_wheelLoader;
    std::list<std::shared_ptr<cocos2d::CCNode>> m_playerObjects;
    std::list<std::shared_ptr<cocos2d::CCNode>> m_enemyObjects;
    cocos2d::CCPoint m_wheelPosition;
    std::shared_ptr<ShipControl> m_shipControl;
    bool m_ready = false;
    std::shared_ptr<TSWFDefinition> m_definition;
    std::shared_ptr<TSWFPlayer> m_playerLogo;
    std::shared_ptr<TSWFPlayer> m_enemyLogo;
    std::shared_ptr<ButtonSeaFightObject> m_wheelButton;
};
