/*
 * Shows the bug report form and uploads the message with the log and some facts about the player
 * and device. onOpen() builds the widgets afresh and onClose() destroys them, so no widget
 * outlives a showing. send() collects the fields, keeps the typed text in m_keptMessage and
 * m_keptEmail, and posts; finish() receives the outcome, closes the form and shows an alert. The
 * kept text is what lets the next buildForm() restore a report that failed, and it is dropped
 * after delivery or Cancel. m_sending blocks the buttons between the post and its outcome.
 */
#include "modules/service/bug_report/GUIBugReport.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/log/Logger.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/LogRecordsProvider.h"
#include "modules/location/ModalVeil.h"
#include "modules/main_screen/GameSiteUrl.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/log/LogWindow.h"
#include "net/http/SimpleHttpClient.h"
#include "net/manager/NetworkManager.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// For "  ab " the first kept index is 2 and the last is 3, which gives a length of 2. Text of
// nothing but blanks returns early, since there is no first index to cut from.
std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string lowerCase(std::string text) {
    // The parameter is unsigned char because tolower() is undefined for negative values, which a
    // plain char can give for UTF-8 bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Returns a reference to one function-local static, so the setter and accountEmail() work on the
// same object and it exists from the first use.
std::function<std::string()>& emailSource() {
    static std::function<std::string()> source;
    return source;
}

// The height is passed as 0; buildForm() reads the label's resulting height when it shares out the
// space.
std::shared_ptr<GUILabel> formLabel(const std::string& text, const std::string& font, int width, const char* colour) {
    auto label = GUILabel::create(text, font, width, 0, false);
    label->setColor(Gui::getNamedColor(colour));
    return label;
}

}  // namespace

// A source that has been set takes precedence over the script client. An empty result is what
// buildForm() takes as a guest.
std::string GUIBugReport::accountEmail() {
    if (emailSource()) return emailSource()();
    const ScriptClient* client = ScriptClient::getInstance();
    return client ? client->getEmail() : std::string();
}

void GUIBugReport::setAccountEmailSource(std::function<std::string()> source) { emailSource() = std::move(source); }

// Sets up just the window itself; the form's widgets do not exist until onOpen().
GUIBugReport::GUIBugReport() : RecordableWindow("GUIBugReport", "bugReportWindow", 2, 0) {
    fitToScreen(2);
    setSubtitle(localize("Сообщить об ошибке"));
    setLayoutAlign(kAlignCenterX | kAlignTop);
    setLayout(kLayoutVertical, S(20.f));
    const int grow = S(20.f);
    setPadding(getPaddingLeft() + grow, getPaddingBottom() + grow, getPaddingRight() + grow, getPaddingTop() + grow);
    setReleaseWithoutPress(true);
    // With no close control shown, the form's own ways out are Cancel and the end of a sending.
    setCloseButtonVisible(false);
}

GUIBugReport::~GUIBugReport() = default;

void GUIBugReport::visit() {
    // Drawn before the window, so that the veil lies behind it.
    Location::drawModalVeil(*this, getPopTime());
    GUIWindow2::visit();
}

// Copes with a form that was never built or has no e-mail widgets, so buildForm() can call it
// first. It leaves the kept texts and m_sending alone: a failed report has to survive the close.
void GUIBugReport::clear() {
    for (const std::shared_ptr<GUIWidget>& widget :
         {std::static_pointer_cast<GUIWidget>(m_buttonBar), std::static_pointer_cast<GUIWidget>(m_warningLabel),
          std::static_pointer_cast<GUIWidget>(m_noticeLabel), std::static_pointer_cast<GUIWidget>(m_messageEdit),
          std::static_pointer_cast<GUIWidget>(m_messageCaption), std::static_pointer_cast<GUIWidget>(m_emailEdit),
          std::static_pointer_cast<GUIWidget>(m_emailCaption)})
        if (widget) removeChild(widget, true);
    for (const auto& edit : {m_messageEdit, m_emailEdit})
        if (edit && edit->isAttached()) edit->detachWithIME();
    m_buttonBar.reset();
    m_warningLabel.reset();
    m_noticeLabel.reset();
    m_messageEdit.reset();
    m_messageCaption.reset();
    m_emailEdit.reset();
    m_emailCaption.reset();
    m_sendButton.reset();
    m_cancelButton.reset();
}

