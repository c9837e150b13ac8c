#pragma once
// The pages of the world map's side column and their rows: the events page with its event rows,
// and the page selector that shows the open page's icon and title.

#include <list>
#include <memory>
#include <set>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "modules/map/GUIClanWarsPage.h"
#include "modules/map/GUIPursuitPage.h"

class EventGroup;
class GUILabel;
class GUILazySprite;
class GUIListPanel;

/// A page with one scrolling list of rows.
class GUIMapListPage : public GUIPropertyPage {
public:
    GUIMapListPage(const std::string& icon, const std::string& title, int width, int height);
    ~GUIMapListPage() override;

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }

private:
    std::shared_ptr<GUIListPanel> m_list;
};

/// The game events of the player's calendar.
class GUIEventsPage : public GUIMapListPage {
public:
    GUIEventsPage(const std::string& icon, const std::string& title, int width, int height);
    ~GUIEventsPage() override;
    /// The page and its list take the height.
    void setPageHeight(int height) override;
    const std::string& getPageTitle() const { return m_pageTitle; }

private:
    std::string m_pageTitle;
};

/// "Уровни: " and the group's bounds ("10-20", "с 10", "до 20", "все"); a bound of 0 is none.
std::string formatEventGroupLevels(const EventGroup& group);

/// One calendar event: its group's title, levels and status, "Подробнее", and the areas where it
/// takes place.
class GUIEventFrame : public GUIFrame {
public:
    GUIEventFrame();
    ~GUIEventFrame() override;
    /// The row of the calendar entry: its group id (field 0) and the areas of "areas" (field 3).
    static std::shared_ptr<GUIEventFrame> create(GUIWidget* target, const PropertyBag& entry);

    /// Fills the texts once from the entry and its group; an unknown group keeps the placeholders.
    void setCalendarItem(const PropertyBag& entry);
    /// No group, or the player's level within its bounds (a bound of 0 is none).
    bool fitsPlayerLevel() const;
    /// Swaps the background: "panel11" while selected, "panel10" otherwise.
    void setSelected(bool on) override;
    /// "Подробнее" opens the group's page.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The level lies within the group's bounds; a bound of 0 is no bound.
    static bool levelFits(const EventGroup& group, int level);

    int getEventId() const { return m_eventGroupId; }
    const std::set<int>& getAreaIds() const { return m_areaIds; }
    void setAreaIds(std::set<int> ids) { m_areaIds = std::move(ids); }
    bool isEventSelected() const { return m_eventSelected; }
    bool isEventActive() const { return m_eventActive; }
    /// The event's group, as the table holds it now (its id is kept: the table may be stored
    /// again while the row shows); null before a row is set or for an unknown group.
    const EventGroup* getEventGroup() const;
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_eventTitle; }
    const std::shared_ptr<GUILabel>& getLevelsLabel() const { return m_eventLevels; }
    const std::shared_ptr<GUILabel>& getStatusLabel() const { return m_eventStatus; }
    const std::shared_ptr<GUIWidget>& getDetailsButton() const { return m_detailsButton; }
    /// The background tileset shown ("static/data/gui/panels/panel10" or "panel11").
    const std::string& getBackground() const { return m_background; }

private:
    std::shared_ptr<GUILabel> m_eventTitle;
    std::shared_ptr<GUILabel> m_eventLevels;
    std::shared_ptr<GUILabel> m_eventStatus;
    std::shared_ptr<GUIWidget> m_detailsButton;
    int m_eventGroupId = 0;
    std::set<int> m_areaIds;
    bool m_eventSelected = false;
    bool m_eventActive = false;
    bool m_eventGroupSet = false;
    std::string m_background;
};

/// The page selector: the open page's icon and title, highlighted while selected or pressed.
class EventFiltersButton : public GUIFrame {
public:
    explicit EventFiltersButton(int width);
    ~EventFiltersButton() override;
    static std::shared_ptr<EventFiltersButton> create(int width);

    void setIcon(const std::string& path);
    void setCaption(const std::string& text);
    void setSelected(bool on) override;
    void setPressed(bool on) override;

    const std::shared_ptr<GUILazySprite>& getIcon() const { return m_icon; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }

private:
    void showHighlight();

    std::shared_ptr<GUILazySprite> m_icon;
    std::shared_ptr<GUILabel> m_caption;
};
