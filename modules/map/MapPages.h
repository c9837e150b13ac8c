#pragma once
// The pages of the world map's side column and their rows: the events page with its event rows,
// the pursuit page with its rows, the clan-wars page with its rows, and the page selector that
// shows the open page's icon and title. Least forms: they keep what the map reads of them.

#include <list>
#include <memory>
#include <set>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"
#include "gui/widgets/GUIPropertyPage.h"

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
    GUIEventsPage(const std::string& icon, const std::string& title, int width, int height)
        : GUIMapListPage(icon, title, width, height) {}
};

/// One calendar event: its id and the areas where it takes place.
class GUIEventFrame : public GUIFrame {
public:
    /// The row of the calendar entry: its id (field 0) and the areas of "areas" (field 3).
    static std::shared_ptr<GUIEventFrame> create(GUIWidget* target, const PropertyBag& entry);

    void setSelected(bool on) override;

    /// The level lies within the group's bounds; a bound of 0 is no bound.
    static bool levelFits(const EventGroup& group, int level);

    int getEventId() const { return m_eventId; }
    const std::set<int>& getAreaIds() const { return m_areaIds; }
    void setAreaIds(std::set<int> ids) { m_areaIds = std::move(ids); }

private:
    int m_eventId = 0;
    std::set<int> m_areaIds;
};

/// The page selector: the open page's icon and title.
class EventFiltersButton : public GUIFrame {
public:
    explicit EventFiltersButton(int width);
    ~EventFiltersButton() override;
    static std::shared_ptr<EventFiltersButton> create(int width);

    void setIcon(const std::string& path);
    void setCaption(const std::string& text);

    const std::shared_ptr<GUILazySprite>& getIcon() const { return m_icon; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }

private:
    std::shared_ptr<GUILazySprite> m_icon;
    std::shared_ptr<GUILabel> m_caption;
};

/// One pursued player or mark item: record field 0 the player record id, 2 the area, 4 whether
/// the row can be chosen.
class GUIPursuitItem : public GUIFrame {
public:
    explicit GUIPursuitItem(const PropertyBag& record) : m_record(record) {}
    const PropertyBag& getRecord() const { return m_record; }

private:
    PropertyBag m_record;
};

class GUIMap;

/// The tracked players and mark items.
class GUIPursuitPage : public GUIMapListPage {
public:
    GUIPursuitPage(const std::string& icon, const std::string& title, GUIMap* map, int width, int height)
        : GUIMapListPage(icon, title, width, height), m_map(map) {}
    GUIMap* getMap() const { return m_map; }

private:
    GUIMap* m_map;
};

/// One contested farm point of the running clan war.
class GUIClanWarsItem : public GUIFrame {
public:
    void updateActionCaption() { ++m_captionUpdates; }
    int getCaptionUpdates() const { return m_captionUpdates; }

private:
    int m_captionUpdates = 0;
};

/// The contested farm points of the running clan war.
class GUIClanWarsPage : public GUIMapListPage {
public:
    GUIClanWarsPage(const std::string& icon, const std::string& title, int width, int height)
        : GUIMapListPage(icon, title, width, height) {}
};
