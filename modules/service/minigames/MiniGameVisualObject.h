#pragma once
// One named clip of a mini-game: the player node showing the content symbol (inside a holder
// node on the controller's content node), its optional click sensor, and the state the rules
// read and change (enabled, frame, label, the end-of-animation actions, the hit-test matrix).
// Always made shared; it reaches its controller through a weak pointer. Main thread only.

#include <memory>
#include <string>

#include "effects/swf/kit/gameswf_types.h"
#include "engine/base/CCAffineTransform.h"
#include "engine/base/CCGeometry.h"
#include "modules/service/minigames/MiniGameValue.h"

class MiniGameController;
class TSWFDefinition;
class TSWFPlayer;

class MiniGameVisualObject : public std::enable_shared_from_this<MiniGameVisualObject> {
public:
    MiniGameVisualObject() = default;
    virtual ~MiniGameVisualObject() = default;
    MiniGameVisualObject(const MiniGameVisualObject&) = delete;
    MiniGameVisualObject& operator=(const MiniGameVisualObject&) = delete;

    /// The end-of-animation callback was armed for `init`.
    virtual bool getEndWatchArmed() const { return m_endWatchArmed; }
    virtual void setEndWatchArmed(bool armed) { m_endWatchArmed = armed; }
    /// The object takes clicks.
    virtual bool getEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    /// The symbol's last name part.
    virtual const std::string& getName() const { return m_name; }
    virtual void setName(const std::string& name) { m_name = name; }
    /// The frame label the object starts at.
    virtual const std::string& getInitLabel() const { return m_initLabel; }
    virtual void setInitLabel(const std::string& label) { m_initLabel = label; }
    /// Where the movie places the symbol, in pixels.
    virtual const cocos2d::CCPoint& getOrigin() const { return m_origin; }
    virtual void setOrigin(const cocos2d::CCPoint& origin) { m_origin = origin; }
    /// The node that plays the symbol.
    virtual const std::shared_ptr<TSWFPlayer>& getClip() const { return m_clip; }
    virtual void setClip(const std::shared_ptr<TSWFPlayer>& clip) { m_clip = clip; }
    /// The clip holds its last frame instead of looping.
    virtual bool getStopNested() const { return m_stopNested; }
    virtual void setStopNested(bool stop) { m_stopNested = stop; }
    /// The end of the clip's animation notifies the controller.
    virtual bool getInit() const { return m_init; }
    virtual void setInit(bool init) { m_init = init; }
    /// The clip's current frame, from 0.
    virtual int getFrame() const { return m_frame; }
    virtual void setFrame(int frame) { m_frame = frame; }
    /// The symbol's placement depth; the z order of its holder.
    virtual int getDepth() const { return m_depth; }
    virtual void setDepth(int depth) { m_depth = depth; }
    /// The clip's current frame label.
    virtual const std::string& getLabel() const { return m_label; }
    virtual void setLabel(const std::string& label) { m_label = label; }
    /// Action names run when the clip's animation ends.
    virtual const MiniGameValueList& getActions() const { return m_actions; }
    virtual void setActions(const MiniGameValueList& actions) { m_actions = actions; }
    /// The clip's transform in movie units (twips) for hit tests.
    virtual const gameswf::matrix& getMatrix() const { return m_matrix; }
    virtual void setMatrix(const gameswf::matrix& matrix) { m_matrix = matrix; }

    /// The click sensor; empty unless one was built.
    const std::shared_ptr<TSWFPlayer>& getSensor() const { return m_sensor; }
    void setSensor(const std::shared_ptr<TSWFPlayer>& sensor) { m_sensor = sensor; }
    std::shared_ptr<MiniGameController> getController() const { return m_controller.lock(); }
    void setController(const std::weak_ptr<MiniGameController>& controller) { m_controller = controller; }

    /// Reads the clip's frame and label, shows its "obj" marker (arming the end watch), keeps the
    /// sensor on the same frame at its "sens" marker, and reads the depth again. True when the
    /// clip has the "obj" marker.
    bool attachToClip();
    /// Shows the marker child alone (when there is one) and places the player's holder in the
    /// content node: the padding of the window, the movie's downward y flipped upwards. True when
    /// the marker was found.
    bool placeAtMarker(const std::shared_ptr<TSWFPlayer>& player, const std::string& marker);
    /// Holds the last frame when stopNested is set; arms the one-shot end notice when there are
    /// actions, or for init once.
    void watchAnimationEnd();
    /// The clip's timeline reached its end: the actions with the name as context, then the
    /// controller's state change when init is set.
    void onAnimationEnd();
    /// The click sensor: an invisible second player of the object's symbol, in a holder at z 255
    /// on the content node, on the object's frame and showing its "sens" child, which from then
    /// on is the object's click area.
    void createSensor(const std::shared_ptr<TSWFDefinition>& movie);
    /// "stopNested", "actions" and "init" of an "onAnimComplete" definition.
    void applyAnimCompleteDefinition(const MiniGameValue& definition);

    /// The node-to-parent transform placeAtMarker last gave the holder of the clip (or of the
    /// sensor).
    const cocos2d::CCAffineTransform& getHolderTransform(bool sensor) const {
        return sensor ? m_sensorHolderTransform : m_clipHolderTransform;
    }

private:
    bool m_endWatchArmed = false;
    bool m_enabled = true;
    std::string m_name;
    std::string m_initLabel;
    cocos2d::CCPoint m_origin;
    std::shared_ptr<TSWFPlayer> m_clip;
    bool m_stopNested = false;
    bool m_init = false;
    int m_frame = 0;
    int m_depth = 0;
    std::string m_label;
    MiniGameValueList m_actions;
    gameswf::matrix m_matrix;

    std::shared_ptr<TSWFPlayer> m_sensor;
    std::weak_ptr<MiniGameController> m_controller;
    cocos2d::CCAffineTransform m_clipHolderTransform;
    cocos2d::CCAffineTransform m_sensorHolderTransform;
};
