/*
 * Builds, shows and tears down the tabbed collections window around a set of cached pages. The
 * sheet, the money label and the filter last from one build to the next teardown, while the pages
 * outlive them and are made anew when WorldTables::storeCount moves, since they point into table
 * records. Bus events set m_dirty, update() turns that into dirty pages and m_pending, and
 * applyPending() then brings the target collection into view or refreshes the current page.
 * onOpen(), onEvent(), update() and findPage() drop outdated pages before using them.
 */
#include "modules/spellbook/collections/CollectionsWindow.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIFlyPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/money/GUIMoneyLabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/professions/reputations/ReputationRange.h"
#include "modules/spellbook/collections/CollectionsFilter.h"
#include "modules/spellbook/collections/CollectionsPage.h"
#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/WorldTableStores.h"

using Gui::Units::S;

namespace Modules {
namespace Collections {

namespace {

constexpr PropertyBag::Field kWindowTypeId = 0;
constexpr PropertyBag::Field kWindowTypeTitle = 1;
constexpr PropertyBag::Field kWindowTypeOrder = 3;
// Indexes a collection's record, while kWindowTypeTitle with the same number indexes the type's
// record, so the two are not interchangeable.
constexpr PropertyBag::Field kWindowCollectionType = 1;

// onOpen() subscribes with this list and onClose() unsubscribes with it, so an id added here is
// paired without further work; onEvent() still needs a branch for it.
const int kWindowEvents[] = {BusEvent::kLevelChanged,   BusEvent::kCustomDataApplied, BusEvent::kBagItemChanged,
                             BusEvent::kBagItemDropped, BusEvent::kBagItemsChanged,   BusEvent::kAttrsChanged};

}  // namespace

Window::Window(bool /*unused*/)
    : RecordableWindow<GUIWindow2>("Modules::Collections::Window", "collections", 2, 0) {
    logCall("construct", arg(false));
    setExclusive(true);
    fitToScreen(2.0f);
    setHelpVisible(true);
    setSubtitle(localize("Коллекции"));
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setEventSound(kUiOpened, "collections");
}

Window::~Window() = default;

// With no stored range, a player of level 37 gets 1 to 37; without a user object the range is 1 to
// 1.
LevelRange Window::getLevelRange(int typeId) const {
    const auto it = m_levelRanges.find(typeId);
    if (it != m_levelRanges.end()) return it->second;
    const UserVO* user = World::getInstance()->getUserVO();
    return LevelRange{1, user ? user->getLevel() : 1};
}

// The size counts only when the pages are made: a later call with another size gets the cached
// ones. The returned reference points into m_pages and ends when those are reset.
const std::vector<std::shared_ptr<Page>>& Window::getPages(int width, int height) {
    if (m_pages && m_pagesReadAt == WorldTables::storeCount()) return *m_pages;
    m_pagesReadAt = WorldTables::storeCount();
    std::vector<const Template::CollectionType*> types;
    for (const auto& entry : World::getInstance()->getCollectionTypes()) types.push_back(&entry.second);
    std::sort(types.begin(), types.end(), [](const Template::CollectionType* a, const Template::CollectionType* b) {
        return a->m_fields.getInt(kWindowTypeOrder) < b->m_fields.getInt(kWindowTypeOrder);
    });
    // An engaged but empty vector counts as read too, so with no types the table is not gone
    // through again until the store count moves.
    m_pages.emplace();
    for (const Template::CollectionType* type : types) {
        auto page = std::make_shared<Page>(width, height, this, *type);
        page->init();
        page->setName("page_collection_" + std::to_string(type->m_fields.getInt(kWindowTypeId)));
        m_pages->push_back(page);
    }
    return *m_pages;
}

// Builds the sheet on the first call after a teardown and returns the same one until the next. The
// tab selected is that of m_lastTypeId, or the first in order when no page has that type.
std::shared_ptr<GUIPropertySheet> Window::getPropertySheet() {
    if (m_sheet) return m_sheet;
    m_sheet = GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())), true, 0,
        getTitleButtonsWidth(), 0, 0);
    m_sheet->bringPagesToFront();
    // The pages take the size of the sheet's page area, so the sheet has to exist first; the
    // window's inner size serves when there is no such area.
    const auto& pages = getPages(m_sheet->getPages() ? m_sheet->getPages()->getWidth() : getInnerWidth(),
                                 m_sheet->getPages() ? m_sheet->getPages()->getHeight() : getInnerHeight());
    std::shared_ptr<Page> selected;
    int k = 0;
    for (const auto& page : pages) {
        m_sheet->insertPage(page, 0, page->getType().m_fields.getString(kWindowTypeTitle), k / 30.f);
        if (m_lastTypeId && page->getTypeId() == *m_lastTypeId) selected = page;
        ++k;
    }
    if (!selected && !pages.empty()) selected = pages.front();
    // By now m_sheet is set and in the window, which matters to a page that calls showTypeHeader()
    // on being selected: that method writes into the sheet's caption and returns early without
    // one.
    addChild(m_sheet);
    if (selected) m_sheet->selectPage(selected);
    return m_sheet;
}

