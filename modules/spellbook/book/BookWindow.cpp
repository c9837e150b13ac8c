/*
 * Builds the spell book window: a sheet with an overview tab, sometimes a second one, and a tab
 * per visible school, together with a money label and a page caption. The sheet, its pages and the
 * label exist from opening to closing. In between, watched events only set a flag, and the next
 * update() tears these parts down and builds them again, once for however many events came. The
 * pages point into World's tables, so a newly stored table forces the same rebuild. The quest's
 * spell ids and the chosen school's code are kept outside the pages and so outlive them.
 */
#include "modules/spellbook/book/BookWindow.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/money/GUIMoneyLabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/spellbook/book/SchoolFields.h"
#include "modules/spellbook/book/TrendPage.h"
#include "modules/spellbook/book/TrendsPage.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/WorldTableStores.h"

using Gui::Units::S;

namespace Gui {
namespace Book {

using namespace Fields;

namespace Detail {

// A school without a mastery attribute counts as invisible, just like one marked hidden.
bool isVisibleSchool(const DmgType& school) {
    return !school.m_fields.getString(kSchoolAttr).empty() && !school.m_fields.getBool(kSchoolHidden);
}

// Both numbers are bit masks, and one common bit is enough: 7 serves trend 1, 4 doesn't. A trend
// of 0 matches no school.
bool servesTrend(const DmgType& school, int trend) {
    return (school.m_fields.getInt(kSchoolTrends) & trend) != 0;
}

// Decides whether the book has school tabs at all. One visible school for the player's trend is
// enough, and getSheet() then adds each visible school, including those of other trends. Without a
// player or with an empty book the answer is no.
bool hasClassSchool() {
    const UserVO* user = World::getInstance()->getUserVO();
    if (!user || user->getBook().empty()) return false;
    for (const auto& entry : World::getInstance()->getDmgTypes())
        if (isVisibleSchool(entry.second) && servesTrend(entry.second, user->getTrend())) return true;
    return false;
}

}  // namespace Detail

namespace {

/// The schools made for the trend first, then those holding all its bits, then the rest.
bool classOrderLess(const DmgType* x, const DmgType* y, int trend) {
    const int a = x->m_fields.getInt(kSchoolTrends);
    const int b = y->m_fields.getInt(kSchoolTrends);
    // For trend 1, a school with mask 1 comes before one with mask 3, and that before one with
    // mask 2. Two schools of the same class yield false in both directions, as the sort requires,
    // and so keep their order from the table.
    if (a == trend && b != trend) return true;
    if (b == trend && a != trend) return false;
    return (a & trend) == trend && (b & trend) != trend;
}

}  // namespace

Window::Window(bool /*unused*/) : RecordableWindow<GUIWindow2>("Gui::Book::Window", "book", 2, 0) {
    setSubtitle(localize("Книга заклинаний"));
    fitToScreen(2.0f);
    setHelpVisible(true);
    setExclusive(true);
    setEventSound(kUiOpened, "book");
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    hideTitleExtra();
    // The button starts without an action. Its index is kept so that setPageTitle() can give it
    // the address of the page being shown.
    m_moreButtonIndex = addTitleButton(localize("Подробнее"), {});
}

Window::~Window() = default;

// The one list behind both the subscription in onOpen() and the test in onEvent(), so an id added
// here takes effect in both. It is a static local, so the returned reference stays valid.
const std::vector<int>& Window::watchedEvents() {
    static const std::vector<int> ids = {BusEvent::kTrendChanged,    BusEvent::kBookChanged,
                                         BusEvent::kAttrsChanged,    BusEvent::kBagItemChanged,
                                         BusEvent::kBagItemDropped,  BusEvent::kBagItemsChanged,
                                         BusEvent::kUserInfoApplied};
    return ids;
}

// Returns the sheet, building it with its pages on the first call after a teardown.
std::shared_ptr<GUIPropertySheet> Window::getSheet() {
    if (m_sheet) return m_sheet;
    ++m_sheetsBuilt;
    // Noted before the tables are read. If one is stored while the pages are being made, the count
    // differs afterwards and update() builds them again.
    m_sheetReadAt = WorldTables::storeCount();
    // The member is set before any page exists. A page that calls setPageTitle() while it is being
    // made thus finds this sheet through getSheet() instead of starting another.
    m_sheet = GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())), true, 0,
        getTitleButtonsWidth(), 0, 0);
    m_sheet->bringPagesToFront();
    auto overview = std::make_shared<Trends::Page>(this, false);
    overview->init();
    m_sheet->addPage(overview, 0, localize("Список доступных (классовых) заклинаний героя"), 0.f);
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    const std::string dragonAttr = world->getDragonformSettings().m_fields.getString(kDragonformAttr);
    if (user && Utils::serverInt(user->getAttr(dragonAttr)) != 0) {
        auto nephilim = std::make_shared<Trends::Page>(this, true);
        nephilim->init();
        m_sheet->addPage(nephilim, 0, localize("Список доступных (классовых) заклинаний нефилима"), 0.f);
    }
    if (Detail::hasClassSchool()) {
        // Pointers to the table's own records, not copies. They hold only until the table is
        // stored again, which update() detects by the store count.
        std::vector<const DmgType*> schools;
        for (const auto& entry : world->getDmgTypes())
            if (Detail::isVisibleSchool(entry.second)) schools.push_back(&entry.second);
        const int trend = user ? user->getTrend() : 0;
        std::stable_sort(schools.begin(), schools.end(),
                         [trend](const DmgType* x, const DmgType* y) { return classOrderLess(x, y, trend); });
        for (const DmgType* school : schools) {
            auto page = std::make_shared<Trend::Page>(school, this);
            page->init();
            m_sheet->addPage(page, 0, school->m_fields.getString(kSchoolTitle), 0.f);
            m_schoolPages.push_back(page);
        }
    }
    // Goes back to the school that was open before the teardown. It is found by code, because its
    // record and its place among the tabs may have changed. If it is gone, the sheet keeps its own
    // choice; either way the request is used up.
    if (m_reselectSchoolCode) {
        for (const auto& page : m_schoolPages) {
            if (page->getDmgTypeCode() != *m_reselectSchoolCode) continue;
            m_sheet->selectPage(page);
            break;
        }
        m_reselectSchoolCode.reset();
    }
    addChild(m_sheet);
    return m_sheet;
}

