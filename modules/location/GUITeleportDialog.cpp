/*
 * Prices a teleport to another location and offers to pay for it, or offers an attack when the
 * target player stands in the same location. The free functions work out the route cost and look
 * through the bag; the item purchase dialog uses them too. Each opening rebuilds the widgets, then
 * stores the area, cost and route that a later click sends to the server. A click reaches the
 * dialog through its widget event handler, which either sends the attack or runs the payment
 * checks. Closing drops the widgets, while the stored numbers stay until the next opening.
 */
#include "modules/location/GUITeleportDialog.h"

#include <vector>

#include "core/events/BusEventIds.h"
#include "core/names/FontPaths.h"
#include "core/props/PropertyBag.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/WorldStaticData.h"

using Gui::Units::S;

namespace {

// These two are field numbers in the world settings record, not template ids: the item's template
// id is the value read from field 26.
constexpr int kTeleportSettingsItemTpl = 26;
constexpr int kTeleportSettingsBlockingTpls = 36;
constexpr int kTeleportSettingsLevel = 20;
// Also a field number, in the clan settings: the hall's area id is the value stored there. The
// next field holds a key into the clan levels table, and the one after it is the field read from
// the row found.
constexpr int kTeleportClanHallArea = 13;
constexpr int kTeleportClanHallLevel = 9;
constexpr int kTeleportClanLevelValue = 1;
constexpr int kTeleportAreaPicture = 6;
constexpr int kTeleportAreaTitle = 25;
constexpr int kTeleportUserNick = 2;
// Unlike the constants above it, this is a real level: a player at level 3 gets no attack offer,
// one at level 4 can.
constexpr int kTeleportAttackLevel = 4;
constexpr int kTeleportBankTag = MainGUI::kOpenBankTag;

const char* const kTeleportBackground = "static/data/gui/map/back_teleport.png";
const char* const kTeleportPayFace = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h44_";
const char* const kTeleportPayPressed =
    "static/data/gui/tilesets/general/buttons/btn_light_yellow_pressed_h44_";
const char* const kTeleportRedFace = "static/data/gui/tilesets/general/buttons/btn_light_red_shadow_h34_";

}  // namespace

namespace Teleport {

int routeCost(const UserVO& user, int areaId, std::list<int>& route) {
    // The route is emptied first because callers keep one list across openings, and links from an
    // earlier target must not be sent with this one.
    route.clear();
    int cost = World::getInstance()->findAreaPathByCost(user.getAreaId(), areaId, user.getKind(), route);
    const int mult = Utils::serverInt(user.getAttr("teleportCostMult"));
    // The multiplier is a percentage applied to the whole route: 150 turns a cost of 20 into 30.
    // Zero or a negative value leaves the cost as the path search returned it.
    if (mult > 0) cost = Utils::serverInt(static_cast<float>(mult) / 100.f * static_cast<float>(cost));
    return cost;
}

bool hasTeleportItem(const UserVO& user) {
    const int tpl = World::getInstance()->getSettings().m_fields.getInt(kTeleportSettingsItemTpl);
    // A template id of 0 means no item is configured, so the bag is not searched at all.
    if (tpl == 0) return false;
    for (const auto& entry : user.getBag().getItems())
        if (entry.second.getItemTplId() == tpl && entry.second.getPlace("bag") > 0) return true;
    return false;
}

// Compares template ids alone. Unlike the search for the teleport item, it does not look at the
// count in "bag", so an entry counts wherever it is placed.
bool hasTeleportBlockingItem(const UserVO& user) {
    const auto& blocking = World::getInstance()->getSettings().m_fields.getIntMap<AmfLongMap<int>>(
        kTeleportSettingsBlockingTpls);
    if (blocking.empty()) return false;
    for (const auto& entry : user.getBag().getItems())
        if (blocking.find(entry.second.getItemTplId()) != blocking.end()) return true;
    return false;
}

}  // namespace Teleport

GUITeleportDialog::GUITeleportDialog() {
    setName("teleportDialog");
    setLayout(kLayoutVertical, S(10.f));
    setLayoutAlign(33);
    setRaiseOnActivate(true);
}

GUITeleportDialog::~GUITeleportDialog() = default;

// Removes the children and then drops the dialog's own references, so the handlers' null checks
// hold once the dialog is closed. The area, cost, route and nick are left alone.
void GUITeleportDialog::clear() {
    removeAllChildren(true);
    m_background.reset();
    m_payButton.reset();
    m_payText.reset();
    m_attackButton.reset();
    m_attackLabel.reset();
    m_picture.reset();
    m_areaTitle.reset();
}

