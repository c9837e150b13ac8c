/*
 * Lets the player join a battle queue by bidding and raise the bid while waiting. init() builds
 * two alternative rows, the join button and the bid panel, setup() fixes the currency and button
 * caption, refresh() copies the queue record into the texts, and setJoined() swaps the rows.
 * Clicks end in placeBid(), which checks the amount and the player's funds before asking the
 * server. m_realMoney links these steps: it decides how amounts are shown, read back and compared
 * with the purse, so it must be set before refresh().
 */
#include "modules/arena/GUIBgBidBlock.h"

#include <cstdint>
#include <list>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/arena/QueueQueries.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr std::uint32_t kBidAlignLeftTop = 20;
constexpr std::uint32_t kBidAlignLeftBottom = 36;
constexpr std::uint32_t kBidAlignLeftCentre = 6;
// Colours of the place line, which getPlaceText() writes into its markup.
constexpr int kPlacePass = 0x006600;
constexpr int kPlaceOut = 0xB10000;
const char* const kArrowButton = "static/data/gui/scroll/scroll_button_small.png";
const char* const kArrowImage = "static/data/gui/scroll/scroll_left.png";

}  // namespace

GUIBgBidBlock::GUIBgBidBlock(int width, int queueId) : GUIBgBaseBlock(width, queueId) {}

GUIBgBidBlock::~GUIBgBidBlock() = default;

// Takes its width from m_bidPanel, which must exist already. The label fills half the row, so the
// values of all rows begin at the same position. The caption is localised here, so callers pass
// the raw text.
std::shared_ptr<GUIFrame> GUIBgBidBlock::makeRow(const std::string& caption,
                                                 const std::shared_ptr<GUIWidget>& value) const {
    auto row = std::make_shared<GUIFrame>(m_bidPanel->getInnerWidth(), 0);
    row->init();
    row->setAutoHeight(true);
    row->setLayout(kLayoutHorizontal, 0);
    row->setLayoutAlign(kBidAlignLeftBottom);
    auto label = GUILabel::create(localize(std::string(caption)) + ":", Gui::getNormalFontPath(), row->getWidth() / 2, 0,
                                  false);
    label->setColor(Gui::getNamedColor("title"));
    row->addChild(label);
    row->addChild(value);
    return row;
}

std::shared_ptr<GUIWidget> GUIBgBidBlock::makeArrow(bool up) {
    auto button = GUISpriteButton::create(kArrowButton);
    auto arrow = GUISprite::create(kArrowImage);
    // One picture serves both directions; the up arrow is its mirror image.
    if (up) arrow->setFlipX(true);
    // The picture lies over the button, so it has to let input through for the button to receive
    // the click.
    arrow->setIgnoreInput(true);
    button->addChild(arrow, 1.f);
    arrow->setPosition(button->getWidth() / 2, button->getHeight() / 2, kAlignCenterX | kAlignCenterY);
    // Arrows are told apart by event id, whereas the join and raise buttons both use 0 and are
    // recognised by their pointer.
    button->setTarget(this, up ? kRaiseUp : kRaiseDown);
    return button;
}

