/*
 * Runs the clan exchanger window, where coins and reals are offered against each other at the
 * clan's rate. The constructor makes an empty column; onOpen fills it with fresh panels and then
 * loads the figures. refreshFromClan takes rate and deposits from the clan, refreshPlayerMoney the
 * player's own money, and both end in the two recalc methods, which trim the offers to what the
 * player can pay and switch the deposit buttons. Clicks change the offers or send requests to the
 * server, and bus events bring the new figures back while the window is open. m_rate, coins for
 * one real, is shared by all of this.
 */
#include "modules/bank/GUIClanExchanger.h"

#include <algorithm>
#include <climits>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/ServerNumbers.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/bank/BankArrows.h"
#include "records/ClanRecords.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// The first three field numbers belong to the clan's money exchange bag, the last three to the
// clan settings.
constexpr PropertyBag::Field kExchangeMoneyType = 0;
constexpr PropertyBag::Field kExchangeAmount = 1;
constexpr PropertyBag::Field kExchangeMyAmount = 2;
constexpr PropertyBag::Field kExchangeMinRate = 25;
constexpr PropertyBag::Field kExchangeMaxRate = 26;
constexpr PropertyBag::Field kExchangeDescription = 27;

std::shared_ptr<GUILabel> exchangerLabel(const std::string& text, const std::string& font) {
    auto label = GUILabel::create(text, font, 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    return label;
}

std::shared_ptr<GUIFrame> exchangerColumn(const std::shared_ptr<GUIWidget>& caption,
                                          const std::shared_ptr<GUIWidget>& box) {
    auto column = GUIFrame::createAutoSized();
    column->setLayout(GUIFrame::kLayoutVertical, S(10.f));
    column->setLayoutAlign(3);
    column->addChild(box, 0.f, 0);
    column->addChild(caption, 0.f, 0);
    // Laid out at once, so the column has its final size when the row that takes it is laid out.
    column->updateLayout();
    return column;
}

/// The labels under the node: the caption of a button.
void exchangerDimLabels(cocos2d::CCNode& node, std::uint8_t opacity) {
    // The qualified call goes to the plain cocos2d child list and bypasses any override in the
    // widget classes. The walk visits the whole tree, because a caption may sit several levels
    // below the button.
    for (const auto& child : node.cocos2d::CCNode::getChildren()) {
        if (auto* label = dynamic_cast<GUILabel*>(child.get())) label->setOpacity(opacity);
        exchangerDimLabels(*child, opacity);
    }
}

/// A disabled button is dimmed whole, its caption with its face (alpha 125).
void exchangerEnable(const std::shared_ptr<GUIFrameButton>& button, bool on) {
    // A button that has not been made yet is skipped.
    if (!button) return;
    button->setFrameOpacity(on ? 255 : 125);
    exchangerDimLabels(*button, on ? 255 : 125);
    button->setInteractive(on);
}

// May be null; the methods that fill in figures test it before use.
UserVO* exchangerUser() { return World::getInstance()->getUserVO(); }

}  // namespace

GUIClanExchanger::GUIClanExchanger()
    : RecordableWindow<GUIWindow2>("GUIClanExchanger", "clanexchanger", 3, 0) {
    setCloseButtonVisible(true);
    setHelpVisible(false);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(3);
    fitToScreen(2.0f);
    // The window's second title line: a neutral name.
    setSubtitle(localize(std::string("Клановый меняла")));
    m_content = GUIFrame::createAutoSized();
    m_content->setLayout(kLayoutVertical, S(10.f));
    m_content->setLayoutAlign(3);
    m_content->setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    addChild(m_content);
    // The registrations last as long as the window object, not just while it is open; onEvent
    // sorts out events that arrive while it is closed.
    Model* bus = Model::getInstance();
    bus->addListener(BusEvent::kAreaChanged, this);
    bus->addListener(BusEvent::kMoneyChanged, this);
    bus->addListener(BusEvent::kClanInfoChanged, this);
    bus->addListener(BusEvent::kClanMemberChanged, this);
}

