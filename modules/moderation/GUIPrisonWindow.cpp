/*
 * Shows a punished player their own punishments and lets them pay a buy-out. refresh() drives it:
 * it reads the user model, closes the window when there is nothing to show, and otherwise rewrites
 * the title, the label and the list from scratch. A list row is an item that copies its record,
 * turns it into marked-up text in init() and sends the buy-out itself when its button is clicked.
 * The window handles the forum button. Clicks reach both classes through onWidgetEvent(), where
 * the sender is compared with the stored button.
 */
#include "modules/moderation/GUIPrisonWindow.h"

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr int kClick = 310;
// Field positions in the player's own punishment records. The records of the staff page hold
// similar data at other positions (the type is 1 here and 3 there), so the two sets can't be
// shared.
constexpr PropertyBag::Field kPunishmentId = 0;
constexpr PropertyBag::Field kPunishmentType = 1;
constexpr PropertyBag::Field kPunishmentReason = 2;
constexpr PropertyBag::Field kPunishmentBuyout = 3;
constexpr PropertyBag::Field kPunishmentMoneyType = 4;
constexpr PropertyBag::Field kTypeTitle = 2;   // "punishmentTypes" "title"
constexpr PropertyBag::Field kUrlAddress = 3;  // "urls" "url"

// An absent field reads as 0, so a record without a buy-out is treated like one whose buy-out is
// 0: no right to pay and no button.
int prisonIntField(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getInt(field) : 0;
}

std::string prisonStringField(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getString(field) : std::string();
}

// Null while there is no world or no user in it; the callers return early or close the window on
// that.
UserVO* prisonUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

}  // namespace

// Stores the arguments and builds nothing. The text and the children appear in init(), which has
// to run before the item goes into the list.
GUIPunishmentItem::GUIPunishmentItem(const PropertyBag& record, int width)
    : m_record(record), m_itemWidth(width) {}

GUIPunishmentItem::~GUIPunishmentItem() = default;

void GUIPunishmentItem::init() {
    GUIFrame::init();
    setWidth(m_itemWidth);
    setHeight(0);
    setPadding(S(16.f), S(8.f), S(16.f), S(8.f));
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    // Read after the width and the padding are set, because the separator and the text view are
    // both created at this width.
    const int inner = getInnerWidth();

    auto separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", inner, false);

    m_view = GUICustomRichTextView::create(static_cast<float>(inner), 0.f);
    RichTextStyle style;
    style.m_color = Gui::getNamedColor("title");
    m_view->pushStyle(style);

    // A missing world or an unknown type leaves the title blank; the punishment is still shown.
    World* world = World::getInstance();
    std::string typeTitle;
    if (world)
        if (const auto* type = world->getPunishmentType(prisonIntField(m_record, kPunishmentType)))
            typeTitle = prisonStringField(type->m_fields, kTypeTitle);
    // Picks the markup word for the currency. With no world to ask for the enum value, the sum
    // falls back to "money".
    const bool real = world && prisonIntField(m_record, kPunishmentMoneyType) == world->getEnumValue("moneyType", "real");
    const long buyout = prisonIntField(m_record, kPunishmentBuyout);
    // A buy-out of 50 in real money gives "{real 50}" after the caption, one of 50 in another
    // currency "{money 50}", and 0 or less gives the line saying that there is no right to a
    // buy-out.
    const std::string buyoutLine =
        buyout < 1 ? formatString("<b>%s</b>", localize("Без права на выкуп."))
                   : formatString("<b>%s:</b> {%s %ld}", localize("Сумма выкупа"), std::string(real ? "real" : "money"),
                                  buyout);
    // The reason may be typed by a staff member: shown as plain words.
    m_text = formatString("<b>%s:</b> %s\n<b>%s:</b>%s\n%s", localize("Причина наказания"),
                          RichText::markupPlain(prisonStringField(m_record, kPunishmentReason)),
                          localize("Тип наказания"), typeTitle, buyoutLine);
    m_view->setText(m_text);

    // The vertical layout stacks from the bottom: the button first, the separator last.
    if (buyout > 0) {
        auto button = Gui::Default::createColorButton(localize("Внести выкуп"), "Green");
        // Makes this item the receiver of the click, which then arrives in onWidgetEvent() below.
        button->setTarget(this, 0);
        m_buyoutButton = button;
        addChild(button, 0.f, 0);
    }
    addChild(m_view, 0.f, 0);
    addChild(separator, 0.f, 0);
    updateLayout();
}

