/*
 * Runs one auction list as a cycle of command and reply. query() empties the list, sends the
 * stored filter and remembers the command's sequence number; the matching lots event then fills
 * the rows, restores the scroll position and selects the former row position again. The reply to
 * another command, such as starting a lot, leads to a fresh query instead of changing rows in
 * place. With an empty mode and a searched title, an offer of the global store may be placed above
 * the lots. init() must run before any query, since the list, the label and the actions panel are
 * made there.
 */
#include "modules/store/GUIAuctionBasePage.h"

#include <set>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/store/GUILotActionsPanel.h"
#include "modules/store/GUILotItem.h"
#include "modules/store/StoreFilter.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kPageSettingsGlobalStoreNpc = 8;
constexpr PropertyBag::Field kPageNpcTitle = 1;
const char* const kPageSeparator = "static/data/gui/separators/horizontal_yellow.png";

// The destructor removes all three, though init() adds the purchase event just for the page with
// an empty mode.
const int kPageEvents[] = {BusEvent::kAuctionLots, BusEvent::kAuctionCmdReply, BusEvent::kStorePurchased};

// A reply without a number reads as 0, which can't match because 0 also means that nothing is
// pending.
int seqOf(const EventParams& params) { return getParam<int>(params, "seq", 0); }

}  // namespace

GUIAuctionBasePage::GUIAuctionBasePage(const cocos2d::CCSize& size, const std::string& mode)
    : GUIFrame(size), m_mode(mode) {}

GUIAuctionBasePage::~GUIAuctionBasePage() {
    for (int id : kPageEvents) Model::getInstance()->removeListener(id, this);
}

// The actions panel and the header are made first, because the list takes the height they leave.
void GUIAuctionBasePage::init() {
    GUIFrame::init();
    setLayout(kLayoutVertical, 0);
    const int width = getWidth() - getPaddingLeft() - getPaddingRight();

    m_actionsPanel = std::make_shared<GUILotActionsPanel>(this, m_mode, width);
    m_actionsPanel->init();

    const float w = static_cast<float>(width);
    // The shares add up to the full width, less 2 pixels in the last column. A width of 1000 gives
    // about 450, 150, 80, 160 and 158.
    m_headerColumns = {
        {"title", localize("Название предмета"), localize("Предмет"), static_cast<int>(w * 0.45f), 0},
        {"time", localize("Время"), localize("Время"), static_cast<int>(w * 0.15f), 0},
        {"level", localize("Уровень"), localize("Ур."), static_cast<int>(w * 0.08f), 0},
        {"price", localize("Ставка"), localize("Ставка"), static_cast<int>(w * 0.16f), 0},
        {"buyout", localize("Выкуп"), localize("Выкуп"), static_cast<int>(w * 0.16f - 2.f), 0},
    };
    m_header = std::make_shared<GUILotsHeader>(this, m_headerColumns, m_order);
    m_header->init();

    m_lotList = GUIListPanel::create(false, false);
    m_lotList->setSize(width, getInnerHeight() - m_header->getHeight() - m_actionsPanel->getHeight());
    m_lotList->setPadding(S(4.f), 0, S(4.f), 0);

    const float left = static_cast<float>(m_lotList->getPaddingLeft());
    const float right = static_cast<float>(m_lotList->getPaddingRight());
    // Rows lie inside the list's side padding, so the first and last columns give up that much to
    // stay under the header. With a width of 1000 and a padding of 4, the title column is about
    // 446 wide and starts at 4, so the time column begins at 450 in both.
    m_rowColumns = {
        {"title", "", "", static_cast<int>(w * 0.45f - left), m_mode == "myLots" ? 1 : 0},
        {"time", "", "", static_cast<int>(w * 0.15f), 0},
        {"level", "", "", static_cast<int>(w * 0.08f), 0},
        {"price", "", "", static_cast<int>(w * 0.16f), 0},
        {"buyout", "", "", static_cast<int>(w * 0.16f - right), 0},
    };

    auto separator = GUISeparator::create(kPageSeparator, 0, false);
    separator->setLayoutIgnored(true);
    separator->setLength(getWidth());
    separator->setPosition(0, m_actionsPanel->getHeight() + getPaddingBottom(), kAlignLeft | kAlignBottom);

    // Also serves as the waiting text: query() changes its words and the reply changes them back.
    m_emptyLabel = GUILabel::create(localize("Ничего не найдено"), Gui::getLargeFontPath(), 0, 1, false);
    m_emptyLabel->setColor(Gui::getNamedColor("title"));
    m_emptyLabel->setLayoutIgnored(true);
    m_emptyLabel->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);

    // The order sets the stacking: the actions panel goes in first and lies at the bottom, where
    // the separator's position expects it, and the header goes in last.
    addChild(m_actionsPanel);
    addChild(separator);
    addChild(m_lotList);
    addChild(m_emptyLabel);
    addChild(m_header);

    Model* bus = Model::getInstance();
    bus->addListener(BusEvent::kAuctionLots, this);
    bus->addListener(BusEvent::kAuctionCmdReply, this);
    if (m_mode.empty()) bus->addListener(BusEvent::kStorePurchased, this);
}

