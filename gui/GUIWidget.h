#pragma once
// The root class of every widget: an engine node with integer geometry anchored by alignment
// flags, one flag word for its switches and its input state, decorations drawn under its content,
// tooltip parameters, a tutorial tag, and UI events delivered to a target widget through two
// deferred-action queues (the sender's, then the target's), so that handlers always run from
// update. Widgets are owned through std::shared_ptr; factories construct, then call init once.
// Main thread only.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/ccTypes.h"
#include "core/events/EventParams.h"
#include "engine/base/CCGeometry.h"
#include "engine/nodes/CCNode.h"
#include "engine/nodes/CCTouch.h"

namespace cocos2d {
class CCRenderTexture;
}
class GUIFrame;

/// The place and value of a UI event: the pointer position truncated to integers and a value.
struct UiEventPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    float value = 0.f;
};

/// An action run by the widget's update once its delay (seconds) has run out.
struct DeferredAction {
    float delay = 0.f;
    std::function<void()> action;
};

class GUIWidget : public cocos2d::CCNode {
public:
    // The flag word.
    static constexpr std::uint32_t kFlagHidden = 0x1;
    static constexpr std::uint32_t kFlagOpen = 0x2;
    static constexpr std::uint32_t kFlagDeferOpenDuringFight = 0x4;
    static constexpr std::uint32_t kFlagSearchFromLast = 0x8;
    static constexpr std::uint32_t kFlagExclusive = 0x10;
    static constexpr std::uint32_t kFlagClosedBySiblings = 0x20;
    static constexpr std::uint32_t kFlagReleaseWithoutPress = 0x40;
    static constexpr std::uint32_t kFlagAlwaysOnTop = 0x80;
    static constexpr std::uint32_t kFlagSelected = 0x100;
    static constexpr std::uint32_t kFlagInteractive = 0x200;
    static constexpr std::uint32_t kFlagIgnoreInput = 0x400;
    static constexpr std::uint32_t kFlagDraggableX = 0x800;
    static constexpr std::uint32_t kFlagDraggableY = 0x1000;
    static constexpr std::uint32_t kFlagRaiseOnActivate = 0x2000;
    static constexpr std::uint32_t kFlagLayoutIgnored = 0x4000;
    static constexpr std::uint32_t kFlagDragInsideParent = 0x8000;
    static constexpr std::uint32_t kFlagLongPressEnabled = 0x10000;
    static constexpr std::uint32_t kFlagEndsTextInput = 0x40000;
    static constexpr std::uint32_t kFlagNotDrawnByParent = 0x80000;
    static constexpr std::uint32_t kFlagDragging = 0x100000;
    static constexpr std::uint32_t kFlagGesture = 0x200000;
    static constexpr std::uint32_t kFlagPressed = 0x400000;
    static constexpr std::uint32_t kFlagLongPressFired = 0x800000;
    static constexpr std::uint32_t kFlagHovered = 0x1000000;
    static constexpr std::uint32_t kFlagWheelEnabled = 0x2000000;
    static constexpr std::uint32_t kFlagDragRefused = 0x4000000;
    static constexpr std::uint32_t kFlagAltEnabled = 0x8000000;
    static constexpr std::uint32_t kFlagAltShown = 0x10000000;
    static constexpr std::uint32_t kFlagPopAnimation = 0x20000000;
    static constexpr std::uint32_t kFlagDeepPress = 0x80000000;
    static constexpr std::uint32_t kDefaultFlags = kFlagOpen | kFlagInteractive | kFlagIgnoreInput;

    // Alignment flags.
    static constexpr std::uint32_t kAlignCenterX = 0x1;
    static constexpr std::uint32_t kAlignCenterY = 0x2;
    static constexpr std::uint32_t kAlignLeft = 0x4;
    static constexpr std::uint32_t kAlignRight = 0x8;
    static constexpr std::uint32_t kAlignTop = 0x10;
    static constexpr std::uint32_t kAlignBottom = 0x20;
    static constexpr std::uint32_t kAlignDefault = kAlignLeft | kAlignBottom;

