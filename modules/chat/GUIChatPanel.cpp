#include "modules/chat/GUIChatPanel.h"

#include "base/PlatformFiles.h"
#include "core/utils/Hooks.h"
#include "engine/platform/Platform.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "modules/main_screen/WindowCallLog.h"
#include "protocol/events/WorldEvents.h"

namespace {

constexpr int kInputMaxLength = 200;

std::shared_ptr<GUIRichChatEdit> createInput() {
    const RichTextStyle style(true, Gui::getNamedColor("standart"), "static/data/font/large_bold.fnt");
    // Enter sends the message and the line stays in editing.
    return GUIRichChatEdit::create(cocos2d::CCSize(scaleToScreen(840.f), scaleToScreen(72.f)), false, style);
}

}  // namespace

GUIChatPanel::GUIChatPanel() : m_tabPanel(GUIChannelTabPanel::create(0)), m_input(createInput()) {
    addChild(m_tabPanel);
    m_input->setTarget(this, 0);
    m_input->setMaxLength(kInputMaxLength);
    m_input->setPlaceholder(utf8ToUtf16(Utils::localizeText("Введите сообщение")));
}

GUIChatPanel::~GUIChatPanel() = default;

void GUIChatPanel::setUsersList(int tabId, std::shared_ptr<GUIChatUsersList> list) {
    m_usersLists[tabId] = std::move(list);
}

std::shared_ptr<GUIChatUsersList> GUIChatPanel::findUsersList(int tabId) const {
    auto it = m_usersLists.find(tabId);
    return it == m_usersLists.end() ? nullptr : it->second;
}

int GUIChatPanel::getCurrentChannel() const {
    auto tab = std::dynamic_pointer_cast<GUIChatChannelTab>(m_tabPanel->getSelectedTab());
    return tab ? tab->getSendChannel() : 0;
}

void GUIChatPanel::addMessageLine(const std::shared_ptr<ChatMessage>& message, bool dropOldest) {
    MainScreen::WindowCallLog::record("GUIChatPanel", "addMessageLine",
                                      (message ? message->getMsg() : std::string()) + (dropOldest ? ",true" : ",false"));
}

void GUIChatPanel::clearMessageLines() {
    MainScreen::WindowCallLog::record("GUIChatPanel", "clearMessageLines");
}

void GUIChatPanel::updateUserListTabs(bool force) {
    MainScreen::WindowCallLog::record("GUIChatPanel", "updateUserListTabs", force ? "true" : "false");
}

void GUIChatPanel::updateClanUsersTab() {
    MainScreen::WindowCallLog::record("GUIChatPanel", "updateClanUsersTab");
}

void GUIChatPanel::updateWarTab() {
    MainScreen::WindowCallLog::record("GUIChatPanel", "updateWarTab");
}

void GUIChatPanel::updateServiceButtons() {
    MainScreen::WindowCallLog::record("GUIChatPanel", "updateServiceButtons");
}

void GUIChatPanel::applyPersonalMode() {
    MainScreen::WindowCallLog::record("GUIChatPanel", "applyPersonalMode");
}

void GUIChatPanel::insertText(const std::string& text) {
    MainScreen::WindowCallLog::record("GUIChatPanel", "insertText", text);
    if (!m_input->isAttached()) m_input->attachWithIME();
    m_input->insertText(text.data(), static_cast<int>(text.size()));
}

void GUIChatPanel::addAddressee(const std::string& nick) {
    if (nick.empty() || m_addressees.count(nick) != 0) return;
    m_addressees.insert(nick);
    MainScreen::WindowCallLog::record("GUIChatPanel", "addAddressee", nick);
}

void GUIChatPanel::setAddressees(const std::set<std::string>& nicks, bool isPrivate) {
    if (nicks.empty()) return;
    m_addressees = nicks;
    m_privateAddress = isPrivate;
    std::string args;
    for (const std::string& nick : nicks) args += nick + ",";
    MainScreen::WindowCallLog::record("GUIChatPanel", "setAddressees", args + (isPrivate ? "true" : "false"));
}

void GUIChatPanel::addPrivateAddressee(const std::string& nick) {
    if (nick.empty() || m_addressees.count(nick) != 0) return;
    m_addressees.insert(nick);
    m_privateAddress = true;
    MainScreen::WindowCallLog::record("GUIChatPanel", "addPrivateAddressee", nick);
}

void GUIChatPanel::loadSettings() {
    MainScreen::WindowCallLog::record("GUIChatPanel", "loadSettings");
}

void GUIChatPanel::loadTabs() {
    MainScreen::WindowCallLog::record("GUIChatPanel", "loadTabs");
}

void GUIChatPanel::addTradeAndPartySearchTabs() {
    MainScreen::WindowCallLog::record("GUIChatPanel", "addTradeAndPartySearchTabs");
}