// The scroll position has to be read before clearList() empties the list; the reply restores it.
int GUIAuctionBasePage::query() {
    m_savedScroll = m_lotList->getScrollPosition();
    clearList();
    m_emptyLabel->setText(localize("Подождите") + "...");
    const int seq = ScriptClient::auctionQuery(m_mode, m_title, m_minLevel, m_maxLevel, m_kindId, m_categoryId,
                                               std::vector<int>(m_qualities.begin(), m_qualities.end()),
                                               std::vector<int>(m_trends.begin(), m_trends.end()), m_order);
    // The number the command carries; a refused command takes none and leaves nothing pending.
    setPendingSeq(seq);
    return seq;
}

int GUIAuctionBasePage::setFilter(const std::string& title, int minLevel, int maxLevel, int kindId, int categoryId,
                                  const std::list<int>& qualities, const std::list<int>& trends) {
    m_title = title;
    m_minLevel = minLevel;
    m_maxLevel = maxLevel;
    m_kindId = kindId;
    m_categoryId = categoryId;
    m_qualities = qualities;
    m_trends = trends;
    return query();
}

// The list isn't touched here. The command's reply carries this number and makes onEvent() send a
// query, which brings in the new lot.
int GUIAuctionBasePage::startLot(const std::string& itemId, int count, int price, int buyout) {
    const int seq = ScriptClient::auctionStart(itemId, count, price, buyout);
    setPendingSeq(seq);
    return seq;
}

// m_selectedRow is left alone on purpose of the refresh cycle: the reply uses it to select the
// same position again.
void GUIAuctionBasePage::clearList() {
    m_hasFinishedLots = false;
    m_lotList->clear();
    m_emptyLabel->setVisible(true);
    m_actionsPanel->clearSelection(false);
    m_shopOffer = NpcItem();
}

std::shared_ptr<GUILotItem> GUIAuctionBasePage::makeRow(const Lot& lot) {
    // Deferred: a reply of thousands of lots makes the columns only of the rows that are shown.
    auto row = std::make_shared<GUILotItem>(lot, m_rowColumns, true);
    row->init();
    row->setTarget(this, kLotRowEvent);
    return row;
}

// Inserts a single row at once, unlike a server reply, whose rows are collected and added
// together.
void GUIAuctionBasePage::addLot(const Lot& lot) {
    m_lotList->addItem(makeRow(lot));
    m_emptyLabel->setVisible(false);
}

int GUIAuctionBasePage::rowCount() const { return m_lotList ? m_lotList->getItemCount() : 0; }

// With five rows, position 0 is list index 4 and position 4 is index 0.
std::shared_ptr<GUIWidget> GUIAuctionBasePage::itemAt(int position) const {
    const int count = rowCount();
    if (position < 0 || position >= count) return nullptr;
    // The vertical list keeps its newest item first among its children: the top row is the last.
    return m_lotList->getItemAt(count - 1 - position);
}