void GUITeleportDialog::build() {
    // Opening again without closing would otherwise stack a second set of widgets over the first.
    clear();
    m_background = GUIBatchSprite::create(kTeleportBackground, 0);
    if (m_background) {
        // The dialog takes its size from the picture, and the positions below are centred on that
        // width. If the picture cannot be created, the width stays what it was before.
        setSize(m_background->getWidth(), m_background->getHeight());
        m_background->setLayoutIgnored(true);
        m_background->setPosition(0, 0, 36);
        addChild(m_background);
    }
    const int width = getWidth();

    m_payText = GUICustomRichTextView::create(0.f, 0.f);
    m_payText->setAutoWidth(true);
    // The light pay button carries the dark words beside the price: the price gets its plate.
    m_payText->setPlatedMoney(true);
    RichTextStyle style;
    style.setFont(Gui::getNormalFontPath());
    style.m_color = Gui::getNamedColor("standart");
    m_payText->pushStyle(style);
    // The callback is left empty because clicks are delivered through the target set below and
    // handled in onWidgetEvent. The text widget becomes the button's content, so later changes to
    // the text show on the button.
    auto pay = std::make_shared<Gui::Button::ClickableTilesetButton>(
        std::function<void()>(), kTeleportPayFace, Gui::Button::PressedLook(std::string(kTeleportPayPressed)),
        Gui::Button::ChildForm{m_payText, S(400.f)});
    pay->init();
    pay->setLayoutAlign(Gui::Units::kCentre);
    pay->setLayoutIgnored(true);
    pay->setTarget(this, 0);
    pay->setPosition(width / 2, S(14.f), 33);
    m_payButton = pay;
    addChild(m_payButton);

    // The attack button takes nearly the same place as the pay button. That works because open()
    // hides both and then shows at most one of them.
    m_attackButton = GUIFrameButton::createWithText(localize("Напасть"), "Red");
    m_attackButton->setLayoutIgnored(true);
    m_attackButton->setPosition(width / 2, S(8.f), 33);
    m_attackButton->setTarget(this, 0);
    addChild(m_attackButton);

    m_attackLabel = GUILabel::create(localize("Можно напасть"), Gui::getNormalBoldFontPath(), 0, 1, false);
    m_attackLabel->setColor(Gui::getNamedColor("green"));
    m_attackLabel->setLayoutIgnored(true);
    const auto red = Tileset::create(0, kTeleportRedFace, 8);
    // Lifts the label above the attack button by the border height of the red button face. If that
    // tileset is not available, the label falls back to the button's own offset.
    m_attackLabel->setPosition(width / 2, S(8.f) + (red ? red->getBordersHeight() : 0), 33);
    addChild(m_attackLabel);

    m_picture = std::make_shared<GUILazySprite>();
    m_picture->init();
    m_picture->setLayoutIgnored(true);
    m_picture->setPosition(width / 2, S(102.f + 18.f), 33);
    m_picture->setSize(S(460.f), S(200.f));
    addChild(m_picture);

    m_areaTitle = GUILabel::create("", Gui::getNormalFontPath(), getInnerWidth() - S(32.f), 1, false);
    m_areaTitle->setLayoutIgnored(true);
    m_areaTitle->setPosition(width / 2, S(288.f + 18.f), 33);
    m_areaTitle->setColor(cocos2d::ccColor3B{64, 32, 0});
    addChild(m_areaTitle);
}

void GUITeleportDialog::open(int areaId, int farmPointId, const PropertyBag& user, int closePopups,
                             int flag) {
    // The widgets must exist before anything below fills them, so this comes before the area
    // lookup, even though that lookup may end with the dialog still closed.
    build();
    m_closePopups = closePopups != 0;
    m_flag = flag != 0;
    World* world = World::getInstance();
    UserVO* player = world->getUserVO();
    m_playerKind = player->getKind();
    m_fromAreaId = player->getAreaId();
    m_areaId = areaId;
    m_farmPointId = farmPointId;
    m_cost = 0;
    m_areaTitle->setText("");
    m_route.clear();
    m_dismissible = true;

    const Area* area = world->getArea(areaId);
    if (!area) return;
    m_areaTitle->setText(area->m_fields.getString(kTeleportAreaTitle));
    m_picture->load(area->m_fields.getString(kTeleportAreaPicture), 0.f);
    m_cost = Teleport::routeCost(*player, areaId, m_route);
    setPayText();
    // Everything starts hidden, and the branches below reveal what applies. When the target is
    // elsewhere but cannot be paid for, the dialog still opens, showing the picture and title
    // without a button.
    m_attackButton->setVisible(false);
    m_attackLabel->setVisible(false);
    m_payButton->setVisible(false);

    const int level = player->getLevel();
    const bool fight = FightModel::getInstance()->isInProgress();
    const std::string& nick = user.getString(kTeleportUserNick);
    const bool here = m_fromAreaId == areaId;
    if (here) {
        if (nick.empty()) return;
        // The party and clan checks take a user object, so the bare record is wrapped in one
        // first.
        BaseUser target;
        target.m_fields = user;
        if (level < kTeleportAttackLevel || fight || player->isPartyMember(target) ||
            player->isClanMember(target))
            return;
        m_attackButton->setVisible(true);
        m_attackLabel->setVisible(true);
    }
    m_targetNick = nick;
    auto gui = world->getMainGUI();
    if (gui) setPosition(gui->getWidth() / 2, gui->getHeight() / 2, Gui::Units::kCentre);
    if (!here) {
        // A cost of 0 means there is nothing to pay for, so no button is offered; pay() refuses
        // the same value with a message.
        bool payable = m_cost >= 1;
        const auto& clan = world->getClanSettings().m_fields;
        if (payable && areaId == clan.getInt(kTeleportClanHallArea)) {
            const auto& levels = world->getClanLevels();
            const auto it = levels.find(clan.getInt(kTeleportClanHallLevel));
            // A missing row in the levels table gives a required level of 0, which leaves clan
            // membership as the condition. With a row value of 7, a clan member at level 6 sees no
            // pay button.
            const int required = it == levels.end() ? 0 : it->second.m_fields.getInt(kTeleportClanLevelValue);
            payable = player->getClanId() != 0 && level >= required;
        }
        m_payButton->setVisible(payable);
    }
    GUIFrame::open();
}