    // UI event codes of the toolkit.
    enum UiEvent {
        kUiPressed = 308,
        kUiMovedWhilePressed = 309,
        kUiClicked = 310,
        kUiDragged = 311,
        kUiReleased = 312,
        kUiLongPress = 313,
        kUiPressedAgain = 314,
        kUiTwoTouches = 315,
        kUiOpened = 316,
        kUiClosed = 317,
        kUiSizeChanged = 324,
        kUiSelectionSet = 325,
        kUiPointerMoved = 339,
        kUiWheel = 340,
        kUiDeepPress = 342,
        kUiRaisedOnOpen = 343,
        kUiHoverChanged = 392,
    };

    GUIWidget();
    ~GUIWidget() override;

    static std::shared_ptr<GUIWidget> create();
    /// Throws std::bad_weak_ptr when the widget has no shared owner.
    std::shared_ptr<GUIWidget> getSharedPtr();

    // ---- engine slots ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    float getScale() const override { return cocos2d::CCNode::getScale(); }
    void setScale(float scale) override { cocos2d::CCNode::setScale(scale); }
    float getScaleX() const override { return cocos2d::CCNode::getScaleX(); }
    void setScaleX(float scale) override { cocos2d::CCNode::setScaleX(scale); }
    float getScaleY() const override { return cocos2d::CCNode::getScaleY(); }
    void setScaleY(float scale) override { cocos2d::CCNode::setScaleY(scale); }
    const cocos2d::CCPoint& getPosition() const override { return cocos2d::CCNode::getPosition(); }
    void setPosition(const cocos2d::CCPoint& position) override { cocos2d::CCNode::setPosition(position); }
    void setVisible(bool visible) override;
    void setAnchorPoint(const cocos2d::CCPoint& anchor) override { cocos2d::CCNode::setAnchorPoint(anchor); }
    const cocos2d::CCSize& getContentSize() const override { return cocos2d::CCNode::getContentSize(); }
    void setContentSize(const cocos2d::CCSize& size) override { cocos2d::CCNode::setContentSize(size); }
    void visit() override;
    void update(float dt) override;
    /// The decorations' GL storage goes with the children's.
    void releaseGraphics() override;

