/*
 * Builds the shipyard window for one mode at a time and keeps it in step with the player's dock.
 * Opening, or a mode request from the bus, runs rebuild, which clears the old widgets, creates
 * those of m_mode and lays them out. A chosen ship travels as kShipSelected from the list over the
 * bus to selectShip, which stores the id, updates the title and rename button and hands the ship
 * to the visible page through showPage. Widgets that a mode lacks stay null, so the event handlers
 * test them before use. The two list frames at the top fill their rows from the dock and the ship
 * templates.
 */
#include "modules/sea/shipyard/GUISeaDock.h"

#include <algorithm>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/sea/shipyard/DockRules.h"
#include "modules/sea/shipyard/GUIShipJournalPage.h"
#include "modules/sea/shipyard/GUIShipPages.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kDockTplTitle = 1;  // "shipTpls" "title"
const char* const kTitleFont = "static/data/font/large_bold.fnt";
const char* const kBottomButtonFace = "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h34_";
// listen walks this one array both to subscribe and to unsubscribe, so an id added here is also
// removed again. A new case in onEvent needs its id here as well.
const int kDockEvents[] = {BusEvent::kDockInfo,         BusEvent::kDockStateChanged, BusEvent::kShipDropped,
                           BusEvent::kShipInfo,         BusEvent::kShipSelected,     BusEvent::kShipStateChanged,
                           BusEvent::kSeaDockModeRequested};

// Null while there is no user. The pointer refers to the dock inside the UserVO, so the callers
// fetch it anew for each use instead of keeping it.
const DockVO* seaDockOfPlayer() {
    UserVO* user = World::getInstance()->getUserVO();
    return user ? &user->getDock() : nullptr;
}

// Null for an empty id, for a missing user and for an id the dock does not hold; callers treat the
// three cases alike as "no ship selected".
const ShipVO* seaDockShip(const std::string& shipId) {
    const DockVO* dock = seaDockOfPlayer();
    return dock && !shipId.empty() ? dock->findShip(shipId) : nullptr;
}

// Reports an event whose parameters are missing or of the wrong type. Only the window's own
// handling is dropped: onEvent still passes the event to the base class.
void logDockEvent(int eventId, const std::string& detail) {
    Varnok::Log::Logger::getInstance()->log([&](Varnok::Log::Record& record) {
        record.setCategory(1);
        record.setSource("GUISeaDock");
        record.setMessage("event " + std::to_string(eventId) + " dropped: " + detail);
    });
}

std::shared_ptr<GUILabel> titleLabel(const std::string& text) {
    auto label = GUILabel::create(text, kTitleFont, 0, 0, false);
    label->setColor(Gui::getNamedColor("title"));
    return label;
}

// The icon ignores input so that it does not take the clicks meant for the tab it lies on.
std::shared_ptr<GUIWidget> tabIcon(const std::string& image) {
    auto icon = GUILazySprite::create(image, 0.f);
    icon->setIgnoreInput(true);
    return icon;
}

}  // namespace

// ---- the list frames ----

GUISelectShipList::GUISelectShipList(int width, int height) {
    setSize(width, height);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(width - getPaddingLeft() - getPaddingRight(), height - getPaddingTop() - getPaddingBottom());
    m_list->setPosition(getPaddingLeft(), getPaddingBottom(), 0x24);
    m_list->setPadding(S(8.f), 0, S(8.f), 0);
    m_list->setSpacing(S(8.f));
    addChild(m_list, 0, 0);
}

