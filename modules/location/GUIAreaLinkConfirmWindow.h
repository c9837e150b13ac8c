#pragma once
// The window "linkConfirmWindow": a character's picture beside a yellow panel with a confirmation
// text on a dark translucent backdrop, and "Продолжить", which runs the confirmed area link (without
// asking again) or sends the confirmed server action.

#include <memory>
#include <string>

#include "gui/GUIWindow2.h"

class GUIFrame;
class GUILazySprite;
class PropertyBag;

class GUIAreaLinkConfirmWindow : public GUIWindow2 {
public:
    GUIAreaLinkConfirmWindow();
    ~GUIAreaLinkConfirmWindow() override;

    /// Fills and opens the window for the link and the action record (field 1 the action token,
    /// field 3 the confirmation id; the link's own confirmation wins). Without a confirmation or its
    /// character the window stays closed and empty.
    void setup(int linkId, const PropertyBag& action);
    /// Removes the content and drops the button.
    void clear();

    void draw() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getLinkId() const { return m_linkId; }
    const std::string& getActionToken() const { return m_actionToken; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIFrame>& getContinueButton() const { return m_continueButton; }
    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }

private:
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIFrame> m_continueButton;
    std::shared_ptr<GUILazySprite> m_picture;
    int m_linkId = 0;
    std::string m_actionToken;
};
