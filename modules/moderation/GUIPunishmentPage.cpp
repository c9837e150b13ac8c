/*
 * Lets staff fetch a player's punishments by name and lift them one by one. The page sends the
 * request, remembers its sequence number and waits on the Model bus; a matching successful reply
 * fills the list with rows. A row runs the same cycle for its own lift command and, once the
 * success alert is closed, calls back into the page to fetch the list again. In both classes
 * m_waiting mirrors the listener registration, so the two must change together. Hiding the page
 * drops its widgets but leaves a pending request waiting.
 */
#include "modules/moderation/GUIPunishmentPage.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/TimeText.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/moderation/ModerationForm.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr int kLiftClick = 310;
constexpr int kLiftSubmit = GUIRichTextEdit::kUiSubmitted;
// Field positions in the records of the "punishments" reply. They differ from those of the
// player's own records in the prison window, apart from the id at 0.
constexpr PropertyBag::Field kRecordId = 0;
constexpr PropertyBag::Field kRecordAuthor = 1;
constexpr PropertyBag::Field kRecordTime = 2;
constexpr PropertyBag::Field kRecordType = 3;
constexpr PropertyBag::Field kRecordReason = 4;
constexpr PropertyBag::Field kRecordBuyout = 5;
constexpr PropertyBag::Field kRecordMoneyType = 6;
constexpr PropertyBag::Field kLiftTypeTitle = 2;  // "punishmentTypes" "title"

int liftInt(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getInt(field) : 0;
}
double liftDouble(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getDouble(field) : 0.0;
}
std::string liftString(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getString(field) : std::string();
}

// The pointer form of any_cast yields null for a value of another type instead of throwing, so a
// reply with a missing or non-int "seq" simply matches nothing.
const int* liftSeq(const EventParams& params) {
    const auto it = params.find("seq");
    return it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
}
// A missing status, or one that is not a bool, counts as failure.
bool liftStatus(const EventParams& params) {
    const auto it = params.find("status");
    const bool* ok = it == params.end() ? nullptr : boost::any_cast<bool>(&it->second);
    return ok && *ok;
}

}  // namespace

// ---- one row ----

GUIUserPunishment::GUIUserPunishment() {
    setLayout(kLayoutVertical, S(16.f));
    setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    setAutoHeight(true);
}

GUIUserPunishment::~GUIUserPunishment() {
    // Rows are destroyed whenever the list is cleared, possibly with a lift still pending; the bus
    // must not keep such a row as a listener.
    stopWaiting();
}