void GUIBgBidBlock::init() {
    GUIFrame::init();
    m_joined = false;
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kBidAlignLeftTop);
    setAutoHeight(true);

    m_bidPanel = std::make_shared<GUIFrame>(getInnerWidth(), 0);
    m_bidPanel->init();
    m_bidPanel->setLayout(kLayoutVertical, S(8.f));
    m_bidPanel->setAutoHeight(true);
    m_bidPanel->setLayoutAlign(kBidAlignLeftBottom);
    m_bidPanel->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    m_bidPanel->addDecoration(Tileset::create(0, Gui::Default::getYellowOrangeNoisePanelTileset(), 8));
    // Hidden until setJoined() reports that the player is in the queue.
    m_bidPanel->setVisible(false);

    const int inner = m_bidPanel->getInnerWidth();
    m_countText = makeBgBlockLine(inner);
    m_levelText = makeBgBlockLine(inner);
    m_statusText = makeBgBlockLine(inner);
    for (const auto& line : {m_countText, m_levelText, m_statusText}) {
        line->setVisible(true);
        m_bidPanel->addChild(line);
    }
    m_totalBidMoney = GUIMoney::create(false, false, nullptr);
    m_myBidMoney = GUIMoney::create(false, false, nullptr);
    m_bidPanel->addChild(makeRow("Ваша ставка", m_myBidMoney));
    m_bidPanel->addChild(makeRow("Сумма ставок всех участников", m_totalBidMoney));

    // The template is read while building, so the queue id must be known before init().
    const QueueTpl* tpl = queueTemplate();
    const bool dice = tpl && tpl->m_fields.getInt(QueueTplField::kDiceTplId) != 0;
    // Queues with a dice template get no place, guaranteed bid or raise controls. Those members
    // then stay null, which is why the other methods test them before use.
    if (!dice) {
        m_stableBidMoney = GUIMoney::create(false, false, nullptr);
        m_placeText = GUICustomRichTextView::create(static_cast<float>(inner / 2), 0.f);
        m_bidPanel->addChild(makeRow("Ваше место в очереди", m_placeText));
        m_bidPanel->addChild(makeRow("Ставка для гарантированного прохождения", m_stableBidMoney));
        auto raiseRow = std::make_shared<GUIFrame>(0, 0);
        raiseRow->init();
        raiseRow->setAutoWidth(true);
        raiseRow->setAutoHeight(true);
        raiseRow->setLayout(kLayoutHorizontal, S(16.f));
        m_raiseButton = std::make_shared<GUISignButton>("Green", 0);
        m_raiseButton->init();
        m_raiseButton->setTarget(this, 0);
        m_raiseButton->setCaption(localize(std::string("Повысить ставку до")));
        m_downArrow = makeArrow(false);
        // Shown and read by the program only: the arrows step it.
        m_raiseMoney = GUIMoney::create(true, false, nullptr);
        // A starting zero; refresh() replaces it with the lowest bid allowed.
        m_raiseMoney->setMoney(0, true);
        m_upArrow = makeArrow(true);
        raiseRow->addChild(m_raiseButton);
        raiseRow->addChild(m_downArrow);
        raiseRow->addChild(m_raiseMoney);
        raiseRow->addChild(m_upArrow);
        m_bidPanel->addChild(raiseRow);
    }
    addChild(m_bidPanel);

    m_joinRow = std::make_shared<GUIFrame>(getInnerWidth(), 0);
    m_joinRow->init();
    m_joinRow->setAutoHeight(true);
    m_joinRow->setLayout(kLayoutHorizontal, 0);
    m_joinRow->setPadding(S(160.f), 0, S(160.f), 0);
    m_joinRow->setVisible(false);
    m_joinButton = std::make_shared<GUISignButton>("Green", m_joinRow->getInnerWidth());
    m_joinButton->init();
    m_joinButton->setName("button_queue_join");
    m_joinButton->setTarget(this, 0);
    m_joinRow->addChild(m_joinButton);
    m_pointer = ActionPointer::create(3, scaleToScreen(2.f));
    // Kept out of the row's layout because it is placed by hand beside the button. That needs the
    // button's size, so the position is set after the button is ready.
    m_pointer->setLayoutIgnored(true);
    m_pointer->setVisible(false);
    m_joinRow->addChild(m_pointer);
    m_pointer->setPosition(m_joinButton->getWidth() + S(20.f), m_joinButton->getHeight() / 2, kBidAlignLeftCentre);
    addChild(m_joinRow);

    m_joined = false;
    // Without a template, or while notAvailable() holds, both rows stay hidden.
    if (tpl && !notAvailable()) {
        m_bidPanel->setVisible(false);
        m_joinRow->setVisible(true);
    }
    applyTarget();
}

void GUIBgBidBlock::showAmount(GUIMoney* money, int amount) const {
    // Covers the money fields that dice queues do not have.
    if (!money) return;
    if (m_realMoney)
        money->setReal(amount);
    else
        money->setMoney(amount, true);
}

int GUIBgBidBlock::getRaiseAmount() const {
    if (!m_raiseMoney) return 0;
    // Must read the same currency that showAmount() wrote, or the arrows and the raise button
    // would work with the wrong figure.
    return m_realMoney ? m_raiseMoney->getReal() : m_raiseMoney->getMoney();
}

