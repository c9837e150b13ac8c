/*
 * Shows the collections of one type a page at a time, with an arrow switcher to move between
 * pages. buildList filters and sorts pointers into the world's table, build lays out the frame and
 * switcher, and showPage queues the rows as deferred actions. When the page is shown, a dirty list
 * is rebuilt first, then a waiting selection is turned into a page number, and only then are the
 * widgets made. Hiding the page drops the widgets but keeps the list and the current page number.
 */
#include "modules/spellbook/collections/CollectionsPage.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "modules/spellbook/collections/CollectionPageItem.h"
#include "modules/spellbook/collections/CollectionsWindow.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace Modules {
namespace Collections {

namespace {

// The kPageType constants index a CollectionType record, and those from kPageActivators on index a
// Collection. The numbers overlap (5 is kPageTypeRepId in one and kPageTargetItem in the other),
// so using one on the wrong record compiles but reads another field.
constexpr PropertyBag::Field kPageTypeId = 0;
constexpr PropertyBag::Field kPageTypeTitle = 1;
constexpr PropertyBag::Field kPageTypeBigPicture = 2;
constexpr PropertyBag::Field kPageTypeRepId = 5;
constexpr PropertyBag::Field kPageTypeUrl = 6;
constexpr PropertyBag::Field kPageActivators = 0;
constexpr PropertyBag::Field kPageCollectionType = 1;
constexpr PropertyBag::Field kPageId = 2;
constexpr PropertyBag::Field kPageItems = 4;
constexpr PropertyBag::Field kPageTargetItem = 5;
constexpr PropertyBag::Field kPageAdminOnly = 8;
constexpr PropertyBag::Field kPageOrder = 14;
// Indexes the reward's ItemTpl, not the collection.
constexpr PropertyBag::Field kPageTplLevel = 16;

// A reward without a template counts as quality 0.
int pageRewardQuality(const Template::Collection* c) {
    const ItemTpl* tpl = World::getInstance()->getItemTpl(c->m_fields.getInt(kPageTargetItem));
    return tpl ? tpl->m_fields.getInt(ItemTplBase::kQuality) : 0;
}

// Accepts a key only if it is a number to its end: "501" gives 501, while "50a" and an empty key
// give 0, which the caller skips.
int pageTemplateKey(const std::string& key) {
    char* end = nullptr;
    const long value = std::strtol(key.c_str(), &end, 10);
    return (key.empty() || *end != '\0') ? 0 : static_cast<int>(value);
}

// Counts whole rows of 420 scaled units. If S(420) is 420, a height of 900 gives 2 and 300 gives
// 1. The floor of 1 matters because the result is used as a divisor.
unsigned rowsFitting(int height) {
    const int fit = static_cast<int>(height / static_cast<float>(S(420.f)));
    return fit < 1 ? 1u : static_cast<unsigned>(fit);
}

}  // namespace

// The row count is a first estimate from the full height; build works it out again without the
// switcher's part.
Page::Page(int width, int height, Detail::WindowBase* owner, const Template::CollectionType& type)
    : GUIPropertyPage(type.m_fields.getString(kPageTypeBigPicture), std::string(), nullptr),
      m_owner(owner),
      m_type(type),
      m_typeId(type.m_fields.getInt(kPageTypeId)),
      m_rowsPerPage(rowsFitting(height)) {
    buildList();
    setSize(width, height);
}

Page::~Page() = default;

int Page::getTypeId() const { return m_typeId; }

// Only remembers the wish, since the list may be rebuilt before the page is shown. A later call
// replaces an earlier one. With 2 rows per page, index 5 leads to page 2, counting from 0; an id
// that is not in the list leaves the page as it was.
void Page::selectCollection(int collectionId, bool /*unused*/) {
    m_pendingSelection = [this, collectionId] {
        for (std::size_t i = 0; i < m_collections.size(); ++i)
            if (m_collections[i]->m_fields.getInt(kPageId) == collectionId) {
                m_currentPage = static_cast<unsigned>(i / m_rowsPerPage);
                return;
            }
    };
}

void Page::sendTypeHeader() {
    if (!m_owner) return;
    m_owner->showTypeHeader(getTypeId(), m_type.m_fields.getInt(kPageTypeRepId),
                            m_type.m_fields.getString(kPageTypeTitle), m_type.m_fields.getString(kPageTypeUrl));
}

// The two places are not added up: 2 in "bag" and 5 in "collections" gives 2, and "collections"
// counts only when "bag" has none.
int Page::getOwnedPartCount(int itemTplId) {
    UserVO* user = World::getInstance()->getUserVO();
    if (!user) return 0;
    const int inBag = user->getBag().countByTemplate(itemTplId, "bag");
    if (inBag > 0) return inBag;
    const int kept = user->getBag().countByTemplate(itemTplId, "collections");
    return kept > 0 ? kept : 0;
}

// Sorts by the order field, then by lower reward quality, then by id. It must stay a strict
// ordering, as std::sort requires: equal items have to compare false both ways.
bool Page::compareCollections(const Template::Collection* a, const Template::Collection* b) {
    const int oa = a->m_fields.getInt(kPageOrder), ob = b->m_fields.getInt(kPageOrder);
    if (oa != ob) return oa < ob;
    const int qa = pageRewardQuality(a), qb = pageRewardQuality(b);
    if (qa != qb) return qa < qb;
    return a->m_fields.getInt(kPageId) < b->m_fields.getInt(kPageId);
}

// Reads keyed members when there are no plain elements, so both array forms work. Anything else
// gives an empty list, which means no limit on quality.
std::list<int> Page::readQualities(const core::Amf& list) {
    std::list<int> qualities;
    if (!list.isArray()) return qualities;
    for (const core::Amf& value : list.elements()) qualities.push_back(value.toInt());
    if (qualities.empty())
        for (const auto& [key, value] : list.members()) qualities.push_back(value.toInt());
    return qualities;
}

// Without a reward template or an owner the collection passes. The window's level range is tested
// before the saved settings, so it applies even when the type has no entry.
bool Page::passesFilter(const Template::Collection& collection) const {
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(collection.m_fields.getInt(kPageTargetItem));
    if (!tpl || !m_owner) return true;
    const int level = tpl->m_fields.getInt(kPageTplLevel);
    const LevelRange range = m_owner->getLevelRange(collection.m_fields.getInt(kPageCollectionType));
    // A reward with no level is exempt from the minimum only. For a range of 10 to 20, level 0
    // passes, while 5 and 25 are refused.
    if ((level > 0 && level < range.min) || level > range.max) return false;
    UserVO* user = world->getUserVO();
    if (!user) return true;
    const core::Amf& entry =
        user->getCollectionsFilterSettings().get(std::to_string(collection.m_fields.getInt(kPageCollectionType)));
    if (entry.isUndefined() || entry.isNull()) return true;
    const std::list<int> qualities = readQualities(entry.get("quality"));
    if (!qualities.empty() &&
        std::find(qualities.begin(), qualities.end(), tpl->m_fields.getInt(ItemTplBase::kQuality)) == qualities.end())
        return false;
    // Here it is the reward that is counted, not the parts: one already in "collections" hides the
    // row.
    if (entry.get("notCollectedIsChecked").toInt() != 0 &&
        user->getBag().countByTemplate(tpl->m_fields.getInt(ItemTplBase::kId), "collections") != 0)
        return false;
    // The two maps are laid out differently. Parts carry the template in the value and need one
    // each; activators carry it in the key and the amount in the value, so "501" with 3 needs
    // three of template 501.
    if (entry.get("availableForCollectIsChecked").toBool()) {
        for (const auto& [key, part] : collection.m_fields.getIntMap(kPageItems))
            if (part != 0 && getOwnedPartCount(part) < 1) return false;
        for (const auto& [key, count] : collection.m_fields.getIntMap(kPageActivators)) {
            const int part = pageTemplateKey(key);
            if (part != 0 && getOwnedPartCount(part) < count) return false;
        }
    }
    return true;
}

// Stores pointers to the table's own records, so the list must be rebuilt whenever that table is
// replaced.
void Page::buildList() {
    m_collections.clear();
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const bool admin = user && user->isAdmin();
    const int typeId = getTypeId();
    for (const auto& [id, collection] : world->getCollections()) {
        if (collection.m_fields.getInt(kPageCollectionType) != typeId) continue;
        if (collection.m_fields.getBool(kPageAdminOnly) && !admin) continue;
        // The window's target collection is listed even if the filter would hide it, but the type
        // and admin tests above still apply to it.
        bool target = false;
        if (m_owner) {
            const auto& wanted = m_owner->getTargetCollection();
            target = wanted && *wanted == collection.m_fields.getInt(kPageId);
        }
        if (target || passesFilter(collection)) m_collections.push_back(&collection);
    }
    std::sort(m_collections.begin(), m_collections.end(), compareCollections);
}

void Page::onPageShown() {
    if (m_dirty) {
        buildList();
        m_dirty = false;
    }
    if (m_pendingSelection) {
        // Taken out and cleared before the call, so the selection is applied once and not again at
        // the next showing.
        auto selection = std::move(m_pendingSelection);
        m_pendingSelection = nullptr;
        selection();
    }
    refresh();
}

void Page::refresh() {
    sendTypeHeader();
    clear();
    build();
}

void Page::onPageHidden() { clear(); }

// Waiting actions go first, since they would add rows to the frame being removed. The pointers are
// reset because showPage uses an empty m_pageFrame as the sign that build has to run.
void Page::clear() {
    clearDeferredActions();
    removeAllChildren(true);
    m_pageFrame.reset();
    m_pageSwitcher.reset();
}

void Page::build() {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignTop | kAlignLeft);
    sendTypeHeader();
    m_pageFrame = GUIFrame::create(getInnerWidth(), getInnerHeight());
    m_pageFrame->setLayout(kLayoutVertical, 0);
    m_pageFrame->setLayoutAlign(kAlignTop | kAlignLeft);
    m_pageSwitcher = GUIArrowScroll::create(false, true);
    m_pageSwitcher->setSize(getInnerWidth(), m_pageSwitcher->getHeight());
    m_pageSwitcher->setTarget(this, 0);
    const int rowsHeight = getInnerHeight() - m_pageSwitcher->getHeight();
    // Has to be settled before the row height, the page count and showPage, which all depend on
    // it.
    m_rowsPerPage = rowsFitting(rowsHeight);
    m_pageFrame->setSize(getInnerWidth(), rowsHeight);
    m_rowHeight = m_pageFrame->getInnerHeight() / static_cast<int>(m_rowsPerPage);
    // Rounds up: 7 collections at 3 rows make (7 + 2) / 3 = 3 pages. An empty list still counts as
    // one page, which keeps pages - 1 below from wrapping around.
    const unsigned pages =
        std::max<unsigned>(1u, static_cast<unsigned>((m_collections.size() + m_rowsPerPage - 1) / m_rowsPerPage));
    m_pageSwitcher->setPageCount(static_cast<int>(pages));
    // A new filter may have shortened the list: page 4 of a list that now has 3 pages becomes 2.
    m_currentPage = std::min(m_currentPage, pages - 1);
    m_pageSwitcher->setPage(static_cast<int>(m_currentPage));
    showPage(m_currentPage);
    addChild(m_pageSwitcher, 0.f, 0);
    addChild(m_pageFrame, 0.f, 0);
    if (m_collections.empty()) {
        auto label = GUILabel::create(localize(std::string("Коллекции отсутствуют")), Gui::getLargeBoldFontPath(), 0,
                                      0, false);
        label->setColor(Gui::getNamedColor("standart"));
        // Kept out of the vertical layout so that it can sit in the middle of the page.
        label->setLayoutIgnored(true);
        label->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
        label->setVisible(true);
        addChild(label, 0.f, 0);
    }
}