// Can be called again on the same row: the children and the background are removed before new ones
// are added. A pending wait is not touched.
void GUIUserPunishment::setup(const std::string& nick, const PunishmentData& record, int width, bool odd,
                              std::function<void()> refresh) {
    setWidth(width);
    removeAllChildren();
    m_nick = nick;
    m_refresh = std::move(refresh);
    m_odd = odd;
    const PropertyBag& fields = record.m_fields;

    auto label = GUILabel::create(localize("Снять наказание"), Gui::getNormalGradientFontPath(), 0, 0, false);
    Gui::Button::TextForm form{label, true, false, 0, S(20.f), 0, S(20.f), 0};
    // The click handler captures the nick and the record by value, so it does not depend on the
    // reply's map, which is gone by the time the button is pressed.
    auto button = Gui::Default::Button::Detail::ButtonWithTextImplFrame::create(
        label, std::nullopt, [this, nick, record] { unsetPunishment(nick, record); },
        Gui::Default::getLightRedShadowButtonTileset(),
        Gui::Button::PressedLook(cocos2d::ccColor3B{191, 191, 191}), form);
    m_liftButton = button;
    addChild(m_liftButton, 0.f, 0);

    World* world = World::getInstance();
    std::string typeTitle;
    if (world)
        if (const auto* type = world->getPunishmentType(liftInt(fields, kRecordType)))
            typeTitle = liftString(type->m_fields, kLiftTypeTitle);
    // Without a world, or for a currency other than real money, the sum is marked as "money".
    const bool real = world && liftInt(fields, kRecordMoneyType) == world->getEnumValue("moneyType", "real");
    const long buyout = liftInt(fields, kRecordBuyout);
    const std::string buyoutLine = buyout < 1 ? formatString("<b>%s</b>", localize("Без права на выкуп."))
                                              : formatString("<b>%s:</b> {%s %ld}", localize("Сумма выкупа"),
                                                             std::string(real ? "real" : "money"), buyout);
    // The offset shifts the stored time before formatting: a time of 1000 with an offset of 300 is
    // formatted as 1300. Without a world the time is used unshifted.
    const double offset = world ? world->getTimezoneOffset() : 0;
    const std::string time = formatTime("%d.%m.%Y %H:%M", liftDouble(fields, kRecordTime) + offset);
    // Reason and author are typed by people: shown as plain words.
    m_text = formatString("<b>%s:</b> %s\n<b>%s:</b>%s\n%s", localize("Причина наказания"),
                          RichText::markupPlain(liftString(fields, kRecordReason)), localize("Тип наказания"),
                          typeTitle, buyoutLine);
    // The text so far goes in as an argument and not as part of the format, so a percent sign in a
    // typed reason is not read as a placeholder.
    m_text = formatString("%s\n<b>%s:</b> %s\n<b>%s:</b> %s", m_text, localize("Автор наказания"),
                          RichText::markupPlain(liftString(fields, kRecordAuthor)),
                          localize("Время наложения"), time);

    auto view = GUICustomRichTextView::create(static_cast<float>(getInnerWidth()), 0.f);
    RichTextStyle style;
    style.m_color = Gui::getNamedColor("title");
    view->pushStyle(style);
    view->setText(m_text);
    addChild(view, 0.f, 0);

    // Without this a second setup() would put another panel on top of the earlier one.
    clearDecorations();
    const std::string& prefix =
        odd ? Gui::Default::getYellowPanelTileset() : Gui::Default::getDarkYellowPanelTileset();
    // If the tileset can't be created, the row is shown without a background.
    if (auto panel = Tileset::create(0, prefix, 8)) addDecoration(panel);
    updateLayout();
}

// Runs from the lift button. The invisibility check comes before any state changes, so a refusal
// leaves the button usable and registers no listener.
void GUIUserPunishment::unsetPunishment(const std::string& nick, const PunishmentData& record) {
    World* world = World::getInstance();
    UserVO* user = world ? world->getUserVO() : nullptr;
    if (!user) return;
    if (user->isInvisible()) {
        GUIModerationForm::supportAlert(
            localize("Нельзя снять наказание находясь под действием заклятия морока"));
        return;
    }
    // The m_waiting check keeps this row registered once, matching the single removal in
    // stopWaiting().
    if (!m_waiting) Model::getInstance()->addListener(BusEvent::kCommandReply, this);
    m_waiting = true;
    // Blocks a second click while the command is under way. The button is enabled again on a
    // refusal or a failed reply; after a success it stays off, as the refreshed list brings new
    // rows.
    if (m_liftButton) m_liftButton->setInteractive(false);
    m_unsetSeq = ScriptClient::unsetPunishment(nick, liftInt(record.m_fields, kRecordId));
    if (m_unsetSeq == -1) {
        // Refused by the sender, which said why: no reply will come.
        if (m_liftButton) m_liftButton->setInteractive(true);
        stopWaiting();
    }
}

// Does nothing when the row is not waiting, so the destructor can call it after a finished lift.
void GUIUserPunishment::stopWaiting() {
    if (m_waiting) Model::getInstance()->removeListener(BusEvent::kCommandReply, this);
    m_waiting = false;
}