void GUIBgBidBlock::setup() {
    m_lastSeconds = -1;
    const QueueTpl* tpl = queueTemplate();
    if (tpl && !notAvailable()) {
        // The currency is settled before refresh() below, since every amount shown there depends
        // on it.
        m_realMoney = false;
        const std::string amount = Utils::intToString(tpl->m_fields.getInt(QueueTplField::kMinBid));
        // A minimum bid of 50 gives "{money 50}", or "{real 50}" for the other currency, appended
        // to the caption as markup.
        std::string money = "{money " + amount + "}";
        if (tpl->m_fields.getInt(QueueTplField::kMinBidMoneyType) ==
            World::getInstance()->getEnumValue("moneyType", "real")) {
            money = "{real " + amount + "}";
            m_realMoney = true;
        }
        m_joinButton->setCaption(localize(std::string("Встать в очередь")) + " \"" +
                                 tpl->m_fields.getString(QueueTplField::kTitle) + "\"" + money);
        refresh();
    }
    applyTarget();
}

void GUIBgBidBlock::refresh() {
    const UserQueue* record = queue();
    // Without a queue record only the player count is updated and the other texts keep their last
    // values.
    if (record && queueTemplate()) {
        if (m_placeText) m_placeText->setText(getPlaceText());
        showAmount(m_totalBidMoney.get(), record->getTotalBid());
        showAmount(m_myBidMoney.get(), record->getBid());
        showAmount(m_stableBidMoney.get(), record->getStableBid());
        // Each refresh puts the raise back to the lowest allowed bid, so steps made with the
        // arrows are lost.
        showAmount(m_raiseMoney.get(), getMinBid());
        m_levelText->setText(BgBlockText::levelLine(m_queueId, localize(std::string("Уровневая группа отсутствует"))));
        // A start time of zero or less means the search for opponents goes on. Otherwise the line
        // is left to the countdown.
        if (record->getStartTime() <= 0) m_statusText->setText(localize(std::string("Идет поиск соперников")));
    }
    m_countText->setText(BgBlockText::countLine(m_queueId));
}

int GUIBgBidBlock::getMinBid() const {
    const UserQueue* record = queue();
    const QueueTpl* tpl = queueTemplate();
    if (!record || !tpl) return 0;
    const int bid = record->getBid();
    // With a minimum of 100 and a step of 10, no bid yet gives 100 and a standing bid of 150 gives
    // 160. The sum is made in 64 bits so that it cannot overflow before it is brought back to int.
    return bid != 0 ? Utils::clampedInteger<int>(std::int64_t{bid} + tpl->m_fields.getInt(QueueTplField::kMinBidStep))
                    : tpl->m_fields.getInt(QueueTplField::kMinBid);
}

std::string GUIBgBidBlock::getPlaceText() const {
    const UserQueue* record = queue();
    const QueueTpl* tpl = queueTemplate();
    if (!record || !tpl) return std::string();
    const int place = record->getPlace();
    // The last place that fits the team still passes: with a size of 5, place 5 is in and place 6
    // is out.
    const bool out = place > tpl->m_fields.getInt(QueueTplField::kMaxTeamSize);
    const std::string colour = Utils::intToHexString(out ? kPlaceOut : kPlacePass);
    const std::string verdict =
        out ? localize(std::string("Вы не проходите в бой")) : localize(std::string("Вы проходите в бой"));
    return formatString("<b>{sys %i, %s}</b> {sys (%s), %s}", place, colour, verdict, colour);
}

