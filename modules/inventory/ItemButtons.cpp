/*
 * Decides how a player can get an item and builds the matching widget: a store button with its
 * price, an auction button, or a countdown to the next purchase period. The variant frame makes
 * that choice once, in init, from the offer, the purchases left and the template's tradable flag,
 * and then handles the clicks itself by opening the item card or the auction. Separately, a
 * reachability check over the global store and the selling NPCs colours the cells of the item
 * block that other windows append to their lists.
 */
#include "modules/inventory/ItemButtons.h"

#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "world/widgets/GUIBadge.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/style/MoneyFrame.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/inventory/GUIItemInfoState.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/StoreFilter.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace Gui::Item {

namespace {
const char* const kPressedTileset = "static/data/gui/tilesets/general/buttons/btn_light_yellow_pressed_h34_";
const char* const kCaptionFont = "static/data/font/small_gradient.fnt";

// May return null when the label cannot be made, so callers test it before adding. CJK languages
// take "standart" in place of "title".
std::shared_ptr<GUILabel> caption(const char* text) {
    auto label = GUILabel::create(localizeCopy(text), kCaptionFont, 0, 0, false);
    // The light yellow face carries dark captions: the gradient glyphs drawn in "title".
    if (label) label->setColor(Gui::getNamedColor(Platform::isCjkLanguage() ? "standart" : "title"));
    return label;
}
}  // namespace

// ---- the basic button ----

std::string BasicButton::getShadowTilesetPath() {
    return "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h34_";
}

// Measures a tileset built just for this call; nothing is cached, so callers that need the height
// often should keep it.
int BasicButton::getDefaultHeight() {
    auto tileset = Tileset::create(0, getShadowTilesetPath(), 8);
    return tileset ? tileset->getBordersHeight() : 0;
}

BasicButton::Frame::Frame(std::function<void()> action, int width)
    : Gui::Button::ClickableTilesetButton(std::move(action), getShadowTilesetPath(),
                                          Gui::Button::PressedLook(std::string(kPressedTileset)),
                                          Gui::Button::WidthForm{width}) {
    // These are plain units, not scaled by S as the other paddings here are.
    setPadding(10, 0, 10, 0);
}

// The action is empty: buttons made this way report clicks through setTarget instead.
BasicButton::Frame::Frame(int width) : Frame(std::function<void()>(), width) {}

// Only stores the values. The money type is kept as a raw pointer and read in init, so it must
// still be alive then.
BuyInStoreButton::Frame::Frame(const MoneyType* moneyType, int price, int badge, int width)
    : BasicButton::Frame(width), m_moneyType(moneyType), m_price(price), m_badgeId(badge) {}

// The children are made here and not in the constructor, so whoever creates the button must call
// init before showing it. A badge id other than 0 wins over the money type; with neither, the
// button carries the caption alone.
void BuyInStoreButton::Frame::init() {
    BasicButton::Frame::init();
    m_caption = caption("Купить");
    if (m_badgeId != 0) {
        m_badge = GUIBadge::create(m_badgeId, m_price, false);
        if (m_badge) addChild(m_badge, 0.f, 0);
    } else if (m_moneyType) {
        m_money = Gui::Money::Frame::create(m_moneyType, m_price, false);
        if (m_money) {
            // The light yellow face carries dark captions: the light figures stand on their plate.
            if (m_money->getMoney()) m_money->getMoney()->addPlate();
            m_money->updateLayout();
            addChild(m_money, 0.f, 0);
        }
    }
    if (m_caption) addChild(m_caption, 0.f, 0);
    // The negative gap pulls the price and the caption together.
    setLayout(kLayoutVertical, S(-4.f));
    setLayoutAlign(3);
}

FindOnAuctionButton::Frame::Frame(int width) : BasicButton::Frame(width) {}

void FindOnAuctionButton::Frame::init() {
    BasicButton::Frame::init();
    m_caption = caption("Найти");
    if (m_caption) addChild(m_caption, 0.f, 0);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(3);
}

// ---- the variant button ----

int VariantButton::getDefaultWidth() {
    return S(160.f);
}

using VariantButton::VariantButtonFrame;

// A negative maxLevel stands for the player's own level, which is looked up in build. Nothing is
// built until init.
VariantButtonFrame::VariantButtonFrame(int itemTplId, const PropertyBag& npcItem, std::string place, int mode,
                                       int width, int maxLevel)
    : m_itemTplId(itemTplId),
      m_place(std::move(place)),
      m_mode(mode),
      m_buttonWidth(width),
      m_maxLevel(maxLevel),
      m_npcItem(npcItem) {}

VariantButtonFrame::VariantButtonFrame(int itemTplId, const PropertyBag& npcItem, int mode, int width, int maxLevel)
    : VariantButtonFrame(itemTplId, npcItem, std::string(), mode, width, maxLevel) {}