// Makes the row's columns even if it was never scrolled into view, so the caller gets a complete
// row.
std::shared_ptr<GUILotItem> GUIAuctionBasePage::rowAt(int position) const {
    auto row = std::dynamic_pointer_cast<GUILotItem>(itemAt(position));
    if (row) row->makeContent();
    return row;
}

// Searches with itemAt() rather than rowAt(), so looking for one row doesn't make the columns of
// those passed on the way.
int GUIAuctionBasePage::positionOf(const GUIWidget* row) const {
    for (int i = 0; i < rowCount(); ++i)
        if (itemAt(i).get() == row) return i;
    return -1;
}

void GUIAuctionBasePage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kAuctionCmdReply) {
        // query() replaces the pending number, so a repeated reply to the same command no longer
        // matches.
        if (m_pendingSeq != 0 && seqOf(params) == m_pendingSeq) query();
    } else if (eventId == BusEvent::kStorePurchased) {
        // Zero when no store offer is in the list. A purchase of the offer shown needs a new
        // query, because the number of purchases left decides whether and how its row appears.
        const int shown = m_shopOffer.m_fields.getInt(NpcItem::kId);
        if (m_mode.empty() && shown != 0 && getParam<int>(params, "npcItemId", 0) == shown) query();
    } else if (eventId == BusEvent::kAuctionLots && m_pendingSeq != 0 && seqOf(params) == m_pendingSeq) {
        // Repeated here because rows may have been added since the query. It also resets the
        // finished-lots flag and the store offer, both of which are worked out again below.
        clearList();
        // The rows top to bottom, handed to the list at once: one insertion and one layout for the
        // whole reply (a history may hold thousands).
        std::vector<std::shared_ptr<GUIWidget>> rows;
        if (!m_title.empty() && m_mode.empty()) {
            m_shopOffer = findShopOffer();
            if (m_shopOffer.m_fields.getInt(NpcItem::kId) != 0) {
                const Lot offerLot = makeShopLot(m_shopOffer);
                // A lot without either store flag means that the offer can't be bought now, so it
                // gets no row. Being pushed first puts a shown offer on top.
                if (offerLot.getLimitedStoreOffer() || offerLot.getStoreOffer()) rows.push_back(makeRow(offerLot));
            }
        }
        m_emptyLabel->setText(localize("Ничего не найдено"));
        const auto found = params.find("lots");
        // The pointer form of any_cast gives null for a value of another type instead of throwing,
        // so such a reply counts as having no lots.
        if (const auto* lots = found == params.end() ? nullptr : boost::any_cast<AmfLongMap<Lot>>(&found->second)) {
            rows.reserve(rows.size() + lots->size());
            for (const auto& entry : *lots) {
                if (!entry.second.getStatus().empty()) m_hasFinishedLots = true;
                rows.push_back(makeRow(entry.second));
            }
        }
        // The layout is off while the rows go in and runs once afterwards. Scrolling comes last,
        // since the saved position has meaning only for rows already laid out.
        m_lotList->disableLayout();
        m_lotList->addItems(rows);
        if (!rows.empty()) m_emptyLabel->setVisible(false);
        m_lotList->relayout();
        m_lotList->scrollTo(m_savedScroll);
        m_actionsPanel->clearSelection(getParam<bool>(params, "overflow", false));
        // The selection follows the position, not the lot, so another lot may now be selected.
        // Position 4 in a reply of three rows becomes 2. An empty reply turns it into 0, and the
        // next reply with rows then selects the top one. A value of -1 means that no row has been
        // clicked yet.
        if (m_selectedRow >= 0) {
            const int count = rowCount();
            m_selectedRow = count == 0 ? 0 : std::min(m_selectedRow, count - 1);
            if (auto row = rowAt(m_selectedRow)) {
                m_lotList->selectItem(row);
                m_actionsPanel->setLot(row->getLot());
            }
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIAuctionBasePage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    auto* row = dynamic_cast<GUILotItem*>(sender);
    if (eventId != kLotRowEvent || code != kUiClicked || !row) return;
    const int position = positionOf(row);
    // A row no longer in the list is ignored, so the stored selection keeps pointing at a valid
    // position.
    if (position < 0) return;
    m_lotList->selectItem(rowAt(position));
    m_selectedRow = position;
    m_actionsPanel->setLot(row->getLot());
    (void)point;
}

// Several offers may share the title. The one with the lowest id that passes the filter wins, and
// a copy of it is returned.
NpcItem GUIAuctionBasePage::findShopOffer() const {
    World* world = World::getInstance();
    const int npcId = world->getSettings().m_fields.getInt(kPageSettingsGlobalStoreNpc);
    const std::string wanted = Utils::toUpper(m_title);
    const std::set<int> trends(m_trends.begin(), m_trends.end());
    const std::set<int> qualities(m_qualities.begin(), m_qualities.end());
    // The table is keyed by offer id: ascending order.
    for (const auto& entry : world->getNpcItems()) {
        const NpcItem& offer = entry.second;
        // Offers of other sellers are skipped before the costlier title comparison.
        if (offer.m_fields.getInt(NpcItem::kNpcId) != npcId) continue;
        const ItemTpl* tpl = world->getItemTpl(offer.m_fields.getInt(NpcItem::kItemTplId));
        if (!tpl || Utils::toUpper(tpl->m_fields.getString(ItemTplBase::kTitle)) != wanted) continue;
        if (isNpcItemAvailable(offer, npcId, 0, &trends, m_minLevel, m_maxLevel, &qualities, true, true)) return offer;
    }
    return NpcItem();
}

// The store flags on the result tell the caller whether to show it. An unknown template returns a
// lot with neither flag.
Lot GUIAuctionBasePage::makeShopLot(const NpcItem& offer) const {
    Lot lot;
    World* world = World::getInstance();
    const int tplId = offer.m_fields.getInt(NpcItem::kItemTplId);
    const ItemTpl* tpl = world->getItemTpl(tplId);
    if (!tpl) return lot;
    ItemData item;
    item.setItemTplId(tplId);
    const UserVO* user = world->getUserVO();
    // Without a user this is -1, which the branches below treat as an ordinary offer.
    const int left = user ? user->getPurchasesLeft(offer) : -1;
    // A hidden offer with 3 purchases left becomes a limited one with a shop count of 3. A visible
    // offer with 3 left, or any offer with -1, becomes an ordinary one with a shop count of 0.
    // With 0 left neither branch runs and no flag is set.
    if (offer.m_fields.getBool(NpcItem::kHidden) && left > 0) {
        item.setPlaceCount("auction", 1);
        item.setPlaceCount("shop", left);
        lot.setLimitedStoreOffer(true);
    } else if (left != 0) {
        item.setPlaceCount("auction", 1);
        item.setPlaceCount("shop", 0);
        item.setDurability(tpl->m_fields.getInt(ItemTplBase::kMaxDurability));
        lot.setStoreOffer(true);
    }
    lot.setItem(item);
    // The store's character stands in as the seller, with its title as the nick. If that record is
    // missing, the lot keeps its default user.
    if (const Npc* npc = world->getNpc(world->getSettings().m_fields.getInt(kPageSettingsGlobalStoreNpc))) {
        core::Amf seller(core::AmfKind::Array);
        seller["nick"] = npc->m_fields.getString(kPageNpcTitle);
        lot.setUser(BaseUser(seller));
    }
    // The store price goes in as the buyout, and no bid price is set.
    lot.setBuyout(offer.m_fields.getInt(NpcItem::kPrice));
    lot.setMoneyType(offer.m_fields.getInt(NpcItem::kMoneyType));
    lot.setBadge(offer.m_fields.getInt(NpcItem::kBadge));
    return lot;
}