GUIClanExchanger::~GUIClanExchanger() {
    Model* bus = Model::getInstance();
    bus->removeListener(BusEvent::kAreaChanged, this);
    bus->removeListener(BusEvent::kMoneyChanged, this);
    bus->removeListener(BusEvent::kClanInfoChanged, this);
    bus->removeListener(BusEvent::kClanMemberChanged, this);
}

// Takes off the content's padding on both sides, then the two gaps between three columns. With
// S(x) equal to x, an inner width of 940 gives (940 - 20 - 20) / 3 = 300.
int GUIClanExchanger::columnWidth() const { return ((getInnerWidth() - 2 * S(10.f)) - 2 * S(10.f)) / 3; }

std::shared_ptr<GUIFrame> GUIClanExchanger::box(int spacing) const {
    auto frame = GUIFrame::create(columnWidth(), 0);
    frame->setLayout(kLayoutHorizontal, spacing);
    frame->setLayoutAlign(3);
    frame->setPadding(S(20.f), 0, S(20.f), 0);
    // The box takes its height from the borders of its tileset, so the size is set a second time
    // once the tileset is there. Without it the height stays 0.
    if (auto face = Tileset::create(0, Gui::Default::getLightYellowShadowButtonTilesetH54Ref(), 8)) {
        frame->addDecoration(face);
        frame->setSize(columnWidth(), face->getBordersHeight());
    }
    return frame;
}

std::shared_ptr<GUIFrameButton> GUIClanExchanger::colourButton(const char* caption, const char* colour) {
    auto button = GUIFrameButton::createWithText(localize(std::string(caption)), colour);
    // The buttons share event id 0; onWidgetEvent tells them apart by comparing the sender's
    // pointer.
    button->setTarget(this, 0);
    return button;
}

// Makes all panels anew at every opening, so offers start at 0. The order matters: the window is
// fitted first because the column widths come from its inner width, and the figures are loaded
// once all the widgets they go into exist.
void GUIClanExchanger::onOpen() {
    fitToScreen(2.0f);
    m_content->removeAllChildren(true);
    m_content->addChild(buildGamePanel(), 0.f, 0);
    m_content->addChild(buildRealPanel(), 0.f, 0);
    m_content->addChild(buildDepositPanel(), 0.f, 0);
    m_content->addChild(buildRatePanel(), 0.f, 0);
    m_content->updateLayout();
    // Measured before the rules list is added, so it is the height of the four panels alone.
    m_contentHeight = m_content->getHeight();
    m_content->addChild(buildRulesList(), 0.f, m_content->getChildCount());
    // Remembers where the window was opened; onEvent closes it when an event names another area.
    if (UserVO* user = exchangerUser()) m_areaId = user->getAreaId();
    // The clan comes first because it sets m_rate, which the calculations after refreshPlayerMoney
    // need.
    refreshFromClan();
    refreshPlayerMoney();
    // The rules get the height left under the panels: 900 inside and 600 for the panels leave 300.
    // If the panels already fill the window the height is 0, not negative.
    m_rules->setSize(m_rules->getWidth(), std::max(getInnerHeight() - m_contentHeight, 0));
    m_content->updateLayout();
    updateLayout();
    RecordableWindow<GUIWindow2>::onOpen();
}

