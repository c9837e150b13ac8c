/*
 * Lays out one effect row in the constructor, then refreshes its changing parts in place.
 * updateButtons chooses between using, buying and searching, looks up the running buff and hands
 * its end time to updateExpiry. The frame update repeats only the expiry part, so a change in the
 * bag or the store shows after the next updateButtons call. The pointer is separate: the hint name
 * is merely stored until updatePointer reads it together with the selected state.
 */
#include "modules/bank/AvailableItemFrame.h"

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "world/widgets/GUIBadge.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/Tileset.h"
#include "modules/bank/EffectsCategoryItemFrame.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/inventory/GUIItemInfoState.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/StoreFilter.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "records/UserRecords.h"
#include "user/DragonVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
constexpr std::uint32_t kEffectRowAlign = 6, kEffectInfoAlign = 0x14, kEffectButtonsAlign = 3,
                        kEffectPointerAlign = 10;
constexpr int kEffectButtonsWidth = 260;
// Buffs: "expireTime".
constexpr PropertyBag::Field kEffectBuffExpire = 3;
// The row's light yellow face, on which the effect's name stands.
constexpr cocos2d::ccColor3B kEffectRowFace{246, 232, 170};

// Makes a green button exactly `width` wide. Automatic width goes off before setSize, so the
// caption's length does not decide the width; the height stays as the template made it. The
// caption is passed through localize here, so callers give the untranslated text.
std::shared_ptr<Gui::Button::ClickableTilesetButton> effectButton(const std::string& caption, const std::string& name,
                                                                  int width, std::function<void()> action) {
    auto button = Gui::Default::createTextButton(Gui::Default::getLightGreenShadowButtonTileset(),
                                                 Gui::Default::getLightGreenPressedButtonTileset(),
                                                 Gui::getNormalFontPath(), Gui::getNamedColor("title"),
                                                 localize(std::string(caption)), std::move(action));
    button->setName(name);
    button->setAutoWidth(false);
    button->setSize(width, button->getHeight());
    return button;
}
}  // namespace

// The order of the steps matters: the cell and the button column are laid out first, the info
// frame takes the width they leave, and only then are the labels made with that width. An unknown
// template gives an empty title in the standard colour.
AvailableItemFrame::AvailableItemFrame(int itemTplId, int buffId, int width) : m_itemTplId(itemTplId), m_buffId(buffId) {
    World* world = World::getInstance();
    setTag(itemTplId);
    const ItemTpl* tpl = world->getItemTpl(itemTplId);
    setWidth(width);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, S(20.f));
    setLayoutAlign(kEffectRowAlign);
    setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    if (auto face = Tileset::create(0, "static/data/gui/panels/panel_light_yellow", 8)) addDecoration(face);

    m_cell = GUIItemCell::create("static/data/gui/userInfo/cellBig.png", "quickEffects",
                                 "static/data/gui/userInfo/item_info_overlay.png");
    m_cell->setItemId(itemTplId, 0.f);
    m_info = GUIFrame::create();
    m_info->setLayout(kLayoutVertical, 0);
    m_info->setLayoutAlign(kEffectInfoAlign);
    m_buttons = GUIFrame::create(S(static_cast<float>(kEffectButtonsWidth)), 0);
    m_buttons->setAutoHeight(true);
    m_buttons->setLayout(kLayoutVertical, 0);
    m_buttons->setLayoutAlign(kEffectButtonsAlign);
    addChild(m_cell);
    addChild(m_info);
    addChild(m_buttons);
    // The row is measured while the info frame and the button column are still empty, so the cell
    // gives the height. Turning automatic height off afterwards keeps later changes of the buttons
    // from resizing the row.
    updateLayout();
    setAutoHeight(false);
    Gui::fillRemainingSize(m_info);
    m_info->setHeight(getInnerHeight());

    // A single space stands for "no expiry", here as in the later updates.
    m_expiryLabel = GUILabel::create(" ", Gui::getNormalBoldFontPath(), m_info->getInnerWidth(), 0, false);
    m_expiryLabel->setColor(Gui::getNamedColor("standart"));
    // Takes the free height between the expiry line and the title and so holds them apart. It has
    // to be refilled whenever the height of a text may have changed.
    m_spacer = GUIFrame::create();
    m_title = GUILabel::create(tpl ? tpl->m_fields.getString(ItemTplBase::kTitle) : std::string(),
                               Gui::getNormalBoldFontPath(), m_info->getInnerWidth(), 0, false);
    m_title->setLineSpacing(-S(6.f));
    // Null without a template or for an unknown quality; the title then falls back to the standard
    // colour.
    const Quality* quality = tpl ? world->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality)) : nullptr;
    // The quality's colour darkened in its hue where the row's light face would swallow it.
    m_title->setColor(quality ? Gui::readableOn(Utils::colorFromInt(quality->getColor().value), kEffectRowFace)
                              : Gui::getNamedColor("standart"));
    m_info->addChild(m_expiryLabel);
    m_info->addChild(m_spacer);
    m_info->addChild(m_title);
    Gui::fillRemainingHeight(m_spacer);
    m_info->updateLayout();

    m_pointer = ActionPointer::create(1, 2.f);
    // The pointer is placed by hand at the button, so the row's horizontal layout must not reserve
    // a slot for it.
    m_pointer->setLayoutIgnored(true);
    m_pointer->setVisible(false);
    addChild(m_pointer);
    // Comes last because it uses the cell, the expiry label, the spacer and the pointer, which all
    // have to exist by then.
    updateButtons();
}

