/*
 * Builds the notification items for a finished fight, an attack on a farm point, received money
 * and a plain message. A constructor only picks the lifetime and icon for the base and stores its
 * data; init() runs the base's init() first and then fills the frame from getContent(), so the
 * widgets do not exist before that call. The fight and attack items make themselves the target of
 * their buttons and take the clicks in onWidgetEvent(): one opens the results, the other defends
 * or offers a teleport, and both then close.
 */
#include "modules/notifications/EventKinds.h"

#include <algorithm>
#include <list>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace Modules::Notifications {

namespace {

using Gui::Units::S;
using Gui::Notification::Item::Lifetime;

constexpr PropertyBag::Field kFarmPointAreaId = 1;  // "farmPoints" "areaId"
constexpr PropertyBag::Field kEventAreaTitle = 25;  // "areas" "title"

// The colour is set only on a label that was really created; a null result is passed on, so
// callers check it before adding it.
std::shared_ptr<GUILabel> eventKindLabel(const std::string& text, const std::string& font, const char* colour) {
    auto label = GUILabel::create(text, font, 0, 0, false);
    if (label) label->setColor(Gui::getNamedColor(colour));
    return label;
}

/// A rich text line of the attack column, as wide as the content, in "standart".
std::shared_ptr<GUICustomRichTextView> attackLine(float width, const std::string& text) {
    auto view = GUICustomRichTextView::create(width, 0.f);
    RichTextStyle style = view->currentStyle();
    style.m_color = Gui::getNamedColor("standart");
    view->pushStyle(style);
    view->setAutoHeight(true);
    view->setText(text);
    return view;
}

/// The centred large text of the income and the message.
std::shared_ptr<GUICustomRichTextView> largeCentredText(float width, const std::string& text) {
    auto view = GUICustomRichTextView::create(width, 0.f);
    RichTextStyle style = view->currentStyle();
    style.setFont("static/data/font/large.fnt");
    style.setBold(true);
    style.m_color = Gui::getNamedColor("standart");
    style.m_hAlign = 2;  // centred lines
    view->pushStyle(style);
    view->setAutoHeight(true);
    view->setText(text);
    return view;
}

// Sets up the content of the income and message items as a row with a gap of S(10). Both call it
// after Frame::init() and before adding their text.
void prepareCentredRow(Gui::Notification::Item::Frame& item) {
    auto content = item.getContent();
    content->setLayout(GUIFrame::kLayoutHorizontal, S(10));
    content->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
}

}  // namespace

// ---- FightResults ----

