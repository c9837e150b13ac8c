/*
 * Shows a time-limited offer of an NPC and reacts to the buy and close buttons. A bus event with
 * the action id leads to setup, which builds the content and lastly loads the NPC's picture; the
 * picture's image-changed event then triggers relayout and opening, so positions are computed from
 * the real picture size. While the window is open, update counts down to the user attribute named
 * by the action and closes the window when no time is left. Closing runs clear, which drops the
 * widgets and ids that setup created, while the frame and decorations made in the constructor stay
 * for the next offer.
 */
#include "modules/bank/GUINpcActionWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/MobilePaymentCatalogue.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrame.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "records/Payment.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr std::uint32_t kNpcAlignCentred = 3, kNpcAlignRightCentre = 10, kNpcAlignTopCentre = 17,
                        kNpcAlignTopRight = 24, kNpcAlignLeftBottom = 36;
// "npcActions" fields.
constexpr PropertyBag::Field kActionNpc = 1, kActionText = 2, kActionBuyItem = 3, kActionItems = 4,
                             kActionFinishAttr = 7;
// "npcs" "picture"; "npcItems" "price" and "moneyType"; "mobilePayments" fields.
constexpr PropertyBag::Field kNpcPicture = 3;
constexpr PropertyBag::Field kNpcItemPrice = 3, kNpcItemMoneyType = 4;
constexpr PropertyBag::Field kPaymentPlatform = 0, kPaymentBundleId = 1, kPaymentPrice = 4, kPaymentAction = 8;
constexpr int kBankAlertTag = MainGUI::kOpenBankTag;

// Splits a price in hundredths with a comma as the decimal mark: 499 becomes "$4,99". The
// two-digit padding matters for small remainders, since 1205 must become "$12,05" and not "$12,5".
std::string dollarPrice(int hundredths) {
    char cents[8];
    std::snprintf(cents, sizeof cents, "%02d", hundredths % 100);
    return "$" + std::to_string(hundredths / 100) + "," + cents;
}

}  // namespace

GUINpcActionWindow::GUINpcActionWindow()
    : RecordableWindow<GUIWindow2>("GUINpcActionWindow", "npcActionWindow", 1, 0) {
    World* world = World::getInstance();
    setCloseButtonVisible(false);
    setHelpVisible(false);
    setDeferOpenDuringFight(true);
    setSize(S(1300.f), S(200.f));

    // The ribbon and the other decorations are excluded from the window's layout, which arranges
    // m_content alone. Their places come from relayout, so a new decoration needs both the ignore
    // flag and a position there.
    m_ribbon = GUIBatchSprite::create("static/data/gui/quests/ribbonWideRed.png", 1);
    m_ribbon->setLayoutIgnored(true);
    addChild(m_ribbon);
    m_captionImage = GUISprite::create(world->getLocalePath("gui/vipOffer.png"));
    m_captionImage->setLayoutIgnored(true);
    addChild(m_captionImage);

    m_picture = GUILazySprite::create("", 0.f);
    // This event is what opens the window, so the listener has to be in place before setup loads a
    // picture.
    m_picture->addListener(GUISprite::kImageChangedEvent, this);
    m_picture->setLayoutIgnored(true);
    addChild(m_picture, 1.f);

    m_closeButton = GUISpriteButton::create("static/data/gui/fight/obsAvatarCloseBtn.png");
    m_closeButton->setTarget(this, 0);
    m_closeButton->setLayoutIgnored(true);
    addChild(m_closeButton);

    m_picturePanel = GUIFrame::create();
    m_picturePanel->setLayoutIgnored(true);
    m_picturePanel->setLayout(kLayoutVertical, 0);
    m_picturePanel->setLayoutAlign(kNpcAlignCentred);
    if (auto back = Tileset::createSingle(0, "static/data/gui/tilesets/windows/general_C.png", 8))
        m_picturePanel->addDecoration(back);
    addChild(m_picturePanel);

    m_separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", 0, false);
    m_separator->setLayoutIgnored(true);
    m_separator->setLength(getWidth() - getPaddingRight() - getPaddingLeft() - S(6.f));
    addChild(m_separator, -1.f);

    m_content = GUIFrame::createAutoSized();
    m_content->setLayout(kLayoutVertical, S(20.f));
    m_content->setLayoutAlign(kNpcAlignCentred);
    m_content->setPadding(0, S(20.f), S(80.f), S(40.f));
    addChild(m_content);

    setAutoHeight(true);
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kNpcAlignRightCentre);
    // The registration lasts as long as the window object, closed or open, because this event is
    // what fills a closed window.
    Model::getInstance()->addListener(BusEvent::kNpcActionRunning, this);
}

