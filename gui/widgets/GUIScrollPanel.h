#pragma once
// The base of panels that show a row or column of items larger than themselves: the player drags
// the items (released, they snap to the nearest item edge), clicks the two arrow buttons (one
// step, the first item's extent, per click) or turns the wheel; items cut by an edge of the inner
// area fade out toward it and are hidden once more than half of them is out. Content that fits is
// aligned in the panel and does not move. The main menu's button panel and the task list derive
// from it. Main thread only.

#include <deque>
#include <memory>

#include "gui/GUIFrame.h"

class GUISpriteButton;

class GUIScrollPanel : public GUIFrame {
public:
    explicit GUIScrollPanel(bool horizontal);
    ~GUIScrollPanel() override;

    void update(float dt) override;
    void setSize(int width, int height) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    // ---- own virtual operations ----
    virtual void updateFades();
    /// Fades or hides the item at the index by how far it sticks out of the inner area.
    virtual void updateFade(int index);
    virtual void addItem(const std::shared_ptr<GUIWidget>& item, int z, int order);
    /// Horizontal panels append the item, vertical ones put it below the earlier ones.
    virtual void addItem(const std::shared_ptr<GUIWidget>& item);
    virtual void removeItem(const std::shared_ptr<GUIWidget>& item);
    virtual void clearItems();

    std::shared_ptr<GUIWidget> getItemAt(int index) const;
    std::shared_ptr<GUIWidget> findItemByTag(int tag) const;
    int getItemCount() const;
    /// Pixels per second of the arrow, wheel and snapping moves.
    void setSpeed(float pixelsPerSecond) { m_speed = pixelsPerSecond; }
    float getSpeed() const { return m_speed; }
    /// An item centred by relayout while it is mostly out of view; -1 none.
    void setFocusIndex(int index);
    int getFocusIndex() const { return m_focusIndex; }
    /// The scrolled distance from the start; 0 while the content fits.
    int getOffset() const;
    void setOffset(int offset);
    void scrollToStart();
    void scrollToEnd();
    /// Starts a move of the content's coordinate (left or bottom edge) up or down by the amount.
    void moveIncreasing(int amount);
    void moveDecreasing(int amount);
    /// Hides the content while the inner area is empty, fits it, places the arrows.
    void relayout();
    /// Shows the content and keeps it covering the inner area (or aligned when it fits); false
    /// when a gap had to be closed.
    bool fitContent(bool keepFocus);
    /// The move after a release with the velocity (pixels per second, positive toward the end).
    void snapAfterRelease(float velocity);
    /// Hides an arrow while no content lies beyond its edge.
    void updateArrows();

    bool isHorizontal() const { return m_horizontal; }
    bool isMoving() const { return m_moveIncreasing || m_moveDecreasing; }
    bool isDragging() const { return m_dragging; }
    float getTargetCoord() const { return m_targetCoord; }
    float getStepSize() const { return m_stepSize; }
    float getReleaseVelocity() const { return m_releaseVelocity; }
    const std::deque<float>& getVelocitySamples() const { return m_velocitySamples; }
    std::shared_ptr<GUISpriteButton> getPrevButton() const { return m_prevButton; }
    std::shared_ptr<GUISpriteButton> getNextButton() const { return m_nextButton; }
    std::shared_ptr<GUIFrame> getContent() const { return m_content; }

protected:
    /// The content's left edge (horizontal) or bottom edge (vertical) in panel pixels.
    int getCoord() const;
    /// Places the content's coordinate, the other one unchanged.
    void setCoord(int coord);
    bool isContentLarger() const;
    void stopMove();

    std::shared_ptr<GUISpriteButton> m_prevButton;
    std::shared_ptr<GUISpriteButton> m_nextButton;
    std::shared_ptr<GUIFrame> m_content;
    float m_targetCoord = 0.f;
    bool m_moveDecreasing = false;
    bool m_moveIncreasing = false;
    float m_speed = 100.f;
    float m_stepSize = 0.f;
    int m_stepCount = 1;
    int m_focusIndex = -1;
    std::uint32_t m_align = kAlignCenterX | kAlignCenterY;
    bool m_horizontal;
    bool m_dragging = false;
    float m_lastOffset = 0.f;
    float m_sampleTime = 0.f;
    float m_sampleInterval = 0.05f;
    float m_releaseVelocity = 0.f;
    float m_maxVelocity = 400.f;
    std::deque<float> m_velocitySamples;

private:
    void takeStepSize(const GUIWidget& item);
};
