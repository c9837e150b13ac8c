/*
 * Fills two property pages: one shows the mentors as rows, the other invites a new mentor by nick.
 * The list page reads the mentors from UserVO and, on member events, discards its rows and builds
 * new ones rather than patching them. Row buttons call ScriptClient with the nick, while a click
 * on the name opens a popup through MainGUI. The invitation page keeps the sequence number its
 * request returned and waits for the command reply that carries the same number. Both pages listen
 * by their own pointer, so each gives up its listener in its destructor.
 */
#include "modules/mentors/GUIMentorsListPage.h"

#include <optional>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/mentors/GUIMentors.h"
#include "modules/mentors/ReplyListening.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Must stay equal to the literal 2 in getNick() in the header, which reads the same field.
constexpr PropertyBag::Field kListMemberNick = 2;
constexpr const char* kListLeaderTiles = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";
constexpr const char* kOddTiles = "static/data/gui/tilesets/general/frames/panel_yellow_";
constexpr const char* kEvenTiles = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";

// Builds a framed text button that runs `action` itself, so the row needs no branch for it in
// onWidgetEvent. `lightFace` picks both the font and the tint.
std::shared_ptr<GUIWidget> memberButton(const std::string& caption, const std::string& tiles,
                                        std::function<void()> action, bool lightFace) {
    // On the light green face the caption is the light buttons' dark bold one: the yellow gradient
    // face reads at 1:1 there.
    auto label = GUILabel::create(caption, lightFace ? Gui::getNormalBoldFontPath() : "static/data/font/normal_gradient.fnt",
                                  0, 0, false);
    // The gradient font brings its own colours, so it gets no tint at all; the plain bold font is
    // tinted with "title".
    const std::optional<cocos2d::ccColor3B> colour =
        lightFace ? std::optional<cocos2d::ccColor3B>(Gui::getNamedColor("title")) : std::nullopt;
    Gui::Button::TextForm form{label, true, false, 0, static_cast<int>(S(20.f)), 0, static_cast<int>(S(20.f)), 0};
    return Gui::Default::Button::Detail::ButtonWithTextImplFrame::create(
        label, colour, std::move(action), tiles, Gui::Button::PressedLook(cocos2d::ccColor3B{191, 191, 191}), form);
}

}  // namespace

// ---- a mentor's row ---------------------------------------------------------------------------

GUIMentorListItem::GUIMentorListItem(const PropertyBag& member, int width, bool odd)
    : m_member(member), m_itemWidth(width), m_odd(odd) {}

GUIMentorListItem::~GUIMentorListItem() = default;

// The constructor only stores its arguments and all widgets are made here, so this must run before
// the row is put in a list.
void GUIMentorListItem::init() {
    GUIFrame::init();
    setWidth(m_itemWidth);
    // Starts at zero height and lets the auto height grow the row to fit its contents once
    // updateLayout runs at the end.
    setHeight(0);
    setAutoHeight(true);
    setLayout(kLayoutJustified, 0);
    setPadding(S(20.f), S(10.f), S(20.f), S(10.f));
    // GUIChatUser takes a BaseUser, so the member's fields are wrapped in a temporary one.
    BaseUser user;
    user.m_fields = m_member;
    m_nameLine = GUIChatUser::create(user, 1, Gui::getLargeBoldFontPath(), S(820.f), 0);
    m_nameLine->setTarget(this, 0);
    addChild(m_nameLine, 0.f, 0);

    // The button actions below capture this string by value, so a click doesn't reach back into
    // the row or its property bag. A member without the field gives an empty nick.
    const std::string nick = m_member.count(kListMemberNick) ? m_member.getString(kListMemberNick) : std::string();
    auto strip = GUIFrame::create(0, 0);
    strip->setAutoWidth(true);
    strip->setAutoHeight(true);
    strip->setLayout(kLayoutHorizontal, S(10.f));
    m_leaderButton = memberButton(localize("Сделать лидером"),
                                  "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h34_",
                                  [nick] { ScriptClient::changeMentorsLeader(nick); }, true);
    m_removeButton = memberButton(localize("Удалить"), "static/data/gui/tilesets/general/buttons/btn_light_red_shadow_h34_",
                                  [nick] { ScriptClient::removeMentorsMember(nick); }, false);
    strip->addChild(m_leaderButton, 0.f, 0);
    strip->addChild(m_removeButton, 0.f, 0);
    strip->updateLayout();
    addChild(strip, 0.f, 0);

    // Leadership is read once, while the row is built. The buttons follow a later change because
    // the page rebuilds its rows on "mentorsLeaderChanged".
    const bool leader = GUIMentors::isViewerLeader();
    m_leaderButton->setInteractive(leader);
    m_removeButton->setInteractive(leader);
    // A leader sees the same tiles on each row, whatever its position. For other viewers the rows
    // alternate: index 0 gets kEvenTiles, index 1 kOddTiles, index 2 kEvenTiles again.
    m_backgroundTiles = leader ? kListLeaderTiles : (m_odd ? kOddTiles : kEvenTiles);
    if (auto background = Tileset::create(0, m_backgroundTiles, 8)) addDecoration(background);
    updateLayout();
}

