/*
 * Builds the tabs of the chat strip, keeps a bounded message history in each and stores the
 * lasting ones with the user. addChatTab assembles a tab's content and badge, copies the record
 * into it and inserts it under a tag; the getters later find the parts by their position in the
 * content. A new message goes into the history first and then either to the panel, when its tab is
 * shown, or possibly into the unread count. showMessages replays the history when a tab becomes
 * the shown one. The tab width has to be set before tabs are added, since content and badge are
 * laid out from it.
 */
#include "modules/chat/GUIChatChannelTab.h"

#include <cstdio>

#include "core/amf/Amf.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/GUILazySprite.h"
#include "modules/chat/ChatChannels.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUITabSettingsPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/WorldEvents.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace chattabs {

const char* const kGearImage = "static/data/gui/chat/btn_gear_normal.png";
const char* const kGearPressedImage = "static/data/gui/chat/btn_gear_pressed.png";
const char* const kPlusImage = "static/data/gui/userInfo/plus.png";
const char* const kUnreadImage = "static/data/gui/map/exclmGreenCircle.png";
const char* const kTitleFont = "static/data/font/normal.fnt";
const char* const kUnreadFont = "static/data/font/normal_bold.fnt";
const char* const kScrollLeft = "static/data/gui/tabpanel/small_button_scroll_left.png";
const char* const kScrollLeftActive = "static/data/gui/tabpanel/small_button_scroll_left_active.png";
const char* const kTabIdPrefix = "chatTab#";
constexpr cocos2d::ccColor3B kTitleColour{72, 45, 23};
constexpr int kPrivateMessageChannel = 1;
// Marks the tab that has no gear and no title and is not stored. hasGear in the header tests the
// literal -1, so the two values must stay equal.
constexpr int kAddTabTag = -1;
/// The gear's place among the content's children.
constexpr int kGearChild = 0;
constexpr int kPressedGearChild = 1;
// These positions follow the order in which addChatTab adds the children. They hold for lasting
// tabs; a temporary tab has no gears, so its title is child 0.
constexpr int kTitleChild = 2;

// Looked up anew on each call and empty without a main screen, so callers test the result.
std::shared_ptr<GUIChatPanel> chatPanel() {
    const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    return gui ? gui->getChatPanel() : nullptr;
}

// One left-pointing image serves both directions: mirrored, it becomes the right button.
std::shared_ptr<GUIWidget> scrollButton(const char* image, bool mirrored) {
    auto button = GUISpriteButton::create(image);
    button->setFlipX(mirrored);
    return button;
}

}  // namespace chattabs

using namespace chattabs;

// ---- GUIChannelTab -------------------------------------------------------------------------------

GUIChannelTab::GUIChannelTab(int id) : GUITab(nullptr) {
    setTag(id);
}

GUIChannelTab::~GUIChannelTab() = default;

// ---- GUIChatChannelTab ---------------------------------------------------------------------------

GUIChatChannelTab::GUIChatChannelTab() : GUIChannelTab(0) {}

GUIChatChannelTab::GUIChatChannelTab(int id, ChatTabData data) : GUIChannelTab(id), m_data(std::move(data)) {}

GUIChatChannelTab::~GUIChatChannelTab() = default;

void GUIChatChannelTab::setData(const ChatTabData& data) {
    if (&data != &m_data) m_data = data;
}

// Gives an empty pointer when the content is not a frame, has too few children or holds another
// type there, so callers can test the result instead of the tab's kind.
template <class T>
std::shared_ptr<T> GUIChatChannelTab::contentChild(int index) const {
    auto content = std::dynamic_pointer_cast<GUIFrame>(getContent());
    if (!content || index >= content->getChildCount()) return nullptr;
    return std::dynamic_pointer_cast<T>(content->getChildAt(index));
}

std::shared_ptr<GUISprite> GUIChatChannelTab::getGear() const {
    return hasGear() ? contentChild<GUISprite>(kGearChild) : nullptr;
}

std::shared_ptr<GUISprite> GUIChatChannelTab::getPressedGear() const {
    return hasGear() ? contentChild<GUISprite>(kPressedGearChild) : nullptr;
}

std::shared_ptr<GUILabel> GUIChatChannelTab::getTitleLabel() const {
    if (getTag() == kAddTabTag) return nullptr;
    return contentChild<GUILabel>(m_data.getTemporary() ? 0 : kTitleChild);
}