// A page past the end is ignored: at 3 rows, page 2 needs at least 7 collections. With an empty
// list page 0 is refused too, and the frame stays bare.
void Page::showPage(unsigned page) {
    if (static_cast<std::size_t>(page) * m_rowsPerPage >= m_collections.size()) return;
    m_currentPage = page;
    // After clear there is no frame, so refresh builds one and calls back here with the page
    // number just stored.
    if (!m_pageFrame) {
        sendTypeHeader();
        refresh();
        return;
    }
    // Rows still waiting for the previous page would otherwise land in this one when the player
    // flips quickly.
    clearDeferredActions();
    m_pageFrame->removeAllChildren(true);
    const std::size_t first = static_cast<std::size_t>(page) * m_rowsPerPage;
    const std::size_t n = std::min<std::size_t>(m_rowsPerPage, m_collections.size() - first);
    float delay = 0.f;
    // Queues the last row first. For page 1 of 7 collections at 3 rows, first is 3 and n is 3, so
    // indexes 5, 4 and 3 get delays 0, 0.05 and 0.1. Counting down to 1 also keeps the unsigned k
    // from passing below zero.
    for (std::size_t k = n; k >= 1; --k) {
        const Template::Collection* collection = m_collections[first + k - 1];
        addDeferredAction(delay, [this, collection, k] {
            if (!m_pageFrame) return;
            // Looked up when the row is made, not when it is queued, so a target changed in
            // between is respected.
            bool highlighted = false;
            if (m_owner) {
                const auto& wanted = m_owner->getTargetCollection();
                highlighted = wanted && *wanted == collection->m_fields.getInt(kPageId);
            }
            auto row = std::make_shared<PageItem>(*collection, getInnerWidth(), m_rowHeight, highlighted);
            row->init();
            m_pageFrame->addChild(row, static_cast<float>(k), 0);
        });
        delay += 0.05f;
    }
    if (m_pageSwitcher) m_pageSwitcher->setPage(static_cast<int>(page));
}

// Code 320 from the switcher carries the page number, counted from 0, in point.y; other events are
// ignored.
void Page::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& point) {
    if (code != 320 || !m_pageSwitcher || sender != m_pageSwitcher.get()) return;
    showPage(static_cast<unsigned>(point.y));
}

}  // namespace Collections
}  // namespace Modules