// Creates the widgets of fixed height first, gives the message field what is left, and then adds
// them to the window from the bottom up.
void GUIBugReport::buildForm() {
    clear();
    // Repeated at each opening, so the form is measured against the present screen and not the one
    // at construction.
    fitToScreen(2);
    // Fixed here for the life of the form: the e-mail field, the notice and later buildFields()
    // all follow this one answer.
    m_isGuest = accountEmail().empty();
    const int inner = getInnerWidth();
    const int spacing = getSpacing();
    int height = getInnerHeight();
    if (m_isGuest) {
        m_emailCaption = formLabel(localize("Ваш e-mail") + ":", Gui::getLargeBoldFontPath(), inner, "title");
        auto tiles = Tileset::create(0, Gui::Default::getSmallNormalEditTileset(), 8);
        RichTextStyle style;
        style.setFont(Gui::getLargeFontPath());
        style.m_color = Gui::getNamedColor("title");
        // The field starts at the height of the tile borders, or 0 when the tileset could not be
        // made.
        const int fieldHeight = tiles ? tiles->getBordersHeight() : 0;
        m_emailEdit = GUIRichTextEdit::create(
            cocos2d::CCSize(static_cast<float>(inner), static_cast<float>(fieldHeight)), true, style, true);
        if (tiles) m_emailEdit->setBackground(tiles);
        m_emailEdit->setText(m_keptEmail);
        // Two gaps go with the caption and the field, which a registered player's form does not
        // have.
        height -= spacing + m_emailCaption->getHeight() + spacing + m_emailEdit->getHeight();
    }
    m_messageCaption = formLabel(localize("Сообщение разработчикам") + ":", Gui::getLargeBoldFontPath(), inner, "title");
    m_noticeLabel = formLabel(
        m_isGuest ? localize("Ответ от службы поддержки будет отправлен на указанный вами адрес электронной почты")
                  : localize("Ответ от службы поддержки будет отправлен на указанную вами при регистрации "
                             "электронную почту"),
        Gui::getNormalBoldFontPath(), inner, "title");
    m_warningLabel = formLabel(localize("Внимание: при отправке сообщения дополнительно отправляется информация о "
                                        "Ваших действиях в игре за текущий сеанс"),
                               Gui::getNormalBoldFontPath(), inner, "redred");
    // Pure red does not read on the window's tan face (210,190,150): the nearest red that does.
    m_warningLabel->setColor(Gui::readableOn(Gui::getNamedColor("redred"), cocos2d::ccColor3B{210, 190, 150}));
    m_buttonBar = GUIFrame::create(0, 0);
    m_buttonBar->setAutoWidth(true);
    m_buttonBar->setAutoHeight(true);
    m_buttonBar->setLayout(kLayoutHorizontal, S(20.f));
    auto send = Gui::Default::createColorButton(localize("Отправить"), "Green");
    send->setTarget(this, 0);
    m_sendButton = send;
    auto cancel = Gui::Default::createColorButton(localize("Отменить"), "Red");
    cancel->setTarget(this, 0);
    m_cancelButton = cancel;
    m_buttonBar->addChild(m_sendButton, 0.f, 0);
    m_buttonBar->addChild(m_cancelButton, 0.f, 0);
    // The bar was created with size 0 and sizes itself, so it has to be laid out before its height
    // is read below.
    m_buttonBar->updateLayout();

    // Each of the four widgets takes its height and one gap. With 600 left, gaps of 20 and heights
    // adding up to 160, the message field gets 600 - 80 - 160 = 360.
    int messageHeight = height;
    for (const std::shared_ptr<GUIWidget>& widget :
         {std::static_pointer_cast<GUIWidget>(m_messageCaption), std::static_pointer_cast<GUIWidget>(m_noticeLabel),
          std::static_pointer_cast<GUIWidget>(m_warningLabel), std::static_pointer_cast<GUIWidget>(m_buttonBar)})
        messageHeight -= spacing + widget->getHeight();
    // On a small screen the fixed widgets can use up more than the height there is; the field then
    // gets 0 and not a negative size.
    m_messageEdit = GUIRichTextEdit::create(Gui::getLargeFontPath(), inner, std::max(0, messageHeight));
    m_messageEdit->applyPanelStyle();
    if (auto normal = Tileset::create(0, Gui::Default::getDarkYellowPanelTileset(), 8))
        m_messageEdit->setBackground(normal);
    if (auto focused = Tileset::create(1, Gui::Default::getDarkYellowPanelTileset(), 8))
        m_messageEdit->setFocusBackground(focused);
    const std::string placeholder = localize("Кликните для ввода текста...");
    m_messageEdit->setPlaceholder(utf8ToUtf16(placeholder));
    // Empty on a first opening; after a failed sending it is the text the player had typed.
    m_messageEdit->setText(m_keptMessage);

    // The vertical layout stacks upward: the buttons stand lowest.
    addChild(m_buttonBar, 0.f, 0);
    addChild(m_warningLabel, 0.f, 0);
    addChild(m_noticeLabel, 0.f, 0);
    addChild(m_messageEdit, 0.f, 0);
    addChild(m_messageCaption, 0.f, 0);
    if (m_emailEdit) addChild(m_emailEdit, 0.f, 0);
    if (m_emailCaption) addChild(m_emailCaption, 0.f, 0);
    updateLayout();
}

