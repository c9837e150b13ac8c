/*
 * Runs the world map window: a tab strip of maps, a draggable layer of pictures and markers, and a
 * side column of switchable pages. The constructor builds the widget tree once; onOpen() picks the
 * maps to offer and hands the player's own to showMap(). That clears the old map and starts
 * loading two pictures, whose completion events arrive in onEvent() and lead to onPictureLoaded(),
 * where the markers are built. Catacomb maps skip the pictures and are drawn by their own widget.
 * Later bus events rebuild single marker layers, mostly gated by m_backLoaded, and then restore
 * visibility from the filter boxes.
 */
#include "modules/map/GUIMap.h"
#include "modules/map/MapRecordFields.h"

#include <algorithm>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/map/GUICaptureTheFlagStatus.h"
#include "modules/map/GUIMapLayer.h"
#include "modules/map/MapPages.h"
#include "modules/map/MapWidgets.h"
#include "modules/map/ShipMarkers.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;
using namespace MapFields;

namespace {


// In unscaled units: use sites pass it through S(). The same width serves the page column, the
// page selector and the filter boxes, so they line up.
constexpr float kPagesWidth = 520.f;

const char* const kPanel10 = "static/data/gui/panels/panel10";
const char* const kTabTitle = "static/data/gui/tilesets/tabpanel/big_tab_title";

// Listened to from constructor to destructor, so these are handled while the window is closed too.
// A clan war, for example, can add its page before the map is opened.
const int kLifeEvents[] = {BusEvent::kAreaChanged,        BusEvent::kCalendarChanged,    BusEvent::kClanMemberChanged,
                           BusEvent::kClanMemberRemoved,  BusEvent::kClanMemberOnline,   BusEvent::kClanMemberOffline,
                           BusEvent::kClanMemberUpdated,  BusEvent::kClanLeft,           BusEvent::kClanWarStarted,
                           BusEvent::kClanWarFinished,    BusEvent::kLocationStatusChanged, BusEvent::kAttrsChanged};
// Listened to between onOpen() and onClose(). They concern marker layers, which clearMap() empties
// on closing.
const int kOpenEvents[] = {BusEvent::kBagItemsChanged,   BusEvent::kBagItemChanged,     BusEvent::kBagItemDropped,
                           BusEvent::kHousesChanging,    BusEvent::kAreaFarmPointChanged, BusEvent::kFarmPointChanged,
                           BusEvent::kActiveFarmProfChanged, BusEvent::kFarmPointsChanged};

// Null when there is no world and also when the world has no user yet. A non-null result therefore
// proves that World::getInstance() is non-null as well, which isPlayerInInstance() relies on.
UserVO* player() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

// A tileset that cannot be created leaves a plain frame without decoration, not a null result.
std::shared_ptr<GUIFrame> panelFrame(const std::string& tileset) {
    auto frame = GUIFrame::createAutoSized();
    if (auto face = Tileset::create(0, tileset, 8)) frame->addDecoration(face);
    return frame;
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

GUIMap::GUIMap() : GUIWindow2("map", 2, 0) {
    setHelpVisible(true);
    fitToScreen(1.5f);
    setRaiseOnActivate(true);
    setExclusive(true);
    setEventSound(BusEvent::kWindowOpened, "map");
    setTitle(localize("Карты"), 1);
    setSubtitle(localize("Карты"));
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignTop | kAlignCenterX);

    // The order matters: assembleLayout() parents the widgets made here, and createPages()
    // measures the tab strip and title panel to size the pages.
    createWidgets();
    assembleLayout();
    createPages();

    // The three points are children of the map layer, so they move with it when the map is
    // dragged.
    m_currentPoint = addSprite(m_mapLayer.get(), "static/data/gui/map/currentPoint.png", 3.f);
    m_destinationPoint = addSprite(m_mapLayer.get(), "static/data/gui/map/destinationPoint.png", 3.f);
    m_teleportPoint = addSprite(m_mapLayer.get(), "static/data/gui/map/teleportPoint.png", 3.f);
    m_destinationPoint->setScreenScale(1.5f);
    m_currentPoint->setVisible(false);
    m_destinationPoint->setVisible(false);
    m_teleportPoint->setVisible(false);
    m_currentPoint->setIgnoreInput(false);
    m_currentPoint->setAltText(localize("Текущее местоположение"), true);

    // These registrations are paired with the removals in the destructor, which walks the same
    // array.
    Model* model = Model::getInstance();
    for (int id : kLifeEvents) model->addListener(id, this);
}

// Also covers destruction of a window that is still open: the open-time events and the catacomb
// listener are dropped here too, so the bus keeps no pointer to a dead window.
GUIMap::~GUIMap() {
    Model* model = Model::getInstance();
    for (int id : kLifeEvents) model->removeListener(id, this);
    subscribeOpen(false);
    if (m_catacombSubscribed) model->removeListener(BusEvent::kActiveEventsChanged, this);
    if (m_mapBack) m_mapBack->removeListener(GUISprite::kImageChangedEvent, this);
    if (m_mapFront) m_mapFront->removeListener(GUISprite::kImageChangedEvent, this);
}

// The caption is the untranslated text; localize() runs here. The id identifies the box to this
// window as its target, and the width is fixed so that all boxes form an even column.
std::shared_ptr<GUIMap::CheckBox> GUIMap::makeFilterBox(const std::string& caption, int id) {
    auto box = Gui::Default::createYellowCheckBoxH44(localize(std::string(caption)));
    box->setTarget(this, id);
    box->setAutoWidth(false);
    box->setSize(S(kPagesWidth), box->getHeight());
    return box;
}

// Creates and configures widgets, leaving nearly all parenting to assembleLayout(). Only the info
// frame receives its two labels here.
void GUIMap::createWidgets() {
    const int innerWidth = getInnerWidth();
    m_tabPanel = GUITabPanel::createBig(innerWidth);
    m_tabPanel->setTarget(this, 0);

    m_titlePanel = createTabCaption(innerWidth, true);
    m_titleLabel = GUILabel::create("", "static/data/font/huge_bold.fnt", 0, 1, false);
    m_titleLabel->setColor(Gui::getNamedColor("standart"));

    m_pagesPanel = panelFrame(kPanel10);
    m_pagesColumn = GUIFrame::create();
    m_pagesColumn->setAutoWidth(true);

    m_pageList = GUIFrame::create(S(kPagesWidth), 0);
    if (auto face = Tileset::create(0, Gui::Default::getDarkYellowPanelTileset(), 8)) m_pageList->addDecoration(face);
    m_pageList->setPadding(0, S(20.f), 0, S(20.f));
    m_pageList->setAutoHeight(true);
    // Kept out of the layout because it floats over the page column; layoutViewport() positions it
    // and expandPagesColumn() shows it according to the selector's state.
    m_pageList->setLayoutIgnored(true);
    m_pageList->setVisible(false);

    m_pageSelector = EventFiltersButton::create(S(kPagesWidth));
    m_pageSelector->setTarget(this, 0);

    m_filterButton = GUISpriteButton::create("static/data/gui/icons/gear_normal.png");
    m_filterButton->setTarget(this, 0);
    m_filterButton->setStateTinting(true);

    m_filterContent = GUIFrame::createAutoSized();
    m_filterList = GUIListPanel::create(false, false);
    m_filterPanel = panelFrame(Gui::Default::getDarkYellowPanelTileset());
    m_filterPanel->setPadding(S(30.f), S(30.f), S(30.f), S(30.f));

    m_body = GUIFrame::create();
    m_viewport = GUIFrame::create();
    m_mapLayer = GUIMapLayer::create();
    m_mapBack = std::make_shared<GUILazySprite>();
    m_mapBack->init();
    m_mapFront = std::make_shared<GUILazySprite>();
    m_mapFront->init();
    // Both sprites report with the same event id, so onEvent() tells front from back by comparing
    // the sender.
    m_mapBack->addListener(GUISprite::kImageChangedEvent, this);
    m_mapFront->addListener(GUISprite::kImageChangedEvent, this);

    m_shipLayer = std::make_shared<GUIShipAnimation>();
    m_shipLayer->init();
    m_catacombMap = std::make_shared<GUICatacombMap>();
    m_catacombMap->init();
    m_flagIconsPad = std::make_shared<GUICaptureTheFlagIconsPad>();
    m_flagIconsPad->init();

    m_loadingGear = GUISimpleGear::create(180.f);
    m_loadingGear->setLayoutIgnored(true);

    m_availableCheck = makeFilterBox("Доступные по уровню", kAvailableBoxId);
    m_professionsCheck = makeFilterBox("Добывающие профессии", kProfessionsBoxId);
    m_instancesCheck = makeFilterBox("Инстансы", kInstancesBoxId);
    m_chestsCheck = makeFilterBox("Сундуки", kChestsBoxId);
    m_sidianCheck = makeFilterBox("Добыча сидиана", kSidianBoxId);
    m_clanGeyserCheck = makeFilterBox("Бои клана за гейзеры", kClanGeyserBoxId);
    m_otherGeyserCheck = makeFilterBox("Остальные бои за гейзеры", kOtherGeyserBoxId);
    m_clanCheck = makeFilterBox("Клан", kClanBoxId);
    // These start hidden. The level and instance boxes are shown by onPictureLoaded() once a map's
    // pictures are ready, and hidden again by clearMap().
    for (const auto& box : {m_availableCheck, m_instancesCheck, m_sidianCheck, m_clanGeyserCheck, m_otherGeyserCheck})
        box->setVisible(false);
    const UserVO* user = player();
    // The clan box is locked while the user's interface is hidden for a battleground; without a
    // user it stays usable. The kAttrsChanged handler applies the same rule later.
    m_clanCheck->setInteractive(!(user && user->isInterfaceHiddenForBg()));
    m_availableCheck->setChecked(true);

    // Height for five rows of one box plus its gap, although getFilterBoxes() returns eight boxes.
    // With boxes 44 high and a gap of 10 the list would be 5 * 54 = 270 high.
    m_filterList->setSize(S(kPagesWidth), 5 * (S(10.f) + m_availableCheck->getHeight()));

    m_infoFrame = GUIFrame::createAutoSized();
    if (auto face = Tileset::create(0, kPanel10, 8)) {
        face->setOpacity(180, false);
        m_infoFrame->addDecoration(face);
    }
    m_infoFrame->setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    // Outside the layout, so its place comes from placeViewportWidgets().
    m_infoFrame->setLayoutIgnored(true);
    m_infoCaption = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 0, false);
    m_infoCaption->setColor(Gui::getNamedColor("standart"));
    m_infoCount = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 0, false);
    m_infoFrame->addChild(m_infoCaption);
    m_infoFrame->addChild(m_infoCount);
    m_infoFrame->setLayout(kLayoutHorizontal, S(10.f));
    m_infoFrame->setLayoutAlign(Gui::Units::kCentre);
}