std::shared_ptr<GUIFrame> GUIClanExchanger::buildDepositPanel() {
    auto panel = GUIFrame::createAutoSized();
    panel->setLayout(kLayoutHorizontal, S(10.f));
    panel->setLayoutAlign(0x21);
    const std::string bold = Gui::getNormalBoldFontPath();

    auto leftBox = box(0);
    // The read-only amounts stand on dark plates too: their light figures do not read on the
    // boxes' light yellow.
    m_leftForExchange = GUIMoney::create(true, false, {});
    m_leftForExchange->addPlate();
    m_leftForExchange->setMoney(0, true);
    leftBox->addChild(m_leftForExchange, 0.f, 0);
    // Shares the box with the amount. refreshFromClan shows one of the two, depending on whether
    // the amount is above 0.
    m_noMoneyLeft = exchangerLabel(localize(std::string("Нет денег")), bold);
    m_noMoneyLeft->setVisible(false);
    leftBox->addChild(m_noMoneyLeft, 0.f, 0);
    leftBox->updateLayout();
    panel->addChild(exchangerColumn(exchangerLabel(localize(std::string("Оставлено на обмен")), bold), leftBox),
                    0.f, 0);

    auto mineBox = box(0);
    m_myDeposit = GUIMoney::create(true, false, {});
    m_myDeposit->addPlate();
    m_myDeposit->setMoney(0, true);
    mineBox->addChild(m_myDeposit, 0.f, 0);
    m_noMoneyMine = exchangerLabel(localize(std::string("Нет денег")), bold);
    m_noMoneyMine->setVisible(false);
    mineBox->addChild(m_noMoneyMine, 0.f, 0);
    mineBox->updateLayout();
    panel->addChild(exchangerColumn(exchangerLabel(localize(std::string("Ваш вклад")), bold), mineBox), 0.f, 0);

    // A holder with a column's width and a box's height keeps the button in line with the two
    // boxes beside it.
    auto holder = GUIFrame::create(columnWidth(), mineBox->getHeight());
    holder->setLayout(kLayoutHorizontal, 0);
    holder->setLayoutAlign(3);
    m_takeBackButton = colourButton("Забрать деньги", "Red");
    holder->addChild(m_takeBackButton, 0.f, 0);
    holder->updateLayout();
    panel->addChild(holder, 0.f, 0);
    panel->updateLayout();
    return panel;
}

// The row for giving coins: the player's coins, the editable offer between its arrows and the
// reals it brings. The offer and the result belong together and are set by recalcGameToReal.
std::shared_ptr<GUIFrame> GUIClanExchanger::buildGamePanel() {
    auto panel = GUIFrame::createAutoSized();
    panel->setLayout(kLayoutVertical, S(10.f));
    panel->setLayoutAlign(3);
    auto row = GUIFrame::createAutoSized();
    row->setLayout(kLayoutHorizontal, S(10.f));
    row->setLayoutAlign(3);

    auto ownBox = box(0);
    m_myMoney = GUIMoney::create(true, false, {});
    m_myMoney->addPlate();
    m_myMoney->setMoney(0, true);
    ownBox->addChild(m_myMoney, 0.f, 0);
    ownBox->updateLayout();
    row->addChild(ownBox, 0.f, 0);

    auto amountBox = box(S(4.f));
    // The last argument tells the arrows apart: false for less, true for more. Clicks on them
    // arrive in onWidgetEvent like those of the other buttons.
    m_gameLess = createBankArrowButton(this, 0, false);
    amountBox->addChild(m_gameLess, 0.f, 0);
    m_gameAmount = GUIMoney::create(true, true, [this] { onGameAmountChanged(); });
    m_gameAmount->setMoney(0, false);
    m_gameAmount->setNumpadOffset(cocos2d::CCPoint(static_cast<float>(-S(24.f)), 0.f));
    amountBox->addChild(m_gameAmount, 0.f, 0);
    m_gameMore = createBankArrowButton(this, 0, true);
    amountBox->addChild(m_gameMore, 0.f, 0);
    amountBox->updateLayout();
    row->addChild(amountBox, 0.f, 0);

    auto receiveBox = box(0);
    m_realToReceive = GUIMoney::create(true, false, {});
    m_realToReceive->addPlate();
    m_realToReceive->setReal(0);
    receiveBox->addChild(m_realToReceive, 0.f, 0);
    receiveBox->updateLayout();
    row->addChild(receiveBox, 0.f, 0);
    row->updateLayout();

    m_depositGameButton = colourButton("Внести", "Green");
    panel->addChild(m_depositGameButton, 0.f, 0);
    panel->addChild(row, 0.f, 0);
    panel->updateLayout();
    return panel;
}

