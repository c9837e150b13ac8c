/*
 * Sorts the farm points of one group into rows on up to three pages and keeps each row on the page
 * its state calls for. setup() builds the rows and records each one's order and tab in m_index.
 * From then on a farm point event looks its id up there, has the page rebuild the row and, when
 * the tab changed, moves the row to another page under its old order. A page's parent tells
 * whether it is in the sheet, and so whether the tabs must be rebuilt.
 */
#include "modules/professions/farm/MinerWindow.h"

#include <list>
#include <set>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
// "farmPointGroups"
constexpr std::uint8_t kMinerGroupTitle = 1;

struct MinerTabFacts {
    const char* title;
    const char* icon;
};
// Indexed by MinerTab, so the entries must keep the order mined 0, in progress 1, deposits 2.
constexpr MinerTabFacts kMinerTabs[] = {{"Добыто", "static/data/gui/icons/miner_complete.png"},
                                        {"Добывается", "static/data/gui/icons/miner_in_progress.png"},
                                        {"Месторождения", "static/data/gui/icons/miner_others.png"}};
}  // namespace

// ---- the page -----------------------------------------------------------------------------------

GUIMinerPage::GUIMinerPage(const std::string& icon, std::shared_ptr<GUILabel> titleLabel, std::string title)
    : GUIPropertyPage(icon, "", nullptr), m_title(std::move(title)), m_titleLabel(std::move(titleLabel)) {}

void GUIMinerPage::init() {
    GUIPropertyPage::init();
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(33);
    m_list = GUIListPanel::create(false, false);
    m_list->setPadding(0, 0, 0, -S(8.f));
    addChild(m_list, 0.f, 0);
}

void GUIMinerPage::setPageHeight(int height) {
    setSize(getWidth(), height);
    if (m_list) m_list->setSize(m_list->getWidth(), getInnerHeight());
}

// The three pages share one title label in the sheet's caption, so the page coming into view
// writes its own title there.
void GUIMinerPage::onPageShown() {
    if (m_list) m_list->setSize(getInnerWidth(), getInnerHeight());
    if (m_titleLabel) m_titleLabel->setText(m_title);
}

// Searches by point id, because the order kept in the window's index counts the rows of all tabs.
// A point without a row here gives the same empty result as a row that stayed.
std::shared_ptr<GUIMinerListItem> GUIMinerPage::refreshItem(int farmPointId) {
    if (!m_list) return nullptr;
    std::shared_ptr<GUIMinerListItem> row;
    for (int i = 0; i < m_list->getItemCount() && !row; ++i) {
        auto item = std::dynamic_pointer_cast<GUIMinerListItem>(m_list->getItemAt(i));
        if (item && item->getFarmPointId() == farmPointId) row = item;
    }
    if (!row) return nullptr;
    row->setVisible(false);
    // refresh() chooses the tab anew, so the old one has to be read first.
    const MinerTab before = row->getTab();
    row->refresh();
    if (row->getTab() != before) {
        m_givenAway = row;
        m_list->removeItem(row, false);
        row->setVisible(true);
        return row;
    }
    row->setVisible(true);
    m_list->relayout();
    return nullptr;
}

void GUIMinerPage::clear() {
    if (m_list) m_list->clear();
    m_givenAway.reset();
}

// ---- the window ---------------------------------------------------------------------------------

GUIMinerWindow::GUIMinerWindow() : RecordableWindow<GUIWindow2>("GUIMinerWindow", "minerWindow", 2, 0) {}

GUIMinerWindow::~GUIMinerWindow() {
    Model::getInstance()->removeListener(BusEvent::kFarmPointChanged, this);
    Model::getInstance()->removeListener(BusEvent::kAreaFarmPointChanged, this);
}

void GUIMinerWindow::init() {
    RecordableWindow<GUIWindow2>::init();
    fitToScreen(2);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(20);
    m_sheet = GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(getWidth() - getPaddingLeft() - getPaddingRight()),
                        static_cast<float>(getHeight() - getPaddingTop() - getPaddingBottom())),
        true, 0, 0, 0, 0);
    m_sheet->setPosition(static_cast<float>(getPaddingLeft()), static_cast<float>(getPaddingBottom()), 36);
    addChild(m_sheet, 0.f, 0);
    m_titleLabel = GUILabel::create("", "static/data/font/large_bold.fnt", 0, 0, false);
    if (const auto& header = m_sheet->getCaption()) {
        header->setLayout(kLayoutHorizontal, 0);
        header->setLayoutAlign(10);
        m_titleLabel->setColor(Gui::getNamedColor("title"));
        m_titleLabel->setLayoutIgnored(true);
        m_titleLabel->setPosition(static_cast<float>(header->getWidth()) / 2,
                                  static_cast<float>(header->getHeight()) / 2, 3);
        header->addChild(m_titleLabel);
    }
    for (int tab = 0; tab < 3; ++tab) {
        m_pages[tab] = std::make_shared<GUIMinerPage>(kMinerTabs[tab].icon, m_titleLabel,
                                                      localize(std::string(kMinerTabs[tab].title)));
        m_pages[tab]->init();
    }
    // Both registrations last until the destructor, also while the window is closed, which is why
    // onEvent() checks isOpen().
    Model::getInstance()->addListener(BusEvent::kFarmPointChanged, this);
    Model::getInstance()->addListener(BusEvent::kAreaFarmPointChanged, this);
}

