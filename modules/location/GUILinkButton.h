#pragma once
// One entry of the links panel: an area link, the clan-hall entry, a ship or a ship invitation.
// A tileset face in the kind's style, an icon, the title as rich text and a follow pointer on the
// left that fades out against the list's clip edges. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class ActionPointer;
class GUICustomRichTextView;
class GUISprite;

class GUILinkButton : public GUIFrame {
public:
    /// The width is the list's item width.
    explicit GUILinkButton(int width);
    ~GUILinkButton() override;

    void init() override;
    /// Fills the button for one entry: the tag is an area link id, the clan-hall area id, or 0
    /// for a ship entry (set the ship key first).
    void setup(int tag, const std::string& kind);
    /// Shows the pointer with the mark's icon; returns the icon path (empty: a plain pointer).
    std::string showMark(const std::string& markName);
    /// Hides the pointer and clears its icon.
    void clearMark();

    void update(float dt) override;
    void visitChildren() override;
    void setHovered(bool on) override;
    void setPressed(bool on) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// Pressed or hovered shows the light face, otherwise the dark one.
    void refreshDecoration();

    const std::string& getKind() const { return m_kind; }
    const std::string& getShipKey() const { return m_shipKey; }
    void setShipKey(const std::string& key) { m_shipKey = key; }
    void setOnHover(std::function<void(bool)> onHover) { m_onHover = std::move(onHover); }
    const std::string& getStyle() const { return m_style; }
    const cocos2d::ccColor3B& getTextColor() const { return m_textColor; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getIconPath() const { return m_iconPath; }
    bool isBlinking() const { return m_blinking; }
    const std::shared_ptr<GUISprite>& getIcon() const { return m_icon; }
    const std::shared_ptr<ActionPointer>& getPointer() const { return m_pointer; }
    const std::shared_ptr<GUICustomRichTextView>& getLabel() const { return m_label; }

private:
    int m_width;
    std::string m_kind;
    std::string m_shipKey;
    std::string m_style;
    cocos2d::ccColor3B m_textColor{0, 0, 0};
    std::string m_title;
    std::string m_iconPath;
    std::shared_ptr<GUISprite> m_icon;
    std::shared_ptr<GUICustomRichTextView> m_label;
    std::shared_ptr<ActionPointer> m_pointer;
    bool m_blinking = false;
    float m_blinkTime = 0.f;
    float m_blinkPeriod = 1.f;
    bool m_blinkDimming = false;
    std::function<void(bool)> m_onHover;
};