std::shared_ptr<GUIMoneyLabel> Window::getMoneyLabel() {
    if (m_moneyLabel) return m_moneyLabel;
    m_moneyLabel = GUIMoneyLabel::create(true, true);
    // The figures on dark plates: the title bar's face under them is no plate for their colours.
    m_moneyLabel->getView()->setPlatedMoney(true);
    m_moneyLabel->getView()->setText(m_moneyLabel->getView()->getText(), 0, true);
    // The label is placed by the height of the super title panel if there is one, otherwise of the
    // plain title panel, and with 0 if there is neither.
    const auto& titlePanel = getSuperTitlePanel() ? getSuperTitlePanel() : getTitlePanel();
    placeMoneyLabel(m_moneyLabel, getHeight(), getBody(), titlePanel ? titlePanel->getHeight() : 0);
    addChild(m_moneyLabel);
    return m_moneyLabel;
}

void Window::setPageTitle(const std::string& title, const std::string& address,
                          const std::optional<cocos2d::ccColor3B>& colour) {
    const std::shared_ptr<GUIFrame> caption = getSheet()->getCaption();
    if (!caption) return;
    // The caption is shared by the pages, so the previous title has to go before the new one is
    // added.
    caption->removeAllChildren(true);
    caption->setLayout(kLayoutHorizontal, 0);
    caption->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    caption->setPadding(S(20.f), 0, S(20.f), 0);
    auto label = GUILabel::create(title, Gui::getLargeBoldFontPath(), 0, 0, false);
    label->setColor(colour ? *colour : Gui::getNamedColor("standart"));
    auto column = GUIFrame::create(caption->getInnerWidth(), 0);
    column->setLayout(kLayoutVertical, 0);
    column->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    column->setAutoHeight(true);
    column->addChild(label);
    caption->addChild(column);
    if (auto button = getTitleButton(m_moreButtonIndex)) {
        // Copied, because the action runs at a later click, when the caller's string may no longer
        // exist.
        const std::string target = address;
        button->setAction([target] { openHelpAddress(target); });
    }
}

void Window::openHelpAddress(const std::string& address) {
    if (address.empty()) return;
    MainGUI::openUrl(World::getInstance()->getMainGUI(), localize("Подробнее"), address, false, true);
}