void GUIMap::assembleLayout() {
    // A vertical layout stacks from the bottom: the body first, the tab strip on top.
    addChild(m_body, 2.f, 0);
    addChild(m_titlePanel, 0.f, 0);
    addChild(m_tabPanel, 1.f, 0);

    // The title panel holds the label and the gear button side by side; its horizontal layout is
    // set in createPages().
    m_titlePanel->addChild(m_titleLabel);
    m_titlePanel->addChild(m_filterButton);
    // The boxes stack from the bottom too: the first box is added last.
    const auto boxes = getFilterBoxes();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) m_filterContent->addChild(*it);
    m_filterContent->setLayout(kLayoutVertical, S(10.f));
    m_filterList->addItem(m_filterContent);
    m_filterPanel->addChild(m_filterList);
    m_filterPanel->setLayout(kLayoutVertical, 0);
    m_filterPanel->setLayoutAlign(Gui::Units::kCentre);

    m_body->addChild(m_viewport);
    m_body->addChild(m_pagesColumn);
    m_body->addChild(m_pageList);
    m_body->setLayout(kLayoutHorizontal, 0);
    m_body->setLayoutAlign(kAlignBottomLeft);

    m_viewport->addChild(m_mapLayer);
    m_viewport->addChild(m_infoFrame, 1.f, 0);
    m_viewport->addChild(m_loadingGear, 2.f, 0);
    m_mapLayer->addChild(m_mapBack);
    m_mapLayer->addChild(m_mapFront);
    m_mapLayer->addChild(m_shipLayer);
    m_mapLayer->addChild(m_catacombMap);
    m_mapLayer->addChild(m_flagIconsPad);
    // Pictures, ships, catacomb map and flag icons share the layer's bottom-left corner as origin,
    // so one coordinate means the same spot in each of them. The cast holds because m_mapLayer was
    // made by GUIMapLayer::create().
    for (const auto& widget : std::vector<std::shared_ptr<GUIWidget>>{m_mapBack, m_mapFront, m_shipLayer,
                                                                       m_catacombMap, m_flagIconsPad}) {
        widget->setPosition(0, 0, kAlignBottomLeft);
        static_cast<GUIMapLayer*>(m_mapLayer.get())->keepDrawn(widget.get());
    }

    m_pagesPanel->addChild(m_pageSelector);
    m_pagesColumn->addChild(m_pagesPanel);
}

