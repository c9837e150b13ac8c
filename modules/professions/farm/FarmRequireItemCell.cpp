/*
 * Turns clicks in the seed window into farming commands and applies the replies to the player's
 * records. A requirement cell picks its use or buy button from the bag once, in init(); later
 * clicks go through clickAction(), which improves the point, sows it or first asks about an
 * attack. The cell and the net row each remember the sequence number of their command and act only
 * on the reply that carries it. Both keep the point's id, not its pointer.
 */
#include "modules/professions/farm/FarmRequireItemCell.h"

#include <list>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/item_cells/GUIGameCell.h"
#include "modules/location/FarmActions.h"
#include "modules/location/FarmPointKinds.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/professions/farm/FarmSeedWindow.h"
#include "user/ClanVO.h"
#include "user/UserFarmPointVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr std::uint8_t kPointId = 0;
constexpr std::uint8_t kPointFarmId = 2;
constexpr std::uint8_t kFarmImprovementDuration = 53;
constexpr std::uint8_t kSettingsGlobalStoreNpc = 8;

const char* const kCellBig = "static/data/gui/userInfo/cellBig.png";

int globalStoreNpc() {
    return World::getInstance()->getSettings().m_fields.getInt(kSettingsGlobalStoreNpc);
}

const ItemData* bagItemOf(int itemTplId) {
    const UserVO* user = World::getInstance()->getUserVO();
    return user ? user->getBag().findByTemplate(itemTplId, "") : nullptr;
}

/// The "farmPointState" name of the point's record in the map; empty without one.
template <class Map>
std::string stateIn(const Map& map, int pointId) {
    auto it = map.find(pointId);
    if (it == map.end() || !it->second) return std::string();
    return World::getInstance()->getEnumName("farmPointState", it->second->getState());
}

void postCloseSeedWindow() {
    Model::getInstance()->post(BusEvent::kCloseModule, {{"module", std::string("farmSeedWindow")}});
}

void showCard(int itemTplId, const std::string& place) {
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    EventParams card;
    card["place"] = place;
    card["itemTplId"] = itemTplId;
    if (const ItemData* item = bagItemOf(itemTplId)) card["itemData"] = *item;
    if (const NpcItem* offer = World::getInstance()->findRealMoneyNpcItem(globalStoreNpc(), itemTplId))
        card["npcItem"] = *offer;
    gui->showItemInfo(card);
}

}  // namespace

// ---- GUIFarmRequireItemCell --------------------------------------------------------------------

GUIFarmRequireItemCell::GUIFarmRequireItemCell(const FarmPoint* point, int itemTplId, int recordId, bool improve)
    : GUIFrame(0, 0),
      m_pointId(point ? std::optional<int>(point->m_fields.getInt(kPointId)) : std::nullopt),
      m_itemTplId(itemTplId),
      m_recordId(recordId),
      m_improve(improve) {}

const FarmPoint* GUIFarmRequireItemCell::point() const {
    return m_pointId ? World::getInstance()->getFarmPoint(*m_pointId) : nullptr;
}

void GUIFarmRequireItemCell::init() {
    GUIFrame::init();
    setLayout(kLayoutVertical, S(4.f));
    setAutoWidth(true);
    setAutoHeight(true);
    m_cell = GUIGameCell::create(kCellBig, "bag", Gui::getItemInfoOverlayPath());
    m_cell->setItemId(m_itemTplId, 0.f);
    m_cell->setTarget(this, 0);
    addChild(m_cell, 0.f, static_cast<int>(getChildren().size()));
    // Automatic width is on only until the item cell is in, so the button added below does not
    // widen the frame.
    setAutoWidth(false);
    const NpcItem* offer = World::getInstance()->findRealMoneyNpcItem(globalStoreNpc(), m_itemTplId);
    const ItemData* held = bagItemOf(m_itemTplId);
    // An item record alone is not enough: the count in the "bag" place must be above zero, else
    // the cell offers to buy.
    m_holds = held && held->getPlace("bag") > 0;
    if (m_holds) {
        auto use = std::make_shared<GUIFarmUseButton>(getWidth() > 0 ? getWidth() : m_cell->getWidth());
        use->init();
        use->setTarget(this, 0);
        m_cell->setCount(held->getPlace("bag"));
        m_button = use;
    } else {
        auto buy = std::make_shared<Gui::Item::VariantButton::VariantButtonFrame>(
            m_itemTplId, offer ? offer->m_fields : PropertyBag(), "bag", 0, S(160.f), -1);
        buy->init();
        m_cell->showOverlay(cocos2d::ccColor3B{255, 255, 255});
        m_button = buy;
    }
    // The vertical layout stacks upward: the later, higher order goes first, below the cell.
    addChild(m_button, 0.f, static_cast<int>(getChildren().size()));
    // Only an improvement sets m_awaitedSeq, so a sowing cell hears this event but does not act on
    // it.
    Model::getInstance()->addListener(BusEvent::kImproveFarmPointReply, this);
}

