#pragma once
// Popups: small panels opened beside the widget the player touched, with an arrow pointing at
// it. One manager (the main screen's layer above its other children) holds them; a request for
// the same anchor and kind as an open popup closes it instead (toggle). A popup opened from
// inside another becomes its child and closes with it. Bus event 374 closes popups by kind; post
// it only through closePopups. Main thread only.

#include <functional>
#include <list>
#include <memory>

#include "engine/base/CCGeometry.h"
#include "gui/GUIFrame.h"

class GUISprite;

namespace Gui {

/// The kind of a popup; 0 is never a kind (in bus event 374 it means every kind).
enum PopupType : int {
    kPopupAll = 0,
    kPopupHeroSlot = 1,
    kPopupMapA = 2,
    kPopupMapB = 3,
    kPopupMapC = 4,
    kPopupTaskGoalInfo = 5,
    kPopupMentorsRequest = 6,
    kPopupRaidRequest = 7,
    kPopupClanChestA = 8,
    kPopupMapD = 9,
    kPopupChatA = 10,
    kPopupChatB = 11,
    kPopupChatC = 12,
    kPopupChatD = 13,
    kPopupFightListItem = 14,
    kPopupClanRole = 16,
    kPopupUserMenu = 17,
    kPopupTaskContent = 18,
    kPopupClanChestB = 19,
    kPopupClanChestC = 20,
    kPopupAchievementInfo = 21,
};

/// Closes the open popups of the kind (kPopupAll: every popup): posts bus event 374 {"type"}.
void closePopups(PopupType type);
/// Closes the open popups of the listed kinds: posts bus event 374 {"types"}.
void closePopups(const std::list<PopupType>& types);

}  // namespace Gui

/// What to show, where, and how.
struct PopupRequest {
    PopupRequest(Gui::PopupType kind, std::shared_ptr<GUIWidget> content, std::shared_ptr<GUIWidget> anchor)
        : kind(kind), content(std::move(content)), anchor(std::move(anchor)) {}

    Gui::PopupType kind;
    std::shared_ptr<GUIWidget> content;
    std::shared_ptr<GUIWidget> anchor;
    /// The rectangle the popup must fit in; empty: the main screen.
    std::shared_ptr<GUIWidget> area;
    /// The anchor counts as the point at its centre.
    bool pointAnchor = false;
    /// The content is centred on this widget when it fits.
    std::shared_ptr<GUIWidget> alignTarget;
    /// Sides to try first (0 centred, 1 right, 2 left, 3 above, 4 below).
    std::list<int> preferredSides;
    std::function<void()> onCloseAction;
    /// Widgets that count as part of the popup for the outside-touch test.
    std::list<std::shared_ptr<GUIWidget>> extraHitWidgets;
    bool showLoading = false;
    bool releaseTextInput = false;
};

namespace Gui {

class Popup : public GUIFrame {
public:
    Popup();
    ~Popup() override;

    static std::shared_ptr<Popup> create();

    /// Fills the popup from the request, places it and opens it; always true.
    bool setup(const PopupRequest& request);
    /// Runs the close action once, takes the content and the loading panel out, resets the rest.
    void clear();
    void removeLoadingPanel();
    /// The point (world coordinates) is on the popup, its anchor or an extra hit widget.
    bool containsPoint(const cocos2d::CCPoint& point);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;

    PopupType getKind() const { return m_kind; }
    std::shared_ptr<GUIWidget> getAnchor() const { return m_anchor; }
    std::shared_ptr<GUIWidget> getContent() const { return m_content; }
    std::shared_ptr<Popup> getChildPopup() const { return m_childPopup; }
    void setChildPopup(std::shared_ptr<Popup> child) { m_childPopup = std::move(child); }
    int getSide() const { return m_side; }
    int getAlignment() const { return m_alignment; }
    std::shared_ptr<GUISprite> getHorizontalArrow() const { return m_horizontalArrow; }
    std::shared_ptr<GUISprite> getVerticalArrow() const { return m_verticalArrow; }
    std::shared_ptr<GUIFrame> getLoadingPanel() const { return m_loadingPanel; }

    /// Whether the content fits on side s with alignment a (the integer rule of the placement).
    bool fitsSide(int side, int alignment) const;
    /// Chooses the side and places the popup again for the content's present size: for content
    /// that reaches its size only after opening (a menu filled from a server answer).
    void updatePlacement();

private:
    void chooseSide();
    void place();

    PopupType m_kind = kPopupAll;
    std::shared_ptr<GUIWidget> m_anchor;
    std::shared_ptr<GUIWidget> m_content;
    std::shared_ptr<Popup> m_childPopup;
    /// Held weakly: the area is usually the main screen, which owns the popup through its manager.
    std::weak_ptr<GUIWidget> m_area;
    std::shared_ptr<GUIWidget> m_alignTarget;
    std::shared_ptr<GUISprite> m_horizontalArrow;
    std::shared_ptr<GUISprite> m_verticalArrow;
    cocos2d::CCPoint m_anchorLow;
    cocos2d::CCPoint m_anchorHigh;
    cocos2d::CCPoint m_anchorCentre;
    int m_side = 0;
    int m_alignment = 0;
    std::list<int> m_preferredSides;
    bool m_pointAnchor = false;
    std::list<std::shared_ptr<GUIWidget>> m_extraHitWidgets;
    std::function<void()> m_onCloseAction;
    std::shared_ptr<GUIFrame> m_loadingPanel;
};

}  // namespace Gui

/// The layer of popups; its children are the popups.
class GUIPopupManager : public GUIFrame {
public:
    GUIPopupManager();
    ~GUIPopupManager() override;

    static std::shared_ptr<GUIPopupManager> create();

    /// The kinds the manager may show (the main screen's popup catalogue); a request of another
    /// kind is refused. Unset: every kind.
    using KindCheck = std::function<bool(Gui::PopupType kind)>;
    void setKnownKinds(KindCheck known) { m_known = std::move(known); }

    /// True when a popup was opened, false when the request closed an open popup or its kind is
    /// not one the manager may show (an error in the log, nothing opens).
    bool togglePopup(const PopupRequest& request);
    /// The widget itself when it is a popup, else the nearest engine parent that is one; null
    /// when a parent that is not a widget comes first.
    static Gui::Popup* findPopupOf(GUIWidget* widget);
    /// Whether an open popup contains the point (world coordinates).
    bool anyOpenPopupContains(const cocos2d::CCPoint& point);
    bool hasOpenPopup() const;

private:
    KindCheck m_known;
};