// Sets the remaining layout rules, then adds the two permanent pages. The clan wars page is not
// among them; it comes and goes with a war.
void GUIMap::createPages() {
    m_titlePanel->setLayout(kLayoutHorizontal, S(40.f));
    m_titlePanel->setLayoutAlign(Gui::Units::kCentre);
    m_filterContent->setLayoutAlign(Gui::Units::kCentre);
    m_viewport->setClipping(true, true);
    m_viewport->setLayoutAlign(kAlignTop | kAlignLeft);
    m_mapLayer->setDraggable(true);
    m_mapLayer->setDragInsideParent(true);
    m_mapLayer->setTarget(this, 0);
    m_mapLayer->setIgnoreInput(false);
    m_pagesColumn->setLayout(kLayoutHorizontal, 0);
    m_pagesColumn->setLayoutAlign(kAlignLeft | kAlignCenterY);
    m_pagesPanel->setLayout(kLayoutVertical, 0);
    m_pagesPanel->setLayoutAlign(Gui::Units::kCentre);
    m_pageList->setLayout(kLayoutVertical, S(10.f));
    m_pageList->setLayoutAlign(Gui::Units::kCentre);

    // The viewport gets what the tab strip and title leave over. With an inner height of 1000, a
    // strip of 100 and a title of 80 it is 820, and a selector of 60 leaves 760 for a page.
    m_viewportHeight = static_cast<float>(getInnerHeight() - m_tabPanel->getHeight() - m_titlePanel->getHeight());
    m_pageSize = {static_cast<float>(S(kPagesWidth)), m_viewportHeight - m_pageSelector->getHeight()};
    const int pageWidth = static_cast<int>(m_pageSize.first);
    // A very low window could make the remainder negative, so the page height is held at zero or
    // more.
    const int pageHeight = std::max(0, static_cast<int>(m_pageSize.second));
    m_eventsPage = std::make_shared<GUIEventsPage>("static/data/gui/icons/tabEvents.png", localize("События"),
                                                   pageWidth, pageHeight);
    addPage(kPageEvents, m_eventsPage);
    m_pursuitPage = std::make_shared<GUIPursuitPage>("static/data/gui/userInfo/tabSkull.png",
                                                     localize("Преследование"), this, pageWidth, pageHeight);
    addPage(kPagePursuit, m_pursuitPage);
    // addPage() leaves pages hidden, so one has to be selected explicitly for the column to show
    // anything.
    selectPage(kPageEvents);
    m_pagesColumn->setSize(m_pagesColumn->getWidth(), static_cast<int>(m_viewportHeight));
}

// Without a parent the sprite goes straight onto the window. It is excluded from the layout so
// that coordinates set by the caller stay in force.
std::shared_ptr<GUISprite> GUIMap::addSprite(GUIFrame* parent, const std::string& path, float z) {
    auto sprite = GUISprite::create(path);
    sprite->setLayoutIgnored(true);
    if (parent)
        parent->addChild(sprite, z, 0);
    else
        addChild(sprite, z, 0);
    return sprite;
}

// Listed from top to bottom as seen on screen; assembleLayout() adds them in reverse to get that
// order.
std::vector<std::shared_ptr<GUIMap::CheckBox>> GUIMap::getFilterBoxes() const {
    return {m_availableCheck, m_professionsCheck, m_instancesCheck, m_chestsCheck,
            m_sidianCheck,    m_clanGeyserCheck,  m_otherGeyserCheck, m_clanCheck};
}

// The layers that a clan war switches off. The level filter and the clan box are left out: the
// first is no marker layer and the second is handled separately.
std::vector<std::shared_ptr<GUIMap::CheckBox>> GUIMap::layerBoxes() const {
    return {m_professionsCheck, m_instancesCheck, m_chestsCheck, m_sidianCheck, m_clanGeyserCheck, m_otherGeyserCheck};
}

// ---- pages --------------------------------------------------------------------------------------

std::shared_ptr<GUIWidget> GUIMap::createPageTabButton(const std::string& icon, const std::string& title, int width) {
    static const std::string buttons = "static/data/gui/tilesets/general/buttons/";
    auto button = Gui::Default::createIconTextCheckBox(
        buttons + "btn_light_yellow_shadow_h34_", buttons + "btn_light_yellow_pressed_h34_",
        "static/data/gui/buttons/check_box_check_green.png", "static/data/gui/buttons/check_box_yellow_normal.png",
        "static/data/gui/buttons/check_box_yellow_pressed.png", icon, title, std::nullopt, width);
    return button;
}