void GUIChatChannelTab::setUnreadBadge(std::shared_ptr<GUIFrame> badge, std::shared_ptr<GUILabel> label) {
    m_unreadBadge = std::move(badge);
    m_unreadLabel = std::move(label);
}

bool GUIChatChannelTab::isShown() const {
    const std::shared_ptr<GUIChatPanel> panel = chatPanel();
    return panel && panel->getShownTabTag() == getTag();
}

void GUIChatChannelTab::addMessage(const std::shared_ptr<ChatMessage>& message) {
    if (!message) return;
    m_messages.push_back(message);
    bool oldestRemoved = false;
    // With 99 messages kept, the next makes 100 and the oldest goes, which leaves 99 again. The
    // flag is passed on so the panel knows that the oldest kept message is gone.
    if (m_messages.size() > kHistorySize) {
        m_messages.pop_front();
        oldestRemoved = true;
    }
    const std::shared_ptr<GUIChatPanel> panel = chatPanel();
    const bool shown = panel && panel->getShownTabTag() == getTag();
    // A full history stops the count: with 99 kept and 12 unread, the next message drops the
    // oldest and the badge stays at 12. Counting here therefore cannot take the badge above the
    // history size.
    if (!oldestRemoved && m_data.getShowUnread() && message->getSystem().empty() &&
        message->getChannel() != kPrivateMessageChannel && !shown)
        setUnreadCount(m_unreadCount + 1);
    if (shown) panel->addMessageLine(message, oldestRemoved);
}

// Replays from oldest to newest, with the flag false because nothing is dropped. It only appends
// lines and does not clear those of the tab shown before. The unread count is reset even without a
// panel.
void GUIChatChannelTab::showMessages() {
    setUnreadCount(0);
    const std::shared_ptr<GUIChatPanel> panel = chatPanel();
    if (!panel) return;
    for (const auto& message : m_messages) panel->addMessageLine(message, false);
}

void GUIChatChannelTab::clearMessages() {
    setUnreadCount(0);
    m_messages.clear();
    // isShown is true only when the panel exists, so its result covers the dereference.
    if (isShown()) chatPanel()->clearMessageLines();
}

// The count is kept even while the badge parts are still unset. Zero or less hides the badge and
// empties its text.
void GUIChatChannelTab::setUnreadCount(int n) {
    if (n == m_unreadCount) return;
    m_unreadCount = n;
    if (m_unreadBadge) m_unreadBadge->setVisible(n > 0);
    if (m_unreadLabel) m_unreadLabel->setText(n < 1 ? std::string() : std::to_string(n));
}

void GUIChatChannelTab::hideGear() {
    if (!hasGear()) return;
    if (auto gear = getGear()) gear->setVisible(false);
    if (auto gear = getPressedGear()) gear->setVisible(false);
    m_settingsShown = 0;
}

// Also records whether the settings are open, so the pressed look and isSettingsShown change
// together.
void GUIChatChannelTab::showGear(bool pressed) {
    if (!hasGear()) return;
    auto gear = getGear();
    auto pressedGear = getPressedGear();
    if (gear) gear->setVisible(!pressed);
    if (pressedGear) pressedGear->setVisible(pressed);
    m_settingsShown = pressed ? 1 : 0;
}

void GUIChatChannelTab::openSettings(int a, int b) {
    if (m_data.getTemporary()) return;
    const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    // Needs the tab to be owned by a shared_ptr, as the popup request and the settings panel both
    // receive it.
    auto self = std::static_pointer_cast<GUIChatChannelTab>(getSharedPtr());
    PopupRequest request(Gui::kPopupChatA, GUITabSettingsPanel::create(self, a, b), self);
    request.preferredSides = {4};
    request.releaseTextInput = true;
    // The close action holds the tab weakly: the callback alone does not keep a removed tab alive,
    // and it does nothing once the tab is gone.
    const std::weak_ptr<GUIChatChannelTab> weak = self;
    request.onCloseAction = [weak] {
        if (auto tab = weak.lock()) tab->showGear(false);
    };
    // The gear follows the result of showPopup: pressed on true, normal on false.
    showGear(gui->showPopup(request));
}

// ---- GUIChannelTabPanel --------------------------------------------------------------------------

