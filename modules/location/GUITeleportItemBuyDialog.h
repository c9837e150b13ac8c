#pragma once
// The window "teleportItemBuyDialog" ("Перемещение"): why the player cannot walk, and either a
// paid teleport (with the teleport item) or the purchase of the teleport item followed by the
// teleport.

#include <list>
#include <memory>

#include "gui/GUIWindow2.h"

class GUIFrame;
class GUIItemCell;
class GUILabel;

class GUITeleportItemBuyDialog : public GUIWindow2 {
public:
    GUITeleportItemBuyDialog();
    ~GUITeleportItemBuyDialog() override;

    /// Fills and opens the window. Teleport mode: the id is an area; otherwise an area link (an
    /// unknown one leaves the window reset and closed).
    void setup(int id, int teleportMode, int hasItem, int bagOverloaded, int staminaShort);
    /// Removes the content, drops the widgets and stops listening for purchases.
    void reset();

    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// The message of the mode and the flags (the second sentence in link mode with the item).
    static std::string message(bool teleportMode, bool hasItem, bool bagOverloaded, bool staminaShort,
                               bool blockingItem);

    int getCost() const { return m_cost; }
    int getItemPrice() const { return m_itemPrice; }
    const std::shared_ptr<GUIFrame>& getMainButton() const { return m_mainButton; }
    const std::shared_ptr<GUIFrame>& getCancelButton() const { return m_cancelButton; }
    const std::shared_ptr<GUIItemCell>& getItemCell() const { return m_itemCell; }
    const std::shared_ptr<GUILabel>& getMessageLabel() const { return m_messageLabel; }

private:
    /// The teleport with the item: the money alert, or the request and the module closes.
    void teleportWithItem();

    int m_areaId = 0;
    int m_linkId = 0;
    int m_cost = 0;
    int m_itemPrice = 0;
    int m_offerId = 0;
    std::list<int> m_route;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIFrame> m_mainButton;
    std::shared_ptr<GUIFrame> m_cancelButton;
    std::shared_ptr<GUIItemCell> m_itemCell;
    std::shared_ptr<GUILabel> m_messageLabel;
    bool m_teleportMode = true;
    bool m_bagOverloaded = false;
    bool m_noStamina = false;
    bool m_hasItem = false;
    bool m_listening = false;
};