// A null page or an index already in use is ignored, so the existing page stays. Page and button
// are stored together to let removePage() take both out again.
void GUIMap::addPage(int index, const std::shared_ptr<GUIPropertyPage>& page) {
    if (!page || m_pages.count(index)) return;
    MapPageEntry& entry = m_pages[index];
    entry.page = page;
    m_pagesPanel->addChild(page);
    page->setVisible(false);
    entry.tabButton = createPageTabButton(page->getIcon(), page->getTitle(), S(kPagesWidth) - S(20.f));
    // The tab buttons share one id; the tag set on the following line carries the page index that
    // tells them apart.
    entry.tabButton->setTarget(this, kPageTabId);
    entry.tabButton->setTag(index);
    m_pageList->addChild(entry.tabButton);
}

// Chooses no replacement and leaves m_currentPage as it was, so a caller that may be removing the
// visible page must call selectPage() afterwards.
void GUIMap::removePage(int index) {
    auto it = m_pages.find(index);
    if (it == m_pages.end()) return;
    m_pagesPanel->removeChild(it->second.page, true);
    m_pageList->removeChild(it->second.tabButton, true);
    m_pages.erase(it);
}

// An unknown index changes nothing. Otherwise the chosen page gets onPageShown() even if it was
// visible already, while onPageHidden() goes just to pages that were really showing.
void GUIMap::selectPage(int index) {
    auto selected = m_pages.find(index);
    if (selected == m_pages.end()) return;
    for (auto& entry : m_pages) {
        const bool on = entry.first == index;
        if (on) {
            entry.second.page->onPageShown();
            entry.second.page->setVisible(true);
        } else if (entry.second.page->isVisible()) {
            entry.second.page->onPageHidden();
            entry.second.page->setVisible(false);
        }
        // The entry holds a general widget pointer, so the checkbox type is looked up at run time.
        // Setting every button here makes them behave like radio buttons.
        if (auto* box = dynamic_cast<CheckBox*>(entry.second.tabButton.get())) box->setChecked(on);
    }
    m_pageSelector->setIcon(selected->second.page->getIcon());
    m_pageSelector->setCaption(selected->second.page->getTitle());
    m_currentPage = index;
    m_pagesPanel->updateLayout();
}

// ---- sizes --------------------------------------------------------------------------------------

void GUIMap::placeViewportWidgets() {
    // Both widgets are outside the layout and depend on the viewport size, so this has to run
    // after each resize. The gear goes to the centre, the info frame near the top right corner.
    m_loadingGear->setPosition(static_cast<int>(m_viewportWidth / 2), static_cast<int>(m_viewportHeight / 2),
                               Gui::Units::kCentre);
    m_infoFrame->setPosition(m_viewport->getWidth() - m_viewport->getPaddingRight() - S(20.f),
                             m_viewport->getHeight() - m_viewport->getPaddingTop() - S(40.f), kAlignTopRight);
}

// Recomputes everything from the window's current inner size and refreshes the cached sizes that
// collapsePagesColumn() and expandPagesColumn() work from.
void GUIMap::layoutViewport() {
    m_innerWidth = static_cast<float>(getInnerWidth());
    m_innerHeight = static_cast<float>(getInnerHeight());
    // The column's visibility decides the width. At a scale of 1 and an inner width of 1500, the
    // viewport is 980 wide beside the column and 1500 without it.
    const bool collapsed = !m_pagesColumn->isVisible();
    m_viewportWidth = collapsed ? m_innerWidth : m_innerWidth - S(kPagesWidth);
    m_viewportHeight = m_innerHeight - m_tabPanel->getHeight() - m_titlePanel->getHeight();
    m_body->setSize(static_cast<int>(m_innerWidth), static_cast<int>(m_viewportHeight));
    m_viewport->setSize(static_cast<int>(m_viewportWidth), static_cast<int>(m_viewportHeight));
    m_pagesColumn->setSize(m_pagesColumn->getWidth(), static_cast<int>(m_viewportHeight));
    // Measured from the body's bottom right corner: the list starts one selector height up, so it
    // does not cover the selector that opens it.
    m_pageList->setPosition(m_body->getWidth(), m_pageSelector->getHeight(), kAlignRight | kAlignBottom);
    placeViewportWidgets();
    m_body->updateLayout();
    updateLayout();
}

// Gives the column's width to the map, using the size cached by layoutViewport(). The caller hides
// m_pagesColumn itself first.
void GUIMap::collapsePagesColumn() {
    m_pagesPanel->setVisible(false);
    m_pageList->setVisible(false);
    m_viewportWidth = m_innerWidth;
    m_viewport->setSize(static_cast<int>(m_viewportWidth), static_cast<int>(m_viewportHeight));
    // Drag offsets that suited the narrow viewport may not suit the wide one. A map 1600 wide,
    // dragged to -620 in a 980 viewport, would end at 980 and leave the rest of a 1500 viewport
    // empty. The vertical position is kept.
    m_mapLayer->setPosition(0, m_mapLayer->getY(), kAlignBottomLeft);
    placeViewportWidgets();
    m_body->updateLayout();
}

void GUIMap::expandPagesColumn() {
    m_pagesPanel->setVisible(true);
    // The list returns only if the selector is still switched on; otherwise opening the column
    // would also open the list.
    m_pageList->setVisible(m_pageSelector->isSelected());
    m_viewportWidth = m_innerWidth - S(kPagesWidth);
    m_viewport->setSize(static_cast<int>(m_viewportWidth), static_cast<int>(m_viewportHeight));
    placeViewportWidgets();
    m_body->updateLayout();
}

// ---- opening and closing ------------------------------------------------------------------------