void GUIMinerWindow::setup(int farmPointGroupId) {
    logCall("setup", arg(farmPointGroupId));
    // m_sheet doubles as the mark that init() has run; a second run would make new pages and
    // register with the bus again.
    if (!m_sheet) init();
    m_groupId = farmPointGroupId;
    m_index.clear();
    for (auto& page : m_pages) page->clear();
    World* world = World::getInstance();
    const FarmPointGroup* group = world->getFarmPointGroup(farmPointGroupId);
    setSubtitle(group ? group->m_fields.getString(kMinerGroupTitle) : std::string());
    std::list<const FarmPoint*> points;
    world->getFarmPointsOfGroup(farmPointGroupId, points);
    std::set<int> tabs;
    int i = 0;
    const int width = m_pages[0]->getList() ? m_pages[0]->getList()->getItemWidth() : 0;
    for (const FarmPoint* point : points) {
        auto row = std::make_shared<GUIMinerListItem>(this, point, width > 0 ? width : getInnerWidth());
        row->init();
        // The order counts across all tabs, not within one. Three points with the tabs 0, 2 and 0
        // get the orders 0, 1 and 2, so page 0 receives its rows at 0 and 2. A row that changes
        // tabs later is inserted on its new page with the same number.
        m_index[row->getFarmPointId()] = {i, row->getTab()};
        addItemToPage(row, i);
        tabs.insert(row->getTab());
        ++i;
    }
    // The set holds each tab once and runs in ascending order, which is the tab order.
    // kMinerTabNone is skipped, as getPage() has no page for it.
    for (int tab : tabs)
        if (auto page = getPage(tab)) m_sheet->addPage(page, 0, "", 0.f);
    open();
}

float GUIMinerWindow::getRowsBottom() const {
    auto page = m_sheet ? std::dynamic_pointer_cast<GUIMinerPage>(m_sheet->getCurrentPage()) : nullptr;
    if (!page || !page->getList()) return -1.f;
    float bottom = -1.f;
    const auto& list = page->getList();
    for (int i = 0; i < list->getItemCount(); ++i)
        if (auto row = list->getItemAt(i)) {
            const float y = row->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).y;
            if (bottom < 0.f || y < bottom) bottom = y;
        }
    return bottom;
}

float GUIMinerWindow::getInsideBottom() {
    return nodeToWorld(cocos2d::CCPoint(0.f, static_cast<float>(getPaddingBottom()))).y;
}

// setup() can ignore the result because it adds the pages to the sheet afterwards; in onEvent()
// true means the tabs must be rebuilt before the row can be seen. A row without a tab goes on no
// page and gives false.
bool GUIMinerWindow::addItemToPage(const std::shared_ptr<GUIMinerListItem>& row, int order) {
    auto page = row ? getPage(row->getTab()) : nullptr;
    if (!page) return false;
    page->getList()->insertItem(row, order);
    return page->getParent() == nullptr;
}

std::shared_ptr<GUIMinerPage> GUIMinerWindow::getPage(int tab) const {
    return tab >= 0 && tab < 3 ? m_pages[tab] : nullptr;
}

void GUIMinerWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if ((eventId == BusEvent::kFarmPointChanged || eventId == BusEvent::kAreaFarmPointChanged) && m_groupId != 0 &&
        isOpen()) {
        const auto found = params.find("id");
        // The pointer form of any_cast gives null for a value of another type instead of throwing,
        // so a missing id and a wrongly typed one both end in the log entry.
        const int* given = found == params.end() ? nullptr : boost::any_cast<int>(&found->second);
        if (!given) {
            Varnok::Log::Logger::getInstance()->log([](Varnok::Log::Record& record) {
                record.setCategory(Varnok::Log::Category::kErrors);
                record.setSourceString(std::string());
                record.setMessage("miner window: a farm point event without an integer id\n");
            });
        } else if (const int id = *given; id > 0) {
            auto entry = m_index.find(id);
            if (entry != m_index.end()) {
                if (auto page = getPage(entry->second.tab)) {
                    std::shared_ptr<GUIMinerListItem> moved = page->refreshItem(id);
                    const bool emptied = page->getList()->getItemCount() == 0 && page->getParent() != nullptr;
                    bool rebuilt = false;
                    if (moved) {
                        // rebuildTabs() reads the tabs from the index, so the new tab must be
                        // stored first. Example: the only row of tab 1 becomes mined while page 0
                        // is not in the sheet. addItemToPage() returns true, one rebuild adds page
                        // 0 and drops page 1, and the rebuilt flag prevents a second.
                        entry->second.tab = moved->getTab();
                        if (addItemToPage(moved, entry->second.order)) {
                            rebuildTabs();
                            rebuilt = true;
                        }
                    }
                    if (!rebuilt && emptied) rebuildTabs();
                }
            }
        }
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void GUIMinerWindow::rebuildTabs() {
    // Remembered before the sheet is emptied; it is selected again only if it still has rows in
    // the index and so was added back.
    auto current = std::dynamic_pointer_cast<GUIMinerPage>(m_sheet->getCurrentPage());
    m_sheet->clear();
    std::set<int> tabs;
    for (const auto& [id, entry] : m_index) tabs.insert(entry.tab);
    for (int tab : tabs)
        if (auto page = getPage(tab)) m_sheet->addPage(page, 0, "", 0.f);
    if (current && current->getParent()) m_sheet->selectPage(current);
}

void GUIMinerWindow::onClose() {
    if (m_sheet) m_sheet->hideCurrentPage();
    m_index.clear();
    for (auto& page : m_pages)
        if (page) page->clear();
    // m_pages still owns the pages once the sheet has let go of them, so the next setup() can fill
    // and add them again.
    if (m_sheet) m_sheet->clear();
    if (auto gui = World::getInstance()->getMainGUI()) gui->hideItemInfo();
    RecordableWindow<GUIWindow2>::onClose();
}
