#pragma once
// The world map window "map" ("Карты"): tabs of the maps the player may see, the shown map's
// pictures on a draggable layer inside a clipping viewport, the area titles and the markers of
// the map, the player's and the current task's points, and beside the map a column of pages
// (events, pursuits, clan wars). A click on an area's title offers the teleport there. Made once
// by the main screen and opened as the module "map". Main thread only.

#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/CheckBox.h"
#include "gui/GUIWindow2.h"

class GUICaptureTheFlagIconsPad;
class GUICaptureTheFlagStatus;
class GUICatacombMap;
class GUIClanWarsPage;
class GUIEventFrame;
class GUIEventsPage;
class GUILabel;
class GUILazySprite;
class GUIListPanel;
class GUIPropertyPage;
class GUIPursuitPage;
class GUIShipAnimation;
class GUISimpleGear;
class GUISprite;
class GUISpriteButton;
class GUITabPanel;
class EventFiltersButton;
class PropertyBag;

class GUIMap : public GUIWindow2 {
public:
    using Layer = std::list<std::shared_ptr<GUIWidget>>;
    using CheckBox = Gui::Default::CheckBox;
    struct MapPageEntry {
        std::shared_ptr<GUIPropertyPage> page;
        std::shared_ptr<GUIWidget> tabButton;
    };

    // Ids of the map's controls and markers (node tags carry the area, house or page id).
    static constexpr int kAreaClickId = -107;
    static constexpr int kAllyClickId = -141;
    static constexpr int kProfessionAreaClickId = -177;
    static constexpr int kInstanceClickId = -184;
    static constexpr int kClanWarPointClickId = -204;
    static constexpr int kSidianClickId = -209;
    static constexpr int kChestClickId = -210;
    static constexpr int kPageTabId = -207;
    static constexpr int kAvailableBoxId = -74;
    static constexpr int kProfessionsBoxId = -138;
    static constexpr int kClanBoxId = -139;
    static constexpr int kInstancesBoxId = -185;
    static constexpr int kSidianBoxId = -208;
    static constexpr int kClanGeyserBoxId = -212;
    static constexpr int kOtherGeyserBoxId = -213;
    static constexpr int kChestsBoxId = -214;

    static constexpr int kPageEvents = 0;
    static constexpr int kPagePursuit = 1;
    static constexpr int kPageClanWars = 2;

    GUIMap();
    ~GUIMap() override;

    // ---- overrides ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    // ---- own virtual operation ----
    /// Rebuilds the rows of the events page from the player's calendar.
    virtual void rebuildEvents();

    // ---- maps and pages ----
    /// An unknown id changes nothing.
    void showMap(int mapId);
    void clearMap();
    /// An index in use changes nothing.
    void addPage(int index, const std::shared_ptr<GUIPropertyPage>& page);
    void removePage(int index);
    void selectPage(int index);
    void layoutViewport();
    void collapsePagesColumn();
    void expandPagesColumn();
    void updateBattlegroundMode();
    /// A sprite of the path, ignored by layout, added to the parent (the window when none).
    std::shared_ptr<GUISprite> addSprite(GUIFrame* parent, const std::string& path, float z);

    // ---- filters and their settings ----
    /// Reads the stored filter states; posts 390.
    void loadSettings();
    void saveSettings();
    void applyLevelFilter();
    void updateFarmInfo();
    bool isProfessionsChecked() const;
    bool isSidianChecked() const;
    bool isClanGeyserChecked() const;
    bool isOtherGeyserChecked() const;
    bool isClanChecked() const;
    /// The state of the box of a settings key without "_" ("available", "proffs", "instance",
    /// "chests", "naviFarm", "naviClanFarm", "naviPretenderFarm", "clan"), read by the user model;
    /// the clan box counts only while interactive; an unknown key is clear.
    bool isFilterChecked(const std::string& name) const;
    /// Sets the box of the key; an unknown key changes nothing.
    void setFilterChecked(const std::string& name, bool checked);

