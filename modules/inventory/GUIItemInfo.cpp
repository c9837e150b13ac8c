/*
 * Shows one item in a window built from stacked sections. init creates the section frames once;
 * fill reads a request's parameters, and rebuild then fills, opens or closes sections for the
 * chosen state. refresh looks the item up in the bag again and either rebuilds in the same state
 * or closes the window. onClose empties the frames but keeps them for the next fill. Between
 * openings the window stays registered on the bus, and its picture reports back through an event
 * once its size is known.
 */
#include "modules/inventory/GUIItemInfo.h"

#include <algorithm>
#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/inventory/GUIMoveItem.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/healing/GUIHealerDialog.h"
#include "records/ItemTpl.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/widgets/GUIDurabilityWidget.h"

using Gui::Units::S;

namespace {

// Settings field that fill uses as the NPC id when the request names none.
constexpr PropertyBag::Field kInfoSettingsGlobalStoreNpc = 8;
constexpr PropertyBag::Field kInfoTplPicture = 21;
const char* const kInfoListFrame = "static/data/gui/panels/ListFrame";
const char* const kInfoSeparator = "static/data/gui/separators/horizontal_yellow.png";

/// A section frame of the width, growing with its content, in a vertical layout.
std::shared_ptr<GUIFrame> infoSection(int width, bool listFrame, int padLeft, int padBottom, int padRight,
                                      int padTop, int spacing) {
    auto frame = GUIFrame::create(width, 0);
    frame->setAutoHeight(true);
    // If no tileset comes back, the section simply stays without a background.
    if (listFrame)
        if (auto background = Tileset::create(0, kInfoListFrame, 8)) frame->addDecoration(background);
    frame->setPadding(padLeft, padBottom, padRight, padTop);
    frame->setLayout(GUIFrame::kLayoutVertical, spacing);
    return frame;
}

// Quick panel places show items that are counted in the bag: refresh checks the "bag" amount for
// them, and fill and rebuild give them their own branches.
bool isQuickPanel(const std::string& place) {
    return place == "linked" || place == "linked2";
}

}  // namespace

GUIItemInfo::GUIItemInfo() : GUIWindow2("itemInfoWindow", 1, 200) {}

GUIItemInfo::~GUIItemInfo() {
    // The bus holds a raw pointer to the window from init onwards, so it must be removed here. The
    // picture is tested for null because it exists only after init has run.
    Model::getInstance()->removeListener(BusEvent::kUserPubData, this);
    if (m_image) m_image->removeListener(GUISprite::kImageChangedEvent, this);
}