void GUIBugReport::onOpen() {
    // The widgets have to exist before the base class opens the window.
    buildForm();
    GUIWindow2::onOpen();
}

void GUIBugReport::onClose() {
    GUIWindow2::onClose();
    // Comes after the base class has closed, since it takes the widgets away.
    clear();
}

void GUIBugReport::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // While a report is on its way clicks are ignored here, besides the buttons being made
    // inactive, so neither a second sending nor a Cancel can start.
    if (sender && code == kUiClicked && !m_sending) {
        if (m_cancelButton && sender == m_cancelButton.get()) {
            // Cancel gives the text up, including what an earlier failed sending had kept, so the
            // next form starts empty.
            m_keptMessage.clear();
            m_keptEmail.clear();
            close();
        } else if (m_sendButton && sender == m_sendButton.get()) {
            send();
        }
    }
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}

// Cuts to at most limit bytes without splitting a UTF-8 character. "Да" is four bytes; with a
// limit of 3 the byte at index 3 is a continuation byte, so the end moves back to 2 and "Д"
// remains.
std::string GUIBugReport::cutText(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    // Back over continuation bytes to the start of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Returns the newest part of the log that fits into limit bytes, in the order it was written.
std::string GUIBugReport::logTail(LogRecordsProvider& records, std::size_t limit) {
    // The store visits the newest first: take whole records while they fit, then write them
    // oldest first.
    std::vector<std::string> lines;
    std::size_t total = 0;
    bool full = false;
    records.forEachRecord([&](Varnok::Log::Record& record) {
        // The visit itself cannot be stopped, so the remaining records are passed over. Taking a
        // smaller, older one after a refusal would leave a hole in the log.
        if (full) return;
        std::string line;
        const std::shared_ptr<std::string>& source = record.getSource();
        if (source) line += *source;
        if (source && !source->empty()) line += ":\n\t" + record.getMessage();
        line += "\n";
        // With a limit of 10 and lines of 4, 5 and 3 bytes, newest first, the first two make 9 and
        // the third would make 12, so two are kept.
        if (total + line.size() > limit) {
            full = true;
            return;
        }
        total += line.size();
        lines.push_back(std::move(line));
    });
    std::string text;
    text.reserve(total);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) text += *it;
    return text;
}

// Returns an empty string when there is no address to use, which send() treats like a failed
// upload.
std::string GUIBugReport::supportAddress() {
    World* world = World::getInstance();
    if (!world) return std::string();
    const PropertyBag& settings = world->getSettings().m_fields;
    const auto field = static_cast<PropertyBag::Field>(kSupportAddressField);
    // The setting may be absent, so its presence is tested before it is read.
    std::string address = trimmed(settings.count(field) ? settings.getString(field) : std::string());
    if (address.empty()) return std::string();
    // A value without a scheme is a path on the game's site.
    if (address.find("://") == std::string::npos) address = MainScreen::gameSiteUrl(address);
    // The report carries the log, the e-mail and the nick: it goes out over HTTPS only.
    if (lowerCase(address.substr(0, 8)) != "https://" || address.size() <= 8) return std::string();
    return address;
}