// Call it after init(): before that there is neither button nor item cell, and only the flag is
// stored. The flag also stops clickAction(), whatever widget the click came from.
void GUIFarmRequireItemCell::setLocked(bool locked) {
    m_locked = locked;
    if (m_button) {
        m_button->setVisible(!locked);
        m_button->setInteractive(!locked);
    }
    if (m_cell && locked) {
        auto lock = GUISprite::create("static/data/gui/icons/bigLock.png");
        lock->setPosition(static_cast<float>(m_cell->getWidth()) / 2, static_cast<float>(m_cell->getHeight()) / 2,
                          kAlignCenterX | kAlignCenterY);
        m_cell->addChild(lock, 10.f, 0);
    }
}

void GUIFarmRequireItemCell::showTaskPointer() {
    m_pointer = ActionPointer::create(2, static_cast<float>(S(2.f)));
    // Left out of the layout, because it is placed by hand over the cell and must not push the
    // item or the button aside.
    m_pointer->setLayoutIgnored(true);
    m_pointer->setTarget(this, 0);
    m_pointer->setIcon("static/data/gui/follow/useActionIcon.png");
    m_pointer->startAnimation();
    m_pointer->setVisible(true);
    addChild(m_pointer, 0.f, 0);
    // Half the width is cut to a whole number, so 161 gives 80. The pointer's bottom edge sits on
    // the frame's upper edge.
    m_pointer->setPosition(static_cast<float>(static_cast<int>(getWidth() * 0.5)), static_cast<float>(getHeight()),
                           kAlignCenterX | kAlignBottom);
}

void GUIFarmRequireItemCell::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                           const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    if (sender == m_cell.get()) return clickItem();
    if (sender != m_button.get() && (!m_pointer || sender != m_pointer.get())) return;
    clickAction();
}

void GUIFarmRequireItemCell::clickItem() {
    showCard(m_itemTplId, m_locked ? std::string() : std::string("bag"));
}

// An improvement is sent at once and waits for its reply. Sowing first compares two states of the
// point: the one in the player's or clan's own records and the one in the area records. Area
// "grow" with an empty own state asks about an attack; "grow" in both sows directly. A locked cell
// or a missing point does nothing.
void GUIFarmRequireItemCell::clickAction() {
    const FarmPoint* farmPoint = point();
    if (!farmPoint || m_locked) return;
    const int pointId = *m_pointId;
    if (m_improve) {
        m_awaitedSeq = requestImproveFarmPoint(pointId, m_recordId);
        return;
    }
    const UserVO* user = World::getInstance()->getUserVO();
    if (!user) return;
    std::string own, other;
    // For these kinds of point the states come from the clan's records. Without a clan both stay
    // empty, so no question is asked and sow(false) follows.
    if (isClanWarFarmPoint(farmPoint) || isSidiansFarmPoint(farmPoint) || isLighthouseFarmPoint(farmPoint)) {
        const ClanVO* clan = user->getClan();
        if (clan) {
            own = stateIn(clan->getClanFarmPoints(), pointId);
            other = stateIn(clan->getClanAreaFarmPoints(), pointId);
        }
    } else {
        own = stateIn(user->getFarmPoints(), pointId);
        other = stateIn(user->getAreaFarmPoints(), pointId);
    }
    if (other == "grow" && own != "grow") {
        auto gui = World::getInstance()->getMainGUI();
        if (!gui) return;
        const int recordId = m_recordId;
        std::list<GUIAlertButtonWithTag> buttons;
        // The answer may come after the cell is gone, since the seed window's lines rebuild their
        // cells on bag and player events. The handler therefore captures the two ids by value and
        // not this.
        buttons.emplace_back(
            [pointId, recordId] {
                requestStartFarming(pointId, recordId, 1, true);
                postCloseSeedWindow();
            },
            localize("Да"), "Green", 0);
        buttons.emplace_back(std::function<void()>(), localize("Нет"), "Red", 0);
        gui->showAlert(localize("Внимание"), localize("Место добычи уже занято. Хотите атаковать?"), buttons, false,
                       true, {});
        return;
    }
    sow(false);
}