void GUIMap::subscribeOpen(bool on) {
    Model* model = Model::getInstance();
    for (int id : kOpenEvents) {
        if (on)
            model->addListener(id, this);
        else
            model->removeListener(id, this);
    }
}

// The area's template id decides where it can: positive means an instance, negative means none.
// Zero, or an area that is not found, leaves the answer to the party's instance flag.
bool GUIMap::isPlayerInInstance() const {
    const UserVO* user = player();
    if (!user) return false;
    const Area* area = World::getInstance()->getArea(user->getAreaId());
    if (area && area->m_fields.getInt(kAreaInstanceTplId) > 0) return true;
    if (area && area->m_fields.getInt(kAreaInstanceTplId) != 0) return false;
    return user->getParty().getInstance();
}

// Collects the maps to offer, makes their tabs and shows the player's own map. Without a player
// map or user it stops after subscribing, before the base class's onOpen().
void GUIMap::onOpen() {
    subscribeOpen(true);
    World* world = World::getInstance();
    const UserVO* user = player();
    m_playerMap = findPlayerMap();
    if (!m_playerMap || !user) return;
    m_playerMapId = m_playerMap->getInt(kMapId);

    m_tabPanel->clearTabs();
    const int minLevel = world->getSettings().m_fields.getInt(kSettingsMinLevelCatacomb);
    const bool belowCatacombs = user->getLevel() < minLevel;
    const bool inInstance = isPlayerInInstance();
    std::vector<const PropertyBag*> offered;
    // Three cases: from a public or catacomb map the player may browse all such maps; a map marked
    // single offers just itself; any other map yields no tabs, though it is still shown below.
    if ((m_playerMap->getBool(kMapPublic) || m_playerMap->getBool(kMapCatacomb)) && !m_playerMap->getBool(kMapSingle)) {
        for (const auto& entry : world->getMaps()) {
            const PropertyBag& map = entry.second.m_fields;
            if (!map.getBool(kMapPublic) && !map.getBool(kMapCatacomb)) continue;
            // Catacombs are withheld from players under the configured level and from those inside
            // an instance. With a minimum of 20, level 19 does not see them and level 20 does.
            if (map.getBool(kMapCatacomb) && (belowCatacombs || inInstance)) continue;
            offered.push_back(&map);
        }
        // A stable sort keeps maps with equal order numbers in the sequence in which the world
        // lists them.
        std::stable_sort(offered.begin(), offered.end(), [](const PropertyBag* a, const PropertyBag* b) {
            return a->getInt(kMapOrder) < b->getInt(kMapOrder);
        });
    } else if (m_playerMap->getBool(kMapSingle)) {
        offered.push_back(m_playerMap);
    }
    for (const PropertyBag* map : offered) {
        // Needed for the single-map case, which did not pass through the level check in the loop
        // above.
        if (map->getBool(kMapCatacomb) && belowCatacombs) continue;
        auto icon = GUILazySprite::create(map->getString(kMapTabIcon), 0.f);
        const int id = map->getInt(kMapId);
        m_tabPanel->addTab(icon, id, false, 0.f);
        m_tabPanel->setTabAltText(id, map->getString(kMapTitle));
    }
    // Must come before showMap(): a catacomb map is sized from m_viewportWidth and
    // m_viewportHeight as soon as it is shown.
    layoutViewport();
    showMap(m_playerMapId);
    GUIWindow2::onOpen();
}

void GUIMap::onClose() {
    m_loadingGear->close();
    GUIWindow2::onClose();
    // The teleport dialog and the map popups are separate from this window's widget tree, so they
    // are closed by name and by type.
    closeModule("teleportDialog");
    Gui::closePopups(std::list<Gui::PopupType>{Gui::kPopupMapA, Gui::kPopupMapB, Gui::kPopupMapC, Gui::kPopupMapD});
    clearMap();
    // The records may be replaced while the window is closed (a new world's data).
    m_shownMap = nullptr;
    m_playerMap = nullptr;
    subscribeOpen(false);
}

// ---- maps ---------------------------------------------------------------------------------------

void GUIMap::showMap(int mapId) {
    World* world = World::getInstance();
    const Map* map = world->getMap(mapId);
    // An unknown id leaves the present map, tab and title untouched.
    if (!map) return;
    // Points into the world's record and is not a copy, which is why onClose() resets it.
    m_shownMap = &map->m_fields;
    m_tabPanel->selectTab(mapId, false);
    m_titleLabel->setText(m_shownMap->getString(kMapTitle));
    m_titlePanel->updateLayout();
    // Compares ids rather than record addresses; the id was stored in onOpen().
    m_isPlayerMap = m_playerMap && m_shownMap->getInt(kMapId) == m_playerMapId;

    closeModule("teleportDialog");
    // Old markers and pictures go before the new map's settings and paths are taken over, so
    // nothing of the previous map remains on the layer.
    clearMap();
    loadSettings();

    m_backPath = m_shownMap->getString(kMapBg);
    m_frontPath = m_shownMap->getString(kMapFg);
    m_mapBack->setVisible(false);
    m_mapFront->setVisible(false);
    m_catacombMap->setVisible(false);
    m_flagIconsPad->clear();

    // A catacomb map has no pictures to wait for here, so the gear and the two loads are skipped;
    // showCatacombMap() sets both loaded flags itself when it finds a map.
    if (m_shownMap->getBool(kMapCatacomb)) {
        m_catacombMap->setVisible(true);
        showCatacombMap(true);
    } else {
        // The flags first: a picture already read reports at once.
        m_backLoaded = m_frontLoaded = false;
        m_currentPoint->setVisible(false);
        m_destinationPoint->setVisible(false);
        m_loadingGear->open();
        m_mapBack->load(m_backPath, 0.f);
        m_mapFront->load(m_frontPath, 0.f);
        // Both pictures empty: nothing will report.
        if (m_backPath.empty() && m_frontPath.empty()) onPictureLoaded(false);
    }
    // clearMap() has emptied the event list as well, so it is filled again for every map shown.
    rebuildEvents();
    clearEventFlags();
}