// The opposite direction: the player's reals, the editable offer and the coins it brings, kept in
// step by recalcRealToGame. Here each box has a caption.
std::shared_ptr<GUIFrame> GUIClanExchanger::buildRealPanel() {
    auto panel = GUIFrame::createAutoSized();
    panel->setLayout(kLayoutVertical, S(10.f));
    panel->setLayoutAlign(3);
    auto row = GUIFrame::createAutoSized();
    row->setLayout(kLayoutHorizontal, S(10.f));
    row->setLayoutAlign(3);
    const std::string bold = Gui::getNormalBoldFontPath();

    auto ownBox = box(0);
    m_myReal = GUIMoney::create(true, false, {});
    m_myReal->addPlate();
    m_myReal->setReal(0);
    ownBox->addChild(m_myReal, 0.f, 0);
    ownBox->updateLayout();
    row->addChild(exchangerColumn(exchangerLabel(localize(std::string("Денег у вас")), bold), ownBox), 0.f, 0);

    auto amountBox = box(S(4.f));
    m_realLess = createBankArrowButton(this, 0, false);
    amountBox->addChild(m_realLess, 0.f, 0);
    m_realAmount = GUIMoney::create(true, true, [this] { onRealAmountChanged(); });
    m_realAmount->setReal(0);
    m_realAmount->setNumpadOffset(cocos2d::CCPoint(-12.f, 0.f));
    amountBox->addChild(m_realAmount, 0.f, 0);
    m_realMore = createBankArrowButton(this, 0, true);
    amountBox->addChild(m_realMore, 0.f, 0);
    amountBox->updateLayout();
    row->addChild(exchangerColumn(exchangerLabel(localize(std::string("Сколько обменять")), bold), amountBox), 0.f,
                  0);

    auto receiveBox = box(0);
    m_gameToReceive = GUIMoney::create(true, false, {});
    m_gameToReceive->addPlate();
    m_gameToReceive->setMoney(0, true);
    receiveBox->addChild(m_gameToReceive, 0.f, 0);
    receiveBox->updateLayout();
    row->addChild(exchangerColumn(exchangerLabel(localize(std::string("Сколько получите")), bold), receiveBox),
                  0.f, 0);
    row->updateLayout();

    m_depositRealButton = colourButton("Внести", "Green");
    panel->addChild(m_depositRealButton, 0.f, 0);
    panel->addChild(row, 0.f, 0);
    panel->updateLayout();
    return panel;
}

std::shared_ptr<GUIFrame> GUIClanExchanger::buildRatePanel() {
    auto panel = GUIFrame::create(m_content->getInnerWidth(), S(140.f));
    if (auto face = Tileset::create(0, Gui::Default::getYellowPanelTileset(), 8)) panel->addDecoration(face);
    panel->setLayout(kLayoutHorizontal, S(10.f));
    panel->setLayoutAlign(3);
    const std::string huge = Gui::getHugeBoldFontPath();
    panel->addChild(exchangerLabel(localize(std::string("Курс обмена:")), huge), 0.f, 0);
    auto one = GUIMoney::create(true, false, {});
    one->addPlate();
    // The fixed left side of the rate. The right side shows m_rate * 100 coins to match, so a rate
    // of 30 reads as 100 reals = 3000 coins.
    one->setReal(100);
    panel->addChild(one, 0.f, 0);
    panel->addChild(exchangerLabel(localize(std::string(" = ")), huge), 0.f, 0);
    // Stays empty here. rebuildRateField fills it, because the kind of field depends on whether
    // the player leads the clan.
    m_rateBox = GUIFrame::createAutoSized();
    m_rateBox->setLayout(kLayoutHorizontal, 0);
    m_rateBox->setLayoutAlign(3);
    panel->addChild(m_rateBox, 0.f, 0);
    m_changeRateButton = colourButton("Сменить курс", "Green");
    panel->addChild(m_changeRateButton, 0.f, 0);
    panel->updateLayout();
    return panel;
}

