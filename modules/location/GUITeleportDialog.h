#pragma once
// The teleport dialog "teleportDialog": a target location's picture and title with a pay button
// for a teleport there, or, for a player standing in the player's own location, the attack on
// that player. Also the teleport rules both teleport dialogs share.

#include <list>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUIBatchSprite;
class GUICustomRichTextView;
class GUILabel;
class GUILazySprite;
class PropertyBag;
class UserVO;

namespace Teleport {
/// The cheapest route's cost from the player's location to the area, filling the route with area
/// link ids, with the player's "teleportCostMult" percentage when it is above 0.
int routeCost(const UserVO& user, int areaId, std::list<int>& route);
/// The bag holds the teleport item (settings field 26) with a positive count in "bag".
bool hasTeleportItem(const UserVO& user);
/// The bag holds an item whose template is a key of the settings' field 36.
bool hasTeleportBlockingItem(const UserVO& user);
}  // namespace Teleport

class GUITeleportDialog : public GUIFrame {
public:
    GUITeleportDialog();
    ~GUITeleportDialog() override;

    /// Fills and shows the dialog for the area, the farm point and the player record (field 2 a
    /// nick; empty: no player). A target without an area record, or a player who cannot be
    /// attacked in the player's own location, leaves it closed.
    void open(int areaId, int farmPointId, const PropertyBag& user, int closePopups, int flag);
    using GUIFrame::open;

    /// The pay button's action.
    void pay();
    /// "ЗАПЛАТИТЬ {MONEY cost}\nЗА ПЕРЕМЕЩЕНИЕ".
    void setPayText();

    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Whether a touch outside the dialog closes it (true after construction and on opening).
    bool isDismissible() const { return m_dismissible; }
    void setDismissible(bool on) { m_dismissible = on; }

    int getCost() const { return m_cost; }
    const std::list<int>& getRoute() const { return m_route; }
    const std::shared_ptr<GUIFrame>& getPayButton() const { return m_payButton; }
    const std::shared_ptr<GUICustomRichTextView>& getPayText() const { return m_payText; }
    const std::shared_ptr<GUIFrame>& getAttackButton() const { return m_attackButton; }
    const std::shared_ptr<GUILabel>& getAttackLabel() const { return m_attackLabel; }
    const std::shared_ptr<GUILabel>& getAreaTitle() const { return m_areaTitle; }
    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }

private:
    void build();
    void clear();

    std::shared_ptr<GUIBatchSprite> m_background;
    std::shared_ptr<GUIFrame> m_payButton;
    std::shared_ptr<GUICustomRichTextView> m_payText;
    std::shared_ptr<GUIFrame> m_attackButton;
    std::shared_ptr<GUILabel> m_attackLabel;
    std::shared_ptr<GUILazySprite> m_picture;
    std::shared_ptr<GUILabel> m_areaTitle;
    int m_fromAreaId = 0;
    int m_areaId = 0;
    int m_playerKind = 0;
    int m_farmPointId = 0;
    int m_cost = 0;
    std::list<int> m_route;
    std::string m_targetNick;
    bool m_closePopups = false;
    [[maybe_unused]] bool m_flag = false;
    bool m_dismissible = true;
};