GUIChannelTabPanel::GUIChannelTabPanel(int width)
    : GUITabPanel(kSmallUnselectedPrefix, kSmallSelectedPrefix, width, scrollButton(kScrollLeft, false),
                  scrollButton(kScrollLeft, true), scrollButton(kScrollLeftActive, false),
                  scrollButton(kScrollLeftActive, true)) {}

GUIChannelTabPanel::~GUIChannelTabPanel() = default;

std::shared_ptr<GUIChannelTabPanel> GUIChannelTabPanel::create(int width) {
    auto panel = std::make_shared<GUIChannelTabPanel>(width);
    panel->init();
    return panel;
}

bool GUIChannelTabPanel::onTouchBegan(const cocos2d::TouchSet& touches) {
    if (!touches.empty() && !isPressed()) {
        // The position is taken in the strip's own coordinates, from the first touch. With a width
        // of 800 and paddings of 100 and 60, x from 100 up to but not including 740 is accepted;
        // 740 itself is refused.
        const float x = worldToNode(touchPoint(**touches.begin())).x;
        if (x < static_cast<float>(getPaddingLeft()) || x >= static_cast<float>(getWidth() - getPaddingRight()))
            return false;
    }
    return GUITabPanel::onTouchBegan(touches);
}

void GUIChannelTabPanel::addTab(const std::shared_ptr<GUIChannelTab>& tab) {
    if (tab) insertTab(tab, tab->getTag(), false, 0.f);
}

void GUIChannelTabPanel::selectTab(const std::shared_ptr<GUIChannelTab>& tab) {
    if (tab) GUITabPanel::selectTab(tab->getTag(), false);
}

std::shared_ptr<GUIChannelTab> GUIChannelTabPanel::getSelectedTab() const {
    return std::dynamic_pointer_cast<GUIChannelTab>(GUITabPanel::getSelectedTab());
}

// Hides the base method of the same name and skips other kinds of tab, so an index in this vector
// need not be the position in the strip.
std::vector<std::shared_ptr<GUIChatChannelTab>> GUIChannelTabPanel::getTabs() const {
    std::vector<std::shared_ptr<GUIChatChannelTab>> tabs;
    for (const auto& tab : GUITabPanel::getTabs())
        if (auto chatTab = std::dynamic_pointer_cast<GUIChatChannelTab>(tab)) tabs.push_back(chatTab);
    return tabs;
}

std::string GUIChannelTabPanel::generateTabId() const {
    char time[64];
    // 17 significant digits are enough to tell any two different doubles apart.
    std::snprintf(time, sizeof time, "%.*g", 17, getServerTime());
    const std::string base = kTabIdPrefix + std::string(time);
    std::string id = base;
    // The suffix is added to the base, not to the last try, so a taken "chatTab#5" leads to
    // "chatTab#5#2" and then "chatTab#5#3".
    for (int n = 2; findTabById(id); ++n) id = base + "#" + std::to_string(n);
    return id;
}