namespace FightResults {

// isWon() reads the parameter while the base is being built, which comes before m_result takes it
// over by move, so the icon is chosen from an intact result.
ItemFrame::ItemFrame(FightResultVO result)
    : Frame([] {}, Lifetime{false, 0.f}, true, isWon(result) ? kWonIcon : kLostIcon), m_result(std::move(result)) {}

void ItemFrame::init() {
    Frame::init();
    setAutoHeight(true);
    auto content = getContent();
    content->setLayout(kLayoutVertical, 0);
    content->setLayoutAlign(kAlignLeft | kAlignCenterY);
    content->setTarget(this, 0);
    content->setAutoHeight(true);
    // Each label's order is the child count when it is added: they read top to bottom.
    const auto addLine = [&content](const std::shared_ptr<GUILabel>& label) {
        if (label) content->addChild(label, 0.f, content->getChildCount());
    };
    const std::string& bold = Gui::getNormalBoldFontPath();
    addLine(eventKindLabel(localize("Бой окончен"), bold, "title"));
    addLine(eventKindLabel(formatString(localize("Название: \"%s\""), m_result.getFightTitle()),
                           Gui::getNormalFontPath(), "title"));
    const bool won = isWon(m_result);
    addLine(eventKindLabel(localize(won ? "Вы выиграли бой!" : "Вы проиграли бой"), bold, won ? "green" : "brown"));
    std::shared_ptr<GUILabel> warning;
    UserVO* user = World::getInstance()->getUserVO();
    // The warning needs products left in the result, a known user and an offer that is not yet
    // over for this result. Otherwise it stays null and the wrapping step below is skipped.
    if (!m_result.getSkinnerProducts().empty() && user && !user->getFightResults().isSkinnerOfferOver(m_result)) {
        warning = eventKindLabel(localize("У Вас остались неразделанные тушки животных! Советуем их разделать, "
                                          "иначе Вы их потеряете."),
                                 bold, "red");
        addLine(warning);
    }
    auto details = Gui::Default::createGreenTextButtonH44(localize("Подробнее"));
    m_detailsButton = details;
    // The warning is wrapped again to leave room for the button: with an inner width of 600 and a
    // button of 150 it gets 450. The lower bound of 0 keeps a narrow frame from giving a negative
    // width.
    if (warning)
        warning->setText(warning->getText(),
                         std::max(0, static_cast<int>(content->getInnerWidth()) - details->getWidth()), 0, false);
    // The button takes no row in the vertical layout. It is placed by hand after updateLayout(),
    // because its position uses the content's height, which depends on the lines: a content of 600
    // by 120 puts it at (600, 60), aligned right and centred.
    details->setLayoutIgnored(true);
    details->setTarget(this, 0);
    content->addChild(details, 0.f, 0);
    content->updateLayout();
    details->setPosition(static_cast<int>(content->getWidth()), static_cast<int>(content->getHeight() / 2),
                         kAlignRight | kAlignCenterY);
}

void ItemFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender &&
        ((m_detailsButton && sender == m_detailsButton.get()) || sender == getContent().get())) {
        // Closing may drop the last owner: keep the item alive through the base's call.
        auto self = getSharedPtr();
        if (auto gui = World::getInstance()->getMainGUI()) gui->showFightResults(m_result, 0);
        close();
    }
    Frame::onWidgetEvent(sender, eventId, code, point);
}

}  // namespace FightResults

// ---- MinerAttack ----