GUINpcActionWindow::~GUINpcActionWindow() {
    // Undoes both registrations of the constructor. The picture is shared through getPicture and
    // may outlive the window, so it must not keep a listener that is gone.
    Model::getInstance()->removeListener(BusEvent::kNpcActionRunning, this);
    if (m_picture) m_picture->removeListener(GUISprite::kImageChangedEvent, this);
}

// Both the platform and the action must match, and the first match in the container's order wins.
// An empty result means that no mobile payment sells the action; setup and buy then treat the
// offer as one paid with in-game currency.
std::string GUINpcActionWindow::findPaymentBundleId(int actionId) {
    World* world = World::getInstance();
    const int platform = world->getEnumValue("platform", Platform::getDeviceType());
    for (const auto& entry : world->getMobilePayments()) {
        const PropertyBag& p = entry.second.m_fields;
        if (p.getInt(kPaymentPlatform) == platform && p.getInt(kPaymentAction) == actionId)
            return p.getString(kPaymentBundleId);
    }
    return std::string();
}

void GUINpcActionWindow::setup(int actionId) {
    logCall("setup", arg(actionId));
    World* world = World::getInstance();
    const NpcAction* action = world->getNpcAction(actionId);
    if (!action) return;
    // Clearing comes after the lookup, so an unknown id leaves the present offer alone, and before
    // m_finishAttr is assigned, because clear empties that field too.
    clear();
    const PropertyBag& r = action->m_fields;
    m_finishAttr = r.getString(kActionFinishAttr);
    // The attribute holds the end time on the server's clock. With an end time of 1000 and a
    // server time of 1001 the method stops here, with the content cleared and no picture loaded,
    // so this call does not lead to the window opening.
    if (world->getUserVO()->getAttr(m_finishAttr) < getServerTime()) return;

    m_buyItemId = r.getInt(kActionBuyItem);
    // An action whose buy item is unknown gets no buy row. m_buyButton then stays null, which
    // relayout and onWidgetEvent both check for.
    if (const NpcItem* item = world->getNpcItem(m_buyItemId)) {
        auto buyRow = GUIFrame::createAutoSized();
        buyRow->setLayout(kLayoutHorizontal, S(10.f));
        buyRow->setLayoutAlign(kNpcAlignCentred);
        buyRow->setPadding(0, 0, 0, S(30.f));
        m_bundleId = findPaymentBundleId(actionId);
        m_buyCaption.clear();
        if (!m_bundleId.empty()) {
            if (const Payment* payment = world->getMobilePayment(m_bundleId)) {
                // The catalogue's price text has priority; the price in the payment record is used
                // just when the catalogue returns an empty one.
                std::string price =
                    MobilePaymentCatalogue::getInstance()->getPrice(payment->m_fields.getString(kPaymentBundleId));
                if (price.empty()) price = dollarPrice(payment->m_fields.getInt(kPaymentPrice));
                m_buyCaption = formatString(localize(std::string("Купить за %s")), price);
            }
        } else if (item->m_fields.getInt(kNpcItemMoneyType) == world->getEnumValue("moneyType", "real")) {
            m_buyCaption = formatString(localize(std::string("Купить {real %s}")), item->m_fields.getInt(kNpcItemPrice));
        } else {
            m_buyCaption = formatString(localize(std::string("Купить {money %s}")), item->m_fields.getInt(kNpcItemPrice));
        }
        auto button = Gui::Default::createGreenTextButton(m_buyCaption);
        // Automatic width is switched off first so that the fixed width holds whatever the length
        // of the caption.
        button->setAutoWidth(false);
        button->setSize(S(400.f), button->getHeight());
        button->setTarget(this, 0);
        m_buyButton = button;
        m_content->addChild(buyRow);
        buyRow->addChild(button);
    }

    m_itemGrid = GUIFrame::createAutoSized();
    m_itemGrid->setLayout(kLayoutVertical, S(10.f));
    m_itemGrid->setLayoutAlign(kNpcAlignCentred);
    m_content->addChild(m_itemGrid);
    struct Shown {
        int tplId;
        int count;
        int trend;
        int slotId;
    };
    std::vector<Shown> shown;
    // The field maps item template ids to counts. Ids without a template are skipped here, before
    // sorting, so they leave no gaps in the rows of the grid.
    for (const auto& [tplId, count] : r.get<AmfLongMap<int>>(kActionItems)) {
        const ItemTpl* tpl = world->getItemTpl(static_cast<int>(tplId));
        if (!tpl) continue;
        shown.push_back({static_cast<int>(tplId), count, tpl->m_fields.getInt(ItemTpl::kTrend), tpl->m_fields.getInt(ItemTpl::kSlotId)});
    }
    // Higher trend comes first, then higher slot id. Items given as trend/slot 1/4, 2/1 and 1/9
    // end up as 2/1, 1/9, 1/4; full ties keep the order of the map.
    std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        return a.trend != b.trend ? a.trend > b.trend : a.slotId > b.slotId;
    });
    std::shared_ptr<GUIFrame> row;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // A new row starts at indexes 0, 5, 10 and so on, so seven items give rows of five and
        // two. Index 0 also guarantees that row is set before the first cell is added to it.
        if (i % 5 == 0) {
            row = GUIFrame::createAutoSized();
            row->setLayout(kLayoutHorizontal, S(10.f));
            row->setLayoutAlign(kNpcAlignCentred);
            // Rising orders: the first row is the top one.
            m_itemGrid->addChild(row, 0.f, m_itemGrid->getChildCount());
        }
        auto cell = GUIItemCell::create("static/data/gui/userInfo/cellSmall.png", "emptyPlace",
                                        Gui::getItemInfoOverlayPath());
        cell->setItemId(shown[i].tplId, 0.f);
        cell->setCount(shown[i].count);
        row->addChild(cell);
    }

    // This text is a placeholder until update replaces it with the remaining time. The label also
    // acts as a switch: update does no countdown while it is null.
    m_timerLabel = GUILabel::create(localize(std::string("Время до конца акции")), "static/data/font/normal_gradient.fnt",
                                    0, 0, false);
    // The gradient face drawn in the plain text colour: its own gold does not read on the cream.
    m_timerLabel->setColor(Gui::getNamedColor("standart"));
    m_content->addChild(m_timerLabel);

    RichTextStyle style;
    style.setFont(Gui::getNormalFontPath());
    style.setBold(true);
    style.m_color = Gui::getNamedColor("standart");
    style.m_hAlign = 2;
    m_actionText = GUICustomRichTextView::create(static_cast<float>(S(200.f)), 0.f);
    m_actionText->pushStyle(style);
    m_actionText->setText(r.getString(kActionText));
    m_content->addChild(m_actionText);

    // Loading comes last because its image-changed event runs relayout and open, which need the
    // finished content. Without a known NPC this load does not start.
    if (const Npc* npc = world->getNpc(r.getInt(kActionNpc))) m_picture->load(npc->m_fields.getString(kNpcPicture), 0.f);
}