void VariantButtonFrame::init() {
    GUIFrame::init();
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(0x14);
    setAutoWidth(true);
    setAutoHeight(true);
    // The frame is its own target, so a click on it outside the inner button also reaches
    // onWidgetEvent, which accepts this sender.
    setTarget(this, 0);
    build();
}

// Works out three facts first (buyable, exhausted, auction) and then lets the mode pick among
// them. Runs from init only, so the choice reflects the bag, level and purchase limit of that
// moment.
void VariantButtonFrame::build() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    // Kept as a copy, so the card later gets the item as it was when the button was built,
    // whatever has happened to the bag since.
    if (user)
        if (const ItemData* owned = user->getBag().findByTemplate(m_itemTplId, std::string()))
            m_ownedItem = *owned;
    NpcItem offer;
    offer.m_fields = m_npcItem;
    bool buyable = false;
    bool exhausted = false;
    // An offer with id 0 means there is none: buyable and exhausted both stay false, and only the
    // auction button remains possible.
    if (m_npcItem.getInt(NpcItem::kId) != 0) {
        // With -1 and a level 12 player the limit is 12; an explicit 5 stays 5, and 0 is a real
        // limit, not a default.
        const int maxLevel = m_maxLevel < 0 ? (user ? user->getLevel() : 0) : m_maxLevel;
        // Without a user this is -1, which passes the check against 0, so the purchase limit does
        // not block the offer.
        const int left = user ? user->getPurchasesLeft(offer) : -1;
        buyable = isNpcItemAvailable(offer, m_npcItem.getInt(NpcItem::kNpcId), 0, nullptr, 0, maxLevel, nullptr,
                                     false, false) &&
                  left != 0;
        // Exhausted means the limit itself is used up. With 3 purchases left but the offer
        // unavailable for another reason, both flags are false and no countdown appears.
        if (!buyable) exhausted = left == 0;
    }
    const ItemTpl* tpl = world->getItemTpl(m_itemTplId);
    // The auction is considered only when the store cannot sell, so auction and buyable are never
    // true together.
    const bool auction = !buyable && tpl && tpl->m_fields.getBool(ItemTplBase::kTradable);

    // The inner button reports to this frame with id 0; the handler tells the cases apart by which
    // button pointer is set, not by the id.
    const auto storeButton = [&] {
        removeAllChildren(true);
        m_buyButton = std::make_shared<BuyInStoreButton::Frame>(
            world->getMoneyType(m_npcItem.getInt(NpcItem::kMoneyType)), m_npcItem.getInt(NpcItem::kPrice),
            m_npcItem.getInt(NpcItem::kBadge), m_buttonWidth);
        m_buyButton->init();
        m_buyButton->setTarget(this, 0);
        addChild(m_buyButton, 0.f, 0);
    };
    const auto auctionButton = [&] {
        removeAllChildren(true);
        m_auctionButton = std::make_shared<FindOnAuctionButton::Frame>(m_buttonWidth);
        m_auctionButton->init();
        m_auctionButton->setTarget(this, 0);
        addChild(m_auctionButton, 0.f, 0);
    };
    // Adds nothing when the period has already ended, or without a user, since the end time is
    // then 0.
    const auto countdown = [&] {
        const double end = user ? user->getPurchasePeriodEnd(offer) : 0.0;
        const double now = Utils::serverTime();
        if (end <= now) return;
        auto box = GUIFrame::create(m_buttonWidth, 0);
        box->setLayout(kLayoutVertical, S(8.f));
        box->setLayoutAlign(3);
        box->setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
        box->setAutoHeight(true);
        m_timeLabel = GUILabel::create(Utils::formatDuration(Utils::secondsUntil(end, now), true, 2),
                                       "static/data/font/normal.fnt", 0, 0, false);
        auto title = GUILabel::create(localizeCopy("Купить через"), "static/data/font/normal.fnt", 0, 0, false);
        for (const auto& label : {m_timeLabel, title}) {
            if (!label) continue;
            label->setColor(Gui::getNamedColor("standart"));
            box->addChild(label, 0.f, 0);
        }
        addChild(box, 0.f, 0);
        // The tick handler holds the label weakly, so it neither keeps it alive nor writes to it
        // after it is gone.
        std::weak_ptr<GUILabel> weak = m_timeLabel;
        m_countdown.setOnTick([weak](int seconds) {
            if (auto label = weak.lock()) label->setText(Utils::formatDuration(seconds, true, 2));
        });
        m_countdown.start(end);
    };

    // The order matters in mode 0: a tradable item whose limit is used up gets the auction button,
    // while mode 1 shows the countdown for the same item.
    switch (m_mode) {
        case 0:
            if (buyable)
                storeButton();
            else if (auction)
                auctionButton();
            else if (exhausted)
                countdown();
            break;
        case 1:
            if (buyable)
                storeButton();
            else if (exhausted)
                countdown();
            break;
        case 2:
            // Since auction excludes buyable, this mode shows nothing for an item the store can
            // sell right now.
            if (auction) auctionButton();
            break;
        default: break;
    }
}