std::shared_ptr<Page> Window::getCurrentCollectionsPage() const {
    return m_sheet ? std::dynamic_pointer_cast<Page>(m_sheet->getCurrentPage()) : nullptr;
}

// getPages() stores the new count during the rebuild, so the nested call by way of applyPending(),
// showCollection() and findPage() returns at the first line instead of starting over.
void Window::forgetStalePages() {
    if (!m_pages || m_pagesReadAt == WorldTables::storeCount()) return;
    if (!m_sheet) {
        m_pages.reset();
        return;
    }
    // The open tab is still remembered, since the page keeps its type id apart from the record.
    // The sheet goes before the pages are released, and m_pending is set, so applyPending() below
    // has work to do.
    teardown(false);
    m_pages.reset();
    if (!isOpen()) return;
    getPropertySheet();
    applyPending();
    getMoneyLabel()->listen();
}

// May rebuild the whole window when a table was stored again, so don't keep using page pointers or
// references taken before the call. Null means either an unknown type or no pages made yet;
// selectGroup() tells the two apart by m_pages.
std::shared_ptr<Page> Window::findPage(int typeId) {
    forgetStalePages();
    if (!m_pages) return nullptr;
    for (const auto& page : *m_pages)
        if (page->getTypeId() == typeId) return page;
    return nullptr;
}

// The label does not listen for changes yet: onOpen() and forgetStalePages() call listen() on it
// afterwards.
std::shared_ptr<GUIMoneyLabel> Window::getMoneyLabel() {
    if (m_moneyLabel) return m_moneyLabel;
    m_moneyLabel = GUIMoneyLabel::create(true, true);
    // The figures on dark plates: the title bar's face under them is no plate for their colours.
    m_moneyLabel->getView()->setPlatedMoney(true);
    m_moneyLabel->getView()->setText(m_moneyLabel->getView()->getText(), 0, true);
    const auto& titlePanel = getSuperTitlePanel() ? getSuperTitlePanel() : getTitlePanel();
    placeMoneyLabel(m_moneyLabel, getHeight(), getBody(), titlePanel ? titlePanel->getHeight() : 0);
    addChild(m_moneyLabel);
    return m_moneyLabel;
}

// Leaves m_pages alone, so pages that are still current go into the next sheet.
void Window::teardown(bool pagesCurrent) {
    if (m_sheet) {
        if (auto current = getCurrentCollectionsPage()) {
            m_lastTypeId = current->getTypeId();
            if (pagesCurrent) current->onPageHidden();
        }
        // The pages are shared with m_pages and will be inserted again, so the sheet is emptied
        // before it is removed.
        m_sheet->clear();
        removeChild(std::shared_ptr<GUIWidget>(m_sheet), true);
    }
    if (m_moneyLabel) removeChild(std::shared_ptr<GUIWidget>(m_moneyLabel), true);
    if (m_filterPanel) removeChild(std::shared_ptr<GUIWidget>(m_filterPanel), true);
    m_sheet.reset();
    m_moneyLabel.reset();
    m_filterPanel.reset();
    m_filter.reset();
    // The next sheet has not had the target applied to it yet.
    m_pending = true;
}