    // ---- markers ----
    void rebuildMarkers();
    void buildAreaMarkers(GUIFrame* layer);
    std::shared_ptr<GUILabel> createAreaLabel(const PropertyBag& area);
    std::shared_ptr<GUIFrame> createTeleportMarker(const PropertyBag& area);
    void buildClanWarPictures();
    void buildMapPictures();
    void buildInstanceMarkers();
    void buildChestMarkers();
    void buildClanMarkers();
    void buildProfessionMarkers();
    void buildSidianMarkers();
    bool isMinerProfession() const;
    /// A hidden swords frame (kinds 0 and 1 red, 2 white) added to the parent.
    std::shared_ptr<GUIFrame> createSwordsMarker(GUIFrame* parent, int kind);
    /// The sidian deposits' outer frames (their parts are in the three sidian layers).
    const Layer& getSidianFrames() const { return m_sidianFrames; }
    const Layer& getProfessionMarkers() const { return m_professionMarkers; }
    const Layer& getClanMarkers() const { return m_clanMarkers; }
    const Layer& getSidianMarkers() const { return m_sidianMarkers; }
    const Layer& getClanGeyserMarkers() const { return m_clanGeyserMarkers; }
    const Layer& getOtherGeyserMarkers() const { return m_otherGeyserMarkers; }
    void clearClanWarMarkers();
    void clearMapPictures();
    /// The area's point on the map layer; (0, 0) for an unknown area.
    std::pair<float, float> areaMapPosition(int areaId) const;
    /// The map the area lies on; 0 for an unknown area.
    int mapIdOfArea(int areaId) const;
    const PropertyBag* findPlayerMap() const;
    bool isSeaMapShown() const;
    void clearMarkers(Layer& list, GUIListPanel* panel);
    /// Empties the lists, their markers on the map layer leaving it in one pass.
    void clearMarkerLists(std::initializer_list<Layer*> lists);
    void setMarkersVisible(const Layer& list, bool visible);

    // ---- input and positions ----
    /// Kept as the main screen calls it: the positions of the points and the flags.
    void refreshMarks();
    bool placeAtArea(GUIWidget* marker, int areaId, bool visible, int dx, int dy, std::uint32_t alignment);
    void centreOnArea(int areaId);
    void showDestination();
    void selectEvent(const std::shared_ptr<GUIEventFrame>& row);
    void showEventFlags();
    void clearEventFlags();
    void openTeleportDialog(int areaId, const PropertyBag& extra);