void VariantButtonFrame::update(float dt) {
    // The countdown has no clock of its own here: it advances only while the frame is being
    // updated.
    m_countdown.update();
    GUIFrame::update(dt);
}

// Opens windows and buys nothing itself. While the countdown is shown neither button exists, so a
// click on the frame has no effect.
void VariantButtonFrame::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    if (sender != this && sender != m_buyButton.get() && sender != m_auctionButton.get()) return;
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    if (m_buyButton && m_npcItem.getInt(NpcItem::kId) != 0) {
        NpcItem offer;
        offer.m_fields = m_npcItem;
        // The card opens in its Buy state with the stored count, which is 0 unless setCount was
        // called.
        EventParams params{{"place", m_place},
                           {"itemTplId", m_itemTplId},
                           {"npcItem", offer},
                           {"count", m_count},
                           {"state", GUIItemInfoState::Buy}};
        // The key is left out when the player owned none at build time, so its presence tells the
        // card that there is an owned item.
        if (m_ownedItem) params["itemData"] = *m_ownedItem;
        gui->showItemInfo(params);
    } else if (m_auctionButton) {
        gui->openAuction(m_itemTplId);
    }
}

// ---- the item block ----

bool isOutOfReachNow(int itemTplId) {
    World* world = World::getInstance();
    bool overlay = false;
    std::string message;
    if (world->isInGlobalStore(itemTplId)) {
        const NpcItem* offer = world->findGlobalStoreItem(itemTplId, false);
        // An item listed in the global store but without a found offer counts as out of reach.
        overlay = !(offer && world->isNpcItemAvailable(*offer, message));
    } else if (const ItemTpl* tpl = world->getItemTpl(itemTplId); tpl && !tpl->findSellingNpcs(true, false).empty()) {
        const auto sellers = tpl->findSellingNpcs(true, false);
        // Only the first seller is asked; the condition above has already made sure the list is
        // not empty, which front() needs.
        const auto offers = world->findNpcItems(itemTplId, sellers.front()->m_fields.getInt(0), false);
        if (!offers.empty()) {
            // One failing offer is enough: if the second of three fails, the result is true and
            // the third is not checked.
            for (const NpcItem* offer : offers)
                if (!world->checkBuyCondition(*offer, message)) {
                    overlay = true;
                    break;
                }
        } else {
            // The seller has no offers for this item, so the global store's offer decides, and its
            // absence means out of reach.
            const NpcItem* global = world->findGlobalStoreItem(itemTplId, false);
            overlay = !global || !world->checkBuyCondition(*global, message);
        }
    }
    return overlay;
}

// Returns true once the block is appended, even if no cell could be made. For ids 5 and 999 with
// 999 unknown, the block has one cell.
bool addItemBlock(const std::shared_ptr<GUIListPanel>& list, const std::vector<int>& itemTplIds,
                  const std::string& captionText) {
    if (!list || itemTplIds.empty()) return false;
    World* world = World::getInstance();
    auto block = GUIFrame::create(list->getItemWidth(), 0);
    block->setAutoHeight(true);
    block->setLayout(GUIFrame::kLayoutVertical, S(8.f));
    block->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    if (auto background = Tileset::create(0, "static/data/gui/panels/panel10", 8)) block->addDecoration(background);
    // Read after the padding is set, so both rows fit between the margins: a list width of 400
    // with paddings of 16 leaves 368.
    const int inner = block->getInnerWidth();

    auto captionRow = GUIFrame::create(inner, 0);
    captionRow->setAutoHeight(true);
    captionRow->setLayout(GUIFrame::kLayoutVertical, 0);
    if (auto label = GUILabel::create(captionText, "static/data/font/normal_bold.fnt", 0, 0, false)) {
        label->setColor(Gui::getNamedColor("standart"));
        captionRow->addChild(label, 0.f, 0);
    }
    auto cells = GUIFrame::create(inner, 0);
    cells->setAutoHeight(true);
    cells->setLayout(GUIFrame::kLayoutGrid, S(8.f));
    for (int tplId : itemTplIds) {
        // Ids without a template are skipped one by one and do not spoil the rest of the block.
        if (!world->getItemTpl(tplId)) continue;
        auto cell = GUIItemCell::create("static/data/gui/bottom/bottom_cell.png", "levelup", getItemInfoOverlayPath());
        if (!cell) continue;
        cell->setItemId(tplId, 0.f);
        // Red over what the player cannot buy now (the overlay picture is white).
        const bool overlay = isOutOfReachNow(tplId);
        if (overlay)
            cell->showOverlay(cocos2d::ccColor3B{255, 0, 0});
        else
            cell->hideOverlay();
        cells->addChild(cell, 0.f, 0);
    }
    block->addChild(cells, 0.f, 0);
    block->addChild(captionRow, 0.f, 0);
    list->addItem(block);
    return true;
}

}  // namespace Gui::Item