AvailableItemFrame::~AvailableItemFrame() = default;

std::shared_ptr<AvailableItemFrame> AvailableItemFrame::create(int itemTplId, int buffId, int width) {
    auto row = std::make_shared<AvailableItemFrame>(itemTplId, buffId, width);
    // Runs only once the shared_ptr owns the row; a row made by the constructor alone would miss
    // it.
    row->init();
    return row;
}

std::shared_ptr<GUIWidget> AvailableItemFrame::getButton() const {
    // The cast passes over the badge or money widget that can share the column with the button.
    for (const auto& child : m_buttons->getChildren())
        if (std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(child)) return child;
    return nullptr;
}

// A copy in the bag wins over a store offer, and an available offer wins over the auction. When
// none applies, the column stays empty and the pointer keeps its former place.
void AvailableItemFrame::updateButtons() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    // The buttons are made anew each time, so a button fetched earlier through getButton no longer
    // belongs to the row.
    m_buttons->removeAllChildren(true);
    m_cell->setSource("quickEffects");
    m_cell->setItemId(m_itemTplId, 0.f);
    // The overlay goes on first and comes off only when the bag holds a copy.
    m_cell->showOverlay(cocos2d::ccColor3B{255, 255, 255});

    const int width = m_buttons->getInnerWidth();
    const std::string id = std::to_string(m_itemTplId);
    std::shared_ptr<GUIWidget> button;
    const int count = user->getBag().countByTemplate(m_itemTplId, "bag");
    if (count > 0) {
        m_cell->setCount(count);
        m_cell->hideOverlay();
        const ItemData* item = user->getBag().findByTemplate(m_itemTplId, "");
        // The id is kept by value for the lambda: it runs at a later press, when the item pointer
        // may no longer be valid.
        const std::string itemId = item ? item->getId() : std::string();
        button = effectButton("Использовать", "button_use_vipbuff_" + id, width,
                              [itemId] { ScriptClient::useItem(itemId, "bag"); });
        m_buttons->addChild(button);
    } else {
        // Without an offer, or with one that is not available to the player, the choice falls
        // through to the auction.
        const NpcItem* offer = world->findGlobalStoreItem(m_itemTplId, true);
        if (offer && isNpcItemAvailable(*offer, offer->m_fields.getInt(NpcItem::kNpcId), 0, nullptr, 0, 0, nullptr,
                                        false, true)) {
            // Copied for the same reason: the lambda needs the offer long after this call has
            // returned.
            const NpcItem copy = *offer;
            // The press only opens the item info in its buy state; no purchase is sent from here.
            button = effectButton("Купить", "button_buy_vipbuff_" + id, width, [copy] {
                if (auto gui = World::getInstance()->getMainGUI())
                    gui->showItemInfo({{"place", std::string("bag")},
                                       {"itemTplId", copy.m_fields.getInt(NpcItem::kItemTplId)},
                                       {"npcItem", copy},
                                       {"state", GUIItemInfoState::Buy}});
            });
            m_buttons->addChild(button);
            // With a badge set, the badge carries the price. Otherwise a money widget shows it,
            // through setMoney for money type 1 and through setReal for the other types.
            const int price = offer->m_fields.getInt(NpcItem::kPrice);
            // The price follows the button in the column.
            if (offer->m_fields.getInt(NpcItem::kBadge) != 0) {
                m_buttons->addChild(GUIBadge::create(offer->m_fields.getInt(NpcItem::kBadge), price, false), 0.f, -1);
            } else {
                auto money = GUIMoney::create(false, false, {});
                if (offer->m_fields.getInt(NpcItem::kMoneyType) == 1)
                    money->setMoney(price, true);
                else
                    money->setReal(price);
                // The figures' light colours read on their dark plate, not on the row's light face.
                money->addPlate();
                m_buttons->addChild(money, 0.f, -1);
            }
        } else if (const ItemTpl* tpl = world->getItemTpl(m_itemTplId);
                   tpl && tpl->m_fields.getBool(ItemTplBase::kTradable)) {
            // Captured as a plain number, so the handler does not depend on the row itself.
            const int tplId = m_itemTplId;
            button = effectButton("Поиск", "button_search_vipbuff_" + id, width, [tplId] {
                if (auto gui = World::getInstance()->getMainGUI()) gui->openAuction(tplId);
            });
            m_buttons->addChild(button);
        }
    }

    m_expiry = false;
    // The user's own buffs are searched first and the dragon's only when that finds nothing. The
    // key is m_buffId, not the template id of the row's item.
    const BuffData* buff = user->findBuffByItemTpl(m_buffId);
    if (!buff) buff = user->getDragon().findBuffByItemTpl(m_buffId);
    if (buff) {
        const double end = buff->m_fields.getDouble(kEffectBuffExpire);
        // A buff ending exactly now still counts as running. With an end at 1000 and a server time
        // of 940, 60 are left; at 1001 the row has no expiry.
        if (end - getServerTime() >= 0) {
            m_expiryTime = end;
            m_expiry = true;
        }
    }
    // updateExpiry leaves the text alone when nothing is running, so a former buff's text has to
    // be blanked here.
    if (!m_expiry) m_expiryLabel->setText(" ");
    updateExpiry();
    updateLayout();

    if (button) {
        // The middle of the button's left edge, taken to world coordinates and made relative to
        // the row's origin. A point at (500, 120) with the row at (100, 80) gives (400, 40). The
        // layout above has to be done first, or the button's old place would be read.
        const cocos2d::CCPoint world0 = button->nodeToWorld(cocos2d::CCPoint(0.f, button->getHeight() / 2.f));
        const cocos2d::CCPoint local = nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        m_pointer->setPosition(static_cast<int>(world0.x - local.x), static_cast<int>(world0.y - local.y),
                               kEffectPointerAlign);
    }
}