// Removing the children takes the widgets out of the tree, and resetting the members gives up the
// window's own share of them. The null members then tell update, relayout, onWidgetEvent and
// getGridItems that no offer is shown. The constructor's widgets are kept.
void GUINpcActionWindow::clear() {
    m_finishAttr.clear();
    if (m_picture) m_picture->load("", 0.f);
    if (m_content) m_content->removeAllChildren(true);
    m_timerLabel.reset();
    m_actionText.reset();
    m_buyButton.reset();
    m_itemGrid.reset();
    m_buyItemId = 0;
    m_bundleId.clear();
    m_buyCaption.clear();
}

void GUINpcActionWindow::relayout() {
    setLayoutAlign(kNpcAlignRightCentre);
    // The picture is placed S(100) beyond the left edge, so m is the width it still covers inside
    // the window. In scaled units, a picture 500 wide leaves m = 400; the content is padded by
    // that much and the text gets the inner width less 400.
    const int m = m_picture->getWidth() - S(100.f);
    m_content->setPadding(m, S(20.f), S(80.f), S(40.f));
    if (m_actionText) m_actionText->setWidth(getInnerWidth() - m);
    // The window's height is automatic, so the layout must be brought up to date before the inner
    // height is read for the ribbon, the caption and the close button. Changing the text width
    // earlier can change that height.
    updateLayout();
    m_picture->setPosition(-S(100.f), -S(26.f), kNpcAlignLeftBottom);
    const int buttonHeight = m_buyButton ? m_buyButton->getHeight() : 0;
    // The panel is as tall as the button plus the content's bottom padding and spacing, so it
    // backs the strip beside the buy button. Without a button that part counts as zero.
    m_picturePanel->setSize(m, buttonHeight + m_content->getPaddingBottom() + m_content->getSpacing());
    m_picturePanel->setPosition(S(6.f), S(10.f), kNpcAlignLeftBottom);
    // Offsets above the inner height let the ribbon, the caption and the close button stick out
    // over the top of the content.
    m_ribbon->setPosition(getInnerWidth() / 2, getInnerHeight() + S(134.f), kNpcAlignTopCentre);
    m_captionImage->setPosition(getInnerWidth() / 2, getInnerHeight() + S(104.f), kNpcAlignTopCentre);
    m_closeButton->setPosition(getInnerWidth() - S(10.f), getInnerHeight() + S(94.f), kNpcAlignTopRight);
    // The height repeats the panel's own offset and size, S(10) plus button, spacing and padding,
    // which puts the line on the panel's top edge. Change both together.
    m_separator->setPosition(S(6.f), S(10.f) + buttonHeight + m_content->getSpacing() + m_content->getPaddingBottom(),
                             kNpcAlignLeftBottom);
    centerOnScreen(std::static_pointer_cast<GUIWidget>(shared_from_this()), kNpcAlignCentred);
}

void GUINpcActionWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kNpcActionRunning) {
        // The value must be stored as an exact int: any_cast throws bad_any_cast for another type,
        // even a different integer type.
        setup(boost::any_cast<int>(params.at("npcActionId")));
    } else if (eventId == GUISprite::kImageChangedEvent && m_picture && sender == m_picture.get()) {
        relayout();
        open();
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void GUINpcActionWindow::update(float dt) {
    // The countdown waits for the window to be open, so an offer still waiting for its picture is
    // not closed from here.
    if (isOpen() && m_timerLabel) {
        const double left = World::getInstance()->getUserVO()->getAttr(m_finishAttr) - getServerTime();
        // Exactly zero seconds left counts as over and closes the window, although setup still
        // accepts an end time equal to the current one.
        if (left > 0)
            m_timerLabel->setText(formatString(localize(std::string("Время до конца акции: %s")),
                                               Utils::formatDuration(Utils::serverInt(left), false, 2)));
        else
            close();
    }
    RecordableWindow<GUIWindow2>::update(dt);
}

void GUINpcActionWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    // Clearing on close means that reopening needs a new setup; until then the getters return
    // empty ids and null widgets.
    clear();
}

void GUINpcActionWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        // Both buttons were given event id 0, so they can be told apart just by comparing the
        // sender's pointer.
        if (m_buyButton && sender == m_buyButton.get())
            buy();
        else if (m_closeButton && sender == m_closeButton.get())
            close();
    }
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

void GUINpcActionWindow::buy() {
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    // An empty bundle id means the item is priced in one of the game's currencies. The item is
    // looked up again by id, as setup stored no pointer to the record.
    if (m_bundleId.empty()) {
        const NpcItem* item = world->getNpcItem(m_buyItemId);
        if (!item) return;
        UserVO* user = world->getUserVO();
        const int moneyType = item->m_fields.getInt(kNpcItemMoneyType);
        const int price = item->m_fields.getInt(kNpcItemPrice);
        // The balance is compared with the currency that the item names. A price equal to the
        // balance is enough: 100 against 100 is not lacking. A money type other than these two is
        // not held back here.
        const bool lacking = (moneyType == world->getEnumValue("moneyType", "real") && user->getReal() < price) ||
                             (moneyType == world->getEnumValue("moneyType", "game") && user->getMoney() < price);
        if (lacking) {
            if (gui)
                gui->showAlert(localize(std::string("VIP предложение")),
                               localize(std::string("Недостаточно денег для покупки. Воспользуйтесь банком для "
                                                    "пополнения своего счета.")),
                               {GUIAlertButtonWithTag(nullptr, localize(std::string("Банк")), "Green", kBankAlertTag)},
                               false, true, {});
            // The window stays open after the alert, so the player still has the offer in view.
            return;
        }
        // The copy keeps the offer's fields independent of the world's record during the call.
        const NpcItem offer = *item;
        user->checkPurchaseLimit(offer, 1, "");
        close();
        return;
    }
    if (!MobilePaymentCatalogue::getInstance()->canMakePayments() && gui)
        gui->showAlert(localize(std::string("Банк")), localize(std::string("Невозможно осуществить покупку")), {}, false,
                       true, {});
}

// Gives the ids as the player sees them, top row first. Seven items give a list of five ids
// followed by one of two; without a grid, before setup or after closing, the result is empty.
std::vector<std::vector<int>> GUINpcActionWindow::getGridItems() const {
    std::vector<std::vector<int>> rows;
    if (!m_itemGrid) return rows;
    // Children are kept high order first and stacked from the bottom: the last one is the top row.
    const auto& children = m_itemGrid->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const auto& child = *it;
        auto row = std::dynamic_pointer_cast<GUIFrame>(child);
        if (!row) continue;
        std::vector<int> ids;
        for (const auto& c : row->getChildren())
            if (auto cell = std::dynamic_pointer_cast<GUICell>(c)) ids.push_back(cell->getItemId());
        rows.push_back(std::move(ids));
    }
    return rows;
}