void GUIFarmRequireItemCell::sow(bool attack) {
    if (!m_pointId) return;
    requestStartFarming(*m_pointId, m_recordId, 1, attack);
    postCloseSeedWindow();
}

// Acts only on the reply whose number is awaited. The test for m_awaitedSeq >= 0 is needed because
// -1 means that nothing is awaited and is also the default for a reply without "seq"; without the
// test such a reply would match an idle cell.
void GUIFarmRequireItemCell::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kImproveFarmPointReply && m_pointId && m_awaitedSeq >= 0 &&
        getParam<int>(params, "seq", -1) == m_awaitedSeq) {
        m_awaitedSeq = -1;
        // A refused improvement records nothing.
        if (getParam<bool>(params, "status", false)) {
            World* world = World::getInstance();
            const FarmPoint* farmPoint = point();
            const Farm* farm = farmPoint ? world->getFarm(farmPoint->m_fields.getInt(kPointFarmId)) : nullptr;
            // The stored end is the server time plus this duration: 3600 at time 1000 gives 4600.
            // Without a farm the duration is 0, so the improvement counts as already over.
            const double duration = farm ? farm->m_fields.getDouble(kFarmImprovementDuration) : 0.0;
            const int pointId = *m_pointId;
            if (UserVO* user = world->getUserVO())
                user->setFarmPointImprovement(pointId, m_recordId, getServerTime() + duration);
            // Posted after the record is changed, because the improvement page reads the record
            // again when it gets this event.
            Model::getInstance()->post(BusEvent::kFarmPointChanged, {{"id", pointId}});
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

// ---- GUIFarmUseButton ---------------------------------------------------------------------------

GUIFarmUseButton::GUIFarmUseButton(int width) : GUIFrame(0, 0), m_width(width) {}

void GUIFarmUseButton::init() {
    GUIFrame::init();
    m_background = Tileset::create(0, "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h34_", 8);
    // In the light green buttons' dark caption: the yellow gradient face does not read on the
    // light green (1:1).
    auto label = GUILabel::create(localize("Исп."), Gui::getNormalBoldFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("title"));
    setSize(m_width, m_background ? m_background->getBordersHeight() : label->getHeight());
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    if (m_background) addDecoration(m_background);
    addChild(GUISprite::create("static/data/gui/iteminfo/buttons/icon_use.png"), 0.f, 0);
    addChild(label, 0.f, 0);
    updateColor();
}

void GUIFarmUseButton::setInteractive(bool on) {
    GUIFrame::setInteractive(on);
    updateColor();
}

void GUIFarmUseButton::setPressed(bool on) {
    GUIFrame::setPressed(on);
    updateColor();
}

// Inertness is tested first, so a button that is both inert and pressed is grey. The colour
// multiplies the texture: 255 leaves it as it is, 192 gives about three quarters of the brightness
// and 127 about half.
void GUIFarmUseButton::updateColor() {
    if (!m_background) return;
    if (!isInteractive())
        m_background->setColor(cocos2d::ccColor3B{127, 127, 127});
    else if (isPressed())
        m_background->setColor(cocos2d::ccColor3B{192, 192, 192});
    else
        m_background->setColor(cocos2d::ccColor3B{255, 255, 255});
}

// ---- GUICurrentNetFrame -------------------------------------------------------------------------

GUICurrentNetFrame::GUICurrentNetFrame(GUIFarmSeedWindow* window) : GUIFrame(0, 0), m_window(window) {}

void GUICurrentNetFrame::init() {
    GUIFrame::init();
    setLayout(kLayoutHorizontal, S(48.f));
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setAutoHeight(true);
    setAutoWidth(true);
    if (m_window) setSize(m_window->getInnerWidth() - 2 * S(48.f), getHeight());
    setPadding(0, S(32.f), 0, S(16.f));
    // The reply to "Снять" is still handled after the window closed.
    Model::getInstance()->addListener(BusEvent::kFarmPointNetReply, this);
}

// Can be called again for another point: the widgets are rebuilt and a pending reply is forgotten.
// If the awaited number were kept, the reply for the former point would remove the record of the
// new one, because onEvent() uses the current m_pointId.
void GUICurrentNetFrame::setup(const FarmPoint* point, const std::string& netItemId) {
    removeAllChildren(true);
    m_cell.reset();
    m_text.reset();
    m_button.reset();
    m_awaitedSeq = -1;
    m_pointId = point ? std::optional<int>(point->m_fields.getInt(kPointId)) : std::nullopt;
    m_netItemId = netItemId;
    m_cell = GUIGameCell::create(kCellBig, "", Gui::getItemInfoOverlayPath());
    m_cell->setTarget(this, 0);
    const UserVO* user = World::getInstance()->getUserVO();
    // Null if there is no player or the bag lacks the item; the row is then built with no item in
    // its cell and no text, but with its remove button.
    const ItemData* net = user ? user->getBag().findItem(netItemId) : nullptr;
    if (net) m_cell->setItemId(net->getItemTplId(), 0.f);
    addChild(m_cell, 0.f, 0);
    auto button = GUIFrameButton::createWithText(localize("Снять"), "Red");
    const int buttonWidth = static_cast<int>(S(168.f) * 1.5);
    button->setSize(buttonWidth, button->getHeight());
    button->setTarget(this, kRemoveEventId);
    m_button = button;
    const float parentWidth = m_window ? static_cast<float>(m_window->getInnerWidth()) : 0.f;
    // What is left for the text after the cell, the gaps and the button. If S() returned its
    // argument, an inner width of 1500 and a cell of 160 would leave 1500 - 160 - 96 - 88 - 252 =
    // 904. Without a window the result is negative, and the max() below turns it into 0.
    const float width = parentWidth - static_cast<float>(m_cell->getWidth()) - 2.f * S(48.f) - S(88.f) -
                        static_cast<float>(buttonWidth);
    m_text = GUICustomRichTextView::create(std::max(0.f, width), 0.f);
    m_text->setAutoHeight(true);
    RichTextStyle style = m_text->currentStyle();
    style.m_fontPath = Gui::getLargeFontPath();
    style.m_color = Gui::getNamedColor("standart");
    m_text->pushStyle(style);
    if (net)
        m_text->setText(formatString("%s: {ITEM %d}\n%s: %d/%d", localize("Установлено"), net->getItemTplId(),
                                            localize("Прочность"), net->getDurability(), net->getMaxDurability()));
    addChild(m_text, 0.f, 0);
    addChild(m_button, 0.f, 0);
}

void GUICurrentNetFrame::removeNet() {
    if (!m_pointId) return;
    // Read just before the send, because it is the number the next command will take; a command
    // sent in between would take it instead.
    m_awaitedSeq = getNextCommandSeq();
    // An empty item id takes the net off. m_pointId stays set, since onEvent() needs it when the
    // reply comes after the window has closed.
    ScriptClient::setNetOnFarmPoint(*m_pointId, "");
    m_netItemId.clear();
    if (m_window) m_window->close();
}

void GUICurrentNetFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    if (eventId == kRemoveEventId || (m_button && sender == m_button.get())) return removeNet();
    if (m_cell && sender == m_cell.get() && m_cell->getItemId() != 0) showCard(m_cell->getItemId(), "bag");
}

void GUICurrentNetFrame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kFarmPointNetReply && m_pointId && m_awaitedSeq >= 0 &&
        getParam<int>(params, "seq", -1) == m_awaitedSeq) {
        m_awaitedSeq = -1;
        // A refused removal leaves the player's record of the point as it is.
        if (getParam<bool>(params, "status", false)) {
            const int pointId = *m_pointId;
            // Success drops the player's whole record of the point, not only the net id in it.
            if (UserVO* user = World::getInstance()->getUserVO()) user->removeFarmPoint(pointId);
            Model::getInstance()->post(BusEvent::kFarmPointChanged, {{"id", pointId}});
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}