void GUIBgBidBlock::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    const UserQueue* record = queue();
    const QueueTpl* tpl = queueTemplate();
    if (!record || !tpl) return;
    const int step = tpl->m_fields.getInt(QueueTplField::kMinBidStep);
    // Joining offers the lowest allowed bid, while raising offers the amount set with the arrows.
    if (sender == m_joinButton.get()) {
        placeBid(record->getQueueTplId(), getMinBid());
    } else if (m_raiseButton && sender == m_raiseButton.get()) {
        placeBid(record->getQueueTplId(), getRaiseAmount());
    } else if (eventId == kRaiseUp) {
        // The arrow does not look at the player's funds; placeBid() checks them when the raise is
        // sent.
        if (m_raiseMoney)
            showAmount(m_raiseMoney.get(), Utils::clampedInteger<int>(std::int64_t{getRaiseAmount()} + step));
    } else if (eventId == kRaiseDown) {
        // Stops at the lowest allowed bid: with 110 as the minimum and a step of 10, 120 goes down
        // to 110 and further clicks do nothing.
        if (m_raiseMoney && getMinBid() < getRaiseAmount())
            showAmount(m_raiseMoney.get(), Utils::clampedInteger<int>(std::int64_t{getRaiseAmount()} - step));
    }
}

void GUIBgBidBlock::placeBid(int queueTplId, int bid) {
    const UserVO* user = World::getInstance()->getUserVO();
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    // A missing user counts as having no money, and the purse is chosen by the queue's currency.
    const int money = user ? (m_realMoney ? user->getReal() : user->getMoney()) : 0;
    // Checked again at sending, because the queue record can change after the amount was put on
    // screen.
    if (bid < getMinBid()) {
        if (gui)
            gui->showAlert(localize(std::string("Сражение")), localize(std::string("Ставка слишком мала")), {}, false,
                           true, {});
        return;
    }
    // A raise costs only its difference to the bid standing (the server takes no more).
    const UserQueue* record = queue();
    const int standing = record ? record->getBid() : 0;
    // With 100 standing, a bid of 150 needs 50 more, so a purse of 60 is enough. The difference is
    // taken in 64 bits to avoid overflow.
    if (money < std::int64_t{bid} - standing) {
        // Without a main GUI the bid is still refused, only without the alert.
        if (gui) {
            std::list<GUIAlertButtonWithTag> buttons;
            buttons.emplace_back(nullptr, localize(std::string("Закрыть")), "Red", -255);
            buttons.emplace_back(nullptr, localize(std::string("Банк")), "Green", MainGUI::kOpenBankTag);
            gui->showAlert(localize(std::string("Сражение")),
                           localize(std::string("Недостаточно денег для повышения ставки. Воспользуйтесь банком для "
                                                "пополнения своего счета.")),
                           buttons, false, true, {});
        }
        return;
    }
    // Nothing is changed locally; the new bid appears once the queue record has it and refresh()
    // runs.
    ScriptClient::queueJoin(queueTplId, 0, bid);
}

void GUIBgBidBlock::setJoined(bool joined, int /*teamId*/) {
    m_joined = joined;
    // The same condition as in init(), so a queue that is not available does not get its rows
    // switched on here.
    if (queueTemplate() && !notAvailable()) {
        m_bidPanel->setVisible(joined);
        m_joinRow->setVisible(!joined);
    }
    // Forced, so the status line is handled at once instead of waiting for the next update().
    if (joined) updateCountdown(true);
    applyTarget();
}

void GUIBgBidBlock::updateCountdown(bool force) { showCountdown(*m_statusText, force); }

void GUIBgBidBlock::update(float dt) {
    // The countdown runs only for a joined player whose status line is visible.
    if (m_joined && m_statusText->isVisible()) updateCountdown(false);
    GUIWidget::update(dt);
}

void GUIBgBidBlock::applyTarget() {
    // The pointer invites the player to join, so it goes away once joined, even if this queue is
    // still the target.
    pointAt(*m_pointer, targetsQueue() && !m_joined);
}

void GUIBgBidBlock::reset() {
    m_queueId = 0;
    m_countText->setText("");
    m_levelText->setText("");
    m_statusText->setText("");
    if (m_placeText) m_placeText->setText("");
    // Dice queues leave some of these pointers null, hence the test in the loop.
    for (GUIMoney* money : {m_totalBidMoney.get(), m_myBidMoney.get(), m_stableBidMoney.get(), m_raiseMoney.get()})
        if (money) money->setMoney(0, true);
    m_joined = false;
    // Back to the default currency; setup() chooses again for the next queue.
    m_realMoney = false;
    applyTarget();
}