// Shows the map of the first active event that has a catacomb id; an id of 0 means the event has
// none. If no event matches, layer, flags and gear stay as they are.
void GUIMap::showCatacombMap(bool fromShowMap) {
    const UserVO* user = player();
    if (!m_catacombMap || !user) return;
    World* world = World::getInstance();
    for (const auto& event : user->getActiveEvents().getEventsWithoutCounters()) {
        const int catacomb = world->findCatacombMapIdByEvent(event.first);
        if (catacomb == 0) continue;
        m_catacombMap->setMap(catacomb, static_cast<int>(m_viewportWidth), static_cast<int>(m_viewportHeight));
        // The layer takes its size from the catacomb widget, so setMap() has to come first. The
        // position is reset because the old drag offset belonged to another size.
        m_mapLayer->setSize(m_catacombMap->getWidth(), m_catacombMap->getHeight());
        m_mapLayer->setPosition(0, 0, kAlignBottomLeft);
        // Needed once per shown map. A later kActiveEventsChanged passes false and just reloads
        // the map and refits the layer.
        if (fromShowMap) {
            m_backLoaded = m_frontLoaded = true;
            m_loadingGear->close();
            refreshMarks();
            // The flag prevents a second registration of the same listener; clearMap() removes the
            // listener and clears the flag together.
            if (!m_catacombSubscribed) Model::getInstance()->addListener(BusEvent::kActiveEventsChanged, this);
            m_catacombSubscribed = true;
        }
        return;
    }
}

// Returns the layer to its empty state, both between two maps and on closing. Filter box check
// marks are left alone, so loading settings is a separate step in showMap().
void GUIMap::clearMap() {
    m_mapBack->load("", 0.f);
    m_mapFront->load("", 0.f);
    m_backLoaded = m_frontLoaded = false;
    m_availableCheck->setVisible(false);
    m_instancesCheck->setVisible(false);
    setMarkersVisible(m_instanceMarkers, false);
    // The selection is dropped before the event rows it belongs to are cleared.
    m_selectedEvent.reset();
    // Event rows live in the events page's list panel, so they are cleared separately, with that
    // panel passed along.
    clearMarkers(m_eventFrames, m_eventsPage ? m_eventsPage->getList().get() : nullptr);
    clearMarkerLists({&m_teleportMarkers, &m_areaLabels, &m_professionMarkers, &m_clanMarkers, &m_instanceMarkers,
                      &m_sidianMarkers, &m_clanGeyserMarkers, &m_otherGeyserMarkers, &m_chestMarkers, &m_sidianFrames,
                      &m_clanWarMarkers, &m_mapPictures});
    m_chestAreas.clear();
    m_instanceInfos.clear();
    clearEventFlags();
    if (m_shipLayer) m_shipLayer->clear();
    if (m_catacombMap) m_catacombMap->clear();
    if (m_flagIconsPad) m_flagIconsPad->clear();
    if (m_catacombSubscribed) Model::getInstance()->removeListener(BusEvent::kActiveEventsChanged, this);
    m_catacombSubscribed = false;
}

// Called once per picture, in either order. If the front comes first it stays hidden until the
// back arrives; if the back comes first it is shown at once and the gear runs on until the front
// is there.
void GUIMap::onPictureLoaded(bool front) {
    if (front) {
        m_frontLoaded = true;
        // An empty back path counts as ready, since no picture is expected; otherwise the front
        // would wait for good.
        if (m_backLoaded || m_backPath.empty()) {
            m_mapFront->setVisible(true);
            m_loadingGear->close();
        }
    } else {
        m_backLoaded = true;
        m_mapBack->setVisible(true);
        if (m_frontLoaded) m_mapFront->setVisible(true);
        if (m_frontLoaded || m_frontPath.empty()) m_loadingGear->close();
    }
    // Markers wait until every picture that has a path is loaded. With both paths empty, the
    // direct call from showMap() passes straight through.
    if ((!m_backLoaded && !m_backPath.empty()) || (!m_frontLoaded && !m_frontPath.empty())) return;
    rebuildMarkers();
    refreshMarks();
    m_availableCheck->setVisible(true);
    m_instancesCheck->setVisible(true);
    // Freshly built markers must follow the box, which may have been unchecked earlier.
    setMarkersVisible(m_instanceMarkers, m_instancesCheck->isChecked());
    m_filterContent->updateLayout();
}

// ---- bus events ---------------------------------------------------------------------------------

void GUIMap::showClanMarkersAsBox() {
    // A locked box hides the clan markers even if it is still checked, so its check mark survives
    // a battleground unchanged.
    setMarkersVisible(m_clanMarkers, m_clanCheck->isChecked() && m_clanCheck->isInteractive());
}

// Applies six boxes to their layers without building any marker. The clan layer is missing because
// it has the extra condition in showClanMarkersAsBox().
void GUIMap::showLayersAsBoxes() {
    setMarkersVisible(m_professionMarkers, m_professionsCheck->isChecked());
    setMarkersVisible(m_instanceMarkers, m_instancesCheck->isChecked());
    setMarkersVisible(m_chestMarkers, m_chestsCheck->isChecked());
    setMarkersVisible(m_sidianMarkers, m_sidianCheck->isChecked());
    setMarkersVisible(m_clanGeyserMarkers, m_clanGeyserCheck->isChecked());
    setMarkersVisible(m_otherGeyserMarkers, m_otherGeyserCheck->isChecked());
}