// Compares record addresses, so the school must come from the table the pages were built from; a
// pointer from a newer table finds nothing and gives null.
std::shared_ptr<Trend::Page> Window::selectSchoolPage(const DmgType* school) {
    for (const auto& page : m_schoolPages) {
        if (page->getDmgType() != school) continue;
        if (m_sheet) m_sheet->selectPage(page);
        return page;
    }
    return nullptr;
}

// A repeated call with the same ids does nothing, so it can't pull the player back to the quest's
// tab. While the window is closed there are no pages to mark, but the ids are kept and the rebuild
// on opening applies them.
void Window::showQuestTarget(const TargetObjectVO& target) {
    logCall("showQuestTarget", target.getSubType());
    if (target.getIds() == m_targetSpellIds) return;
    m_targetSpellIds = target.getIds();
    applyTargetSpells(true);
}

void Window::clearQuestTargets() {
    logCall("clearQuestTargets");
    if (m_targetSpellIds.empty()) return;
    m_targetSpellIds.clear();
    applyTargetSpells(false);
}

void Window::applyTargetSpells(bool select) {
    // Every page lets go of the previous list's spells first.
    for (const auto& page : m_schoolPages) page->setHighlightedSpell(0);
    if (m_targetSpellIds.empty()) return;
    World* world = World::getInstance();
    // When a tab is to be selected, only the first page with a target spell gets it. The outer
    // loop runs over the pages, so the order of the tabs decides, not that of the ids. Later pages
    // still get their highlight.
    bool done = !select;
    for (const auto& page : m_schoolPages) {
        const DmgType* school = page->getDmgType();
        for (int id : m_targetSpellIds) {
            const Spell* spell = world->getSpell(id);
            if (!spell || !school ||
                spell->m_fields.getInt(kSpellDmgType) != school->m_fields.getInt(kSchoolCode))
                continue;
            if (!done) {
                if (m_sheet) m_sheet->selectPage(page);
                done = true;
            }
            page->setHighlightedSpell(id);
        }
    }
}

void Window::teardown() {
    if (m_sheet) {
        auto current = std::dynamic_pointer_cast<Trend::Page>(m_sheet->getCurrentPage());
        // An overview tab gives no code, so the next build leaves the choice of tab to the sheet.
        // With no sheet this block is skipped and the code from the last closing survives, so the
        // book opens again on the same school.
        m_reselectSchoolCode = current ? std::optional<int>(current->getDmgTypeCode()) : std::nullopt;
        m_schoolPages.clear();
        m_sheet->clear();
        removeChild(std::shared_ptr<GUIWidget>(m_sheet), true);
    }
    if (m_moneyLabel) removeChild(std::shared_ptr<GUIWidget>(m_moneyLabel), true);
    m_sheet.reset();
    m_moneyLabel.reset();
}

// The highlights come last because they are set on the new pages. Opening passes true to jump to
// the quest's spell; a rebuild from update() passes false, so the player's tab isn't changed by an
// event in the background.
void Window::rebuild(bool select) {
    teardown();
    getSheet();
    getMoneyLabel();
    applyTargetSpells(select);
}

void Window::onOpen() {
    fitToScreen(2.0f);
    // Subscribed before the build, so a watched event delivered during it still marks the window
    // for another one.
    for (int id : watchedEvents()) Model::getInstance()->addListener(id, this);
    rebuild(true);
    if (m_moneyLabel) m_moneyLabel->listen();
    RecordableWindow<GUIWindow2>::onOpen();
}

void Window::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    const auto& ids = watchedEvents();
    // Only sets the flag. Rebuilding here would repeat the whole work for each event of a burst
    // and would destroy pages while events are still being delivered.
    if (std::find(ids.begin(), ids.end(), eventId) != ids.end()) m_dirty = true;
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void Window::update(float dt) {
    // The pages' schools and spells point into a table stored again: made anew from the new one.
    if (m_sheet && m_sheetReadAt != WorldTables::storeCount()) m_dirty = true;
    if (m_dirty) {
        // Cleared before the rebuild: an event arriving during it sets the flag again and is
        // handled on the next update instead of being lost.
        m_dirty = false;
        rebuild(false);
    }
    RecordableWindow<GUIWindow2>::update(dt);
}

void Window::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    // The window stops receiving events before its parts are dropped. The teardown also notes the
    // current school for the next opening.
    removeFromAllDispatchers();
    if (m_moneyLabel) m_moneyLabel->stopListening();
    teardown();
}

}  // namespace Book
}  // namespace Gui