// Rebuilds every row from the dock, then selects the wanted ship, or the first row when the id is
// empty or no longer in the dock. With ships A, B, C in sorted order, "B" selects B, while "" or
// the id of a dropped ship selects A.
void GUISelectShipList::refresh(const std::string& selectedShipId) {
    MainScreen::WindowCallRecorder::record("GUISelectShipList", "refresh", selectedShipId);
    m_list->clear();
    const DockVO* dock = seaDockOfPlayer();
    std::vector<ShipVO> ships;
    if (dock)
        for (const auto& entry : dock->getShips()) ships.push_back(entry.second);
    // The ships are copied out because the dock's own container is const here and keeps its own
    // order. The stable sort leaves ships that compare equal, such as two of one template, in the
    // dock's order, so rows do not swap between refreshes.
    std::stable_sort(ships.begin(), ships.end(), compareShipsByTemplate);
    const int width = m_list->getItemWidth();
    std::shared_ptr<GUIShipItem> first;
    std::shared_ptr<GUIShipItem> chosen;
    for (const ShipVO& ship : ships) {
        auto item = std::make_shared<GUIShipItem>(ship.getId(), width);
        item->init();
        item->setTarget(m_list.get(), 0);
        m_list->addItem(item);
        if (!first) first = item;
        if (!chosen && !selectedShipId.empty() && ship.getId() == selectedShipId) chosen = item;
    }
    if (!chosen) chosen = first;
    if (chosen) {
        m_list->selectItem(chosen);
        // Selecting the row does not by itself tell the window: in the list mode rebuild leaves
        // the selection to this event, which leads to selectShip.
        Model::getInstance()->post(BusEvent::kShipSelected, EventParams{{"shipId", chosen->getShipId()}});
    } else {
        // An empty dock still posts, with an empty id, so that the window drops a selection whose
        // ship is gone. The value must be a std::string, since the receiver casts to exactly that
        // type.
        Model::getInstance()->post(BusEvent::kShipSelected, EventParams{{"shipId", std::string()}});
    }
}

GUICreateShipFrame::GUICreateShipFrame(int width, int height) {
    setSize(width, height);
    m_list = GUIListPanel::create(false, false);
    // The list is S(8) higher than the inside of the frame and gets a padding of the same size, so
    // the rows keep the frame's inner height.
    m_list->setSize(width - getPaddingLeft() - getPaddingRight(),
                    height - getPaddingTop() - getPaddingBottom() + S(8.f));
    m_list->setPadding(0, 0, 0, S(8.f));
    addChild(m_list, 0, 0);
}

// With a ship id the list holds at most one row, the upgrade to that ship's next template; with an
// empty id it holds one row per template that can be built from nothing.
void GUICreateShipFrame::fill(const std::string& upgradeShipId) {
    MainScreen::WindowCallRecorder::record("GUICreateShipFrame", "fill", upgradeShipId);
    m_list->clear();
    World* world = World::getInstance();
    const int width = m_list->getItemWidth();
    if (!upgradeShipId.empty()) {
        UserVO* user = world->getUserVO();
        const ShipVO* ship = user ? user->getDock().findShip(upgradeShipId) : nullptr;
        // A missing user, an unknown ship or a ship without a known next template all end as null,
        // and the list stays empty.
        const ShipTpl* next = ship ? world->getShipTpl(ship->getNextTplId()) : nullptr;
        if (next) {
            auto item = std::make_shared<GUIConstructShipItem>(width, next->m_fields, upgradeShipId);
            item->init();
            m_list->addItem(item);
        }
        // Returns even when no row was added, so a failed upgrade lookup never turns into the list
        // of new ships.
        return;
    }
    for (const PropertyBag& tpl : getBuildableShipTpls()) {
        // The empty ship id marks the row as a new ship; the upgrade row above passes the id of
        // the ship to be upgraded.
        auto item = std::make_shared<GUIConstructShipItem>(width, tpl, std::string());
        item->init();
        m_list->addItem(item);
    }
}

// ---- the window ----

GUISeaDock::GUISeaDock() : RecordableWindow<GUIWindow2>("GUISeaDock", "seaDockWindow", 2, 0) {}

GUISeaDock::~GUISeaDock() {
    // The event model was given the bare this pointer, so the window must be unsubscribed before
    // it goes, even if it is destroyed without being closed.
    listen(false);
    // The window's own children go with the base.
    dropMembers();
}

// Only releases this window's references; widgets that are still children live on in their parent.
// clear therefore detaches them first. A new widget member must be added here and to
// countWidgetMembers.
void GUISeaDock::dropMembers() {
    // In declaration order.
    m_createFrame.reset();
    m_shipList.reset();
    m_infoPage.reset();
    m_statsPage.reset();
    m_journalPage.reset();
    m_holdPage.reset();
    m_tabs.reset();
    m_captionPanel.reset();
    m_titleLabel.reset();
    m_occupancyLabel.reset();
    m_contentFrame.reset();
    m_notice.reset();
    m_actionButton.reset();
    m_busyPanel.reset();
    m_renameButton.reset();
    m_listLabel.reset();
}

void GUISeaDock::listen(bool on) {
    for (int id : kDockEvents) {
        if (on)
            Model::getInstance()->addListener(id, this);
        else
            Model::getInstance()->removeListener(id, this);
    }
}