// Takes the sheet down and builds it again, because a page moves to a collection only at its next
// showing.
void Window::showCollection(int collectionId, bool flag) {
    const Template::Collection* collection = World::getInstance()->getCollection(collectionId);
    if (!collection) return;
    const int typeId = collection->m_fields.getInt(kWindowCollectionType);
    teardown();
    m_levelRanges.clear();
    // Has to follow teardown(), which overwrites m_lastTypeId with the tab that was open; in the
    // other order the sheet would come back on the old tab.
    m_lastTypeId = typeId;
    if (auto page = findPage(typeId)) page->selectCollection(collectionId, flag);
    if (!isOpen()) {
        open();
    } else {
        getPropertySheet();
        getMoneyLabel();
    }
    // Covers a sheet that came up on another tab. The request is stored before selectPage(), as
    // that call is what shows the page.
    if (auto page = findPage(typeId); page && m_sheet && m_sheet->getCurrentPage() != page) {
        page->selectCollection(collectionId, flag);
        m_sheet->selectPage(page);
    }
}

void Window::openOnCollection(int collectionId, bool flag) {
    logCall("openOnCollection", arg(collectionId));
    if (!World::getInstance()->getCollection(collectionId)) return;
    showCollection(collectionId, flag);
}

void Window::selectGroup(int typeId) {
    logCall("selectGroup", arg(typeId));
    // An unknown type is refused only once pages exist. Before that the id is kept for
    // getPropertySheet(), which falls back to the first tab if nothing matches.
    if (!findPage(typeId) && m_pages) return;
    m_lastTypeId = typeId;
    if (m_sheet)
        if (auto page = findPage(typeId)) m_sheet->selectPage(page);
}

void Window::showQuestTarget(const TargetObjectVO& target) {
    logCall("showQuestTarget", target.getSubType());
    m_targetCollection = target.getId();
    m_pending = true;
    if (isOpen()) applyPending();
}

void Window::clearQuestTargets() {
    logCall("clearQuestTargets");
    m_targetCollection.reset();
    m_pending = true;
    // A closed window keeps m_pending set, so the work is left to onOpen().
    if (isOpen()) {
        refreshCurrentPage();
        m_pending = false;
    }
}

void Window::applyPending() {
    // Showing the target opens the window, whose opening applies again: once is enough.
    if (!m_pending || m_applying) return;
    m_applying = true;
    if (m_targetCollection)
        showCollection(*m_targetCollection, true);
    else
        refreshCurrentPage();
    // Cleared last, because the teardown() inside showCollection() has set it again.
    m_pending = false;
    m_applying = false;
}

// A page that is not dirty is left as it stands; update() marks the pages first for this reason.
void Window::refreshCurrentPage() {
    auto page = getCurrentCollectionsPage();
    if (page && page->isDirty()) page->onPageShown();
}

void Window::refreshCurrentHeader() {
    if (auto page = getCurrentCollectionsPage()) page->sendTypeHeader();
}

void Window::setPagesDirty(bool dirty) {
    if (!m_pages) return;
    for (const auto& page : *m_pages) page->setDirty(dirty);
}