void GUIItemInfo::init() {
    GUIWindow2::init();
    setTitle(localize("Информация о предмете"), 0);
    setEndsTextInput(true);
    setSize(S(1000.f), 0);
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(8.f));
    const int inner = getInnerWidth();

    m_buttonBar = GUIFrame::create(inner, 0);
    m_buttonBar->setAutoHeight(true);
    m_buttonBar->setPadding(S(12.f), S(4.f), S(12.f), S(12.f));
    m_buttonBar->setLayout(kLayoutGrid, S(6.f));
    m_buttonBar->setLayoutAlign(0x21);
    m_separator = GUISeparator::create(kInfoSeparator, inner - S(8.f), false);
    m_list = GUIListPanel::create(false, false);
    // The height starts at 0 and is set by fitListToScreen once the content is known.
    m_list->setSize(inner, 0);

    // The content is as wide as a list item, so the list has to be created and sized before it.
    // The section width below is in turn read from the content after its padding is set.
    m_content = GUIFrame::create(m_list->getItemWidth(), 0);
    m_content->setAutoHeight(true);
    m_content->setLayout(kLayoutVertical, S(8.f));
    m_content->setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    m_content->setIgnoreInput(true);
    const int sectionWidth = m_content->getInnerWidth();

    // The sections, bottom first.
    m_messageFrame = infoSection(sectionWidth, true, S(16.f), S(8.f), S(16.f), S(8.f), 0);
    m_moveSection = std::make_shared<GUIMoveItem>(sectionWidth);
    m_moveSection->init();
    m_chargeFrame = infoSection(sectionWidth, true, S(16.f), S(8.f), S(16.f), S(8.f), S(8.f));
    m_chargeFrame->setLayoutAlign(3);
    m_countPicker = GUIItemCount::create(sectionWidth);
    m_durabilityBar = GUIDurabilityWidget::create(localize("Состояние предмета"),
                                                  static_cast<float>(sectionWidth - S(24.f)),
                                                  "static/data/font/small.fnt", false);
    m_healingFrame = infoSection(sectionWidth, true, S(16.f), S(8.f), S(16.f), S(8.f), S(8.f));
    m_healingFrame->setLayoutAlign(6);
    m_textFrame = infoSection(sectionWidth, true, S(16.f), S(8.f), S(16.f), S(8.f), 0);
    m_conditionsFrame = infoSection(sectionWidth, false, S(16.f), S(8.f), S(16.f), S(8.f), 0);
    m_upgradesFrame = infoSection(sectionWidth, false, S(4.f), S(4.f), S(4.f), S(4.f), 0);
    m_bonusesFrame = infoSection(sectionWidth, false, S(4.f), S(4.f), S(4.f), S(4.f), 0);

    auto pictureRow = GUIFrame::create(sectionWidth, 0);
    pictureRow->setAutoHeight(true);
    pictureRow->setLayout(kLayoutHorizontal, S(8.f));
    pictureRow->setLayoutAlign(20);
    m_pictureBox = GUIFrame::create(S(128.f), S(128.f));
    m_pictureBox->setLayout(kLayoutHorizontal, 0);
    m_pictureBox->setLayoutAlign(3);
    m_image = GUILazySprite::create(std::string(), 0.f);
    // The picture's size is not known here, so scaling waits for this event; see onEvent.
    m_image->addListener(GUISprite::kImageChangedEvent, this);
    m_pictureBox->addChild(m_image, 0.f, 0);
    // The description gets the row's width less the picture box and the gap between them: in
    // unscaled units a row of 900 leaves 900 - 128 - 8 = 764.
    m_descriptionFrame = infoSection(pictureRow->getInnerWidth() - m_pictureBox->getWidth() - S(8.f), true,
                                     S(16.f), S(8.f), S(16.f), S(8.f), 0);
    m_descriptionFrame->setLayoutAlign(6);
    pictureRow->addChild(m_pictureBox, 0.f, 0);
    pictureRow->addChild(m_descriptionFrame, 0.f, 0);

    // The order of this list sets the order on screen from the bottom up, so the picture row ends
    // on top. The casts are needed because a braced list in a range-for must hold elements of one
    // type.
    for (const std::shared_ptr<GUIWidget>& section :
         {std::shared_ptr<GUIWidget>(m_messageFrame), std::shared_ptr<GUIWidget>(m_moveSection),
          std::shared_ptr<GUIWidget>(m_chargeFrame), std::shared_ptr<GUIWidget>(m_countPicker),
          std::shared_ptr<GUIWidget>(m_durabilityBar), std::shared_ptr<GUIWidget>(m_healingFrame),
          std::shared_ptr<GUIWidget>(m_textFrame), std::shared_ptr<GUIWidget>(m_conditionsFrame),
          std::shared_ptr<GUIWidget>(m_upgradesFrame), std::shared_ptr<GUIWidget>(m_bonusesFrame),
          std::shared_ptr<GUIWidget>(pictureRow)})
        m_content->addChild(section, 0.f, 0);
    m_content->setTarget(this, 0);
    m_list->addItem(m_content);

    addChild(m_buttonBar, 0.f, 0);
    addChild(m_separator, 0.f, 0);
    addChild(m_list, 0.f, 0);
    // Paired with the destructor and not with onClose, so closing and reopening the window neither
    // loses nor repeats the registration.
    Model::getInstance()->addListener(BusEvent::kUserPubData, this);
}