void GUISeaDock::init() {
    GUIWindow2::init();
    fitToScreen(2.0f);
    setSubtitle(localize(std::string("Верфь")));
    setExclusive(true);
    setLayoutAlign(0x11);
}

void GUISeaDock::setHelpButtonVisible(bool visible) {
    m_helpVisible = visible;
    logCall("setHelpButtonVisible", arg(visible));
    setHelpVisible(visible);
}

// The mode must be set before open, because onOpen builds the widgets from m_mode. A user with a
// party ship id gets ShipView without the help button; an empty id or a missing user gives
// ShipList with it.
void GUISeaDock::openDock() {
    m_upgradeShipId.clear();
    UserVO* user = World::getInstance()->getUserVO();
    const bool crew = user && !user->getPartyShipId().empty();
    setMode(crew ? SeadDockMode::ShipView : SeadDockMode::ShipList);
    setHelpButtonVisible(!crew);
    open();
}

void GUISeaDock::onOpen() {
    // Runs before the base handler so that the window already has its widgets when the base class
    // opens it.
    rebuild();
    GUIWindow2::onOpen();
    listen(true);
}

void GUISeaDock::onClose() {
    GUIWindow2::onClose();
    clear();
    // Each opening needs its mode set anew, as openDock does; an opening without setMode shows the
    // "not available" notice.
    m_mode = SeadDockMode::Unavailable;
    listen(false);
}

void GUISeaDock::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kDockInfo:
        case BusEvent::kDockStateChanged:
            // The label exists only in the ShipList and Construct modes.
            if (m_occupancyLabel) m_occupancyLabel->setText(getOccupancyText());
            break;
        case BusEvent::kShipInfo:
        case BusEvent::kShipDropped:
            if (m_occupancyLabel) m_occupancyLabel->setText(getOccupancyText());
            // If the selected ship was dropped, refresh falls back to the first row and posts the
            // new selection.
            if (m_shipList) m_shipList->refresh(m_selectedShipId);
            if (const ShipVO* ship = seaDockShip(m_selectedShipId))
                if (m_titleLabel) m_titleLabel->setText(ship->getTitle());
            // Comes after the title change, because the button is placed from the title's left
            // edge.
            refreshRenameButton();
            break;
        case BusEvent::kShipStateChanged:
            refreshRenameButton();
            break;
        case BusEvent::kShipSelected: {
            const auto found = params.find("shipId");
            // The pointer form of any_cast gives null for another type instead of throwing, so a
            // malformed event is logged and skipped. An empty string is valid and means that no
            // ship is selected.
            const auto* id = found == params.end() ? nullptr : boost::any_cast<std::string>(&found->second);
            if (!id) {
                logDockEvent(eventId, "no string \"shipId\"");
                break;
            }
            selectShip(*id);
            break;
        }
        case BusEvent::kSeaDockModeRequested: {
            const auto modeIt = params.find("mode");
            const auto idIt = params.find("upgradeShipId");
            // The type must match exactly: a mode sent as a plain int would give null here and the
            // request would be dropped.
            const auto* mode = modeIt == params.end() ? nullptr : boost::any_cast<SeadDockMode>(&modeIt->second);
            const auto* id = idIt == params.end() ? nullptr : boost::any_cast<std::string>(&idIt->second);
            if (!mode || !id) {
                logDockEvent(eventId, "no \"mode\" or \"upgradeShipId\"");
                break;
            }
            // Stored before the rebuild, which reads it in Construct mode to choose between the
            // upgrade row and the list of new ships.
            m_upgradeShipId = *id;
            if (*mode != m_mode) {
                m_mode = *mode;
                rebuild();
            }
            break;
        }
        default:
            break;
    }
    GUIWindow2::onEvent(eventId, sender, params);
}

