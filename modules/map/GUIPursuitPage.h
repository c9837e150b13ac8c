#pragma once
// The world map's pursuit page: the players the player tracks (their line, the user menu, the
// time left and where they are) and the mark items of the bag with their time left. Every row
// links to the pursuit help page; the time texts are refreshed once a second while shown.

#include <functional>
#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "records/ItemRecords.h"

class GUILabel;
class GUIListPanel;
class GUIMap;
class GUISpriteButton;

/// One tracked player (kind 1) or one mark item (kind 0).
class GUIPursuitItem : public GUIFrame {
public:
    explicit GUIPursuitItem(const ItemData& item);
    explicit GUIPursuitItem(const PropertyBag& tracking);
    ~GUIPursuitItem() override;

    /// Rebuilds a tracking row from the record.
    void setTracking(const PropertyBag& tracking);
    /// The time text, at most once a second while the row is shown.
    void update(float dt) override;
    /// Swaps the background ("panel11" while selected, "panel10" otherwise); the toolkit's own
    /// selected flag stays as it is.
    void setSelected(bool on) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getPursuitKind() const { return m_pursuitKind; }
    bool isPursuitSelected() const { return m_pursuitSelected; }
    /// The tracking record (empty for a mark item row).
    const PropertyBag& getRecord() const { return m_tracking; }
    const ItemData& getMarkItem() const { return m_markItem; }
    /// The tracked player's nick; empty for a mark item row.
    std::string getTargetNick() const;
    const std::shared_ptr<GUILabel>& getTimeLabel() const { return m_timeLabel; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getLocationLabel() const { return m_locationLabel; }
    const std::shared_ptr<GUIWidget>& getDetailsButton() const { return m_detailsButton; }
    const std::shared_ptr<GUISpriteButton>& getTargetInfoButton() const { return m_targetInfoButton; }
    const std::string& getBackground() const { return m_background; }
    /// How often the time text was rebuilt by update.
    int getTimeRefreshes() const { return m_timeRefreshes; }

    /// "До окончания: " and the time from now to the end time (server seconds).
    static std::string timeText(double endTime);

private:
    double endTime() const;

    int m_pursuitKind = 0;
    double m_refreshTimer = 1.0;
    ItemData m_markItem;
    std::shared_ptr<GUILabel> m_timeLabel;
    std::shared_ptr<GUIWidget> m_detailsButton;
    PropertyBag m_tracking;
    std::shared_ptr<GUISpriteButton> m_targetInfoButton;
    bool m_pursuitSelected = false;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_locationLabel;
    std::string m_background;
    int m_timeRefreshes = 0;
};

/// The tracked players and mark items. Not filled before its first event. The events that call
/// for a rebuild mark it; the marked rebuild runs once, at the next frame the page is shown.
class GUIPursuitPage : public GUIPropertyPage {
public:
    GUIPursuitPage(const std::string& icon, const std::string& title, GUIMap* map, float width, float height);
    ~GUIPursuitPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The trackings by end time, then the bag's mark items by expiry.
    void rebuild();
    /// Runs the marked rebuild while the page is shown.
    void update(float dt) override;
    void onPageShown() override;
    /// A rebuild waits for the next frame the page is shown.
    bool isRebuildPending() const { return m_rebuildPending; }
    /// The page and its list take the height.
    void setPageHeight(int height) override;

    GUIMap* getMap() const { return m_pursuitMap; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_pursuitList; }
    const std::string& getPageTitle() const { return m_pageTitle; }

private:
    /// The first pursuit row matching, or null.
    std::shared_ptr<GUIPursuitItem> findRow(const std::function<bool(const GUIPursuitItem&)>& match) const;

    /// The page and every frame above it are visible.
    bool isShownInTree() const;

    std::shared_ptr<GUIListPanel> m_pursuitList;
    GUIMap* m_pursuitMap;
    std::string m_pageTitle;
    bool m_rebuildPending = false;
};