void GUIMap::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Picture events concern only the two map sprites and end here; they do not reach the switch
    // or the base class.
    if (eventId == GUISprite::kImageChangedEvent) {
        if (sender == m_mapFront.get())
            onPictureLoaded(true);
        else if (sender == m_mapBack.get())
            onPictureLoaded(false);
        return;
    }
    switch (eventId) {
        case BusEvent::kLocationStatusChanged:
            updateBattlegroundMode();
            break;
        case BusEvent::kActiveFarmProfChanged:
            // The flag serves as the sign that a map is up. While a picture is still loading,
            // onPictureLoaded() will build the markers anyway.
            if (m_backLoaded) {
                buildProfessionMarkers();
                setMarkersVisible(m_professionMarkers, m_professionsCheck->isChecked());
            }
            if (isSeaMapShown()) {
                // On the sea map the professions box is offered to miners alone, so a change of
                // profession shows or hides both the box and its markers.
                const bool miner = isMinerProfession();
                m_professionsCheck->setVisible(miner);
                if (!miner) setMarkersVisible(m_professionMarkers, false);
            }
            updateFarmInfo();
            break;
        case BusEvent::kFarmPointsChanged:
        case BusEvent::kFarmPointChanged:
        case BusEvent::kAreaFarmPointChanged:
            buildProfessionMarkers();
            // Each rebuild is followed by setting visibility from the box, so that new markers do
            // not reappear in a layer the player has switched off.
            setMarkersVisible(m_professionMarkers, m_professionsCheck->isChecked());
            if (m_backLoaded) {
                buildClanMarkers();
                showClanMarkersAsBox();
            }
            updateFarmInfo();
            if (isSeaMapShown()) {
                buildSidianMarkers();
                setMarkersVisible(m_sidianMarkers, m_sidianCheck->isChecked());
                setMarkersVisible(m_clanGeyserMarkers, m_clanGeyserCheck->isChecked());
                setMarkersVisible(m_otherGeyserMarkers, m_otherGeyserCheck->isChecked());
            }
            break;
        case BusEvent::kBagItemChanged:
        case BusEvent::kBagItemDropped:
        case BusEvent::kBagItemsChanged:
        case BusEvent::kHousesChanging:
            // Bag and house events may come in bursts, so they just set a flag. Ten of them
            // between two frames cost one rebuild in update().
            m_chestsDirty = true;
            break;
        case BusEvent::kAttrsChanged:
            if (m_clanCheck) {
                const UserVO* user = player();
                m_clanCheck->setInteractive(!(user && user->isInterfaceHiddenForBg()));
                showClanMarkersAsBox();
            }
            break;
        case BusEvent::kCalendarChanged:
            rebuildEvents();
            break;
        case BusEvent::kAreaChanged:
            // The captions are refreshed whether or not the window is open; moving to another area
            // then closes an open map.
            if (m_clanWarsPage) m_clanWarsPage->updateActionCaptions();
            if (isOpen()) close();
            break;
        case BusEvent::kClanMemberChanged:
        case BusEvent::kClanMemberRemoved:
        case BusEvent::kClanMemberOnline:
        case BusEvent::kClanMemberOffline:
        case BusEvent::kClanMemberUpdated:
        case BusEvent::kClanLeft:
            if (m_backLoaded) {
                buildClanMarkers();
                showClanMarkersAsBox();
            }
            break;
        case BusEvent::kClanWarStarted:
            onClanWarStarted();
            break;
        case BusEvent::kClanWarFinished:
            onClanWarFinished();
            break;
        case BusEvent::kActiveEventsChanged:
            // False because the listener and the loaded flags were set when the map was first
            // shown.
            if (m_shownMap && m_shownMap->getBool(kMapCatacomb)) showCatacombMap(false);
            break;
        default:
            break;
    }
    // Events handled above still go on to the base class, as do unknown ones.
    GUIWindow2::onEvent(eventId, sender, params);
}

void GUIMap::update(float dt) {
    animatePoints(dt);
    if (m_chestsDirty) {
        // Cleared before the rebuild, so a change reported during it is picked up in the next
        // frame instead of being lost.
        m_chestsDirty = false;
        buildChestMarkers();
        setMarkersVisible(m_chestMarkers, m_chestsCheck->isChecked());
    }
    GUIWindow2::update(dt);
}

// Replaces the clan box by a new one with another caption. Target id, width and the battleground
// lock are set up again, because nothing carries over from the old widget.
void GUIMap::remakeClanBox(const std::string& caption, bool checked) {
    const bool interactive = m_clanCheck ? m_clanCheck->isInteractive() : true;
    if (m_clanCheck) m_filterContent->removeChild(m_clanCheck, true);
    m_clanCheck = Gui::Default::createYellowCheckBoxH44(localize(std::string(caption)));
    m_clanCheck->setTarget(this, kClanBoxId);
    m_clanCheck->setAutoWidth(false);
    m_clanCheck->setSize(S(kPagesWidth), m_clanCheck->getHeight());
    m_clanCheck->setChecked(checked);
    const UserVO* user = player();
    // Without a user the state of the old box is kept, which is why it was read before the
    // removal.
    m_clanCheck->setInteractive(user ? !user->isInterfaceHiddenForBg() : interactive);
    // The last box stands lowest: in front of the others in the child list.
    m_filterContent->addChild(m_clanCheck, 0.f, 0);
    // Iterates over a copy because the loop changes the child list. Taking out and re-adding the
    // other boxes in turn puts them behind the clan box while keeping their own order.
    auto children = m_filterContent->getChildren();
    for (const auto& child : children)
        if (child != m_clanCheck) {
            m_filterContent->removeChild(child, false);
            m_filterContent->addChild(child);
        }
    m_filterContent->updateLayout();
}