void GUITeleportDialog::setPayText() {
    const std::string text = localizeCopy("Заплатить") + " {MONEY %1%}\n" + localizeCopy("за перемещение");
    // The cost is put in before the text is upper-cased; the MONEY tag is already in capitals, so
    // it passes through unchanged. A cost of 45 gives {MONEY 45}.
    if (m_payText) m_payText->setText(Utils::toUpper(formatString(text, m_cost)));
}

void GUITeleportDialog::pay() {
    World* world = World::getInstance();
    UserVO* player = world->getUserVO();
    auto gui = world->getMainGUI();
    std::string message;
    bool bank = false;
    // Looked up once at the start, because the answer decides both what is sent and which modules
    // are closed afterwards.
    const bool hasItem = Teleport::hasTeleportItem(*player);
    const int requiredLevel = world->getSettings().m_fields.getInt(kTeleportSettingsLevel);
    // The first matching refusal wins: fight, then level, then a missing route cost. Money is
    // compared only for a player who holds the item; without it, the purchase dialog opens
    // instead. With the item, 30 money and a cost of 45, no request is sent and the alert offers
    // the bank.
    if (gui && gui->isInFight()) {
        message = localizeCopy("Перемещение в режиме боя невозможно");
    } else if (player->getLevel() < requiredLevel) {
        message =
            formatString(localizeCopy("Перемещение доступно с %s уровня"), Utils::intToString(requiredLevel));
    } else if (m_cost == 0) {
        message = localizeCopy("Перемещение невозможно");
    } else if (hasItem) {
        if (player->getMoney() < m_cost) {
            message = localizeCopy(
                "Недостаточно денег для перемещения. Воспользуйтесь банком для пополнения своего счета.");
            bank = true;
        } else {
            const std::vector<int> path(m_route.begin(), m_route.end());
            if (m_farmPointId != 0)
                ScriptClient::defendFarmPoint(m_farmPointId, m_cost, path);
            else
                ScriptClient::teleport(m_areaId, m_cost, path);
        }
    } else if (gui) {
        gui->openTeleportItemBuyDialog(m_areaId, 1, 0, 0, 0);
    }
    // With the item held, the map closes even when a message is about to be shown. The task
    // windows below close only when there is no message.
    if (hasItem && gui) gui->closeModule("map");
    if (!message.empty()) {
        if (gui) {
            std::list<GUIAlertButtonWithTag> buttons;
            if (bank)
                buttons.emplace_back(nullptr, localizeCopy("Банк"), "Green", kTeleportBankTag);
            else
                buttons.emplace_back(nullptr, localizeCopy("Закрыть"), "Green", 0);
            gui->showAlert(localizeCopy("Сообщение"), message, buttons, false, true, nullptr);
        }
    } else if (hasItem && gui) {
        gui->closeModule("taskWindow");
        gui->closeModule("taskslog");
    }
    // When opened with the popup flag, closing goes by popup type instead of through this dialog's
    // own close().
    if (m_closePopups)
        Gui::closePopups(std::list<Gui::PopupType>{Gui::kPopupMapC, Gui::kPopupTaskGoalInfo});
    else
        close();
}

void GUITeleportDialog::onClose() {
    // The base class finishes closing while the widgets still exist; they are dropped after that.
    GUIFrame::onClose();
    clear();
}

void GUITeleportDialog::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        if (m_attackButton && sender == m_attackButton.get()) {
            const std::string nick = m_targetNick;
            ScriptClient::assault(nick);
            close();
            if (auto gui = World::getInstance()->getMainGUI()) gui->closeModule("map");
            // Closing can release the button that sent the click, so the handler returns here and
            // does not pass the sender on to the base class.
            return;
        }
        if (m_payButton && sender == m_payButton.get()) {
            pay();
            return;
        }
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}
