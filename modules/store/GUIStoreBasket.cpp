/*
 * Keeps a map from offer id to count and turns it into list cells, currency totals and a single
 * purchase. Change events on the bus lead to an add or an erase, and each path that adds or drops
 * an entry ends in rebuildList, which recreates the cells and finishes with updateTotals. A cell's
 * own count change takes a shorter way: its callback writes the count into the map and refreshes
 * only the totals. Ids are resolved through the table filled by setOffers, so that call has to
 * come before an offer can be added.
 */
#include "modules/store/GUIStoreBasket.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUIStoreCell.h"
#include "user/Purchase.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kSeparator = "static/data/gui/separators/horizontal_yellow.png";
const char* const kLargeBold = "static/data/font/large_bold.fnt";

int basketLen(float n) { return static_cast<int>(S(n)); }

// A height of zero or less asks for automatic height, so callers pass 0 to let a block grow with
// its children.
std::shared_ptr<GUIFrame> block(int width, int height, int mode, int spacing) {
    auto frame = std::make_shared<GUIFrame>();
    frame->init();
    frame->setWidth(width);
    if (height > 0)
        frame->setHeight(height);
    else
        frame->setAutoHeight(true);
    frame->setLayout(mode, spacing);
    return frame;
}

// Copies the view's current style and changes only the font path, so the other settings carry
// over. The style is pushed here, before updateTotals sets the first text.
std::shared_ptr<GUICustomRichTextView> totalLine(int width) {
    auto view = GUICustomRichTextView::create(static_cast<float>(width), 0.f);
    RichTextStyle style = view->currentStyle();
    style.m_fontPath = "static/data/font/large.fnt";
    view->pushStyle(style);
    view->setTarget(nullptr, 0);
    return view;
}

}  // namespace

// Builds the fixed parts once; the list starts with no size and is fitted in updateTotals. That
// call comes last because it writes to both total lines, the list and the layout created before
// it.
GUIStoreBasket::GUIStoreBasket(int width, int height) {
    setSize(width, height);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);
    const int pad = basketLen(8.f);
    setPadding(pad, pad, pad, pad);
    if (auto face = Tileset::createHorizontal(0, "static/data/gui/panels/defaultL.png", "", "", 8))
        addDecoration(face);
    const int inner = getInnerWidth();

    auto title = block(inner, 0, kLayoutVertical, basketLen(8.f));
    // Added before the caption, which puts the separator beneath it.
    if (auto line = GUISprite::create(kSeparator)) title->addChild(line);
    auto caption = GUILabel::create(localizeCopy("Корзина"), kLargeBold, 0, 1, false);
    caption->setColor(Gui::getNamedColor("title"));
    title->addChild(caption);

    m_list = GUIListPanel::create(false, false);
    m_list->setSize(0, 0);

    auto bottom = block(inner, basketLen(200.f), kLayoutVertical, basketLen(8.f));
    bottom->setLayoutAlign(kAlignCenterX | kAlignTop);
    bottom->setPadding(pad, 0, pad, pad);
    const int bottomInner = bottom->getInnerWidth();
    auto totals = block(bottomInner, 0, kLayoutHorizontal, basketLen(8.f));
    totals->setLayoutAlign(kAlignLeft | kAlignTop);
    auto total = GUILabel::create(localizeCopy("Итого") + ":", kLargeBold, 0, 0, false);
    total->setColor(Gui::getNamedColor("standart"));
    // The column gets what the caption and one gap leave: an inner width of 300, a caption of 90
    // and a gap of 8 give 202. The lower bound of 1 covers a caption wider than the block.
    const int columnWidth = std::max(1, bottomInner - total->getWidth() - basketLen(8.f));
    auto column = block(columnWidth, 0, kLayoutVertical, basketLen(8.f));
    column->setLayoutAlign(kAlignLeft | kAlignCenterY);
    m_moneyLine = totalLine(columnWidth);
    m_realLine = totalLine(columnWidth);
    // Real money goes in first and therefore sits below game money.
    column->addChild(m_realLine);
    column->addChild(m_moneyLine);
    totals->addChild(total);
    totals->addChild(column);
    auto buttons = GUIFrame::createAutoSized();
    buttons->setLayout(kLayoutHorizontal, basketLen(8.f));
    m_clearButton = GUIFrameButton::createWithText(localizeCopy("Очистить"), "Red");
    m_buyButton = GUIFrameButton::createWithText(localizeCopy("Купить"), "Green");
    // Makes this frame the receiver of the button's clicks, which onWidgetEvent then tells apart
    // by sender.
    m_clearButton->setTarget(this, 0);
    m_buyButton->setTarget(this, 0);
    buttons->addChild(m_clearButton);
    buttons->addChild(m_buyButton);
    // Vertical layouts stack upwards in child order: lowest first.
    bottom->addChild(buttons);
    bottom->addChild(totals);
    if (auto line = GUISprite::create(kSeparator)) bottom->addChild(line);

    addChild(bottom);
    addChild(m_list);
    addChild(title);

    // Change events are listened to from construction on, unlike purchase results, which buy
    // subscribes to once there is something to wait for.
    Model::getInstance()->addListener(BusEvent::kStoreBasketChange, this);
    updateTotals();
}