namespace MinerAttack {

ItemFrame::ItemFrame(int farmPointId, BaseUser user)
    : Frame({}, Lifetime{true, kLifetime}, true, kIcon), m_farmPointId(farmPointId), m_user(std::move(user)) {}

void ItemFrame::init() {
    Frame::init();
    setTarget(this, 0);
    setAutoHeight(true);
    auto content = getContent();
    content->setLayout(kLayoutHorizontal, 0);
    content->setLayoutAlign(kAlignLeft | kAlignCenterY);
    content->setAutoHeight(true);
    m_column = GUIFrame::create();
    m_column->setLayout(kLayoutVertical, 0);
    m_column->setLayoutAlign(kAlignLeft | kAlignCenterY);
    m_column->setAutoHeight(true);
    content->addChild(m_column, 0.f, 0);

    World* world = World::getInstance();
    UserVO* player = world->getUserVO();
    const FarmPoint* point = world->getFarmPoint(m_farmPointId);
    const Area* area = nullptr;
    if (point) {
        m_areaId = point->m_fields.getInt(kFarmPointAreaId);
        area = world->getArea(m_areaId);
    }
    m_cost = 0;
    // A cost is worked out only when the player is in another area. A cost of 0, for whatever
    // reason, drops both the cost line and the button. The call needs route, but only the returned
    // cost is used.
    if (point && player && player->getAreaId() != m_areaId) {
        std::list<int> route;
        m_cost = world->findAreaPathByCost(player->getAreaId(), m_areaId, player->getKind(), route);
        // The multiplier is a percentage: 50 turns a cost of 200 into 100. Zero or less leaves the
        // path's cost unchanged.
        const float mult = static_cast<float>(Utils::serverInt(player->getAttr("teleportCostMult")));
        if (mult > 0) m_cost = Utils::serverInt(mult / 100.f * static_cast<float>(m_cost));
    }
    const float width = content->getInnerWidth();
    // Stacked upward: the cost lowest, then the place, the attack line, the attacker on top.
    if (m_cost != 0)
        m_column->addChild(attackLine(width, formatString("%s: {MONEY %ld}", localize("Перемещение"), m_cost)), 0.f, 0);
    const std::string place = area ? area->m_fields.getString(kEventAreaTitle) : localize("Неизвестная локация");
    m_column->addChild(attackLine(width, formatString("%s: <b>%s</b> ", localize("Место"), place)), 0.f, 0);
    const bool lighthouse = point && player && player->isLighthouseFarmPoint(m_farmPointId);
    if (auto attack = eventKindLabel(localize(lighthouse ? "атаковал ваш маяк!" : "атаковал ваших рабочих!"),
                                     "static/data/font/large_bold.fnt", "brown"))
        m_column->addChild(attack, 0.f, 0);
    if (auto attacker = GUIChatUser::create(m_user, 2, Gui::getNormalFontPath(),
                                            static_cast<int>(scaleToScreen(820.f)), 0))
        m_column->addChild(attacker, 0.f, 0);
    int buttonWidth = 0;
    if (m_cost != 0) {
        auto defend = Gui::Default::createGreenTextButtonH44(localize("Защитить"));
        defend->setTarget(this, 0);
        content->addChild(defend, 0.f, 0);
        m_defendButton = defend;
        buttonWidth = static_cast<int>(defend->getInnerWidth());
    }
    // The column gets what the button leaves, less 16: a width of 600 with a button of 150 gives
    // 434, and 584 without a button.
    m_column->setWidth(std::max(0, static_cast<int>(width) - buttonWidth - 16));
    m_column->updateLayout();
    content->updateLayout();
}

// Only a click on the defend button is handled here; everything else goes to the base. The area is
// compared again at click time, because the player may have moved since init() worked out the
// cost: in the point's area the defence is requested at once, elsewhere the teleport dialog opens
// for that area and point. The item closes either way, even without a main GUI.
void ItemFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender || !m_defendButton || sender != m_defendButton.get()) {
        Frame::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    World* world = World::getInstance();
    UserVO* player = world->getUserVO();
    if (player && player->getAreaId() == m_areaId) {
        ScriptClient::defendFarmPoint(m_farmPointId, 0, {});
    } else if (auto gui = world->getMainGUI()) {
        gui->openTeleportDialog(m_areaId, m_farmPointId, PropertyBag());
    }
    auto self = getSharedPtr();
    close();
}

}  // namespace MinerAttack

// ---- MoneyIncome ----

namespace MoneyIncome {

ItemFrame::ItemFrame(int amount, bool real)
    : Frame({}, Lifetime{true, kLifetime}, true, real ? kRealIcon : kGoldIcon),
      m_amount(amount),
      m_real(real),
      m_icon(real ? kRealIcon : kGoldIcon) {}

void ItemFrame::init() {
    Frame::init();
    prepareCentredRow(*this);
    auto content = getContent();
    // The amount is written as rich text markup: 250 gold ends in "{money 250, 1}", the same sum
    // in reals in "{real 250, 1}".
    const std::string text =
        localize(m_real ? "Ваш счет реалов увеличен на сумму" : "Ваш счет золота увеличен на сумму") + ": {" +
        (m_real ? "real" : "money") + " " + std::to_string(m_amount) + ", 1}";
    m_text = largeCentredText(content->getInnerWidth(), text);
    content->addChild(m_text, 0.f, 0);
    content->updateLayout();
}

}  // namespace MoneyIncome

// ---- Message ----

namespace Message {

ItemFrame::ItemFrame(std::string text)
    : Frame({}, Lifetime{true, kLifetime}, true, kIcon), m_text(std::move(text)) {}

void ItemFrame::init() {
    Frame::init();
    prepareCentredRow(*this);
    auto content = getContent();
    m_view = largeCentredText(content->getInnerWidth(), m_text);
    content->addChild(m_view, 0.f, 0);
    content->updateLayout();
}

}  // namespace Message

}  // namespace Modules::Notifications