// Needs the form's widgets, so it has to run before the form is closed. Without a world or user
// the nick is empty and the id and level are 0.
std::unordered_map<std::string, std::string> GUIBugReport::buildFields() const {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    const std::string nick = user ? user->getNick() : std::string();
    std::unordered_map<std::string, std::string> fields;
    fields["supportType"] = "varnok";
    fields["support_ID_number"] = getSupportIdNumber();
    fields["nick"] = nick;
    fields["guest"] = m_isGuest ? "true" : "false";
    // A guest's address comes from the field as typed; a registered player's is asked for again
    // from the account.
    fields["email"] = m_isGuest ? (m_emailEdit ? m_emailEdit->getText() : std::string())
                                : accountEmail();
    // Empty while the log window does not exist.
    const auto records = world && world->getLogWindow() ? world->getLogWindow()->getRecords() : nullptr;
    fields["log"] = records ? logTail(*records, kMaxLogBytes) : std::string();
    // Cut by bytes and not by letters, so a Russian text reaches the limit at about half as many
    // characters.
    fields["message"] = cutText(m_messageEdit ? m_messageEdit->getText() : std::string(), kMaxMessageBytes);
    fields["extra"] = formatString("uid: %ld; username: %s; level: %ld; time: %f",
                                   static_cast<long>(user ? user->getId() : 0), nick,
                                   static_cast<long>(user ? user->getLevel() : 0), getServerTime());
    fields["platform"] = Platform::getDeviceType();
    fields["language"] = getDeviceLanguage();
    fields["game_version"] = Platform::getAppVersion();
    fields["idevice"] = Platform::getDeviceType();
    return fields;
}

// Ends in finish() on both paths: at once when there is no address or client, otherwise when the
// request reports back.
void GUIBugReport::send() {
    if (m_sending || !m_messageEdit) return;
    const std::unordered_map<std::string, std::string> fields = buildFields();
    // Kept until the outcome: a failed upload brings them back.
    m_keptMessage = m_messageEdit->getText();
    m_keptEmail = m_emailEdit ? m_emailEdit->getText() : std::string();
    // The request may outlast the window, so its handler holds a weak reference: it neither keeps
    // the form alive nor touches a destroyed one.
    std::weak_ptr<cocos2d::CCNode> form = weak_from_this();
    const std::string address = supportAddress();
    // Without an address the network manager is not asked for a client at all.
    const auto client = address.empty() ? nullptr : Varnok::Network::NetworkManager::getInstance()->getSimpleHttpClient();
    if (!client) {
        finish(form, false);
        return;
    }
    // Set before the post, because finish() clears it; set afterwards, it would stay true if the
    // handler ran during the call.
    m_sending = true;
    if (m_sendButton) m_sendButton->setInteractive(false);
    if (m_cancelButton) m_cancelButton->setInteractive(false);
    if (m_warningLabel) m_warningLabel->setText(localize("Отправка сообщения") + "...");
    client->post(address, fields, std::string(), std::vector<char>(),
                 [form](const std::error_condition& condition, const std::string& /*body*/) {
                     // An error condition tests true when it holds an error, so delivery means
                     // there was none. The body of the answer is not looked at.
                     finish(form, !condition);
                 });
}

// Takes the form as a weak reference and not as this, so the player still gets the alert when the
// window is already gone.
void GUIBugReport::finish(const std::weak_ptr<cocos2d::CCNode>& form, bool delivered) {
    if (auto node = form.lock()) {
        if (auto self = std::dynamic_pointer_cast<GUIBugReport>(node)) {
            // Cleared on failure too, or the buttons of the next form would not respond.
            self->m_sending = false;
            if (delivered) {
                self->m_keptMessage.clear();
                self->m_keptEmail.clear();
            }
            // Runs after the kept texts are settled; onClose() then destroys the widgets, and
            // after a failure the text waits for the next opening.
            self->close();
        }
    }
    World* world = World::getInstance();
    const auto gui = world ? world->getMainGUI() : nullptr;
    // Without a main screen there is nowhere to show the alert, but the form has already been
    // closed and released for another sending.
    if (!gui) return;
    const std::list<GUIAlertButtonWithTag> buttons{GUIAlertButtonWithTag(nullptr, localize("Закрыть"), "Green", 0)};
    if (delivered)
        gui->showAlert(localize("Сообщение разработчикам"),
                       localize("Спасибо, мы постараемся рассмотреть Ваше сообщение в самое ближайшее время"), buttons,
                       false, true, nullptr);
    else
        gui->showAlert(localize("Внимание"),
                       localize("В данный момент сообщение об ошибке отправить невозможно.\nПожалуйста, обратитесь "
                                "к администрации проекта"),
                       buttons, false, true, nullptr);
}