std::shared_ptr<GUIListPanel> GUIClanExchanger::buildRulesList() {
    m_rules = GUIListPanel::create(false, false);
    m_rules->setSpacing(S(10.f));
    // The height is provisional: onOpen replaces it once the space left by the panels is known.
    m_rules->setSize(m_content->getInnerWidth(), S(100.f));
    m_rules->addItem(exchangerLabel(localize(std::string("Правила обмена:")), Gui::getNormalBoldFontPath()));
    auto frame = GUIFrame::create(m_rules->getItemWidth(), 0);
    // The text comes from the clan settings and can have any length, so the frame grows with the
    // wrapped label.
    frame->setAutoHeight(true);
    frame->setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    frame->setLayout(kLayoutHorizontal, 0);
    frame->setLayoutAlign(3);
    if (auto face = Tileset::create(0, Gui::Default::getYellowPanelTileset(), 8)) frame->addDecoration(face);
    const std::string& text =
        World::getInstance()->getClanSettings().m_fields.getString(kExchangeDescription);
    auto rules = GUILabel::create(text, Gui::getNormalFontPath(), frame->getInnerWidth(), 0, false);
    rules->setColor(Gui::getNamedColor("standart"));
    rules->setName("rulesText");
    frame->addChild(rules, 0.f, 0);
    frame->updateLayout();
    m_rules->addItem(frame);
    return m_rules;
}

// Does nothing before the first opening, when the widgets do not exist yet. The figures come from
// copies of the clan and its exchange bag, so they all belong to one state. The player has to be
// in a clan, as the clan pointer is followed directly.
void GUIClanExchanger::refreshFromClan() {
    UserVO* user = exchangerUser();
    if (!user || !m_leftForExchange) return;
    const ClanVO clan = *user->getClan();
    const PropertyBag exchange = clan.getMoneyExchange();
    const int clanRate = Utils::serverInt(clan.getExchangeRate());
    // A rate of 0 in m_rate means that none has been loaded, which is no change. The old value has
    // to be compared before the next line replaces it.
    const bool rateChanged = m_rate != 0 && m_rate != clanRate;
    m_rate = clanRate;
    const int amount = exchange.getInt(kExchangeAmount);
    const int mine = exchange.getInt(kExchangeMyAmount);
    // The deposits are in one currency at a time, and the type field decides whether both amounts
    // are shown as reals or as coins.
    if (exchange.getInt(kExchangeMoneyType) == World::getInstance()->getEnumValue("moneyType", "real")) {
        m_leftForExchange->setReal(amount);
        m_myDeposit->setReal(mine);
    } else {
        m_leftForExchange->setMoney(amount, true);
        m_myDeposit->setMoney(mine, true);
    }
    m_leftForExchange->setVisible(amount > 0);
    m_noMoneyLeft->setVisible(!m_leftForExchange->isVisible());
    m_myDeposit->setVisible(mine > 0);
    m_noMoneyMine->setVisible(!m_myDeposit->isVisible());
    // Money can be taken back only while the player has a deposit of his own.
    exchangerEnable(m_takeBackButton, mine > 0);
    // After a change of rate the reals the player wanted are kept and their price in coins is
    // worked out again; otherwise the coins offered are the starting point.
    recalcGameToReal(rateChanged);
    recalcRealToGame();
    rebuildRateField();
}

// Run when the window opens and when the player's money changes. The offers are calculated again
// because less money can make them too high.
void GUIClanExchanger::refreshPlayerMoney() {
    UserVO* user = exchangerUser();
    if (!user || !m_myMoney) return;
    m_myMoney->setMoney(user->getMoney(), true);
    m_myReal->setReal(user->getReal());
    recalcGameToReal(false);
    recalcRealToGame();
}