    // ---- own virtual operations, in slot order ----
    virtual void setPosition(int x, int y, std::uint32_t alignment);
    virtual void visitDecorations();
    virtual void visitChildren();
    virtual bool canStartDragAt(const cocos2d::CCPoint& point);
    virtual void showAlt();
    virtual void hideAlt(bool all);
    virtual void init() {}
    virtual void setWidth(int width);
    virtual void setHeight(int height);
    virtual void setSize(int width, int height);
    virtual cocos2d::CCSize getSize() const;
    virtual int countWidgets() { return 1; }
    virtual std::uint8_t getOpacity() const { return m_opacity; }
    virtual void setOpacity(std::uint8_t opacity);
    virtual cocos2d::ccColor3B getColor() const { return m_color; }
    virtual void setColor(const cocos2d::ccColor3B& color);
    virtual std::shared_ptr<GUIWidget> findChildByName(const std::string& name, bool recursive,
                                                       bool visibleOnly);
    virtual std::shared_ptr<GUIWidget> findChildByGroup(const std::string& name, bool recursive,
                                                        bool visibleOnly);
    virtual std::shared_ptr<GUIWidget> findChildByNameOrGroup(const std::string& name, bool recursive,
                                                              bool visibleOnly);
    virtual void setTutorialTag(const std::string& tag);
    virtual bool isTutorialTarget();
    virtual void startTaggedTutorial();
    virtual const std::string& getTutorialTag() const { return m_tutorialTag; }
    virtual void setParentFrame(GUIFrame* frame);
    virtual bool hitTest(const cocos2d::CCPoint& point);
    virtual void setDraggable(bool on);
    virtual void setDraggableX(bool on);
    virtual void setDraggableY(bool on);
    virtual void setDragInsideParent(bool on);
    virtual void keepInsideParent();
    virtual void setWheelEnabled(bool on);
    virtual void setLayoutIgnored(bool on);
    virtual void setRaiseOnActivate(bool on);
    virtual void setHidden(bool on);
    /// False when the opening waits for the end of a fight (bus event 344 with state 4).
    virtual bool open();
    virtual bool close();
    virtual void onOpen();
    virtual void onClose();
    virtual void setReleaseWithoutPress(bool on);
    virtual void setAlwaysOnTop(bool on);
    /// Files the decoration under its own key (a Tileset's key; 0 for any other node).
    virtual std::shared_ptr<cocos2d::CCNode> addDecoration(
        const std::shared_ptr<cocos2d::CCNode>& decoration);
    virtual void removeDecoration(int key);
    virtual void clearDecorations();
    virtual void showDecoration(int key);
    virtual void hideDecoration(int key);
    virtual cocos2d::CCRect getLocalRect(bool visibleOnly);
    virtual void animate(float /*dt*/) {}
    virtual void setSelected(bool on);
    virtual void setInteractive(bool on);
    virtual void setPressed(bool on);
    virtual void setHovered(bool on);
    virtual void setIgnoreInput(bool on);
    virtual void setEventId(int id);
    virtual void setTarget(GUIWidget* target, int id);
    virtual void fitLayoutSize(int /*innerWidth*/, int /*innerHeight*/) {}
    virtual bool onTouchBegan(const cocos2d::TouchSet& touches);
    virtual bool onTouchMoved(const cocos2d::TouchSet& touches);
    virtual bool onTouchEnded(const cocos2d::TouchSet& touches);
    virtual void cancelTouch(bool keepHover);
    virtual bool onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch);
    virtual bool onMouseWheel(const std::shared_ptr<cocos2d::CCTouch>& touch);
    virtual void onWidgetEvent(GUIWidget* /*sender*/, int /*eventId*/, int /*code*/,
                               const UiEventPoint& /*point*/) {}

    // ---- flags ----
    void addFlags(std::uint32_t mask) { m_flags |= mask; }
    void clearFlags(std::uint32_t mask) { m_flags &= ~mask; }
    bool hasFlags(std::uint32_t mask) const { return (m_flags & mask) != 0; }
    std::uint32_t getFlags() const { return m_flags; }
    bool isOpen() const { return hasFlags(kFlagOpen); }
    bool isHidden() const { return hasFlags(kFlagHidden); }
    /// Invisible, or hidden (the draw pass leaves hidden widgets out too).
    bool isOutOfSight() const override { return !isVisible() || isHidden(); }
    bool isInteractive() const { return hasFlags(kFlagInteractive); }
    bool isSelected() const { return hasFlags(kFlagSelected); }
    bool isPressed() const { return hasFlags(kFlagPressed); }
    bool isHovered() const { return hasFlags(kFlagHovered); }
    bool isLayoutIgnored() const { return hasFlags(kFlagLayoutIgnored); }
    bool isDeferOpenDuringFight() const { return hasFlags(kFlagDeferOpenDuringFight); }
    bool isReleaseWithoutPress() const { return hasFlags(kFlagReleaseWithoutPress); }
    void setDeferOpenDuringFight(bool on) { setFlag(kFlagDeferOpenDuringFight, on); }
    void setExclusive(bool on) { setFlag(kFlagExclusive, on); }
    void setClosedBySiblings(bool on) { setFlag(kFlagClosedBySiblings, on); }
    void setEndsTextInput(bool on) { setFlag(kFlagEndsTextInput, on); }
    void setAltEnabled(bool on) { setFlag(kFlagAltEnabled, on); }
    void setLongPressEnabled(bool on) { setFlag(kFlagLongPressEnabled, on); }

    // ---- geometry ----
    int getX() const { return m_x; }
    int getY() const { return m_y; }
    std::uint32_t getAlignment() const { return m_alignment; }
    int getLeft() const;
    int getBottom() const;
    int getRight() const;
    int getTop() const;
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    /// False without an engine parent; else whether the world point lies in the bounding box.
    bool isPointInside(const cocos2d::CCPoint& point);
    /// Whether the point, in the node's parent's space, lies in the node's bounding box.
    static bool isPointInBoundingBox(cocos2d::CCNode* node, const cocos2d::CCPoint& point);
    bool isOutsideRect(const cocos2d::CCRect& rect);
    /// Node space to the main screen's node space (world space without a main screen).
    cocos2d::CCPoint convertToMainGui(const cocos2d::CCPoint& point);
    cocos2d::CCPoint getCenterInMainGui();
    /// Moves the widget inside its parent frame's inner area; true when it moved.
    bool placeInParentX(std::uint32_t mode);
    bool placeInParentY(std::uint32_t mode);

    // ---- looks, names, groups ----
    void setColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) { setColor(cocos2d::ccColor3B{r, g, b}); }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    void setGroup(const std::string& name);
    bool hasGroup(const std::string& name) const { return m_groups.count(name) != 0; }
    const std::set<std::string>& getGroups() const { return m_groups; }
    int getOrder() const { return m_order; }
    /// Also tells the parent frame that its children's orders changed.
    void setOrder(int order);
    GUIFrame* getParentFrame() const { return m_parentFrame; }

    // ---- decorations ----
    std::shared_ptr<cocos2d::CCNode> getDecoration(int key) const;
    const std::map<int, std::shared_ptr<cocos2d::CCNode>>& getDecorations() const { return m_decorations; }
    /// The key a decoration is filed under.
    static int decorationKey(const cocos2d::CCNode& decoration);

    // ---- tooltip ----
    void setAltText(const std::string& text, bool allowSmiles);
    void setAltParams(const EventParams& params) { m_altParams = params; }
    const EventParams& getAltParams() const { return m_altParams; }
    int getAltId() const { return m_tooltipId; }
    float getHoverTime() const { return m_hoverTime; }
    int getHoverCursor() const { return m_hoverCursor; }
    void setHoverCursor(int cursor) { m_hoverCursor = cursor; }

    // ---- UI events ----
    int getEventId() const { return m_eventId; }
    GUIWidget* getTarget() const { return m_target; }
    /// Queues the UI event on this widget; its update delivers it to the target.
    void postUiEvent(int code, const UiEventPoint& point);
    /// Queues onWidgetEvent on the target. The event is dropped when the sender (if given) is
    /// gone by the time the target's update runs it.
    static void notifyTarget(GUIWidget* target, const std::shared_ptr<GUIWidget>& sender, int eventId,
                             int code, const UiEventPoint& point);
    void postEventEffect(int code);
    void setEventSound(int code, const std::string& name) { m_eventSounds[code] = name; }
    void setEventEffect(int code, const std::string& name) { m_eventEffects[code] = name; }
    void addDeferredAction(float delay, std::function<void()> action);
    /// Drops every deferred action not run yet.
    void clearDeferredActions() { m_deferredActions.clear(); }
    std::size_t getDeferredActionCount() const { return m_deferredActions.size(); }
    float getLongPressTimer() const { return m_longPressTimer; }

    // ---- open and close ----
    /// The main screen state of bus event 344 that ends a fight.
    static constexpr int kMainScreenWorldState = 4;
    /// Closes an open widget as close does, without the deferred-open check.
    void closeNow();
    /// Draws the widget into its screen-sized snapshot; nothing without a size or a main screen.
    void takeSnapshot();

    // ---- drawing ----
    /// Draws the decorations and the children (not the widget's own translation) into the
    /// render texture, the rectangle's origin at the texture's origin.
    void renderContentTo(const std::shared_ptr<cocos2d::CCRenderTexture>& renderTexture,
                         const cocos2d::CCRect& rect);
    std::shared_ptr<cocos2d::CCRenderTexture> getSnapshot() const { return m_snapshot; }

