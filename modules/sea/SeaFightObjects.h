#pragma once
// The objects of the sea battle scene: holes in both hulls, guns, targets on the enemy's ship,
// shield buttons, shields and the steering wheel button. Each is a node built from one clip of
// the location movie, shows it in a named state (a frame label), may carry a follow icon in the
// scene frame and may answer a click by posting a sea-fight bus event. A missing clip, label or
// child leaves an empty object. Owned by the scene; main thread only.

#include <memory>
#include <string>

#include "core/utils/Countdown.h"
#include "engine/base/CCGeometry.h"
#include "engine/nodes/CCNode.h"

class ActionPointer;
class GUIFrame;
class SelectableObject;
class TSWFDefinition;
class TSWFPlayer;

class CommonSeaFightObject : public cocos2d::CCNode {
public:
    /// The follow icon joins the frame (when there is one), hidden.
    CommonSeaFightObject(GUIFrame* frame, const std::shared_ptr<TSWFDefinition>& definition);
    ~CommonSeaFightObject() override;

    /// The click at the point (world coordinates) is this object's; the base takes it on the icon.
    virtual bool handleTouch(const cocos2d::CCPoint& point);
    /// Clickable or not; shows or hides the follow icon.
    virtual void setActive(bool active);
    /// Shows the clip in the named state; loop is the player's loop flag.
    virtual void setState(const std::string& state, bool loop);

    /// The word of the icon picture: "Repair", "Gun", "Defence", "Wheel".
    void setIconKind(const std::string& kind);
    void setShown(bool shown);
    void showIcon();
    void hideIcon();
    void showRecommendation();
    void clearRecommendation();

    bool isActive() const { return m_active; }
    const std::string& getState() const { return m_state; }
    const std::string& getIconKind() const { return m_iconKind; }
    const std::string& getIconImage() const { return m_iconImage; }
    const std::shared_ptr<ActionPointer>& getIcon() const { return m_icon; }

protected:
    bool iconHit(const cocos2d::CCPoint& point) const;

    std::shared_ptr<TSWFDefinition> m_definition;
    std::shared_ptr<ActionPointer> m_icon;
    std::string m_iconImage;
    GUIFrame* m_frame = nullptr;
    bool m_active = false;
    std::string m_state;
    std::string m_iconKind;
};

/// A clip shown through its child "obj", with a circular hit area.
class SimpleSeaFightObject : public CommonSeaFightObject {
public:
    SimpleSeaFightObject(GUIFrame* frame, const std::shared_ptr<TSWFDefinition>& definition,
                         const std::string& path, const std::string& initialState);
    ~SimpleSeaFightObject() override;

    bool handleTouch(const cocos2d::CCPoint& point) override;
    void setState(const std::string& state, bool loop) override;

    const std::string& getPath() const { return m_path; }
    const std::shared_ptr<TSWFPlayer>& getPlayer() const { return m_player; }
    const std::shared_ptr<SelectableObject>& getSelectable() const { return m_selectable; }

protected:
    std::string m_path;
    std::shared_ptr<TSWFPlayer> m_player;
    std::shared_ptr<SelectableObject> m_selectable;
};

/// A shield of the player's ship: up ("active") or down ("empty"); a hit shows "reflect" and a
/// raised shield returns to "active" 1.4 s later on the server clock.
class ShieldObject : public SimpleSeaFightObject {
public:
    static constexpr double kReflectSeconds = 1.4;

    ShieldObject(GUIFrame* frame, const std::shared_ptr<TSWFDefinition>& definition, const std::string& path);

    void update(float dt) override;
    void activate();
    void deactivate();
    /// stay keeps the shield on "reflect".
    void reflect(bool stay);

    bool isOn() const { return m_on; }
    bool isReflecting() const { return m_reflectTimer.isRunning(); }

private:
    bool m_on = false;
    Utils::Countdown m_reflectTimer;
};

/// A gun of the player's ship: its part on the ship and its clip on the far side.
class PlayerGunObject : public CommonSeaFightObject {
public:
    PlayerGunObject(GUIFrame* frame, const std::shared_ptr<TSWFDefinition>& definition, int index);
    ~PlayerGunObject() override;

    bool handleTouch(const cocos2d::CCPoint& point) override;
    void setState(const std::string& state, bool loop) override;

    const std::shared_ptr<SimpleSeaFightObject>& getUpper() const { return m_upper; }
    const std::shared_ptr<TSWFPlayer>& getLower() const { return m_lower; }

private:
    std::shared_ptr<SimpleSeaFightObject> m_upper;
    std::shared_ptr<TSWFPlayer> m_lower;
    std::string m_lowerPath;
};

/// A button clip: a target (kind 0), a shield button (1) or the steering wheel button (2).
class ButtonSeaFightObject : public CommonSeaFightObject {
public:
    static constexpr int kTarget = 0;
    static constexpr int kShieldButton = 1;
    static constexpr int kWheelButton = 2;

    /// position (y downwards) places the object; (0, 0) takes the clip's own position.
    ButtonSeaFightObject(int kind, GUIFrame* frame, const std::shared_ptr<TSWFDefinition>& definition, int id,
                         const std::string& path, bool measurePressed, const cocos2d::CCPoint& position);
    ~ButtonSeaFightObject() override;

    bool handleTouch(const cocos2d::CCPoint& point) override;

    int getKind() const { return m_kind; }
    int getId() const { return m_id; }
    const std::shared_ptr<TSWFPlayer>& getPlayer() const { return m_player; }
    const std::shared_ptr<SelectableObject>& getSelectable() const { return m_selectable; }

private:
    int m_kind;
    std::shared_ptr<TSWFPlayer> m_player;
    std::shared_ptr<SelectableObject> m_selectable;
    int m_id;
};

/// A hole in a hull (index 1..30), mirrored, with its fire and, when active, its repair hint.
/// Nothing is built before the first setState.
class HoleObject : public CommonSeaFightObject {
public:
    HoleObject(GUIFrame* frame, const std::shared_ptr<TSWFDefinition>& definition, int index, bool isPlayer);
    ~HoleObject() override;

    bool handleTouch(const cocos2d::CCPoint& point) override;
    /// Never shows the follow icon.
    void setActive(bool active) override;
    void setState(const std::string& state, bool loop) override;

    int getIndex() const { return m_index; }
    bool isPlayer() const { return m_isPlayer; }
    const std::string& getFirePath() const { return m_firePath; }
    const std::string& getHolePath() const { return m_holePath; }
    const std::shared_ptr<TSWFPlayer>& getFire() const { return m_fire; }
    const std::shared_ptr<TSWFPlayer>& getHole() const { return m_hole; }
    const std::shared_ptr<TSWFPlayer>& getRepairHint() const { return m_repairHint; }
    const std::shared_ptr<SelectableObject>& getSelectable() const { return m_selectable; }
    const std::shared_ptr<cocos2d::CCNode>& getEffects() const { return m_effects; }

private:
    void buildEffects();
    void updateRepairHint();

    std::shared_ptr<cocos2d::CCNode> m_effects;
    std::string m_firePath;
    int m_index;
    std::shared_ptr<TSWFPlayer> m_fire;
    std::shared_ptr<TSWFPlayer> m_hole;
    std::shared_ptr<TSWFPlayer> m_repairHint;
    std::shared_ptr<SelectableObject> m_selectable;
    cocos2d::CCPoint m_anchorOffset;
    std::string m_holePath;
    bool m_isPlayer;
};