// Coins are exchanged in whole lots of 100 reals, and a lot costs m_rate * 100 coins. At rate 30 a
// lot is 3000: an offer of 10000 with 8000 owned is 3 lots, cut to the 2 affordable, so 6000 coins
// for 200 reals. With keepReal the reals lead: if the rate then rises to 50, the 200 reals need 2
// lots of 5000, but 8000 coins pay for one, leaving 5000 coins for 100 reals.
void GUIClanExchanger::recalcGameToReal(bool keepReal) {
    UserVO* user = exchangerUser();
    if (!user || !m_gameAmount) return;
    // A rate of 0 allows no exchange.
    if (m_rate <= 0) {
        m_gameAmount->setMoney(0, false);
        m_realToReceive->setReal(0);
        exchangerEnable(m_depositGameButton, false);
        return;
    }
    // Worked out in long long, since a large rate times 100, and that times the lots, can pass the
    // range of int. The results are clamped when they go back into the fields.
    const long long unit = static_cast<long long>(m_rate) * 100;
    const long long affordable = user->getMoney() / unit;
    if (!keepReal) {
        long long n = m_gameAmount->getMoney() / unit;
        if (affordable < n) n = affordable;
        // A negative amount becomes an empty offer.
        if (n < 0) n = 0;
        m_gameAmount->setMoney(Utils::clampedInteger<int>(n * unit), false);
        m_realToReceive->setReal(Utils::clampedInteger<int>(n * 100));
    } else {
        const long long wanted = m_realToReceive->getReal() / 100;
        if (affordable >= wanted) {
            m_gameAmount->setMoney(Utils::clampedInteger<int>(wanted * unit), false);
        } else {
            m_gameAmount->setMoney(Utils::clampedInteger<int>(affordable * unit), false);
            m_realToReceive->setReal(Utils::clampedInteger<int>(affordable * 100));
        }
    }
    // An offer of less than one lot ends as 0, and then there is nothing to deposit.
    exchangerEnable(m_depositGameButton, m_gameAmount->getMoney() != 0);
}

// Caps the offer at the player's reals rounded down to whole hundreds and derives the coins from
// it. With 250 reals owned the cap is 200, so an entry of 230 becomes 200 and brings 6000 coins at
// rate 30.
void GUIClanExchanger::recalcRealToGame() {
    UserVO* user = exchangerUser();
    if (!user || !m_realAmount) return;
    const int cap = user->getReal() / 100 * 100;
    int value = std::min(m_realAmount->getReal(), cap);
    // Also catches the negative value left by the "less" arrow at 0, and a rate of 0, which allows
    // no exchange. The 0 then disables the deposit button below.
    if (value < 1 || m_rate <= 0) value = 0;
    m_realAmount->setReal(value);
    m_gameToReceive->setMoney(Utils::clampedInteger<int>(static_cast<long long>(value) * m_rate), true);
    exchangerEnable(m_depositRealButton, value != 0);
}

// Makes the field anew each time, since a leader gets an editable one and others a plain one, and
// leadership can change while the window is open. A rate typed but not yet sent is replaced by the
// clan's rate.
void GUIClanExchanger::rebuildRateField() {
    if (!m_rateBox) return;
    m_rateBox->removeAllChildren(true);
    UserVO* user = exchangerUser();
    const bool leader = user && user->isClanLeader();
    if (m_changeRateButton) m_changeRateButton->setVisible(leader);
    if (leader) {
        m_rateField = GUIMoney::create(true, true, [this] { onRateChanged(); });
    } else {
        // The figures' light colours read on their dark plate, as the editable fields' do.
        m_rateField = GUIMoney::create(true, false, {});
        m_rateField->addPlate();
    }
    m_rateBox->addChild(m_rateField, 0.f, 0);
    m_rateField->setMoney(Utils::clampedInteger<int>(static_cast<long long>(m_rate) * 100), true);
    m_rateBox->updateLayout();
    // The box may have changed its width with the new field, so the row around it is laid out
    // again.
    if (auto* panel = m_rateBox->getParentFrame()) panel->updateLayout();
}