protected:
    void setFlag(std::uint32_t mask, bool on) {
        if (on)
            addFlags(mask);
        else
            clearFlags(mask);
    }
    /// Interactive, visible, neither hidden nor ignoring input.
    bool takesPointerInput() const;
    /// The engine point of a touch's view location.
    static cocos2d::CCPoint touchPoint(const cocos2d::CCTouch& touch);
    static UiEventPoint eventPoint(const cocos2d::CCPoint& p, float value);
    /// The drag grab point rule of a press at p.
    void storeGrabPoint(const cocos2d::CCPoint& p);
    /// Asks the parent frame (if any) to lay out again.
    void relayoutParent();
    /// The widget draw: translation, decorations, children.
    void visitWidget();
    /// Points slot (a member of the derived widget) at target and files it in the target's
    /// back-list, so that slot becomes null when the target is destroyed. One such slot per
    /// widget; a derived destructor unlinks it with a null target.
    void linkOwnTarget(GUIWidget*& slot, GUIWidget* target);

    int m_order = 0;
    int m_eventId = 0;
    int m_x = 0;
    int m_y = 0;
    std::uint32_t m_alignment = kAlignDefault;
    int m_width = 0;
    int m_height = 0;
    int m_tooltipId = 0;
    float m_longPressTimer = 0.f;
    std::uint32_t m_flags = kDefaultFlags;
    std::string m_name;
    std::set<std::string> m_groups;
    std::string m_tutorialTag;
    GUIWidget* m_target = nullptr;
    GUIFrame* m_parentFrame = nullptr;
    std::map<int, std::shared_ptr<cocos2d::CCNode>> m_decorations;
    std::shared_ptr<cocos2d::CCRenderTexture> m_snapshot;
    std::map<int, std::string> m_eventSounds;
    std::map<int, std::string> m_eventEffects;
    cocos2d::CCPoint m_grabPoint;
    cocos2d::CCPoint m_lastMovePoint;
    cocos2d::ccColor3B m_color{255, 255, 255};
    std::uint8_t m_opacity = 255;
    std::list<DeferredAction> m_deferredActions;
    float m_hoverTime = 0.f;
    EventParams m_altParams;
    int m_hoverCursor = 0;