std::shared_ptr<GUIChatChannelTab> GUIChannelTabPanel::addChatTab(ChatTabData& data, bool addTab) {
    // Done before the record is copied into the tab, so the caller's record and the tab's carry
    // the same id.
    if (data.getId().empty()) data.setId(generateTabId());

    auto content = GUIFrame::create();
    content->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    content->setLayoutAlign(Gui::Units::kCentre);
    content->setAutoHeight(true);
    if (addTab) {
        content->addChild(GUISprite::create(kPlusImage));
        content->setAutoWidth(true);
    } else {
        content->setWidth(m_tabWidth);
        auto gear = GUISprite::create(kGearImage);
        auto pressedGear = GUISprite::create(kGearPressedImage);
        // The title leaves room for one gear and the spacing, as the two gears are not visible
        // together. A tab width of 200, a gear of 30 and a spacing of 10 leave 160.
        auto title = GUILabel::create(Utils::localizeText(data.getTitle()), kTitleFont,
                                      m_tabWidth - gear->getWidth() - S(10.f), 0, true);
        title->setColor(kTitleColour);
        // The order of adding is what the child positions at the top rely on: gear, pressed gear,
        // title.
        if (!data.getTemporary()) {
            content->addChild(gear);
            content->addChild(pressedGear);
            gear->setVisible(false);
            pressedGear->setVisible(false);
        }
        content->addChild(title);
    }

    auto tab = std::make_shared<GUIChatChannelTab>();
    tab->init();
    tab->setContent(content);
    auto badge = GUIFrame::createAutoSized();
    badge->setLayout(GUIFrame::kLayoutHorizontal, 0);
    badge->setLayoutAlign(Gui::Units::kCentre);
    // Kept out of the tab's layout, so showing or hiding the badge does not move the content.
    badge->setLayoutIgnored(true);
    tab->addChild(badge);
    auto mark = GUISprite::create(kUnreadImage);
    badge->addChild(mark);
    auto count = GUILabel::create(std::string(), kUnreadFont, 0, 1, false);
    count->setColor(cocos2d::ccColor3B{255, 255, 255});
    count->setLayoutIgnored(true);
    badge->addChild(count);
    // The count is outside the badge's layout, so the mark alone sizes the badge. The mark must be
    // added first: a mark of 40 by 40 puts the count's centre at 20, 20.
    count->setPosition(badge->getWidth() / 2, badge->getHeight() / 2, Gui::Units::kCentre);
    badge->setPosition(m_tabWidth + 20, tab->getHeight() + 44, Gui::Units::kCentre);
    badge->setVisible(false);
    tab->setUnreadBadge(badge, count);

    tab->setData(data);
    tab->setSendChannel(defaultChatChannel(data));

    // The counter moves on for the add-tab tab too and never goes back. An add-tab tab made first
    // takes -1 and leaves 1 for the next tab.
    insertTab(tab, addTab ? kAddTabTag : m_nextTag, false, 0.f);
    ++m_nextTag;
    setRange(getFirstVisible(), getVisibleCount());
    return tab;
}

void GUIChannelTabPanel::removeChatTab(const std::shared_ptr<GUIChatChannelTab>& tab) {
    removeTab(tab);
    setRange(getFirstVisible(), getVisibleCount());
}

std::shared_ptr<GUIChatChannelTab> GUIChannelTabPanel::findTabById(const std::string& id) const {
    for (const auto& tab : getTabs())
        if (tab->getData().getId() == id) return tab;
    return nullptr;
}

void GUIChannelTabPanel::saveTabs() {
    core::Amf tabs(core::AmfKind::Array);
    // Walks the base list so that order is the true strip position. In a strip of A, the add-tab
    // tab and B, A is stored with 0 and B with 2.
    const auto& strip = GUITabPanel::getTabs();
    for (std::size_t order = 0; order < strip.size(); ++order) {
        auto tab = std::dynamic_pointer_cast<GUIChatChannelTab>(strip[order]);
        if (!tab || tab->getTag() == kAddTabTag || tab->getData().getTemporary()) continue;
        const ChatTabData& data = tab->getData();
        // setData leaves the visible title alone; a changed title reaches the label here.
        if (auto title = tab->getTitleLabel()) title->setText(data.getTitle());
        std::vector<core::Amf> sysOff;
        for (const std::string& name : data.getSysOff()) sysOff.emplace_back(name);
        core::Amf entry(core::AmfKind::Array);
        entry["id"] = data.getId();
        entry["title"] = data.getTitle();
        entry["mask"] = data.getMask();
        entry["sysOff"] = core::Amf(sysOff);
        entry["showUnread"] = data.getShowUnread();
        entry["order"] = static_cast<int>(order);
        // Entries are keyed by id, so two tabs with the same id would leave only the later one.
        // The table is built anew on each call, which is how a removed tab drops out.
        tabs[data.getId()] = entry;
    }
    World::getInstance()->getUserVO()->setChatTabs(tabs);
}

void GUIChannelTabPanel::updateDefaultChannels() {
    // A temporary tab gets a default channel once, in addChatTab, and keeps whatever was set
    // since.
    for (const auto& tab : getTabs())
        if (!tab->getData().getTemporary()) tab->setSendChannel(defaultChatChannel(tab->getData()));
}

void GUIChannelTabPanel::highlightTab(const std::shared_ptr<GUIChatChannelTab>& tab, bool pressed) {
    // Hiding first also clears the settings flag of each tab, so at most one stays set. An empty
    // tab argument just hides them all.
    for (const auto& each : getTabs()) each->hideGear();
    if (tab) tab->showGear(pressed);
}