void Window::showTypeHeader(int typeId, int repId, const std::string& title, const std::string& url) {
    // The popup hangs under the gear, which removeAllChildren() below takes away with the rest of
    // the caption.
    closeFilterPopup();
    if (!m_sheet) return;
    const std::shared_ptr<GUIFrame> caption = m_sheet->getCaption();
    if (!caption) return;
    caption->removeAllChildren(true);
    caption->setLayout(kLayoutHorizontal, S(20.f));
    caption->setLayoutAlign(kAlignLeft | kAlignCenterY);
    caption->setPadding(S(20.f), 0, S(20.f), 0);
    auto group = GUIFrame::create(caption->getInnerWidth(), 0);
    group->setLayout(kLayoutHorizontal, S(20.f));
    group->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    group->setAutoHeight(true);
    auto label = GUILabel::create(title, Gui::getLargeBoldFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    group->addChild(label, 0.f, 0);
    auto gearFrame = std::make_shared<Gui::Button::ActionAdapter::Widget<GUIFrame>>(std::function<void()>());
    gearFrame->init();
    gearFrame->setLayout(kLayoutVertical, 0);
    gearFrame->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    gearFrame->setAutoWidth(true);
    gearFrame->setAutoHeight(true);
    gearFrame->setName("button_collections_filter");
    gearFrame->addChild(GUISpriteButton::create("static/data/gui/icons/gear_normal.png"), 0.f, 0);
    // The action is stored in the gear itself, so a shared pointer in the capture would make the
    // gear own itself and never be freed.
    std::weak_ptr<GUIWidget> gear = gearFrame;
    gearFrame->setAction([this, typeId, gear] { toggleFilterPopup(typeId, gear); });
    group->addChild(gearFrame, 0.f, 0);
    caption->addChild(group, 0.f, 0);
    // With an inner width of 600, an indicator of 200 and a scaled gap of 20, the group gets 380.
    // An indicator wider than the caption gives 0, not a negative width.
    if (repId != 0) {
        auto indicator = Gui::Reputations::createProgressWidget(repId);
        indicator->setName("collections_reputation");
        // The header is one line high: the caption beside the bar, not over it.
        indicator->setLayout(kLayoutHorizontal, S(10.f));
        indicator->setLayoutAlign(kAlignLeft | kAlignCenterY);
        caption->addChild(indicator, 0.f, 0);
        // The title and gear take the width the indicator leaves.
        group->setWidth(std::max(0, caption->getInnerWidth() - indicator->getWidth() - S(20.f)));
    }

    hideTitleExtra();
    // Type 0 reputation leaves the action empty. The button is still added, but at about half
    // opacity (127 of 255) and without input.
    std::function<void()> toReputation;
    if (repId != 0)
        toReputation = [repId] {
            if (auto gui = World::getInstance()->getMainGUI()) gui->openReputations(repId);
        };
    m_reputationButton = addTitleButton(localize("К репутации"), toReputation);
    if (repId == 0)
        if (auto button = getTitleButton(m_reputationButton)) {
            button->setOpacity(127);
            button->setInteractive(false);
        }
    // The click comes after this call has returned, so the lambda holds its own copy of the
    // address and looks up the main GUI only then.
    const std::string address = url;
    m_moreButton = addTitleButton(localize("Подробнее"), [address] {
        MainGUI::openUrl(World::getInstance()->getMainGUI(), localize("Коллекция"), address, false, true);
    });
    // The tabs end where the title buttons begin.
    m_sheet->setTabsPadding(0, getTitleButtonsWidth());
}

void Window::onOpen() {
    forgetStalePages();
    fitToScreen(2.0f);
    for (int id : kWindowEvents) Model::getInstance()->addListener(id, this);
    // A target set earlier is brought into view at each opening, even if it was applied before.
    if (m_targetCollection) m_pending = true;
    getPropertySheet();
    applyPending();
    getMoneyLabel()->listen();
    RecordableWindow<GUIWindow2>::onOpen();
}

void Window::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // An event may come between a table stored again and the next frame: the pages read it anew.
    forgetStalePages();
    // The header is refreshed at once, whereas the other events only set a flag: ten bag changes
    // between two frames lead to one refresh in update().
    if (eventId == BusEvent::kAttrsChanged) refreshCurrentHeader();
    if (eventId == BusEvent::kLevelChanged || eventId == BusEvent::kCustomDataApplied ||
        eventId == BusEvent::kBagItemChanged || eventId == BusEvent::kBagItemDropped ||
        eventId == BusEvent::kBagItemsChanged)
        m_dirty = true;
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void Window::update(float dt) {
    forgetStalePages();
    // The flag is reset before the work, so an event raised during the refresh is kept for the
    // next frame. With a target set, applyPending() rebuilds the sheet; without one it only shows
    // the current page again.
    if (m_dirty) {
        m_dirty = false;
        setPagesDirty(true);
        m_pending = true;
        if (isOpen()) applyPending();
    }
    RecordableWindow<GUIWindow2>::update(dt);
}

void Window::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    m_levelRanges.clear();
    for (int id : kWindowEvents) Model::getInstance()->removeListener(id, this);
    if (m_moneyLabel) m_moneyLabel->stopListening();
    // Decided before teardown(), which needs it to know whether the current page may be told it is
    // hidden. Current pages are kept for the next opening, outdated ones are dropped.
    const bool pagesCurrent = !m_pages || m_pagesReadAt == WorldTables::storeCount();
    teardown(pagesCurrent);
    if (!pagesCurrent) m_pages.reset();
}

}  // namespace Collections
}  // namespace Modules