void GUIPunishmentItem::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
    // A button delivers its click as the code, with the event id it targets us with.
    if (code != kClick || !m_buyoutButton || sender != m_buyoutButton.get()) return;
    UserVO* user = prisonUser();
    if (!user) return;
    // The balance is taken in the currency of the punishment itself. For a price of 50, a balance
    // of 49 ends in the alert and a balance of exactly 50 goes through.
    if (user->getMoneyOfType(prisonIntField(m_record, kPunishmentMoneyType)) < prisonIntField(m_record, kPunishmentBuyout)) {
        if (auto gui = World::getInstance()->getMainGUI())
            gui->showAlert(localize("Внимание"), localize("У Вас недостаточно денег для выкупа"), {}, false, true, {});
        return;
    }
    // Sends the request and changes nothing locally: the row stays until refresh() rebuilds the
    // list from the user model.
    ScriptClient::punishmentBuyout(prisonIntField(m_record, kPunishmentId));
}

GUIPrisonWindow::GUIPrisonWindow() : RecordableWindow("GUIPrisonWindow", "prisonWindow", 1, 0) {
    setLayout(kLayoutVertical, S(16.f));
    setLayoutAlign(17);
    setSize(S(1200.f), S(800.f));

    m_label = GUILabel::create("", Gui::getLargeFontPath(), S(900.f), 1, false);
    m_label->setColor(Gui::getNamedColor("standart"));
    auto forum = Gui::Default::createColorButton(localize("Перейти на форум"), "Red");
    forum->setTarget(this, 0);
    m_forumButton = forum;
    m_list = GUIListPanel::create(false, false);
    // A provisional height. refresh() replaces it once the label has its text and its height is
    // known.
    m_list->setSize(getInnerWidth(), S(100.f));
    // Top to bottom: the label, the forum button, the list (the layout stacks from the bottom).
    addChild(m_list, 0.f, 0);
    addChild(m_forumButton, 0.f, 0);
    addChild(m_label, 0.f, 0);
}

GUIPrisonWindow::~GUIPrisonWindow() = default;

void GUIPrisonWindow::init() {
    GUIWindow2::init();
    if (World* world = World::getInstance())
        if (auto gui = world->getMainGUI()) setPosition(gui->getWidth() / 2, gui->getHeight() / 2, Gui::Units::kCentre);
}

// Safe to call repeatedly, since it rebuilds the list from the model. The checks for a user and
// for punishments come first, so a closing window is not rebuilt.
void GUIPrisonWindow::refresh() {
    logCall("refresh");
    UserVO* user = prisonUser();
    if (!user || !user->hasPunishments()) {
        close();
        return;
    }
    const bool prison = user->isInPrison();
    m_titleText = prison ? localize("Темница") : localize("Оковы должника");
    setTitle(m_titleText, 1);
    // Kept beside the widget's own state so that isCloseButtonShown() can report it. A player
    // whose prison term ends while shackles remain gets the button back here.
    m_closeShown = !prison;
    setCloseButtonVisible(m_closeShown);
    const std::string state =
        prison ? localize("Вы находитесь в темнице!") : localize("Вы наказаны заклинанием \"Оковы должника\"!");
    // The translated text has to keep two %s in this order: the state sentence, then the name of
    // the forum section.
    m_labelText = formatString(localize("Уважаемый игрок, %s\nПо всем вопросам, касающимся наказания, Вы можете\n"
                                        "обратиться на форум в раздел %s"),
                               state, localize("Хранители"));
    m_label->setText(m_labelText);

    m_list->clear();
    // Has to follow setText(), as the label's height depends on its text. S(32) covers the two
    // S(16) gaps between the three children: with an inner height of 700, a label of 100, a button
    // of 60 and S(32) taken as 32, the list gets 508.
    m_list->setSize(getInnerWidth(), getInnerHeight() - m_label->getHeight() - m_forumButton->getHeight() - S(32.f));
    for (const auto& entry : user->getPunishments()) {
        auto item = std::make_shared<GUIPunishmentItem>(entry.second, getInnerWidth());
        // Builds the row before the list receives it, so it arrives with its content and height.
        item->init();
        m_list->addItem(item);
    }
    updateLayout();
    // The isOpen() check keeps a refresh of a window already on screen from opening it again.
    if (prison && !isOpen()) open();
}

void GUIPrisonWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
    if (code != kClick || !m_forumButton || sender != m_forumButton.get()) return;
    World* world = World::getInstance();
    UserVO* user = prisonUser();
    if (!world || !user) return;
    const ExpressionObject& self = *user;
    // The "sadar" kind has its own forum section; any other kind gets the "valor" one.
    const char* key = self.getKind() == world->getEnumValue("kind", "sadar") ? "hraniteli_sadar" : "hraniteli_valor";
    const auto* entry = world->getUrl(key);
    // Without an address for the key the click does nothing, and no alert is shown.
    if (!entry || !entry->m_fields.count(kUrlAddress)) return;
    MainGUI::openUrl(world->getMainGUI(), localize("Хранители"), entry->m_fields.getString(kUrlAddress), true, true);
}