// The buttons are told apart by sender and not by event id, because the rename button and the
// "back" button both use id 0. The id only separates "create" (1) from "back" (0) once the sender
// is known to be the bottom button.
void GUISeaDock::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (eventId == kTabsId && code == GUITabPanel::kUiTabSelected) {
        // The tab panel delivers the chosen tab's number in point.y; it is the number given to
        // addTab and switched on in showPage.
        const int page = static_cast<int>(point.y);
        // showPage itself calls selectTab, so an event naming the page already shown must not lead
        // back into showPage.
        if (page != m_page) {
            m_page = page;
            showPage();
        }
    } else if (code == kUiClicked && sender && m_renameButton && sender == m_renameButton.get()) {
        if (auto gui = World::getInstance()->getMainGUI()) gui->openShipRenameWindow(m_selectedShipId);
    } else if (code == kUiClicked && sender && m_actionButton && sender == m_actionButton.get()) {
        EventParams params;
        params["mode"] = eventId == kCreateButtonId ? SeadDockMode::Construct : SeadDockMode::ShipList;
        // Wrapped as std::string because onEvent casts to that type; a bare literal would be
        // stored as a char pointer and fail the cast. Empty means building new ships, not an
        // upgrade.
        params["upgradeShipId"] = std::string();
        Model::getInstance()->post(BusEvent::kSeaDockModeRequested, params);
    }
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}

std::string GUISeaDock::getOccupancyText() {
    const DockVO* dock = seaDockOfPlayer();
    // A dock with id 0 counts as not known yet and shows 0/0, as does a missing user. A known dock
    // with 3 of 8 sections used shows 3/8.
    const bool known = dock && dock->getId() != 0;
    return formatString(localize(std::string("Занято: %s/%s")), std::to_string(known ? dock->getUsedSections() : 0),
                        std::to_string(known ? dock->getMaxSections() : 0));
}

void GUISeaDock::clear() {
    logCall("clear");
    // The layout is off while children are removed; rebuild turns it on again once the new widgets
    // are in place.
    setLayout(kLayoutNone, 0);
    // Only direct children of the window are listed. The labels and the rename button go with the
    // caption panel, the pages, separator and ship list with the content frame. The copies also
    // keep the widgets alive until the end of this method.
    const std::shared_ptr<GUIWidget> shown[] = {m_tabs,     m_captionPanel, m_contentFrame, m_createFrame,
                                                m_notice,   m_occupancyLabel, m_busyPanel,  m_actionButton};
    for (const auto& widget : shown)
        if (widget && widget->getParentFrame() == this) removeChild(widget, true);
    dropMembers();
    // No page has the number 0, so showPage opens nothing until rebuild sets a page.
    m_page = 0;
}