void GUIItemInfo::fill(const EventParams& params) {
    World* world = World::getInstance();
    // Each parameter is read with a default, so a field the new request leaves out is reset and
    // does not keep the value of the previous item.
    const GUIItemInfoState state = getParam<GUIItemInfoState>(params, "state", GUIItemInfoState::Info);
    m_itemTplId = getParam<int>(params, "itemTplId", 0);
    m_item = getParam<ItemData>(params, "itemData", ItemData());
    m_npcItem = getParam<NpcItem>(params, "npcItem", NpcItem());
    m_lot = getParam<Lot>(params, "lot", Lot());
    m_buff = getParam<GUIBuffData>(params, "buff", GUIBuffData());
    m_npcId = getParam<int>(params, "npcId", world->getSettings().m_fields.getInt(kInfoSettingsGlobalStoreNpc));
    m_place = getParam<std::string>(params, "place", std::string());
    m_placeByMore = getParam<std::string>(params, "placeByMore", std::string());
    m_houseId = getParam<int>(params, "houseId", 0);
    m_msgText = getParam<std::string>(params, "msgText", std::string());
    m_msgColor = getParam<cocos2d::ccColor3B>(params, "msgColor", Gui::getNamedColor("title"));
    m_maxLevel = getParam<int>(params, "maxLevel", -1);
    m_count = getParam<int>(params, "count", 0);
    m_collectionItemTplId = getParam<int>(params, "collectionItemTplId", 0);
    m_enchantedItemTplId = getParam<int>(params, "enchantedItemTplId", 0);
    m_enchantAdd = getParam<bool>(params, "enchantAdd", false);
    m_enchantLine = getParam<int>(params, "enchantLine", 0);
    m_enchantCode = getParam<std::string>(params, "enchantCode", std::string());
    m_fromTrade = getParam<bool>(params, "fromTrade", false);
    m_showNpcPrice = getParam<bool>(params, "showNpcPrice", false);
    m_compareItem = getParam<ItemData>(params, "compareItem", ItemData());

    // rebuild may replace the shown template and offer with those of a pack. These copies let it
    // return to the requested item when the state changes.
    m_baseItemTplId = m_itemTplId;
    m_baseNpcItem = m_npcItem;
    m_packNpcItem = NpcItem();
    m_packItemTplId = 0;
    // A pack offer is looked for only when the item comes from the bag or a quick panel, its
    // template is known and there is a user. Otherwise the pack offer stays empty, its id reads as
    // 0, and rebuild keeps to the base item.
    if ((m_place == "bag" || isQuickPanel(m_place)) && world->getItemTpl(m_itemTplId))
        if (UserVO* user = world->getUserVO())
            if (const NpcItem* offer = user->findAffordableStoreOffer(m_itemTplId)) {
                m_packItemTplId = world->getItemTpl(m_itemTplId)->m_fields.getInt(ItemTplBase::kPackItemTplId);
                m_packNpcItem = *offer;
            }

    // The order matters: the list can be fitted only after rebuild has filled the sections, and
    // the window is centred after its height has settled.
    rebuild(state);
    fitListToScreen();
    if (auto gui = world->getMainGUI())
        setPosition(gui->getWidth() / 2, gui->getHeight() / 2, kAlignCenterX | kAlignCenterY);
    setTag(m_itemTplId);
    open();
    if (isQuickPanel(m_place)) Model::getInstance()->dispatch(BusEvent::kQuickItemInfoOpened, EventParams());
}

void GUIItemInfo::rebuild(GUIItemInfoState state) {
    m_state = state;
    // A non-zero id marks a pack offer found by fill. If item 100 has a pack with template 200,
    // Buy shows 200, and going back to Info takes the other branch and shows 100 again.
    if (state == GUIItemInfoState::Buy && m_packNpcItem.m_fields.getInt(NpcItem::kId) != 0) {
        m_itemTplId = m_packItemTplId;
        m_npcItem = m_packNpcItem;
    } else {
        m_itemTplId = m_baseItemTplId;
        m_npcItem = m_baseNpcItem;
    }
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(m_itemTplId);
    m_image->load(tpl ? tpl->m_fields.getString(kInfoTplPicture) : std::string(), 0.f);

    rebuildButtons();
    buildTitle();
    buildProperties();
    buildBonuses();
    buildUpgrades();
    buildTexts();

    // In the other states the count section replaces everything that concerns the held piece, so
    // durability, healing, moving and charge are closed and the rest of the method is skipped.
    if (state != GUIItemInfoState::Info) {
        m_durabilityBar->close();
        m_healingFrame->close();
        configureCountPicker();
        m_moveSection->close();
        m_chargeFrame->close();
        return;
    }
    buildCharge();
    const int maxDurability = tpl ? tpl->m_fields.getInt(ItemTplBase::kMaxDurability) : 0;
    if (maxDurability > 0) {
        // Without a held piece, or with one that carries no durability values, the bar shows the
        // template's full value: 0 of 0 with a template of 50 becomes 50 of 50. A worn-out piece
        // with 0 of 40 fails this test and is shown as 0 of 40.
        if (m_item.isEmpty() || (m_item.getDurability() <= 0 && m_item.getMaxDurability() <= 0))
            m_durabilityBar->setValues(maxDurability, maxDurability);
        else
            m_durabilityBar->setValues(m_item.getDurability(), m_item.getMaxDurability());
        m_durabilityBar->open();
    } else {
        m_durabilityBar->close();
    }
    buildHealing();
    m_moveSection->close();

    // In a house or a trade, more than one piece in the place calls for choosing a number. The
    // early return leaves the move section closed.
    if ((m_houseId != 0 || m_fromTrade) && m_item.getPlace(m_place) > 1) {
        configureCountPicker();
        return;
    }
    // Puts the count section back to a neutral state, with count 1, no price and no limit, so a
    // number chosen for an earlier item cannot linger while the section is closed.
    m_countPicker->setup(false, 0, false, 0, 0, 1, false, m_npcItem.m_fields.getInt(NpcItem::kBadge));
    m_countPicker->close();
    m_moveSection->close();
    if (isQuickPanel(m_place) || m_place == "belt" || m_place == "belt2" || m_place == "moroksBelt") {
        m_moveSection->setup(m_itemTplId, m_place);
        m_moveSection->open();
    }
}

