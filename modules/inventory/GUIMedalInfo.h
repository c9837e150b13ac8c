#pragma once
// The medal and gift card "medalInfoWindow": the picture, the title in its quality's colour, the
// body of a simple cell (the medal's state, reward, description, note, skills, price, expiry,
// sender and points) and, for a gift, the buttons that drop it, answer it with a gift and link it
// into the chat input. The main screen makes one and fills it anew for every opening. Main thread
// only.

#include <memory>
#include <string>

#include "core/events/EventParams.h"
#include "gui/GUIWindow2.h"

class GUIFrame;
class GUILazySprite;

class GUIMedalInfo : public GUIWindow2 {
public:
    enum ButtonKind : int { Green = 0, Yellow = 1, Red = 2 };
    /// The drop question's "Да": the main screen hands it back to the card (confirmDropGift).
    static constexpr int kConfirmDropEvent = -195;

    GUIMedalInfo();
    ~GUIMedalInfo() override;

    void init() override;
    void setSize(int width, int height) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Fills the card from the bag (see the keys in the source), centres and opens it.
    void fill(const EventParams& params);
    /// Empties the card: no bag, no title or picture, no body or buttons.
    void reset();
    /// One gift action button in the bar, its clicks reaching the card with the event id.
    void addButton(const std::string& text, int eventId, const std::string& iconPath, int kind);
    /// Sends "dropGift" for the bag's "dropGift" and closes; nothing when it is 0.
    void confirmDropGift();

    const EventParams& getParams() const { return m_params; }
    const std::shared_ptr<GUILazySprite>& getIcon() const { return m_icon; }
    const std::shared_ptr<GUIFrame>& getBodyFrame() const { return m_bodyFrame; }
    const std::shared_ptr<GUIFrame>& getGiftButtonBar() const { return m_giftButtonBar; }

private:
    void centre();

    std::shared_ptr<GUILazySprite> m_icon;
    std::shared_ptr<GUIFrame> m_bodyFrame;
    std::shared_ptr<GUIFrame> m_giftButtonBar;
    EventParams m_params;
};