// The bus is given a plain pointer to this frame, so the registrations have to end before the
// object does.
GUIStoreBasket::~GUIStoreBasket() { removeFromAllDispatchers(); }

// Offers absent from the new list stay in the table, so entries that refer to them can still be
// shown and priced. If an id occurs twice, the later offer wins. Cells already built keep their
// old data until the next rebuildList.
void GUIStoreBasket::setOffers(const std::list<NpcItem>& offers) {
    for (const NpcItem& offer : offers) m_offers[offer.m_fields.getInt(NpcItem::kId)] = offer;
}

// Zero means unset in both fields, so two offers that have neither a badge nor a money type do not
// match each other.
bool GUIStoreBasket::sameCurrency(const NpcItem& entry, const NpcItem& added) const {
    const int badge = entry.m_fields.getInt(NpcItem::kBadge);
    if (badge != 0 && badge == added.m_fields.getInt(NpcItem::kBadge)) return true;
    const int money = entry.m_fields.getInt(NpcItem::kMoneyType);
    return money != 0 && money == added.m_fields.getInt(NpcItem::kMoneyType);
}

// The result caps the total count of the offer, not the increase; add does the clamping. An
// unknown id or an exceeded sum gives -1, while 0 is an ordinary cap that leaves no room.
int GUIStoreBasket::getAllowedCount(int offerId, int requested) const {
    const auto found = m_offers.find(offerId);
    if (found == m_offers.end()) return -1;
    const NpcItem& offer = found->second;
    const int price = offer.m_fields.getInt(NpcItem::kPrice);
    int allowed = std::numeric_limits<int>::max();
    // Prices below 1 skip the division, which also keeps zero from being the divisor. A price of
    // 300 gives a cap of 2000000000 / 300 = 6666666.
    if (price >= 1) allowed = static_cast<int>(kMaxSum / price);
    const int limit = offer.m_fields.getBool(NpcItem::kSingle) ? 1
                                                                 : World::getInstance()->getUserVO()->getPurchasesLeft(offer);
    // A negative limit means no cap from this side.
    if (limit >= 0) allowed = std::min(allowed, limit);
    // Widened before multiplying: 50000 pieces at 50000 make 2500000000, more than a 32-bit int
    // holds.
    std::int64_t sum = static_cast<std::int64_t>(requested) * price;
    // The offer's own entry takes part too. With 3 pieces at 100 in the basket and 2 more
    // requested, the sum goes from 200 to 500.
    for (const auto& entry : m_entries) {
        const auto other = m_offers.find(entry.first);
        if (other == m_offers.end() || !sameCurrency(other->second, offer)) continue;
        sum += static_cast<std::int64_t>(other->second.m_fields.getInt(NpcItem::kPrice)) * entry.second;
    }
    return sum > kMaxSum ? -1 : allowed;
}

void GUIStoreBasket::add(int offerId, int count) {
    const int allowed = getAllowedCount(offerId, count);
    if (allowed >= 0) {
        const auto entry = m_entries.find(offerId);
        const int current = entry == m_entries.end() ? 0 : entry->second;
        // Added in 64 bits because current plus count may pass the int range; the cap brings it
        // back. With 4 held, 3 more asked for and a cap of 5, wanted is 5.
        const int wanted = static_cast<int>(std::min<std::int64_t>(allowed, static_cast<std::int64_t>(current) + count));
        // An entry already at its cap leaves wanted equal to current and falls through to the
        // alert, as does a cap of 0. A partly granted request is stored without an alert.
        if (wanted != current && wanted > 0) {
            m_entries[offerId] = wanted;
            rebuildList();
            return;
        }
    }
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(localizeCopy("Корзина"), localizeCopy("Нельзя добавить предмет в корзину"), {}, false, false,
                       nullptr);
    rebuildList();
}