// Does nothing if the page already exists or the user's clan is not at war, so a repeated event
// neither adds a second page nor overwrites the remembered box state.
void GUIMap::onClanWarStarted() {
    const UserVO* cuser = player();
    if (m_clanWarsPage || !cuser || !cuser->isClanAtWar()) return;
    UserVO* user = player();
    m_clanWarsPage = std::make_shared<GUIClanWarsPage>("static/data/gui/userInfo/tabClanDuels.png",
                                                       localize("Клановые войны"), static_cast<int>(m_pageSize.first),
                                                       std::max(0, static_cast<int>(m_pageSize.second)));
    addPage(kPageClanWars, m_clanWarsPage);
    selectPage(kPageClanWars);

    // Must be read before the box is remade and checked below; onClanWarFinished() restores this
    // value.
    m_clanCheckedWhenWarStarted = m_clanCheck->isChecked();
    remakeClanBox("Клановые войны", m_clanCheckedWhenWarStarted);
    // On other maps the clan layer is switched on and the rest off. On the sea map the boxes keep
    // their state.
    if (!isSeaMapShown()) {
        m_clanCheck->setChecked(true);
        for (const auto& box : layerBoxes()) box->setChecked(false);
    }
    // The settings are written whichever map is shown, even where the boxes were left alone.
    user->setMapSetting("clan", true, false);
    for (const char* key : {"proffs", "instance", "chests", "naviFarm", "naviClanFarm"})
        user->setMapSetting(key, false, false);
    user->setMapSetting("naviPretenderFarm", false, true);
    // If no map is loaded there is nothing to redraw; the markers are then built from
    // onPictureLoaded() when one is.
    if (m_backLoaded) {
        buildClanMarkers();
        showClanMarkersAsBox();
        showLayersAsBoxes();
        updateFarmInfo();
    }
    Model::getInstance()->post(BusEvent::kMapFiltersChanged, {});
}

// Undoes the war setup and does nothing if no war page was added. The page is removed first, then
// the events page is selected, as the removed one may have been on display.
void GUIMap::onClanWarFinished() {
    if (!m_clanWarsPage) return;
    removePage(kPageClanWars);
    selectPage(kPageEvents);
    // Releasing the page also re-arms onClanWarStarted(), which refuses to run while it exists.
    m_clanWarsPage.reset();
    remakeClanBox("Клан", m_clanCheckedWhenWarStarted);
    // If the clan box was checked before the war, the other layers are switched off along with
    // restoring it. If not, their boxes stay as they are now.
    if (m_clanCheckedWhenWarStarted)
        for (const auto& box : layerBoxes()) box->setChecked(false);
    if (m_backLoaded) {
        buildClanMarkers();
        showClanMarkersAsBox();
        if (m_clanCheckedWhenWarStarted) showLayersAsBoxes();
        updateFarmInfo();
    }
    Model::getInstance()->post(BusEvent::kMapFiltersChanged, {});
}

// ---- events list and battleground ---------------------------------------------------------------

void GUIMap::rebuildEvents() {
    fillEventFrames();
}

// Empties the old rows before checking for a user, so a missing user leaves an empty list and not
// stale entries.
void GUIMap::fillEventFrames() {
    m_selectedEvent.reset();
    GUIListPanel* list = m_eventsPage ? m_eventsPage->getList().get() : nullptr;
    clearMarkers(m_eventFrames, list);
    const UserVO* user = player();
    if (!user || !list) return;
    std::vector<const PropertyBag*> items;
    // Pointers into the user's calendar, used during this call only; sorting them avoids copying
    // the records.
    for (const auto& entry : user->getCalendar()) items.push_back(&entry.second);
    // Active events come first, then the smaller "next" value. Inactive 5, active 9 and active 3
    // end up as active 3, active 9, inactive 5.
    std::stable_sort(items.begin(), items.end(), [](const PropertyBag* a, const PropertyBag* b) {
        const bool activeA = a->getBool(2), activeB = b->getBool(2);
        if (activeA != activeB) return activeA;
        return a->getInt(1) < b->getInt(1);  // "next"
    });
    for (const PropertyBag* item : items) {
        auto row = GUIEventFrame::create(this, *item);
        list->addItem(row);
        // Held a second time outside the panel, so clearMarkers() can later take exactly these
        // rows out again.
        m_eventFrames.push_back(row);
    }
    // New rows know nothing of the level filter, so it is applied after every refill.
    applyLevelFilter();
}

// Switches between the battleground view and the normal one. It may run repeatedly in the same
// state, so each change is guarded by what is currently visible or existing.
void GUIMap::updateBattlegroundMode() {
    const UserVO* user = player();
    if (user && user->isInAncientCapitalBattleground()) {
        m_filterButton->setVisible(false);
        Gui::closePopups(Gui::kPopupMapD);
        if (m_pagesColumn->isVisible()) {
            // Hidden before the collapse because layoutViewport() derives the width from this
            // visibility; a later resize then keeps the full-width map.
            m_pagesColumn->setVisible(false);
            collapsePagesColumn();
        }
        // Repeated on each call, unlike the status panel below, so it follows the present map and
        // scale. Map id 0 stands for no map shown.
        if (m_flagIconsPad) m_flagIconsPad->showMap(m_shownMap ? m_shownMap->getInt(kMapId) : 0, m_mapScale);
        if (!m_flagStatus) {
            m_flagStatus = std::make_shared<GUICaptureTheFlagStatus>();
            m_flagStatus->init();
            m_flagStatus->setLayoutIgnored(true);
            // Centred horizontally, 200 units below the top padding. Being outside the layout, it
            // does not push the map or the tabs aside.
            m_flagStatus->setPosition(getWidth() / 2, getHeight() - getPaddingTop() - S(200.f),
                                      kAlignTop | kAlignCenterX);
            m_flagStatus->refresh();
            addChild(m_flagStatus, 100.f, 0);
        }
    } else {
        m_filterButton->setVisible(true);
        // Mirrors the collapse: the column is made visible first, then the viewport gives up its
        // width again.
        if (!m_pagesColumn->isVisible()) {
            m_pagesColumn->setVisible(true);
            expandPagesColumn();
        }
        if (m_flagIconsPad) m_flagIconsPad->clear();
        // Resetting the pointer lets the next battleground create a fresh panel.
        if (m_flagStatus) {
            removeChild(m_flagStatus, true);
            m_flagStatus.reset();
        }
    }
    updateFarmInfo();
}