void GUIItemInfo::refresh() {
    UserVO* user = World::getInstance()->getUserVO();
    // The window holds its own copy of the item, which goes stale when the bag changes, so the
    // current entry is looked up by id. If it is gone, the copy is cleared and the window closes.
    const ItemData* held = user ? user->getBag().findItem(m_item.getId()) : nullptr;
    if (!held) {
        m_item.reset();
        close();
        return;
    }
    m_item = *held;
    // An item opened from a quick panel lies in the bag, so its amount is read there: with place
    // "linked" and 3 pieces in the bag the window stays open, with none it closes.
    const std::string place = isQuickPanel(m_place) ? std::string("bag") : m_place;
    if (m_item.getPlace(place) < 1) {
        close();
        return;
    }
    rebuild(m_state);
}

void GUIItemInfo::showQuestTarget(const TargetObjectVO& target, int flag) {
    // The target is stored even while the window is closed, but highlighting needs buttons, and
    // onClose has removed those.
    m_taskTarget = target;
    m_taskTargetMode = flag;
    if (isOpen()) highlightTaskButtons();
}

void GUIItemInfo::clearQuestTargets() {
    m_taskTarget = TargetObjectVO();
    m_taskTargetMode = 0;
    // Runs the highlighting again with the empty target, so buttons that are already on screen
    // follow the change.
    if (isOpen()) highlightTaskButtons();
}

void GUIItemInfo::fitListToScreen() {
    m_list->fitToContent(false, true);
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    // getHeight below must include the list's new height, so the layout is brought up to date
    // first.
    updateLayout();
    // The list alone gives up the overflow, which keeps the buttons on screen: a screen of 700, a
    // window of 820 and a list of 600 give 600 + 700 - 820 = 480.
    if (gui->getHeight() < getHeight()) m_list->setHeight(m_list->getHeight() + gui->getHeight() - getHeight());
}

bool GUIItemInfo::isChestAvailable(int houseId) const {
    UserVO* user = World::getInstance()->getUserVO();
    // Rent states of 0 and 1 count as not available, and so does a missing user.
    return user && user->getChestRentState(houseId, true) > 1;
}

void GUIItemInfo::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kUserPubData) {
        const int seq = getParam<int>(params, "seq", 0);
        // The event also carries answers to other requests, so only the sequence number stored
        // here is accepted. 0 means no request is awaited, which also rules out events that have
        // no "seq".
        if (m_userInfoSeq != 0 && seq == m_userInfoSeq)
            if (auto gui = World::getInstance()->getMainGUI())
                if (const auto& healer = gui->getHealerDialog())
                    healer->requestHealInfo(getParam<BaseUser>(params, "user", BaseUser()));
    } else if (eventId == GUISprite::kImageChangedEvent && m_image &&
               sender == static_cast<EventDispatcher*>(m_image.get())) {
        // Scales the picture to fit its box with its proportions kept, by taking the smaller
        // ratio: 256 x 64 in a box of 128 x 128 gives min(2, 0.5) = 0.5, so 128 x 32. Smaller
        // pictures are enlarged. A size of 0 is skipped, as it would mean a division by zero.
        GUIFrame* parent = m_image->getParentFrame();
        const int width = m_image->getImageWidth();
        const int height = m_image->getImageHeight();
        if (parent && width > 0 && height > 0)
            m_image->setScale(std::min(static_cast<float>(parent->getHeight()) / static_cast<float>(height),
                                       static_cast<float>(parent->getWidth()) / static_cast<float>(width)));
    }
    GUIWindow2::onEvent(eventId, sender, params);
}

void GUIItemInfo::update(float dt) {
    if (m_lifetimeLabel) {
        // The time left is worked out afresh from the server clock and not by summing dt, so it
        // cannot drift. Once it is negative the label keeps its last text.
        const double left = m_expireTime - Utils::serverTime();
        if (left >= 0) m_lifetimeLabel->setText(Utils::formatDuration(Utils::serverInt(left), false, 2));
    }
    GUIWindow2::update(dt);
}

void GUIItemInfo::onClose() {
    GUIWindow2::onClose();
    // Closing the count section lets its onClose drop the numpad listeners and close the numpad.
    m_countPicker->close();
    m_descriptionFrame->removeAllChildren(true);
    m_buttonBar->removeAllChildren(true);
    m_buttonBar->close();
    // These entries refer to the buttons just removed from the bar, so both are emptied together.
    m_barButtons.clear();
    for (const auto& frame : {m_bonusesFrame, m_upgradesFrame, m_textFrame, m_messageFrame, m_healingFrame,
                              m_chargeFrame})
        frame->removeAllChildren(true);
    m_moveSection->close();
}