void GUIStoreBasket::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kStoreBasketChange) {
        const int offerId = getParam<int>(params, "npcItemId", 0);
        if (getParam<bool>(params, "remove", false)) {
            // Erasing an id that has no entry leaves the map as it was.
            m_entries.erase(offerId);
            rebuildList();
        } else {
            add(offerId, getParam<int>(params, "count", 1));
        }
        return;
    }
    if (eventId == BusEvent::kStorePurchased) {
        // Only a result of one of this basket's own lines is looked at.
        if (!m_pending.count(getParam<int>(params, "npcItemId", 0))) return;
        // The first result that matches a pending id ends the wait for the whole batch, whatever
        // its outcome. A failed one leaves the entries in place, so the purchase can be tried
        // again.
        Model::getInstance()->removeListener(BusEvent::kStorePurchased, this);
        m_waiting = false;
        m_pending.clear();
        if (getParam<bool>(params, "result", false)) clearEntries();
        return;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIStoreBasket::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender) return;
    if (sender == m_clearButton.get()) return clearEntries();
    if (sender == m_buyButton.get()) return buy();
}

// The offer table survives closing, so the basket can be filled again without another setOffers.
void GUIStoreBasket::onClose() {
    GUIFrame::onClose();
    clearEntries();
}

void GUIStoreBasket::clearEntries() {
    m_entries.clear();
    rebuildList();
}

// Cells are added in ascending offer id, the order of the map, and not in the order in which
// offers were put in.
void GUIStoreBasket::rebuildList() {
    m_list->clear();
    for (const auto& entry : m_entries) {
        const auto offer = m_offers.find(entry.first);
        // Entries without a known offer are passed over here, in the totals and in the purchase
        // alike.
        if (offer == m_offers.end()) continue;
        auto slot = std::make_shared<GUIStoreCell>(std::max(1, m_list->getItemWidth() > 0 ? m_list->getItemWidth()
                                                                                            : getInnerWidth()),
                                                   GUIStoreCell::kModeRemove);
        slot->init();
        const int offerId = entry.first;
        // Captures the id and looks the entry up again, since it may have been erased after the
        // cell was built. Only the totals are refreshed, because a rebuild would replace the very
        // cell whose count is being changed.
        slot->setOnChange([this, offerId](int count) {
            const auto kept = m_entries.find(offerId);
            if (kept == m_entries.end()) return;
            kept->second = count;
            updateTotals();
        });
        slot->setup(offer->second, entry.second, 0.f, std::string());
        m_list->addItem(slot);
    }
    updateTotals();
}

void GUIStoreBasket::updateTotals() {
    World* world = World::getInstance();
    const int game = world->getEnumValue("moneyType", "game");
    const int real = world->getEnumValue("moneyType", "real");
    std::int64_t money = 0;
    std::int64_t reals = 0;
    std::map<int, std::int64_t> badges;
    for (const auto& entry : m_entries) {
        const auto offer = m_offers.find(entry.first);
        if (offer == m_offers.end()) continue;
        const PropertyBag& f = offer->second.m_fields;
        const std::int64_t sum = static_cast<std::int64_t>(f.getInt(NpcItem::kPrice)) * entry.second;
        const int badge = f.getInt(NpcItem::kBadge);
        const int type = f.getInt(NpcItem::kMoneyType);
        // A badge takes precedence over the money type, so an offer with both is counted under its
        // badge alone.
        if (badge != 0)
            badges[badge] += sum;
        else if (type == game)
            money += sum;
        else if (type == real)
            reals += sum;
    }
    m_moneyText = "{money " + std::to_string(money) + "}";
    m_realText = "{real " + std::to_string(reals) + "}";
    // Badges follow in ascending id. With 450 real, 20 of badge 3 and 5 of badge 7 the text is
    // {real 450}, {badge 3, 20}, {badge 7, 5}.
    for (const auto& badge : badges)
        m_realText += ", {badge " + std::to_string(badge.first) + ", " + std::to_string(badge.second) + "}";
    m_moneyLine->setText(m_moneyText);
    m_realLine->setText(m_realText);
    m_list->fitToContent(true, false);
    m_list->fitToContent(false, true);
    // Comes after the texts and the list have taken their new content, so the layout works with
    // current sizes.
    updateLayout();
}

void GUIStoreBasket::buy() {
    std::vector<PurchaseLine> lines;
    std::set<int> ids;
    for (const auto& entry : m_entries) {
        const auto offer = m_offers.find(entry.first);
        if (offer == m_offers.end()) continue;
        // The line points into m_offers. Inserting other offers does not move a map element, but
        // setOffers overwrites it in place when the same id comes again.
        lines.push_back(PurchaseLine{&offer->second, entry.second});
        ids.insert(entry.first);
    }
    if (lines.empty()) return;
    // A refused purchase returns before any waiting state is set, leaving the entries and the
    // pending ids as they were.
    if (!World::getInstance()->getUserVO()->purchase(lines, std::string(), std::string())) return;
    m_pending = std::move(ids);
    m_waiting = true;
    Model::getInstance()->addListener(BusEvent::kStorePurchased, this);
}