// Reacts to clicks on the name line only, as the two buttons carry their own actions. Without a
// world or a main GUI there is nowhere to show the menu, so the click does nothing.
void GUIMentorListItem::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (!sender || code != kUiClicked || !m_nameLine || sender != m_nameLine.get()) return;
    World* world = World::getInstance();
    const auto gui = world ? world->getMainGUI() : nullptr;
    if (!gui) return;
    const std::string nick = m_member.count(kListMemberNick) ? m_member.getString(kListMemberNick) : std::string();
    PopupRequest request(Gui::kPopupUserMenu, GUIUserMenu::create(nick, 0, m_nameLine.get()), m_nameLine);
    gui->showPopup(request);
}

// ---- the list page ----------------------------------------------------------------------------

GUIMentorsListPage::GUIMentorsListPage()
    : GUIPropertyPage(std::string(), Utils::localizeText("Список хранителей"), nullptr) {
    // The list widget is made once and kept for the page's lifetime; its size and rows are set
    // when the page is shown.
    m_list = GUIListPanel::create(false, false);
    m_list->setPadding(S(8.f), 0, S(8.f), 0);
    addChild(m_list);
}

// The page may be destroyed while still shown, in which case onPageHidden has not removed the
// listener and the bus would be left with a dangling pointer.
GUIMentorsListPage::~GUIMentorsListPage() {
    if (m_listening) Model::getInstance()->removeListener(BusEvent::kMentorsChanged, this);
}

// Sizes the list before filling it, because rebuild() takes each row's width from the list. The
// m_listening check keeps a repeated show from registering the page twice.
void GUIMentorsListPage::onPageShown() {
    if (m_list) {
        m_list->clear();
        m_rows.clear();
        m_list->setSize(getInnerWidth(), getInnerHeight());
        rebuild();
    }
    if (!m_listening) Model::getInstance()->addListener(BusEvent::kMentorsChanged, this);
    m_listening = true;
}

// Drops the rows and the listener together: a hidden page does no work on member events, and the
// next showing reads the mentors afresh.
void GUIMentorsListPage::onPageHidden() {
    if (m_list) m_list->clear();
    m_rows.clear();
    if (m_listening) Model::getInstance()->removeListener(BusEvent::kMentorsChanged, this);
    m_listening = false;
}

void GUIMentorsListPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kMentorsChanged) {
        // An event without a "type" yields an empty string, which matches none of the names below
        // and leaves the rows alone.
        const std::string type = getParam<std::string>(params, "type", std::string());
        // A full list ("mentorsInfo") is shown at once too.
        if (type == "mentorsMemberOnline" || type == "mentorsMemberOffline" || type == "mentorsMemberRemoved" ||
            type == "mentorsMemberInfo" || type == "mentorsLeaderChanged" || type == "mentorsInfo") {
            // rebuild() only appends, so the list and m_rows are both emptied first; otherwise the
            // mentors would appear twice.
            if (m_list) m_list->clear();
            m_rows.clear();
            rebuild();
        }
    }
    // The base class gets each event, including those handled above.
    GUIWidget::onEvent(eventId, sender, params);
}

// Appends a row for each mentor and expects the caller to have cleared the list and m_rows. With
// no user yet it adds nothing, so the page stays empty until the next event or showing.
void GUIMentorsListPage::rebuild() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    if (!m_list || !user) return;
    const std::vector<PropertyBag>& members = user->getMentors();
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Indexes count from 0, so the second row (i = 1) is the first one flagged odd.
        auto row = std::make_shared<GUIMentorListItem>(members[i], m_list->getItemWidth(), i % 2 == 1);
        row->init();
        m_rows.push_back(row);
        m_list->addItem(row);
    }
}

// ---- the invitation page ----------------------------------------------------------------------