void GUIClanExchanger::onRateChanged() {
    if (!m_rateField) return;
    const PropertyBag& settings = World::getInstance()->getClanSettings().m_fields;
    // The bounds are set per real, while the field shows coins for 100 reals, hence the factor:
    // bounds of 20 and 40 allow 2000 to 4000, and an entry of 5000 becomes 4000.
    const long long low = static_cast<long long>(settings.getInt(kExchangeMinRate)) * 100;
    const long long high = static_cast<long long>(settings.getInt(kExchangeMaxRate)) * 100;
    long long value = m_rateField->getMoney();
    value = std::min(value, high);
    // Applied after the upper bound, so the lower one wins should the two ever cross.
    value = std::max(value, low);
    m_rateField->setMoney(Utils::clampedInteger<int>(value), true);
    exchangerEnable(m_changeRateButton, true);
}

// Called right after a deposit is sent. The emptied fields and disabled buttons keep a second
// click from sending the same offer again; the next recalculation with an amount enables them.
void GUIClanExchanger::resetOffers() {
    m_gameAmount->setMoney(0, false);
    m_realToReceive->setReal(0);
    m_realAmount->setReal(0);
    m_gameToReceive->setMoney(0, true);
    exchangerEnable(m_depositGameButton, false);
    exchangerEnable(m_depositRealButton, false);
}

void GUIClanExchanger::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender && m_gameAmount) {
        const long long unit = static_cast<long long>(m_rate) * 100;
        if (m_takeBackButton && sender == m_takeBackButton.get()) {
            // The arguments are reals, coins and the take-back flag. Each request fills one of
            // them and leaves the others at 0 or false.
            ScriptClient::clanExchangeMoney(0, 0, true);
        } else if (m_depositGameButton && sender == m_depositGameButton.get()) {
            ScriptClient::clanExchangeMoney(0, m_gameAmount->getMoney(), false);
            resetOffers();
        } else if (m_depositRealButton && sender == m_depositRealButton.get()) {
            ScriptClient::clanExchangeMoney(m_realAmount->getReal(), 0, false);
            resetOffers();
        } else if (sender == m_gameLess.get() || sender == m_gameMore.get()) {
            // One click moves the offer by one lot, the same unit recalcGameToReal rounds to. The
            // floor of 0 is applied here, the limit of the player's coins in that method.
            const long long step = sender == m_gameMore.get() ? unit : -unit;
            m_gameAmount->setMoney(Utils::clampedInteger<int>(std::max(0LL, m_gameAmount->getMoney() + step)), false);
            recalcGameToReal(false);
        } else if (sender == m_realLess.get() || sender == m_realMore.get()) {
            // Added in 64 bits, so a step from near the largest int is clamped instead of
            // overflowing. A result below 0 is put right by recalcRealToGame.
            m_realAmount->setReal(Utils::clampedInteger<int>(std::int64_t{m_realAmount->getReal()} +
                                                             (sender == m_realMore.get() ? 100 : -100)));
            recalcRealToGame();
        } else if (m_changeRateButton && sender == m_changeRateButton.get() && m_rateField) {
            // Turns the price of 100 reals back into the rate for one. The division drops the
            // remainder, so 4550 is sent as 45.
            ScriptClient::clanSetExchangeRate(m_rateField->getMoney() / 100);
            // Stays disabled until the leader edits the rate again, which goes through
            // onRateChanged.
            exchangerEnable(m_changeRateButton, false);
        }
    }
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

void GUIClanExchanger::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // A closed window can ignore these events, because onOpen loads everything again.
    if (isOpen() && m_gameAmount) {
        // Each event refreshes only what it can change; a member event matters because it can
        // alter who leads the clan. For the area event, a missing "areaId" falls back to the
        // remembered area and so does not close the window.
        if (eventId == BusEvent::kMoneyChanged)
            refreshPlayerMoney();
        else if (eventId == BusEvent::kClanInfoChanged)
            refreshFromClan();
        else if (eventId == BusEvent::kAreaChanged && getParam<int>(params, "areaId", m_areaId) != m_areaId)
            // The user model tells every area it is given, also the one the player stands in.
            close();
        else if (eventId == BusEvent::kClanMemberChanged)
            rebuildRateField();
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}