void GUIUserPunishment::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kCommandReply && m_waiting) {
        const int* seq = liftSeq(params);
        // Command replies go to whoever listens on the bus, so the number decides whose reply it
        // is. With two rows waiting on 7 and 8, reply 8 ends the wait of the second and leaves the
        // first alone. Zero is the initial m_unsetSeq and is not accepted as a match.
        if (seq && *seq != 0 && *seq == m_unsetSeq) {
            if (liftStatus(params)) {
                World* world = World::getInstance();
                // The refresh hangs on the alert being closed, so without a main GUI the lift
                // succeeds but the list is not fetched again.
                if (auto gui = world ? world->getMainGUI() : nullptr) {
                    // The row may be gone (page hidden, list rebuilt) when the alert closes.
                    std::weak_ptr<cocos2d::CCNode> row = weak_from_this();
                    gui->showAlert(localize("Поддержка"),
                                   formatString(localize("С пользователя \"%s\" снято наказание"), m_nick),
                                   {}, false, true, [row] {
                                       // lock() gives null once the row is destroyed, and the
                                       // refresh is then skipped. Otherwise the shared pointer
                                       // keeps the row alive while its callback runs.
                                       auto self = std::static_pointer_cast<GUIUserPunishment>(row.lock());
                                       if (self && self->m_refresh) self->m_refresh();
                                   });
                }
            } else if (m_liftButton) {
                m_liftButton->setInteractive(true);
            }
            // Reached after success and failure alike: one reply ends the wait.
            stopWaiting();
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}

// ---- the page ----

GUIPunishmentPage::GUIPunishmentPage()
    : GUIPropertyPage(std::string(), localize("Снять наказание"), nullptr) {
    // Lives as long as the page. Showing and hiding the page fills and empties this frame but does
    // not replace it.
    m_content = GUIFrame::create(0, 0);
    m_content->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    m_content->setLayout(kLayoutVertical, 0);
    m_content->setLayoutAlign(kAlignLeft | kAlignTop);
    addChild(m_content);
}

GUIPunishmentPage::~GUIPunishmentPage() {
    stopWaiting();
}

void GUIPunishmentPage::onPageShown() {
    if (!m_content) return;
    // Starts from an empty frame, so showing the page twice in a row does not double its widgets.
    clearContent();
    m_content->setSize(getInnerWidth(), getInnerHeight());
    const int inner = m_content->getInnerWidth();

    auto row = GUIFrame::create(inner, 0);
    row->setLayout(kLayoutJustified, 0);
    row->setLayoutAlign(kAlignLeft | kAlignCenterY);
    row->setAutoHeight(true);
    row->setPadding(S(20.f), S(10.f), S(20.f), S(10.f));
    auto caption = GUILabel::create(localize("Имя пользователя") + ":", Gui::getLargeFontPath(), 0, 0, false);
    caption->setColor(Gui::getNamedColor("standart"));
    row->addChild(caption, 0.f, 0);
    auto group = GUIFrame::create(0, 0);
    group->setLayout(kLayoutHorizontal, S(20.f));
    group->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    group->setAutoWidth(true);
    group->setAutoHeight(true);
    auto request = Gui::Default::createLightYellowTextButton(localize("Запросить наказания"));
    request->setTarget(this, 0);
    m_requestButton = request;
    group->addChild(m_requestButton, 0.f, 0);
    group->updateLayout();
    row->addChild(group, 0.f, 0);
    row->updateLayout();
    m_content->addChild(row, 0.f, 0);

    m_content->addChild(
        GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", inner, false), 0.f, 2);

    m_nameEdit = GUIRichTextEdit::createNameField(inner);
    // Makes Return in the field work like the request button: the submit event arrives in
    // onWidgetEvent().
    m_nameEdit->setTarget(this, 0);
    m_content->addChild(m_nameEdit, 0.f, 3);
    m_content->updateLayout();

    // The list takes what the widgets above it leave. With an inner height of 600 and children of
    // 50, 4 and 46, it gets 500; the max() keeps the height at 0 on a page too short for them. The
    // layout has to be updated first so that the heights are final.
    int used = 0;
    for (const auto& child : m_content->getChildren()) used += child->getHeight();
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(inner, std::max(0, m_content->getInnerHeight() - used));
    m_list->setLayoutAlign(kAlignLeft | kAlignTop);
    m_list->setSpacing(S(20.f));
    m_content->addChild(m_list, 0.f, 4);
    m_content->updateLayout();
}

void GUIPunishmentPage::onPageHidden() {
    // The wait goes on. A reply that comes while the page is hidden finds no button and no list,
    // so showPunishments() returns at once and the listener is removed.
    clearContent();
}

void GUIPunishmentPage::clearContent() {
    // Releases the keyboard while the field still exists; after the reset there would be nothing
    // left to detach.
    if (m_nameEdit && m_nameEdit->isAttached()) m_nameEdit->detachWithIME();
    m_nameEdit.reset();
    // Cuts the link back to the page, so a button still held elsewhere no longer reports its
    // clicks here.
    if (m_requestButton) m_requestButton->setTarget(nullptr, 0);
    m_requestButton.reset();
    if (m_list) m_list->clear();
    m_list.reset();
    if (m_content) m_content->removeAllChildren();
}

void GUIPunishmentPage::stopWaiting() {
    if (m_waiting) Model::getInstance()->removeListener(BusEvent::kPunishmentsReply, this);
    m_waiting = false;
}

void GUIPunishmentPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
    if (!sender) return;
    if ((code == kLiftClick && m_requestButton && sender == m_requestButton.get()) ||
        (code == kLiftSubmit && m_nameEdit && sender == m_nameEdit.get()))
        requestPunishments();
}

// Called by the button, by Return and by a row after a successful lift. In the last case too it
// reads the name now in the field, which may have been edited since the list was fetched.
void GUIPunishmentPage::requestPunishments() {
    const std::string nick = m_nameEdit ? m_nameEdit->getText() : std::string();
    if (nick.empty()) {
        GUIModerationForm::supportAlert(localize("Введите имя пользователя"));
        return;
    }
    // No null check is needed: a nick that is not empty can only have come from an existing field.
    if (m_nameEdit->isAttached()) m_nameEdit->detachWithIME();
    if (m_requestButton) m_requestButton->setInteractive(false);
    // Rows get this copy and not the field's text, so a lift goes to the player the list belongs
    // to even if staff type another name meanwhile.
    m_requestedNick = nick;
    if (!m_waiting) Model::getInstance()->addListener(BusEvent::kPunishmentsReply, this);
    m_waiting = true;
    // A newer request overwrites the number, so a late reply to the earlier one no longer matches
    // and is ignored.
    m_seq = ScriptClient::getPunishments(nick);
    if (m_seq == -1) {
        // Refused by the sender, which said why: no reply will come.
        if (m_requestButton) m_requestButton->setInteractive(true);
        stopWaiting();
    }
}

void GUIPunishmentPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kPunishmentsReply && m_waiting) {
        const int* seq = liftSeq(params);
        if (seq && *seq != 0 && *seq == m_seq) {
            // Freed for either status, so staff can try again after a failure; the old rows then
            // stay as they were.
            if (m_requestButton) m_requestButton->setInteractive(true);
            if (liftStatus(params))
                showPunishments(getParam<AmfLongMap<PunishmentData>>(params, "punishments", {}));
            stopWaiting();
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIPunishmentPage::showPunishments(const AmfLongMap<PunishmentData>& punishments) {
    if (!m_list) return;
    // Emptied before the check below, so that lifting the last punishment also removes its row.
    m_list->clear();
    if (punishments.empty()) {
        GUIModerationForm::supportAlert(localize("Наказания отсутствуют"));
        return;
    }
    const int width = m_list->getItemWidth();
    int index = 0;
    for (const auto& entry : punishments) {
        auto row = std::make_shared<GUIUserPunishment>();
        row->init();
        // Indexes count from 0, so the first row gets false and the second true, which alternates
        // the panels. The callback leads back to requestPunishments() after a lift.
        row->setup(m_requestedNick, entry.second, width, index % 2 == 1, [this] { requestPunishments(); });
        m_list->addItem(row);
        ++index;
    }
}