    // ---- state, for the main screen and the tests ----
    const PropertyBag* getShownMap() const { return m_shownMap; }
    const PropertyBag* getPlayerMap() const { return m_playerMap; }
    bool isPlayerMapShown() const { return m_isPlayerMap; }
    float getMapScale() const { return m_mapScale; }
    bool isBackLoaded() const { return m_backLoaded; }
    bool isFrontLoaded() const { return m_frontLoaded; }
    int getCurrentPage() const { return m_currentPage; }
    const std::map<int, MapPageEntry>& getPages() const { return m_pages; }
    const std::map<int, std::vector<int>>& getInstanceInfos() const { return m_instanceInfos; }
    const std::shared_ptr<GUILazySprite>& getMapBack() const { return m_mapBack; }
    const std::shared_ptr<GUILazySprite>& getMapFront() const { return m_mapFront; }
    const std::shared_ptr<GUISprite>& getCurrentPoint() const { return m_currentPoint; }
    const std::shared_ptr<GUISprite>& getDestinationPoint() const { return m_destinationPoint; }
    const std::shared_ptr<GUIFrame>& getViewport() const { return m_viewport; }
    const std::shared_ptr<GUIFrame>& getMapLayer() const { return m_mapLayer; }
    const std::shared_ptr<GUIFrame>& getFilterContent() const { return m_filterContent; }
    const std::shared_ptr<GUIFrame>& getFilterPanel() const { return m_filterPanel; }
    const std::shared_ptr<GUIListPanel>& getFilterList() const { return m_filterList; }
    const std::shared_ptr<GUITabPanel>& getTabPanel() const { return m_tabPanel; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUIFrame>& getPagesColumn() const { return m_pagesColumn; }
    const std::shared_ptr<GUIFrame>& getPageList() const { return m_pageList; }
    const std::shared_ptr<EventFiltersButton>& getPageSelector() const { return m_pageSelector; }
    const std::shared_ptr<GUISpriteButton>& getFilterButton() const { return m_filterButton; }
    const std::shared_ptr<GUIEventsPage>& getEventsPage() const { return m_eventsPage; }
    const std::shared_ptr<GUIPursuitPage>& getPursuitPage() const { return m_pursuitPage; }
    const std::shared_ptr<GUIClanWarsPage>& getClanWarsPage() const { return m_clanWarsPage; }
    const std::shared_ptr<GUICatacombMap>& getCatacombMap() const { return m_catacombMap; }
    const std::shared_ptr<GUICaptureTheFlagIconsPad>& getFlagIconsPad() const { return m_flagIconsPad; }
    const std::shared_ptr<GUISimpleGear>& getLoadingGear() const { return m_loadingGear; }
    const std::shared_ptr<GUIShipAnimation>& getShipLayer() const { return m_shipLayer; }
    const std::shared_ptr<GUIEventFrame>& getSelectedEvent() const { return m_selectedEvent; }
    const std::shared_ptr<GUIFrame>& getInfoFrame() const { return m_infoFrame; }
    /// The filter boxes in the order of the fields: available, professions, instances, chests,
    /// sidian, clan geysers, other geysers, clan.
    std::vector<std::shared_ptr<CheckBox>> getFilterBoxes() const;
    const std::shared_ptr<CheckBox>& getClanCheck() const { return m_clanCheck; }
    bool isClanCheckedWhenWarStarted() const { return m_clanCheckedWhenWarStarted; }
    int getViewportWidth() const { return static_cast<int>(m_viewportWidth); }
    int getViewportHeight() const { return static_cast<int>(m_viewportHeight); }
    const Layer& getTeleportMarkers() const { return m_teleportMarkers; }
    const Layer& getAreaLabels() const { return m_areaLabels; }
    const Layer& getEventFrames() const { return m_eventFrames; }
    const Layer& getInstanceMarkers() const { return m_instanceMarkers; }
    const Layer& getChestMarkers() const { return m_chestMarkers; }
    const Layer& getClanWarMarkers() const { return m_clanWarMarkers; }
    const Layer& getMapPictures() const { return m_mapPictures; }
    const Layer& getEventFlags() const { return m_eventFlags; }

private:
    void createWidgets();
    void assembleLayout();
    void createPages();
    std::shared_ptr<GUIWidget> createPageTabButton(const std::string& icon, const std::string& title, int width);
    std::shared_ptr<CheckBox> makeFilterBox(const std::string& caption, int id);
    /// Replaces the clan box with one of the caption, checked as given.
    void remakeClanBox(const std::string& caption, bool checked);
    /// The six layer boxes besides the clan box.
    std::vector<std::shared_ptr<CheckBox>> layerBoxes() const;
    /// The title's and the teleport spot's places at the area's point (`areaMapPosition`).
    void placeAreaLabel(GUIWidget& label, const PropertyBag& area, const std::pair<float, float>& point);
    void placeTeleportMarker(GUIWidget& marker, const std::pair<float, float>& point);
    /// The point of the area record.
    std::pair<float, float> areaMapPosition(const PropertyBag& area) const;
    void onPictureLoaded(bool front);
    void showCatacombMap(bool fromShowMap);
    void onClanWarStarted();
    void onClanWarFinished();
    void showLayersAsBoxes();
    void showClanMarkersAsBox();
    void fillEventFrames();
    void subscribeOpen(bool on);
    void showAlliesPopup(GUIWidget* marker, int areaId);
    void showInstancePopup(GUIWidget* marker, int areaId);
    void placeViewportWidgets();
    void animatePoints(float dt);
    bool isPlayerInInstance() const;
    // Filters (GUIMapFilters.cpp).
    CheckBox* filterBoxOfKey(const std::string& key) const;
    /// The key as stored for the shown map: with a trailing "_" on the sea map.
    std::string settingsKey(const std::string& key) const;
    void toggleFilterPopup();
    void onFilterClicked(GUIWidget* sender, int id, const UiEventPoint& point);

    std::shared_ptr<GUILazySprite> m_mapBack;
    std::shared_ptr<GUILazySprite> m_mapFront;
    std::shared_ptr<GUISprite> m_currentPoint;
    std::shared_ptr<GUISprite> m_destinationPoint;
    std::shared_ptr<GUISprite> m_teleportPoint;
    std::shared_ptr<GUICatacombMap> m_catacombMap;
    std::shared_ptr<GUICaptureTheFlagIconsPad> m_flagIconsPad;
    std::shared_ptr<GUICaptureTheFlagStatus> m_flagStatus;
    bool m_backLoaded = false;
    bool m_frontLoaded = false;
    float m_mapScale = 1.f;
    std::shared_ptr<GUIListPanel> m_filterList;
    std::shared_ptr<GUIFrame> m_filterPanel;
    std::shared_ptr<GUIFrame> m_filterContent;
    std::shared_ptr<GUIFrame> m_body;
    std::shared_ptr<GUIFrame> m_viewport;
    std::shared_ptr<GUIFrame> m_mapLayer;
    std::shared_ptr<GUITabPanel> m_tabPanel;
    std::shared_ptr<GUIFrame> m_titlePanel;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUIFrame> m_pagesPanel;
    std::shared_ptr<GUIFrame> m_pagesColumn;
    std::shared_ptr<GUIFrame> m_pageList;
    std::shared_ptr<EventFiltersButton> m_pageSelector;
    int m_currentPage = 0;
    std::map<int, MapPageEntry> m_pages;
    std::shared_ptr<GUIEventsPage> m_eventsPage;
    std::shared_ptr<GUIPursuitPage> m_pursuitPage;
    std::shared_ptr<GUIClanWarsPage> m_clanWarsPage;
    std::shared_ptr<GUISpriteButton> m_filterButton;
    std::pair<float, float> m_pageSize{0.f, 0.f};
    std::shared_ptr<CheckBox> m_availableCheck;
    std::shared_ptr<CheckBox> m_professionsCheck;
    std::shared_ptr<CheckBox> m_instancesCheck;
    std::shared_ptr<CheckBox> m_chestsCheck;
    std::shared_ptr<CheckBox> m_sidianCheck;
    std::shared_ptr<CheckBox> m_clanGeyserCheck;
    std::shared_ptr<CheckBox> m_otherGeyserCheck;
    std::shared_ptr<CheckBox> m_clanCheck;
    Layer m_teleportMarkers;
    Layer m_areaLabels;
    std::string m_areaTooltip;  // the titles' and spots' tooltip as they were made
    Layer m_eventFrames;
    Layer m_professionMarkers;
    Layer m_clanMarkers;
    Layer m_instanceMarkers;
    Layer m_sidianMarkers;
    Layer m_clanGeyserMarkers;
    Layer m_otherGeyserMarkers;
    Layer m_sidianFrames;
    Layer m_chestMarkers;
    std::vector<int> m_chestAreas;  // the area of each chest frame
    std::string m_chestTooltip;     // the chest icons' tooltip as they were made
    Layer m_clanWarMarkers;
    Layer m_mapPictures;
    std::map<int, std::vector<int>> m_instanceInfos;
    std::string m_backPath;
    std::string m_frontPath;
    std::shared_ptr<GUIEventFrame> m_selectedEvent;
    Layer m_eventFlags;
    std::shared_ptr<GUIFrame> m_infoFrame;
    std::shared_ptr<GUILabel> m_infoCaption;
    std::shared_ptr<GUILabel> m_infoCount;
    std::shared_ptr<GUISimpleGear> m_loadingGear;
    const PropertyBag* m_shownMap = nullptr;
    const PropertyBag* m_playerMap = nullptr;
    bool m_isPlayerMap = true;
    std::shared_ptr<GUIShipAnimation> m_shipLayer;
    bool m_chestsDirty = false;
    bool m_clanCheckedWhenWarStarted = false;
    float m_destinationPhase = 0.f;
    float m_currentPhase = 0.f;
    float m_innerWidth = 0.f;
    float m_innerHeight = 0.f;
    float m_viewportWidth = 0.f;
    float m_viewportHeight = 0.f;

    int m_playerMapId = 0;  // m_playerMap's "id", kept for comparisons
    bool m_catacombSubscribed = false;
};