GUIMentorsAddPage::GUIMentorsAddPage() : GUIPropertyPage(std::string(), Utils::localizeText("Пригласить"), nullptr) {
    // Only the padded container is made here; the form inside it is rebuilt at each showing.
    m_content = GUIFrame::create(0, 0);
    m_content->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    m_content->setLayout(GUIFrame::kLayoutVertical, 0);
    m_content->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignTop);
    addChild(m_content);
}

// Ends any wait for a reply, so that the bus doesn't call a destroyed page.
GUIMentorsAddPage::~GUIMentorsAddPage() { listenForReply(false); }

void GUIMentorsAddPage::listenForReply(bool on) { Mentors::listenForReply(this, m_listening, on); }

// Takes the form apart, leaving m_content itself in place. An attached field is detached from text
// input before its pointer is dropped. A reply still awaited is not cancelled here, so it can
// arrive after the page was hidden.
void GUIMentorsAddPage::clearContent() {
    if (m_edit && m_edit->isAttached()) m_edit->detachWithIME();
    m_edit.reset();
    m_inviteButton.reset();
    if (m_content) m_content->removeAllChildren(true);
}

// Builds the form from scratch, clearing first so that showing the page again doesn't stack a
// second form under the old one.
void GUIMentorsAddPage::onPageShown() {
    if (!m_content) return;
    clearContent();
    m_content->setSize(getInnerWidth(), getInnerHeight());
    // Read after setSize, so that it reflects the current page size and the padding set in the
    // constructor.
    const int inner = m_content->getInnerWidth();
    auto row = GUIFrame::create(inner, 0);
    row->setLayout(GUIFrame::kLayoutJustified, 0);
    row->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    row->setAutoHeight(true);
    row->setPadding(S(20.f), S(10.f), S(20.f), S(10.f));
    auto caption = GUILabel::create(Utils::localizeText("Имя пользователя") + ":", "static/data/font/huge.fnt", 0, 0, false);
    caption->setColor(Gui::getNamedColor("standart"));
    auto group = GUIFrame::create(0, 0);
    group->setAutoWidth(true);
    group->setAutoHeight(true);
    group->setLayout(GUIFrame::kLayoutHorizontal, S(20.f));
    group->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    auto invite = Gui::Default::createLightYellowTextButton(Utils::localizeText("Пригласить в хранители"));
    invite->setTarget(this, 0);
    m_inviteButton = invite;
    group->addChild(m_inviteButton, 0.f, 0);
    // Inner frames are laid out before the frames that hold them, because an auto-sized parent
    // needs its children's final sizes.
    group->updateLayout();
    row->addChild(caption, 0.f, 0);
    row->addChild(group, 0.f, 0);
    row->updateLayout();
    m_content->addChild(row, 0.f, 0);
    m_content->addChild(GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", inner, false), 0.f, 2);
    m_edit = GUIRichTextEdit::createNameField(inner);
    m_content->addChild(m_edit, 0.f, 3);
    m_content->updateLayout();
}

// Handles a click on the invite button and passes other events to the base class. The click is
// consumed even when the field is empty and nothing is sent.
void GUIMentorsAddPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender && code == kUiClicked && m_inviteButton && sender == m_inviteButton.get() && m_edit) {
        const std::string nick = m_edit->getText();
        if (!nick.empty()) {
            if (m_edit->isAttached()) m_edit->detachWithIME();
            listenForReply(true);
            // The returned number is what onEvent compares with the "seq" of each command reply.
            m_pendingSeq = ScriptClient::sendMentorsRequest(nick);
        }
        return;
    }
    GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
}

void GUIMentorsAddPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kCommandReply) {
        const int seq = getParam<int>(params, "seq", 0);
        // Zero means "no request pending" and is also the default for a reply without "seq", so it
        // has to be excluded: otherwise 0 == 0 would match while nothing is awaited.
        if (seq != 0 && seq == m_pendingSeq) {
            // Only success raises an alert and empties the field. After a failure the typed nick
            // stays, ready to be sent again.
            if (getParam<bool>(params, "status", false)) {
                World* world = World::getInstance();
                if (const auto gui = world ? world->getMainGUI() : nullptr)
                    gui->showAlert(localize("Поддержка"), localize("Приглашение успешно отправлено!"), {}, false, true,
                                   nullptr);
                // The form may already be gone, since hiding the page clears it without ending the
                // wait.
                if (m_edit) m_edit->setText(std::string());
            }
            // Success or failure, the wait is over: the number is reset and the listener removed.
            m_pendingSeq = 0;
            listenForReply(false);
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}