private:
    struct TargetLink;
    /// Puts the link of slot (this widget's, naming the target) in the target's back-list.
    void linkTarget(GUIWidget* target, GUIWidget** slot);
    /// Takes the link of slot out of the target's back-list.
    void unlinkTarget(GUIWidget* target, GUIWidget** slot);
    /// Where the link of slot stands in its target's back-list (a hint, checked before use).
    std::size_t& targetLinkIndex(GUIWidget** slot) { return slot == &m_target ? m_targetLinkAt : m_ownTargetLinkAt; }
    void deliverUiEvent(int code, const UiEventPoint& point);
    /// The follow-up of an opening, run from the next update: the sibling rules and the raise.
    void afterOpened();
    void applyEnginePosition();

    /// A target link: the sender and the pointer of the sender's that names this widget.
    struct TargetLink {
        GUIWidget* sender;
        GUIWidget** slot;
    };
    /// The widgets whose target this widget is, in no order; their links are cleared when it goes.
    std::vector<TargetLink> m_targetOf;
    /// The target a derived widget keeps outside the widget machinery (see linkOwnTarget).
    GUIWidget** m_ownTargetSlot = nullptr;
    /// The places of this widget's two links in their targets' back-lists, so that a link leaves
    /// a list of thousands (a map's markers all send to the map) without a search.
    std::size_t m_targetLinkAt = 0;
    std::size_t m_ownTargetLinkAt = 0;
};