// Once the time has run out, this blanks the line and drops m_expiry, so later calls only redo the
// layout.
void AvailableItemFrame::updateExpiry() {
    if (m_expiry) {
        const double left = m_expiryTime - getServerTime();
        if (left >= 0) {
            m_expiryLabel->setText(formatString(localize(std::string("Истекает через: %s")),
                                                Utils::formatDuration(Utils::serverInt(left), false, 2)));
        } else {
            m_expiryLabel->setText(" ");
            m_expiry = false;
        }
    }
    Gui::fillRemainingHeight(m_spacer);
    m_info->updateLayout();
}

void AvailableItemFrame::update(float dt) {
    m_tick += dt;
    // The counter restarts from zero instead of keeping the remainder. With frames of 0.2 the
    // refresh comes on the third, at 0.6.
    if (m_tick > 0.5f) {
        updateExpiry();
        m_tick = 0.f;
    }
    GUIFrame::update(dt);
}

// Shows the pointer only while a hint is set and the row is not selected. m_pointerIcon changes
// along with the visibility, so an empty path means hidden.
void AvailableItemFrame::updatePointer() {
    if (m_hint.empty() || isSelected()) {
        m_pointerIcon.clear();
        m_pointer->setIcon(m_pointerIcon);
        m_pointer->stopAnimation();
        m_pointer->setVisible(false);
    } else {
        m_pointerIcon = QuickBuy::pointerIconPath(m_hint);
        m_pointer->setIcon(m_pointerIcon);
        m_pointer->startAnimation();
        m_pointer->setVisible(true);
    }
}