// Order matters here: sizes first, then the mode's widgets, then the layout, then the strip items
// placed from it, and the ship selection last, since it touches nearly all of them.
void GUISeaDock::rebuild() {
    logCall("rebuild", arg(static_cast<int>(m_mode)));
    ++m_rebuilds;
    clear();
    // Restores the full size, which an earlier build in ShipView mode may have reduced.
    fitToScreen(2.0f);
    const bool list = m_mode == SeadDockMode::ShipList;
    const bool create = m_mode == SeadDockMode::Construct;
    const bool shipView = m_mode == SeadDockMode::ShipView;

    auto separator = list ? GUISeparator::create("static/data/gui/panels/defaultV.png", 0, true) : nullptr;
    const int margin = list ? (separator ? separator->getWidth() : 0) : shipView ? S(4.f) : S(2.f);
    // The list column takes 35% of the inner width less the margin, but at least S(520). With an
    // inner width of 1810 and a margin of 13, 633.5 is cut to 633 and gives 620, if S(520) is not
    // larger.
    m_listWidth = std::max(static_cast<int>(getInnerWidth() * 0.35) - margin, S(520.f));
    // This mode has no list column, so the window gives up that width: 1840 wide with a column of
    // 620 becomes 1220. The inner width must be read after this.
    if (shipView) setSize(getWidth() - m_listWidth, getHeight());
    const int inner = getInnerWidth();

    // The tabs, the caption under them and the content under both.
    m_tabs = GUITabPanel::createBig(inner);
    m_tabs->setTarget(this, kTabsId);
    addChild(m_tabs, 0.f, 1);
    m_captionPanel = createTabCaption(getWidth() - S(8.f), false);
    addChild(m_captionPanel, 0.f, 2);
    m_titleLabel = titleLabel(std::string());
    m_titleLabel->setLayoutIgnored(true);
    m_captionPanel->addChild(m_titleLabel);

    // Two spacings separate the three stacked parts. An inner height of 900, spacing 10, tabs 60
    // and caption 50 leave 770; a window too low for its strips gives 0, not a negative height.
    const int contentHeight =
        std::max(0, getInnerHeight() - 2 * getSpacing() - m_tabs->getHeight() - m_captionPanel->getHeight());
    if (list || shipView) {
        m_contentFrame = GUIFrame::create(inner, contentHeight);
        m_contentFrame->setLayout(kLayoutHorizontal, 0);
        m_contentFrame->setLayoutAlign(20);
        addChild(m_contentFrame, 0.f, 3);
    }

    const int captionMiddle = m_captionPanel->getHeight() / 2;
    std::string title;
    switch (m_mode) {
        case SeadDockMode::ShipList: {
            setSubtitle(localize(std::string("Верфь")));
            m_shipList = std::make_shared<GUISelectShipList>(m_listWidth, contentHeight);
            m_shipList->init();
            const int sepWidth = separator ? separator->getWidth() : 0;
            // The info and hold pages share this width because showPage keeps only one of them
            // open.
            const int rest = std::max(0, inner - m_listWidth - sepWidth);
            m_infoPage = std::make_shared<GUIUpgradeShipPage>(rest, contentHeight, 1);
            m_infoPage->init();
            m_holdPage = std::make_shared<GUIBagShipPage>(rest, contentHeight);
            m_holdPage->init();
            m_holdPage->setVisible(false);
            // The content is laid out left to right in rising order.
            m_contentFrame->addChild(m_holdPage, 0.f, 0);
            m_contentFrame->addChild(m_infoPage, 0.f, 1);
            if (separator) m_contentFrame->addChild(separator, 0.f, 2);
            m_contentFrame->addChild(m_shipList, 0.f, 3);
            // The second argument is the page number that showPage switches on, so this mode
            // offers pages 1 and 3 only.
            m_tabs->addTab(tabIcon("static/data/gui/icons/shipInfo.png"), 1, false, 0.f);
            m_tabs->addTab(tabIcon("static/data/gui/icons/shipItems.png"), 3, false, 0.f);
            m_tabs->setSidePaddings(S(8.f) + m_listWidth, 0);
            m_titleLabel->setText(localize(std::string("Корабль не выбран")));
            // Centred over the part of the caption beside the list column: a caption of 1800 and a
            // column of 620 give x = 620 + 590 = 1210, while the list label below sits at 310.
            m_titleLabel->setPosition(m_listWidth + (m_captionPanel->getWidth() - m_listWidth) / 2, captionMiddle,
                                      Gui::Units::kCentre);
            m_listLabel = titleLabel(localize(std::string("Список судов")));
            m_listLabel->setLayoutIgnored(true);
            m_listLabel->setPosition(m_listWidth / 2, captionMiddle, Gui::Units::kCentre);
            m_captionPanel->addChild(m_listLabel);
            setHelpTopic("window_ship_list");
            break;
        }
        case SeadDockMode::Construct: {
            setSubtitle(localize(std::string("Верфь")));
            m_createFrame = std::make_shared<GUICreateShipFrame>(inner, contentHeight);
            m_createFrame->init();
            // Uses the same upgrade id that picks the warning text below, so the rows and the
            // warning agree.
            m_createFrame->fill(m_upgradeShipId);
            addChild(m_createFrame, 0.f, 3);
            m_titleLabel->setText(localize(std::string(
                m_upgradeShipId.empty() ? "Внимание! При постойке корабля ресурсы будут списаны из вашего рюкзака."
                                        : "Внимание! При улучшении корабля ресурсы будут списаны из вашего рюкзака.")));
            m_titleLabel->setPosition(m_captionPanel->getWidth() / 2, captionMiddle, Gui::Units::kCentre);
            setHelpTopic("window_ship_create");
            break;
        }
        case SeadDockMode::ShipView: {
            // Three pages at full width, of which showPage opens one; the hold page is not built
            // here, so there is no tab 3. The subtitle comes later from selectShip, which uses the
            // template's title.
            m_infoPage = std::make_shared<GUIUpgradeShipPage>(inner, contentHeight, 0);
            m_infoPage->init();
            m_statsPage = std::make_shared<GUIStatsShipPage>(inner, contentHeight);
            m_statsPage->init();
            m_statsPage->setVisible(false);
            m_journalPage = std::make_shared<GUIShipJournalPage>(inner, contentHeight);
            m_journalPage->init();
            m_journalPage->setVisible(false);
            m_contentFrame->addChild(m_journalPage, 0.f, 0);
            m_contentFrame->addChild(m_statsPage, 0.f, 1);
            m_contentFrame->addChild(m_infoPage, 0.f, 2);
            m_tabs->addTab(tabIcon("static/data/gui/icons/shipInfo.png"), 1, false, 0.f);
            m_tabs->addTab(tabIcon("static/data/gui/icons/shipStats.png"), 2, false, 0.f);
            m_tabs->addTab(tabIcon("static/data/gui/icons/shipJournal.png"), 4, false, 0.f);
            m_tabs->setSidePaddings(S(8.f), 0);
            m_titleLabel->setText(localize(std::string("Корабль не выбран")));
            m_titleLabel->setPosition(m_captionPanel->getWidth() / 2, captionMiddle, Gui::Units::kCentre);
            break;
        }
        case SeadDockMode::Unavailable: {
            setSubtitle(localize(std::string("Верфь")));
            m_notice = GUILabel::create(
                localize(std::string("Верфи не доступны в текущей версии игры, следите за обновлениями.")), kTitleFont,
                std::max(0, inner - S(20.f)), 1, false);
            m_notice->setColor(Gui::getNamedColor("title"));
            m_notice->setLayoutIgnored(true);
            m_notice->setPosition(getWidth() / 2, getHeight() / 2, Gui::Units::kCentre);
            addChild(m_notice, 0.f, 3);
            break;
        }
    }

    // Step 9 first: the strip's place is known once the window is laid out.
    setLayout(kLayoutVertical, 0);
    updateLayout();
    // The items below ignore the layout and are placed by hand on the middle of the tab strip: a
    // bottom of 800 and a height of 60 give 830.
    const int stripMiddle = m_tabs->getBottom() + m_tabs->getHeight() / 2;

    if (list || create) {
        m_occupancyLabel = GUILabel::create(getOccupancyText(), Gui::getNormalBoldFontPath(), 0, 0, false);
        m_occupancyLabel->setColor(Gui::getNamedColor("title"));
        m_occupancyLabel->setLayoutIgnored(true);
        m_occupancyLabel->setPosition(getPaddingLeft() + m_listWidth - S(16.f), stripMiddle,
                                      GUIWidget::kAlignRight | GUIWidget::kAlignCenterY);
        addChild(m_occupancyLabel, 0.f, 0);

        m_busyPanel = std::make_shared<GUIDockBusyPanel>();
        m_busyPanel->init();
        m_busyPanel->setLayoutIgnored(true);
        const auto& close = getCloseButton();
        // Without a close button the right padding edge serves as the limit for the busy panel.
        const int closeLeft = close ? close->getLeft() : getWidth() - getPaddingRight();
        m_busyPanel->setPosition(closeLeft - S(20.f), stripMiddle, GUIWidget::kAlignRight | GUIWidget::kAlignCenterY);
        addChild(m_busyPanel, 0.f, 0);
        m_busyPanel->refresh();

        const int buttonId = list ? kCreateButtonId : kBackButtonId;
        auto button = GUIFrameButton::createWithLabel(
            localize(std::string(list ? "Создать корабль" : "Вернуться")), Gui::getNamedColor("title"),
            Gui::getNormalBoldFontPath(), kBottomButtonFace);
        button->setTarget(this, buttonId);
        button->setLayoutIgnored(true);
        button->setPosition(getPaddingLeft() + S(16.f), stripMiddle, GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
        addChild(button, 0.f, 0);
        m_actionButton = button;
    }

    if (list || shipView) {
        // Must precede the selection below: selectShip ends in showPage, which opens the page with
        // this number, and clear has left it at 0.
        m_page = 1;
        m_renameButton = GUISpriteButton::create("static/data/gui/icons/editbutton.png");
        m_renameButton->setScreenScale(0.7f);
        m_renameButton->setLayoutIgnored(true);
        // Hidden until refreshRenameButton finds an idle ship and can place the button beside its
        // title.
        m_renameButton->setHidden(true);
        m_renameButton->setTarget(this, 0);
        m_captionPanel->addChild(m_renameButton);
        if (list) {
            // An empty id picks the first ship; the window then learns of it through the
            // kShipSelected event. ShipView has no list, so it calls selectShip directly.
            m_shipList->refresh(std::string());
        } else {
            UserVO* user = World::getInstance()->getUserVO();
            selectShip(user ? user->getPartyShipId() : std::string());
        }
    }
}

// Also runs when the page stays the same but the ship changes, which is how a new ship reaches the
// open page. The layout is off while pages close and open and comes back at the end, so it sees
// only the final state.
void GUISeaDock::showPage() {
    logCall("showPage", arg(m_page));
    if (m_contentFrame) m_contentFrame->setLayout(kLayoutNone, 0);
    const std::shared_ptr<GUIWidget> pages[] = {m_infoPage, m_statsPage, m_holdPage, m_journalPage};
    // Runs parallel to the pages array: each entry is the page number of the widget at the same
    // index. Pages that the mode did not build are null and skipped.
    const int numbers[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i)
        if (pages[i] && numbers[i] != m_page && pages[i]->isOpen()) pages[i]->close();
    switch (m_page) {
        case 1:
            if (m_infoPage) {
                m_infoPage->open();
                m_infoPage->setShip(m_selectedShipId);
            }
            break;
        case 2:
            if (m_statsPage) {
                m_statsPage->open();
                m_statsPage->setShipId(m_selectedShipId);
                m_statsPage->refresh();
                m_statsPage->listen();
            }
            break;
        case 3:
            if (m_holdPage) {
                m_holdPage->open();
                m_holdPage->getCells()->resetCells();
                m_holdPage->setShipId(m_selectedShipId);
                m_holdPage->refresh();
                m_holdPage->listen();
            }
            break;
        case 4:
            if (m_journalPage) {
                m_journalPage->open();
                m_journalPage->setShipId(m_selectedShipId);
                // The page listens before the journal is requested, so the answer cannot arrive
                // unheard.
                Model::getInstance()->addListener(BusEvent::kShipJournal, m_journalPage.get());
                ScriptClient::getShipJournal(m_selectedShipId);
            }
            break;
        default:
            break;
    }
    if (m_tabs) m_tabs->selectTab(m_page, true);
    if (m_contentFrame) m_contentFrame->setLayout(kLayoutHorizontal, 0);
}

// On return m_selectedShipId is either the key of a ship in the dock or empty; an unknown id is
// not kept. The title is set before the rename button, whose place depends on it.
void GUISeaDock::selectShip(const std::string& shipId) {
    logCall("selectShip", shipId);
    m_selectedShipId = shipId;
    const ShipVO* ship = seaDockShip(shipId);
    if (ship) {
        if (m_titleLabel) m_titleLabel->setText(ship->getTitle());
        if (m_mode == SeadDockMode::ShipView)
            if (const ShipTpl* tpl = World::getInstance()->getShipTpl(ship->getShipTplId()))
                setSubtitle(tpl->m_fields.getString(kDockTplTitle));
    } else {
        m_selectedShipId.clear();
        if (m_titleLabel) m_titleLabel->setText(localize(std::string("Корабль не выбран")));
    }
    refreshRenameButton();
    showPage();
}

void GUISeaDock::refreshRenameButton() {
    // Construct and Unavailable have no rename button.
    if (!m_renameButton) return;
    const ShipVO* ship = seaDockShip(m_selectedShipId);
    if (!ship || !m_titleLabel || !m_captionPanel) {
        m_renameButton->setHidden(true);
        return;
    }
    // The button's right edge lies S(20) left of the title: with a title starting at 500 and S(20)
    // equal to 20, it ends at 480. The title's width changes with its text, so each title change
    // needs this call again.
    m_renameButton->setPosition(m_titleLabel->getLeft() - S(20.f), m_captionPanel->getHeight() / 2,
                                GUIWidget::kAlignRight | GUIWidget::kAlignCenterY);
    m_renameButton->setHidden(ship->isNotIdle());
}

// Gives 0 after clear. A finished rebuild gives 12 in ShipList, 7 in Construct, 8 in ShipView and
// 4 in Unavailable.
int GUISeaDock::countWidgetMembers() const {
    const bool set[] = {bool(m_createFrame),    bool(m_shipList),     bool(m_infoPage),     bool(m_statsPage),
                        bool(m_journalPage),    bool(m_holdPage),     bool(m_tabs),         bool(m_captionPanel),
                        bool(m_titleLabel),     bool(m_occupancyLabel), bool(m_contentFrame), bool(m_notice),
                        bool(m_actionButton),   bool(m_busyPanel),    bool(m_renameButton), bool(m_listLabel)};
    int count = 0;
    for (bool on : set) count += on ? 1 : 0;
    return count;
}
