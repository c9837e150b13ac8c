/*
 * Runs the chat panel at the bottom of the main screen: channel tabs with their message lines on
 * the left, lists of players on the right, and an input row with a clock below. Child widgets
 * report presses to onWidgetEvent(), while the fight model and the event bus report to onEvent();
 * both pass the work on to the small methods around them. Children are placed by hand in layout(),
 * so a change of height or of the keyboard raise has to be followed by a call to it. A typed line
 * goes from the edit through sendMessage() and canSendMessage() to ScriptClient, and refusals come
 * back as local system lines posted on the bus. The player's global settings keep the panel
 * height, as a percentage, and the recipient lock.
 */
#include "modules/chat/GUIChatPanel.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <boost/any.hpp>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIPushButton.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/chat/ChatChannels.h"
#include "modules/chat/GUIChatSettingsFrame.h"
#include "modules/chat/GUIChatTimeLabel.h"
#include "modules/chat/GUIChatUserBox.h"
#include "modules/chat/GUISelectChatLanguageFrame.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "core/log/Logger.h"
#include "protocol/events/WorldEvents.h"
#include "user/ChatLines.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

// Width of the input holder, shared by all instances. createInputRow() overwrites it when the
// background has to be stretched, and the new value then stays for panels built later.
int GUIChatPanel::s_inputRowWidth = 665;

namespace chatpanel {

// "chatChannels" fields.
constexpr PropertyBag::Field kChannelChannel = 1;
constexpr PropertyBag::Field kChannelBit = 2;
// Appended to the icon prefix to form the file name: type 3 gives "chatChannelIcon3.png" for the
// plain icon and "chatChannelIcon3s.png" for the highlighted one.
constexpr PropertyBag::Field kChannelIconType = 4;
constexpr PropertyBag::Field kChannelHideInSettings = 6;
// setChatLanguage() changes the flag beside the input only while the current channel has this
// field set.
constexpr PropertyBag::Field kChannelLangDepend = 8;
// "msgTypes" and "smiles" fields.
constexpr PropertyBag::Field kMsgTypeCode = 0;
constexpr PropertyBag::Field kSmileId = 0;
constexpr PropertyBag::Field kSmileTitle = 1;
constexpr PropertyBag::Field kSmileCode = 2;
constexpr PropertyBag::Field kSmileOrder = 3;
// A smile with this field set is offered only to a player for whom its code is available.
constexpr PropertyBag::Field kSmilePersonal = 4;
// A smile without a picture path is left out of the chooser.
constexpr PropertyBag::Field kSmilePicture = 5;
// The gag record of the player.
constexpr PropertyBag::Field kGagPeriod = 0;
constexpr PropertyBag::Field kGagReason = 1;
// Compared with the server clock, not the device clock, to tell the player how long the silence
// still lasts.
constexpr PropertyBag::Field kGagTime = 3;
// The player's modes.
constexpr PropertyBag::Field kModeChatPersonal = 0;

constexpr const char* kPanelBackground = "static/data/gui/chatMainBg.png";
constexpr const char* kTabStripPrefix = "static/data/gui/chatTabsBackground_";
constexpr const char* kInputRowImage = "static/data/gui/chat/buttons/chatBgPanel2.png";
constexpr const char* kChannelIconPrefix = "static/data/gui/chat/channels/chatChannelIcon";
constexpr const char* kEditPrefix = "static/data/gui/tilesets/general/edit_fields/edit_chat_";
constexpr const char* kSettingsImage = "static/data/gui/chat/buttons/settingsButtonUnpressed.png";
constexpr const char* kMinimizeImage = "static/data/gui/chat/buttons/minimizeButtonBg.png";
constexpr const char* kMinimizeIconImage = "static/data/gui/chat/buttons/minimizeIcon_05.png";
constexpr const char* kSeparatorImage = "static/data/gui/separators/vertical_yellow.png";
constexpr const char* kPlusImage = "static/data/gui/userInfo/plus.png";
constexpr const char* kLargeFont = "static/data/font/large.fnt";
constexpr const char* kNormalFont = "static/data/font/normal.fnt";
constexpr const char* kTabIdPrefix = "chatTab#";
constexpr const char* kTeamTabId = "team";
// This is the key for localizeText(), not the text to search for: onOpen() translates it first and
// then removes the translation from the input.
constexpr const char* kNoticeText = "Есть сообщения адресованные вам!";
const cocos2d::ccColor3B kTabLabelColour{72, 45, 23};

// Null while no world exists. The helpers below turn that into a null player, a null main window
// or a zero, so their callers test the result instead of the world.
World* world() { return World::getInstance(); }
UserVO* player() { return world() ? world()->getUserVO() : nullptr; }
std::shared_ptr<MainGUI> mainGui() { return world() ? world()->getMainGUI() : nullptr; }
// Zero stands for "no main window yet". update() tests for it before it applies the upper height
// limit and before it divides by it.
int mainHeight() {
    const std::shared_ptr<MainGUI> gui = mainGui();
    return gui ? gui->getHeight() : 0;
}

// Zero without a world; getCurrentChannel() likewise uses zero for "no channel".
int channelOf(const std::string& name) { return world() ? world()->getEnumValue("chatChannel", name) : 0; }

int bitOf(const std::string& name) {
    const ChatChannel* record = world() ? world()->findChatChannel(name) : nullptr;
    return record ? record->m_fields.getInt(kChannelBit) : 0;
}

// True when every bit of `bit` is set in `mask`: bit 4 is inside mask 6, while 5 is not, since 5 &
// 6 leaves 4. A zero `bit` counts as inside any mask.
bool insideMask(int bit, int mask) { return (bit & mask) == bit; }

void post(int eventId, EventParams params = EventParams()) { Model::getInstance()->post(eventId, params); }

void closePopupTypes(std::list<Gui::PopupType> types) { Gui::closePopups(types); }

void log(const std::string& text) { Varnok::Log::Logger::getInstance()->write(2, "GUIChatPanel", text); }

/// "#RRGGBB"-free check of a global setting's member.
bool globalFlag(const char* key, bool absent) {
    // `absent` is returned both when there is no player and when the player's settings lack the
    // key, so a caller can't tell these two cases apart.
    const UserVO* user = player();
    if (!user) return absent;
    const core::Amf& settings = user->getGlobalSettings();
    return settings.hasKey(key) ? settings.get(key).toBool() : absent;
}

std::shared_ptr<GUIFrame> centredRow(int spacing) {
    auto frame = GUIFrame::createAutoSized();
    frame->setLayout(GUIFrame::kLayoutHorizontal, spacing);
    frame->setLayoutAlign(Gui::Units::kCentre);
    return frame;
}

/// Replaces every occurrence of `from` by `to`.
void replaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. `from` must not be empty, because an empty string is found at
    // each position and the loop would not end.
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace chatpanel


// ---- construction ------------------------------------------------------------------------------

GUIChatPanel::GUIChatPanel() : GUIChatPanel(0, 0) {}

// Builds the whole tree closed. The order matters: the users' area width is needed by the tab
// strips, layout() reads the heights of the strip and the input row, and the player lists need
// their holder and tab strip to be there already.
GUIChatPanel::GUIChatPanel(int width, int height) : GUIFrame(width, height) {
    setName("chat");
    setRaiseOnActivate(true);
    // The panel starts closed and hidden; loadSettings() and setFightMode() can run before its
    // first opening and only prepare what onOpen() then applies.
    clearFlags(kFlagOpen);
    setVisible(false);
    m_messageLineSpacing = S(30.f);
    m_usersAreaWidth = S(920.f);
    // Starting value for the height outside fights, until loadSettings() or a drag of the panel
    // replaces it.
    m_normalHeight = getHalfScreenHeight();

    auto stripTiles = Tileset::create(0, chatpanel::kTabStripPrefix, 8);
    m_tabStrip = GUIFrame::create(width, 0);
    if (stripTiles) {
        m_tabStrip->addDecoration(stripTiles);
        stripTiles->computeBorders();
        // The strip is exactly as high as its top and bottom border tiles together, which is why
        // computeBorders() has to come first.
        m_tabStrip->setHeight(stripTiles->getTopBorder() + stripTiles->getBottomBorder());
    }
    // Without its pictures the strip is as high as a tab.
    if (m_tabStrip->getHeight() <= 0) m_tabStrip->setHeight(S(60.f));
    m_tabStrip->setLayout(kLayoutHorizontal, 0);
    m_tabStrip->setLayoutAlign(kAlignRight | kAlignCenterY);
    m_tabStrip->setPadding(0, 0, m_usersAreaWidth, 0);

    const int paddings = getPaddingLeft() + getPaddingRight();
    // The 10 taken off here is the left offset at which layout() places these tabs. The lower
    // bound of zero covers the default constructor, which passes a width of 0.
    m_channelTabs = GUIChannelTabPanel::create(std::max(0, width - paddings - 10));
    m_channelTabs->setSidePaddings(0, m_usersAreaWidth);
    // A tab gets a fifth of the room left of the users' area, but at most S(300). With S taken as
    // one to one, a width of 1920 and no paddings give (1920 - 920 - 80) / 5 = 184. Narrow panels
    // end at zero instead of a negative width.
    m_channelTabs->setTabWidth(std::max(0, std::min(S(300.f), (width - paddings - m_usersAreaWidth - S(80.f)) / 5)));
    m_channelTabs->setTarget(this, 0);
    // With its scroll buttons: five lists' tabs are wider than the area, and the strip scrolls
    // rather than cutting the first one.
    m_usersTabs = GUITabPanel::createSmall(m_usersAreaWidth, true);
    m_usersTabs->setTarget(this, 0);

    // Adds the input row as a child too, so it has to run before the loop below that takes the
    // children out of automatic layout.
    createInputRow();

    m_messageFrame = GUIFrame::create();
    m_usersListHolder = GUIFrame::createAutoSized();
    m_usersListHolder->setLayout(kLayoutHorizontal, 0);
    m_usersArea = GUIFrame::createAutoSized();
    m_usersArea->setLayout(kLayoutHorizontal, 0);
    // The height comes from layout(), which gives this area the same height as the message list.
    m_usersArea->setAutoHeight(false);
    m_usersArea->addChild(m_usersListHolder);
    m_leftSeparator = GUISeparator::create(chatpanel::kSeparatorImage, 0, true);
    m_rightSeparator = GUISeparator::create(chatpanel::kSeparatorImage, 0, true);
    addChild(m_tabStrip, 1.f);
    addChild(m_channelTabs, 2.f);
    addChild(m_usersTabs, 2.f);
    addChild(m_messageFrame, 0.f);
    addChild(m_usersArea, 5.f);
    addChild(m_leftSeparator, 5.f);
    addChild(m_rightSeparator, 5.f);
    // From here on layout() alone places these children. The message list is added after this loop
    // and therefore sets the same flag for itself.
    for (const std::shared_ptr<GUIWidget>& child : getChildren()) child->setLayoutIgnored(true);
    if (auto background = Tileset::createSingle(0, chatpanel::kPanelBackground, 8)) addDecoration(background);

    // Has the same size and position as m_messageFrame but a higher order value, 4 against 0.
    m_messageList = GUIListPanel::create(false, false);
    m_messageList->setSpacing(0);
    if (auto background = Tileset::createSingle(0, chatpanel::kPanelBackground, 8)) m_messageList->addDecoration(background);
    m_messageList->setLayoutIgnored(true);
    addChild(m_messageList, 4.f);

    // Forced, so that the first placement happens whatever keyboard raise is stored at this point.
    layout(0, true);
    // Kind 0 is created first because it is the list the others fall back to when a selected list
    // is removed or the tabs are rebuilt.
    addUsersListTab(Utils::localizeText("Рядом"), 0, true);
    // Forced for the same reason as the layout: the stored hidden state may already equal the
    // current one, and the call would then add nothing.
    updateUserListTabs(true);

    // The fight events come from the fight model itself and not from the common bus; onEvent()
    // tells the two sources apart by the sender.
    FightModel::getInstance()->addListener(BusEvent::kFightAllyPresent, this);
    FightModel::getInstance()->addListener(BusEvent::kFightWinnerStored, this);
    Model* bus = Model::getInstance();
    for (int id : {BusEvent::kComplainReply, BusEvent::kChatGroupLeft, BusEvent::kClanWarStarted,
                   BusEvent::kClanWarFinished, BusEvent::kConnectionReset, BusEvent::kChatInputChanged})
        bus->addListener(id, this);
}

GUIChatPanel::~GUIChatPanel() {
    FightModel::getInstance()->removeListener(BusEvent::kFightAllyPresent, this);
    FightModel::getInstance()->removeListener(BusEvent::kFightWinnerStored, this);
    // Widgets are held by shared pointers and can outlive the panel, so their plain back pointers
    // to it are cleared here before it goes.
    for (const auto& entry : m_channelIconButtons) entry.second.first->setTarget(nullptr, 0);
    if (m_input) m_input->setTarget(nullptr, 0);
    if (m_channelTabs) m_channelTabs->setTarget(nullptr, 0);
    if (m_usersTabs) m_usersTabs->setTarget(nullptr, 0);
    if (m_settingsButton) m_settingsButton->setTarget(nullptr, 0);
}

// Builds the row from left to right: clock, input holder with channel icons and edit, settings
// button, minimize button. The holder takes what the others leave, so its width is set only after
// their sizes are known.
void GUIChatPanel::createInputRow() {
    const int width = getWidth();
    m_inputRowBackground = GUISprite::create(chatpanel::kInputRowImage);
    float stretch = 1.f;
    // Only a picture narrower than the panel is stretched: 1000 wide in a panel of 1500 gives a
    // scale of 1.5. A missing picture has width 0 and is skipped, which also avoids the division
    // by zero.
    if (m_inputRowBackground->getWidth() > 0 && m_inputRowBackground->getWidth() < width) {
        stretch = static_cast<float>(width) / static_cast<float>(m_inputRowBackground->getWidth());
        m_inputRowBackground->setScaleX(stretch);
    }
    m_inputRowBackground->setLayoutIgnored(true);
    m_inputRow = GUIFrame::create(width, std::max(m_inputRowBackground->getHeight(), S(72.f)));
    m_inputRow->addChild(m_inputRowBackground, -1.f);
    m_inputRowBackground->setPosition(0, 0, kAlignDefault);

    // The same S(136) is used for the separator at the end of this method, for the left separator
    // in layout() and in the holder width below. All four have to change together.
    auto clockColumn = GUIFrame::create(S(136.f), 0);
    clockColumn->setLayout(kLayoutHorizontal, S(10.f));
    clockColumn->setLayoutAlign(Gui::Units::kCentre);
    clockColumn->setAutoHeight(true);
    m_clockLabel = GUILabel::create(std::string(), chatpanel::kLargeFont, 0, 0, false);
    m_clockLabel->setColor(Gui::getNamedColor("standart"));
    clockColumn->addChild(m_clockLabel);

    m_inputHolder = GUIFrame::create();
    m_inputHolder->setLayout(kLayoutHorizontal, S(6.f));
    m_inputHolder->setLayoutAlign(Gui::Units::kCentre);
    m_inputHolder->setAutoHeight(true);
    m_channelIcons = chatpanel::centredRow(0);
    m_inputHolder->addChild(m_channelIcons);

    World* w = chatpanel::world();
    if (w) {
        // Each channel gets two frames, plain and highlighted, kept as a pair under the channel
        // number. Both start hidden.
        for (const auto& entry : w->getChatChannels()) {
            const PropertyBag& record = entry.second.m_fields;
            const std::string icon = chatpanel::kChannelIconPrefix + std::to_string(record.getInt(chatpanel::kChannelIconType));
            std::shared_ptr<GUIFrame> frames[2];
            for (int highlighted = 0; highlighted < 2; ++highlighted) {
                auto sprite = GUISprite::create(icon + (highlighted ? "s.png" : ".png"));
                // The frame, not the sprite, takes the press, so a 20 by 20 icon gets a touch area
                // of 50 by 60.
                auto frame = GUIFrame::create(static_cast<int>(sprite->getWidth() * 2.5f), sprite->getHeight() * 3);
                frame->setLayout(kLayoutHorizontal, 0);
                frame->setLayoutAlign(Gui::Units::kCentre);
                frame->addChild(sprite);
                frame->setVisible(false);
                m_channelIcons->addChild(frame);
                frames[highlighted] = frame;
            }
            const int channel = record.getInt(chatpanel::kChannelChannel);
            // Only the plain frame reacts to presses. The highlighted one gets no target, so
            // pressing it selects nothing.
            frames[0]->setIgnoreInput(false);
            frames[0]->setTarget(this, kChannelButtonId);
            // onWidgetEvent() reads the channel back from this tag; the button id alone is the
            // same for all the icons.
            frames[0]->setTag(channel);
            m_channelIconButtons[channel] = {frames[0], frames[1]};
        }
    }

    const RichTextStyle style(true, Gui::getNamedColor("standart"), "static/data/font/large_bold.fnt");
    m_input = GUIRichChatEdit::create(cocos2d::CCSize(scaleToScreen(840.f), scaleToScreen(72.f)), false, style);
    m_input->setTarget(this, 0);
    // canSendMessage() checks the same limit again on the final UTF-8 text, because sendMessage()
    // may lengthen the line after it was typed.
    m_input->setMaxLength(kMaxMessageBytes);
    if (auto edit = Tileset::create(0, chatpanel::kEditPrefix, 8)) m_input->setBackground(edit);
    m_input->setPlaceholder(utf8ToUtf16(Utils::localizeText("Введите сообщение")));
    m_input->addToolbar(this);
    // With a single language, or without a world, there is nothing to choose and the flag stays
    // hidden.
    m_input->setFlagVisible(w && w->getLangs().size() > 1);
    m_inputHolder->addChild(m_input);

    m_settingsButton = GUISpriteButton::create(chatpanel::kSettingsImage);
    m_settingsButton->setTarget(this, 0);
    auto settingsFrame = GUIFrame::create(m_settingsButton->getWidth(), m_settingsButton->getHeight());
    settingsFrame->addChild(m_settingsButton);

    m_minimizeHolder = GUIFrame::createAutoSized();
    m_minimizeHolder->setLayout(kLayoutHorizontal, 0);
    m_minimizeHolder->setPadding(0, S(4.f), 0, 0);
    auto minimizeInner = GUIFrame::createAutoSized();
    minimizeInner->setLayout(kLayoutHorizontal, 0);
    minimizeInner->setPadding(0, 0, 0, S(4.f));
    m_minimizeButton = GUISpriteButton::create(chatpanel::kMinimizeImage);
    // Uses an action instead of a target, so this press has no branch in onWidgetEvent().
    m_minimizeButton->setAction([this] { minimize(); });
    m_minimizeIcon = GUISprite::create(chatpanel::kMinimizeIconImage);
    m_minimizeIcon->setLayoutIgnored(true);
    minimizeInner->addChild(m_minimizeButton);
    minimizeInner->addChild(m_minimizeIcon);
    m_minimizeHolder->addChild(minimizeInner);
    // The icon is outside the automatic layout and is centred on the button by hand, which works
    // only once the button has its size and place.
    m_minimizeIcon->setPosition(m_minimizeButton->getX() + m_minimizeButton->getWidth() / 2,
                                m_minimizeButton->getY() + m_minimizeButton->getHeight() / 2, Gui::Units::kCentre);

    // The width is worked out anew only for a stretched row. With S taken as one to one, a width
    // of 2000, a settings button of 70 and a minimize holder of 80 leave 2000 - 136 - 70 - 24 - 80
    // = 1690. The minimize holder sizes itself, so it must be filled before this point.
    if (stretch != 1.f) {
        s_inputRowWidth = width - S(136.f) - settingsFrame->getWidth() - 4 * S(6.f) - m_minimizeHolder->getWidth();
    }
    // On a very narrow panel the subtraction above can go below zero.
    m_inputHolder->setWidth(std::max(0, s_inputRowWidth));

    auto row = GUIFrame::createAutoSized();
    row->setLayout(kLayoutHorizontal, S(6.f));
    row->setLayoutAlign(kAlignLeft | kAlignCenterY);
    row->addChild(clockColumn);
    row->addChild(m_inputHolder);
    row->addChild(settingsFrame);
    row->addChild(m_minimizeHolder);
    m_inputRow->addChild(row);
    row->setPosition(0, m_inputRow->getHeight() / 2, kAlignLeft | kAlignCenterY);
    auto separator = GUISeparator::create(chatpanel::kSeparatorImage, m_inputRow->getHeight(), true);
    separator->setLayoutIgnored(true);
    m_inputRow->addChild(separator);
    separator->setPosition(S(136.f), 0, kAlignCenterX | kAlignBottom);
    addChild(m_inputRow, 50.f);
}

// ---- layout and height ---------------------------------------------------------------------------

void GUIChatPanel::layout(int keyboardRaise, bool force) {
    // Only a changed keyboard raise counts as news here. Callers that changed the height, the
    // lists or the tabs must pass `force`, or the children keep their old places.
    if (!force && keyboardRaise == m_keyboardRaise) return;
    m_keyboardRaise = keyboardRaise;
    const int width = getWidth();
    const int height = getHeight();
    const int rowHeight = m_inputRow ? m_inputRow->getHeight() : 0;
    const int stripHeight = m_tabStrip ? m_tabStrip->getHeight() : 0;
    // The message lines give up the width of the users' area only while the users' tabs are open.
    const int contentWidth = m_usersTabs && m_usersTabs->isOpen() ? width - m_usersAreaWidth : width;
    // What remains between the input row and the tab strip. With S as one to one, a height of 900,
    // a row of 72 and a strip of 60 leave 900 - 172 = 728; a keyboard raise of 800 would make that
    // -72. The plain value is stored and its sign is tested below, while sizes use the value cut
    // at zero.
    const int contentHeight = height - (S(40.f) + rowHeight + stripHeight) - keyboardRaise;
    m_contentHeight = contentHeight;
    const int bottom = keyboardRaise + rowHeight;
    const int listHeight = std::max(0, contentHeight);
    if (m_messageList) {
        // The size has to be set before relayout(), which arranges the lines within it.
        m_messageList->setSize(std::max(0, contentWidth), listHeight);
        m_messageList->setPosition(2, bottom, kAlignDefault);
        m_messageList->relayout();
    }
    if (m_messageFrame) {
        m_messageFrame->setSize(std::max(0, contentWidth), listHeight);
        m_messageFrame->setPosition(2, bottom, kAlignDefault);
    }
    if (m_usersArea) {
        // With no room left the area is closed instead of being kept open at zero height.
        if (contentHeight > 0)
            m_usersArea->open();
        else
            m_usersArea->close();
        m_usersArea->setHeight(listHeight);
        m_usersArea->setPosition(width, bottom, kAlignRight | kAlignBottom);
    }
    // The holder lays out nothing of its own: each list covers it, the selected one shown.
    if (m_usersListHolder) {
        m_usersListHolder->setAutoWidth(false);
        m_usersListHolder->setAutoHeight(false);
        m_usersListHolder->setSize(m_usersAreaWidth, listHeight);
    }
    for (const auto& entry : m_usersLists) {
        // setUsersList() can store an empty pointer, so an entry in the map doesn't guarantee a
        // list.
        if (!entry.second) continue;
        entry.second->setInnerWidth(m_usersAreaWidth);
        entry.second->setSize(m_usersAreaWidth, listHeight);
        entry.second->setPosition(0, 0, kAlignDefault);
    }
    for (const auto& separator : {m_leftSeparator, m_rightSeparator}) {
        if (!separator) continue;
        // The separators run beside both the lists and the input row, hence the sum of the two
        // heights.
        separator->setLength(listHeight + rowHeight);
    }
    if (m_leftSeparator) m_leftSeparator->setPosition(S(136.f), keyboardRaise, kAlignCenterX | kAlignBottom);
    if (m_rightSeparator)
        m_rightSeparator->setPosition(width - m_usersAreaWidth, keyboardRaise, kAlignCenterX | kAlignBottom);
    if (m_tabStrip) {
        m_tabStrip->setWidth(width);
        // Aligned by its top edge at y = height, so the strip hangs from the upper edge and
        // follows it when the height changes. The two tab panels below do the same with a small
        // offset.
        m_tabStrip->setPosition(0, height, kAlignLeft | kAlignTop);
    }
    if (m_channelTabs) m_channelTabs->setPosition(10, height - S(4.f), kAlignLeft | kAlignTop);
    if (m_usersTabs) m_usersTabs->setPosition(width, height - S(4.f), kAlignRight | kAlignTop);
}

// Changes the height with the bottom edge held at zero and tells the rest of the interface how
// much of the screen the chat covers. It doesn't place the children; callers follow it with a
// forced layout().
void GUIChatPanel::setPanelHeight(int height) {
    if (height != getHeight()) {
        setHeight(height);
        setPosition(0, 0, kAlignDefault);
    }
    const int visible = isOpen() ? height : 0;
    // Closed counts as zero, and an unchanged value is not announced again. Setting a height on a
    // closed panel that last announced zero therefore sends nothing.
    if (visible != m_announcedHeight) {
        m_announcedHeight = visible;
        Model::getInstance()->dispatch(BusEvent::kBottomHudHeight, {{"height", visible}});
    }
}

// Only the tab strip starts a drag, so that touches on the message lines and player lists are not
// taken for one.
bool GUIChatPanel::canStartDragAt(const cocos2d::CCPoint& point) {
    return m_tabStrip && m_tabStrip->isPointInside(point);
}

void GUIChatPanel::update(float dt) {
    // Closed, the panel holds back its children's update, not the nearby players who came and went.
    for (const auto& entry : m_usersLists)
        if (entry.second) entry.second->applyPendingChanges();
    // A vertical drag moves the panel, and this turns the movement into a new height. With a
    // height of 500 and the panel dragged up by 40, the bottom is at 40 and the wanted height is
    // 540; the height is set and the bottom goes back to 0.
    if (isOpen() && hasFlags(kFlagDraggableY) && m_tabStrip) {
        int wanted = getBottom() + getHeight();
        // Two strip heights are kept free at both ends. With a strip of 60 on a screen of 1000 the
        // height stays between 120 and 880.
        const int t = 2 * m_tabStrip->getHeight();
        const int most = chatpanel::mainHeight() - t;
        if (wanted < t) {
            wanted = t;
            // The bottom is put back at once, since setPanelHeight() does so only when the height
            // changes, and a drag beyond the limit may leave it as it was.
            setPosition(0, 0, kAlignDefault);
        } else if (most > 0 && wanted > most) {
            wanted = most;
            setPosition(0, 0, kAlignDefault);
        }
        if (wanted != getHeight()) {
            m_normalHeight = wanted;
            setPanelHeight(wanted);
            layout(0, true);
            // Restarted at each change of height, so the settings are saved one second after the
            // drag comes to rest and not on each frame.
            m_heightSaveTimer = 1.f;
        }
        if (getBottom() != 0) setPosition(0, 0, kAlignDefault);
    }
    if (m_heightSaveTimer > 0.f) {
        m_heightSaveTimer -= dt;
        if (m_heightSaveTimer <= 0.f) {
            m_heightSaveTimer = 0.f;
            UserVO* user = chatpanel::player();
            const int screen = chatpanel::mainHeight();
            if (user && screen > 0) {
                // Stored as a whole percentage of the screen height so that it fits other screen
                // sizes. The division rounds down: 545 of 1000 is saved as 54 and comes back as
                // 540. Without a player or a main window nothing is saved, and the next change of
                // height starts the timer again.
                user->getGlobalSettings()["normalChatHeight"] = m_normalHeight * 100 / screen;
                user->saveGlobalSettings();
            }
        }
    }
    // A sliding window for the flood limit: each successful send ages here and drops out after
    // kFloodSeconds. sendMessage() counts what is left.
    for (float& age : m_recentSends) age += dt;
    m_recentSends.remove_if([](float age) { return age >= kFloodSeconds; });
    // The clock text is rebuilt about every two seconds, not on each frame.
    m_clockTimer -= dt;
    if (m_clockTimer < 0.f) {
        World* w = chatpanel::world();
        // The world's offset is added to the server time first and the sum is then split as UTC,
        // so the time zone of the device plays no part. With an offset of 10800 seconds, 21:30 UTC
        // is shown as 00:30.
        const std::time_t now =
            static_cast<std::time_t>(Utils::serverInt(getServerTime())) + (w ? w->getTimezoneOffset() : 0);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char text[16];
        std::snprintf(text, sizeof text, "%02i:%02i", utc.tm_hour, utc.tm_min);
        if (m_clockLabel) m_clockLabel->setText(text);
        m_clockTimer = 2.f;
    }
    GUIFrame::update(dt);
}

// ---- settings, fight, open and close --------------------------------------------------------------

void GUIChatPanel::loadSettings() {
    MainScreen::WindowCallRecorder::record("GUIChatPanel", "loadSettings");
    const UserVO* user = chatpanel::player();
    if (!user) return;
    const core::Amf& settings = user->getGlobalSettings();
    // A missing key means unlocked, the same default lockChat() uses.
    const bool lock = settings.hasKey("lockChat") && settings.get("lockChat").toBool();
    if (m_input && m_input->getLockButton()) m_input->getLockButton()->setSelected(lock);
    if (!settings.hasKey("normalChatHeight")) return;
    const int percent = settings.get("normalChatHeight").toInt();
    // Zero is treated like a missing value and leaves the current height alone.
    if (percent == 0) return;
    const int screen = chatpanel::mainHeight();
    const int t = 2 * (m_tabStrip ? m_tabStrip->getHeight() : 0);
    // Reverses the percentage saved in update() and applies the same limits. On a screen of 1000
    // with a strip of 60, 54 gives 540, while 95 gives 950 and is cut to 880.
    int h = percent * screen / 100;
    h = std::max(h, t);
    h = std::min(h, screen - t);
    m_normalHeight = h;
    // A closed panel only remembers the height; onOpen() applies it later.
    if (isOpen()) {
        setPanelHeight(h);
        layout(0, true);
    }
}

// In a fight the panel takes the third-screen height and can't be dragged; afterwards it returns
// to the player's own height and open state. m_normalHeight is left untouched by the fight, so it
// needs no restoring.
void GUIChatPanel::setFightMode(bool on) {
    m_fightMode = on;
    if (on) {
        // With dragging off, update() can't store a fight height as the normal one.
        setDraggableY(false);
        const int third = getThirdScreenHeight();
        // A value of zero or less means there is no room for the chat in this fight, and it is
        // closed.
        if (third > 0) {
            if (isOpen()) {
                setPanelHeight(third);
                layout(0, true);
            } else {
                openModule("chat", EventParams());
            }
        } else {
            closeModule("chat");
        }
        return;
    }
    setDraggableY(true);
    const UserVO* user = chatpanel::player();
    if (!user) return;
    // The stored chat state decides whether the panel is open after the fight; minimize() is what
    // sets it to false.
    if (user->getChatState()) {
        if (isOpen()) {
            setPanelHeight(m_normalHeight);
            layout(0, true);
        } else {
            openModule("chat", EventParams());
        }
    } else {
        closeModule("chat");
    }
}

void GUIChatPanel::onOpen() {
    GUIFrame::onOpen();
    // The notice about messages addressed to the player has done its work once the chat is open,
    // so it must not stay in the line being typed.
    removeFromInput(Utils::localizeText(chatpanel::kNoticeText));
    if (const std::shared_ptr<MainGUI> gui = chatpanel::mainGui())
        if (auto bottom = gui->getBottomPanel()) bottom->hideChatBadge();
    int height = m_normalHeight;
    const std::shared_ptr<MainGUI> gui = chatpanel::mainGui();
    // Opening during a fight takes the third-screen height. If that is zero, half the screen is
    // used so that the panel doesn't open with no height.
    if (gui && gui->isInFight()) {
        height = getThirdScreenHeight();
        if (height <= 0) height = getHalfScreenHeight();
    }
    setPanelHeight(height);
    layout(0, true);
    // An edit still attached to the keyboard from before would leave the keyboard up while the
    // layout above assumes no raise.
    if (m_input && m_input->isAttached()) m_input->detachWithIME();
    if (m_inputRow) m_inputRow->setPosition(0, 0, kAlignDefault);
    chatpanel::post(BusEvent::kWindowOpened, {{"module", getName()}, {"id", getTag()}});
    chatpanel::log(formatString("onOpen: %s", getName()));
    chatpanel::closePopupTypes({Gui::kPopupChatB, Gui::kPopupChatC, Gui::kPopupChatD});
}

void GUIChatPanel::onClose() {
    GUIFrame::onClose();
    if (m_input && m_input->isAttached()) m_input->detachWithIME();
    chatpanel::post(BusEvent::kWindowClosed, {{"module", getName()}, {"id", getTag()}});
    chatpanel::log(formatString("onClose: %s", getName()));
    chatpanel::closePopupTypes({Gui::kPopupChatB, Gui::kPopupChatC, Gui::kPopupChatD});
    // setPanelHeight() isn't called on closing, so the zero height is announced here. Resetting
    // the stored value also makes the next opening announce its height again, even if it is the
    // same as before.
    if (m_announcedHeight != 0) {
        m_announcedHeight = 0;
        chatpanel::post(BusEvent::kBottomHudHeight, {{"height", 0}});
    }
}

// During a fight the button shrinks the panel to the third-screen height and keeps the stored
// state. Otherwise it closes the panel and stores the closed state, so setFightMode(false) won't
// open it again.
void GUIChatPanel::minimize() {
    const std::shared_ptr<MainGUI> gui = chatpanel::mainGui();
    const int third = getThirdScreenHeight();
    if (gui && gui->isInFight() && third > 0) {
        setPanelHeight(third);
        layout(0, true);
        return;
    }
    closeModule(getName());
    if (UserVO* user = chatpanel::player()) user->setChatState(false);
}

// ---- bus -------------------------------------------------------------------------------------------

void GUIChatPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The sender is tested along with the id, so a fight id arriving from another source does
    // nothing here, and neither does a bus id from the fight model.
    const bool fromFight = sender == FightModel::getInstance();
    if (fromFight && eventId == BusEvent::kFightAllyPresent) {
        ensureTeamTab(true);
    } else if (fromFight && eventId == BusEvent::kFightWinnerStored) {
        if (auto tab = m_channelTabs->findTabById(chatpanel::kTeamTabId)) removeTab(tab);
    } else if (!fromFight) {
        switch (eventId) {
            case BusEvent::kClanWarStarted:
            case BusEvent::kClanWarFinished:
                updateWarTab();
                break;
            case BusEvent::kComplainReply:
                onComplaintReply(params);
                break;
            case BusEvent::kConnectionReset:
                Gui::closePopups(Gui::kPopupChatA);
                break;
            case BusEvent::kChatInputChanged:
                parseRecipientPrefix();
                break;
            case BusEvent::kChatGroupLeft:
                // The event carries a flag under one of three names: true asks for that group's
                // tab, false takes it away. Only the first name found is handled, so an event
                // should carry one group.
                for (const char* name : {"clan", "raid", "party"}) {
                    auto it = params.find(name);
                    if (it == params.end()) continue;
                    // The pointer form of any_cast yields null for a value of another type, where
                    // the reference form would throw.
                    if (const bool* show = boost::any_cast<bool>(&it->second)) setGroupTab(name, *show);
                    break;
                }
                break;
            default:
                break;
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIChatPanel::onComplaintReply(const EventParams& params) {
    auto it = params.find("seq");
    const int* seq = it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
    // Only the reply to the latest complaint counts. Zero means that none is awaited, so a reply
    // numbered 0 is ignored as well.
    if (!seq || *seq != m_complaintSeq || m_complaintSeq == 0) return;
    const int channel = getCurrentChannel();
    if (channel > 0)
        postSystemLine(formatString(Utils::localizeText("Жалоба на сообщение %s отправлена."), m_complaintNick),
                       channel, false);
    // Cleared even when no line could be posted, so a repeated reply with the same number has no
    // effect.
    m_complaintSeq = 0;
}

// Makes a message on the client and posts it as an ordinary chat message event, so the notice
// takes the same route as received lines. Nothing is sent to the server.
void GUIChatPanel::postSystemLine(const std::string& text, int channel, bool warning) {
    auto line = std::make_shared<ChatMessage>();
    line->setMsg(text);
    line->setMsgTime(getServerTime());
    line->setSystem("SYSTEM");
    line->setChannel(channel);
    line->setWarning(warning);
    chatpanel::post(BusEvent::kChatMessage, {{"chatMessage", line}});
}

// ---- the lists of players ------------------------------------------------------------------------

void GUIChatPanel::setUsersList(int tabId, std::shared_ptr<GUIChatUsersList> list) {
    // Replaces only the map entry. It adds no tab and doesn't put the list into the holder, as
    // addUsersListTab() does.
    m_usersLists[tabId] = std::move(list);
}

std::shared_ptr<GUIChatUsersList> GUIChatPanel::findUsersList(int tabId) const {
    auto it = m_usersLists.find(tabId);
    return it == m_usersLists.end() ? nullptr : it->second;
}

// The kind serves as the key of the map, as the id of the tab and as the kind of the list, which
// is how a pressed tab leads straight to its list. An existing list is returned unchanged, and
// `select` is then ignored.
std::shared_ptr<GUIChatUsersList> GUIChatPanel::addUsersListTab(const std::string& title, int kind, bool select) {
    if (auto found = findUsersList(kind)) return found;
    auto list = GUIChatUsersList::create(kind);
    list->setInnerWidth(m_usersAreaWidth);
    m_usersLists[kind] = list;
    if (m_usersListHolder) {
        // Hidden until showUsersList() picks it, because the lists lie over one another in the
        // holder.
        list->setVisible(false);
        list->setLayoutIgnored(true);
        m_usersListHolder->addChild(list);
    }
    // The group lists start from the user model's members; the group tabs follow bus 383 of the
    // model's own events, so nothing is announced here.
    if (const UserVO* user = chatpanel::player()) {
        if (kind == 1) list->reloadUsers(user->getFriends());
        if (kind == 2) list->reloadUsers(user->getHeroRaid().getMembers());
        if (kind == 3) list->reloadUsers(user->getParty().getMembers());
    }
    if (m_usersTabs) {
        auto label = GUILabel::create(title, chatpanel::kNormalFont, 0, 0, false);
        label->setColor(chatpanel::kTabLabelColour);
        // The strip lays its tabs over one another by 40. The tab's own left padding keeps the
        // caption clear of the tab before; the row's right padding keeps it clear of the tab
        // after, which lies on top of this one's right end while selected.
        auto caption = chatpanel::centredRow(0);
        caption->setPadding(0, 0, S(44.f), 0);
        caption->addChild(label);
        m_usersTabs->addTab(caption, kind, false, 0.f);
        if (select) {
            m_usersTabs->selectTab(kind, false);
            showUsersList(kind);
        }
        m_usersTabs->updateLayout();
    }
    // The clan list also announces itself on the bus; onEvent() receives that and shows the clan's
    // message tab. removeUsersListTab() sends the matching false.
    if (kind == 4) {
        chatpanel::post(BusEvent::kChatGroupLeft, {{"clan", true}});
        list->loadFilters();
        list->showAreaAllies(0);
    }
    return list;
}

// Does nothing for a kind that isn't there, so callers need not check first. The tab, the widget
// and the map entry go together.
void GUIChatPanel::removeUsersListTab(int kind) {
    auto it = m_usersLists.find(kind);
    if (it == m_usersLists.end()) return;
    bool wasSelected = false;
    if (m_usersTabs) {
        if (auto tab = m_usersTabs->getTab(kind)) {
            // Has to be asked before the tab is removed, since the strip's selection can't be
            // compared with it afterwards.
            wasSelected = tab == m_usersTabs->getSelectedTab();
            m_usersTabs->removeTab(tab);
        }
    }
    if (it->second && m_usersListHolder) m_usersListHolder->removeChild(it->second);
    m_usersLists.erase(it);
    Gui::closePopups(Gui::kPopupUserMenu);
    // If the shown list has gone, kind 0 takes its place; otherwise m_shownUsersListKind would
    // name a list that no longer exists.
    if (wasSelected && m_usersTabs) {
        m_usersTabs->selectTab(0, false);
        showUsersList(0);
    }
    if (kind == 4) chatpanel::post(BusEvent::kChatGroupLeft, {{"clan", false}});
    if (m_usersTabs) m_usersTabs->updateLayout();
}

void GUIChatPanel::showUsersList(int kind) {
    // An unknown kind keeps the list shown so far, so the area doesn't go blank.
    if (m_usersLists.count(kind)) m_shownUsersListKind = kind;
    for (const auto& [listKind, list] : m_usersLists)
        if (list) list->setVisible(listKind == m_shownUsersListKind);
    // The button opens the filter popup of the shown list, and kind 9 is shown without it.
    if (m_settingsButton) m_settingsButton->setVisible(kind != 9);
}

void GUIChatPanel::updateUserListTabs(bool force) {
    MainScreen::WindowCallRecorder::record("GUIChatPanel", "updateUserListTabs", force ? "true" : "false");
    const UserVO* user = chatpanel::player();
    const bool hidden = user && user->isInterfaceHiddenForBg();
    // Repeated calls are cheap: unless forced, only a change of the hidden state rebuilds the
    // tabs.
    if (!force && hidden == m_userListsHidden) return;
    m_userListsHidden = hidden;
    if (hidden) {
        // Kind 0 isn't in this set and stays as the list to show while the others are hidden.
        for (int kind : {1, 2, 3}) removeUsersListTab(kind);
        return;
    }
    addUsersListTab(Utils::localizeText("Друзья"), 1, false);
    addUsersListTab(Utils::localizeText("Рейд"), 2, false);
    addUsersListTab(Utils::localizeText("Группа"), 3, false);
    if (m_usersTabs) m_usersTabs->selectTab(0, false);
    showUsersList(0);
}

void GUIChatPanel::updateClanUsersTab() {
    MainScreen::WindowCallRecorder::record("GUIChatPanel", "updateClanUsersTab");
    const UserVO* user = chatpanel::player();
    if (!user) return;
    // Both branches can be repeated at will: removing a missing tab and adding a present one
    // change nothing.
    if (!user->hasClan() || user->isInterfaceHiddenForBg())
        removeUsersListTab(4);
    else
        addClanUsersTab(false);
}

void GUIChatPanel::addClanUsersTab(bool select) { addUsersListTab(Utils::localizeText("Клан"), 4, select); }

void GUIChatPanel::updateWarTab() {
    MainScreen::WindowCallRecorder::record("GUIChatPanel", "updateWarTab");
    const UserVO* user = chatpanel::player();
    const ClanVO* clan = user ? user->getClan() : nullptr;
    const bool atWar = clan && (clan->isClanInWar() != 0 || clan->isAllyInWar());
    // `user` needs no test of its own in the second condition: atWar can be true only if a clan
    // was found, and that takes a player.
    if (!atWar || user->isInterfaceHiddenForBg()) {
        removeUsersListTab(9);
    } else if (!m_usersLists.count(9)) {
        addUsersListTab(Utils::localizeText("Война"), 9, false);
    }
}

void GUIChatPanel::applyPersonalMode() {
    MainScreen::WindowCallRecorder::record("GUIChatPanel", "applyPersonalMode");
    const UserVO* user = chatpanel::player();
    if (user && m_input && m_input->getOnlyMyMessagesButton())
        m_input->getOnlyMyMessagesButton()->setSelected(user->getMode().getBool(chatpanel::kModeChatPersonal));
}

// ---- the input line ----------------------------------------------------------------------------

int GUIChatPanel::getKeyboardHeight() const { return 0; }

// Lays the panel out for the keyboard and then clears a waiting notice from the line, so that the
// player's text isn't mixed with it.
void GUIChatPanel::onInputActivated() {
    m_inputActive = true;
    layout(getKeyboardHeight(), true);
    if (!m_pendingNotice.empty()) removeFromInput(m_pendingNotice);
    m_pendingNotice.clear();
    chatpanel::post(BusEvent::kChatInputFocused);
}

void GUIChatPanel::onInputDeactivated() {
    m_inputActive = false;
    layout(0, true);
    chatpanel::post(BusEvent::kChatInputReleased);
}

// Not forced, so a keyboard report without a new raise moves nothing. The popups are closed in
// either case, since they are placed relative to widgets that may move.
void GUIChatPanel::onKeyboardChanged() {
    chatpanel::closePopupTypes({Gui::kPopupChatB, Gui::kPopupChatC, Gui::kPopupChatD, Gui::kPopupUserMenu});
    layout(getKeyboardHeight(), false);
}

void GUIChatPanel::focusInput() {
    if (m_input && !m_input->isAttached()) m_input->attachWithIME();
}

void GUIChatPanel::removeFromInput(const std::string& text) {
    // An empty text is refused because find() would report it at position 0.
    if (!m_input || text.empty()) return;
    std::string current = m_input->getText();
    // Only the first occurrence is taken out; the text around it stays as typed.
    const std::size_t at = current.find(text);
    if (at == std::string::npos) return;
    current.erase(at, text.size());
    m_input->setText(current);
}

// Turns a typed prefix into a recipient box: "#" makes it private, "@" public. "@Nick hello" ends
// the name at the space, adds Nick and leaves "hello". A name with spaces goes in parentheses:
// "#(Two Words) hi" adds "Two Words" and leaves " hi".
void GUIChatPanel::parseRecipientPrefix() {
    if (!m_input) return;
    const std::u16string text = m_input->getWideText();
    if (text.size() < 2 || (text[0] != u'#' && text[0] != u'@')) return;
    std::u16string name;
    bool inParentheses = false;
    std::size_t terminator = std::u16string::npos;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'(') {
            // An opening parenthesis is accepted only directly after the mark. "@Ni(ck " or a
            // second one leaves the line as typed.
            if (!name.empty() || inParentheses) return;
            inParentheses = true;
        } else if (inParentheses ? c == u')' : c <= 32) {
            terminator = i;
            break;
        } else {
            name += c;
        }
    }
    // Without a terminator the name is still being typed, so nothing changes yet. An empty name,
    // as in "@ text", isn't a recipient either.
    if (terminator == std::u16string::npos || name.empty()) return;
    const int kind = text[0] == u'#' ? 1 : 0;
    // Drops the prefix together with the one character that ended the name.
    m_input->setWideText(text.substr(terminator + 1));
    const std::string nick = utf16ToUtf8(name);
    // Someone already addressed gets the new kind in place of a second box.
    for (const auto& widget : m_input->getRecipients())
        if (auto box = std::dynamic_pointer_cast<GUIChatUserBox>(widget))
            if (box->getNick() == nick) {
                box->setKind(kind);
                return;
            }
    m_input->addRecipient(GUIChatUserBox::create(m_input, nick, kind), true);
}

bool GUIChatPanel::lockChat() const { return chatpanel::globalFlag("lockChat", false); }

void GUIChatPanel::clearInputAfterSend() {
    if (!m_input) return;
    m_input->setText(std::string());
    // With the lock on, the recipients stay for the next line and only the text is cleared.
    if (!lockChat()) m_input->clearRecipients();
}

void GUIChatPanel::insertText(const std::string& text) {
    MainScreen::WindowCallRecorder::record("GUIChatPanel", "insertText", text);
    if (!m_input) return;
    // The edit is attached before the insertion, so the text goes into an active edit and the
    // player can type on.
    if (!m_input->isAttached()) m_input->attachWithIME();
    m_input->insertText(text.data(), static_cast<int>(text.size()));
}

std::set<std::string> GUIChatPanel::getAddressees() const {
    std::set<std::string> nicks;
    if (m_input)
        for (const auto& widget : m_input->getRecipients())
            if (auto box = std::dynamic_pointer_cast<GUIChatUserBox>(widget)) nicks.insert(box->getNick());
    return nicks;
}

// One box of kind 1 is enough to make the line private, the same rule sendMessage() uses to choose
// the channel.
bool GUIChatPanel::isPrivateAddress() const {
    if (m_input)
        for (const auto& widget : m_input->getRecipients())
            if (auto box = std::dynamic_pointer_cast<GUIChatUserBox>(widget))
                if (box->getKind() == 1) return true;
    return false;
}

void GUIChatPanel::addAddressee(const std::string& nick) {
    // These checks come before the recording, so only calls that add someone are recorded.
    if (nick.empty() || !m_input || getAddressees().count(nick)) return;
    MainScreen::WindowCallRecorder::record("GUIChatPanel", "addAddressee", nick);
    int kind = 0;
    // The new box takes the kind of the last one present, so adding a name to a private line keeps
    // it private. With no boxes it is public.
    for (const auto& widget : m_input->getRecipients())
        if (auto box = std::dynamic_pointer_cast<GUIChatUserBox>(widget)) kind = box->getKind();
    m_input->addRecipient(GUIChatUserBox::create(m_input, nick, kind), true);
}

void GUIChatPanel::setAddressees(const std::set<std::string>& nicks, bool isPrivate) {
    // An empty set leaves the present recipients alone; it doesn't clear them.
    if (nicks.empty() || !m_input) return;
    std::string args;
    // The recorded argument is the names, each with a comma, then the flag: a and b in private
    // give "a,b,true".
    for (const std::string& nick : nicks) args += nick + ",";
    MainScreen::WindowCallRecorder::record("GUIChatPanel", "setAddressees",
                                           args + (isPrivate ? "true" : "false"));
    m_input->clearRecipients();
    for (const std::string& nick : nicks)
        if (!nick.empty()) m_input->addRecipient(GUIChatUserBox::create(m_input, nick, isPrivate ? 1 : 0), true);
}

void GUIChatPanel::addPrivateAddressee(const std::string& nick) {
    // Recorded only for a new name, but the call below runs either way and makes the boxes already
    // present private too.
    if (!nick.empty() && !getAddressees().count(nick))
        MainScreen::WindowCallRecorder::record("GUIChatPanel", "addPrivateAddressee", nick);
    addRecipientWithKind(nick, 1);
}

// Gives the kind to all the boxes and not just the named one, so a line is never left half private
// and half public by this call.
void GUIChatPanel::addRecipientWithKind(const std::string& nick, int kind) {
    if (nick.empty() || !m_input) return;
    bool found = false;
    for (const auto& widget : m_input->getRecipients())
        if (auto box = std::dynamic_pointer_cast<GUIChatUserBox>(widget)) {
            box->setKind(kind);
            if (box->getNick() == nick) found = true;
        }
    if (!found) m_input->addRecipient(GUIChatUserBox::create(m_input, nick, kind), true);
}

// ---- sending -------------------------------------------------------------------------------------

std::shared_ptr<GUIChatChannelTab> GUIChatPanel::currentChatTab() const {
    // Null when nothing is selected or when the selected tab is of another type; callers have to
    // test for it.
    return m_channelTabs ? std::dynamic_pointer_cast<GUIChatChannelTab>(m_channelTabs->getSelectedTab()) : nullptr;
}

int GUIChatPanel::getCurrentChannel() const {
    auto tab = currentChatTab();
    // Zero means no chat tab is selected, or the selected one has no fixed send channel.
    return tab ? tab->getSendChannel() : 0;
}

// Chooses the channel, cleans the text, checks it and sends it. The edit is cleared only after a
// successful send or when nothing remains to be sent, so a refused line can be corrected and tried
// again.
void GUIChatPanel::sendMessage() {
    const std::shared_ptr<GUIChatChannelTab> tab = currentChatTab();
    if (!tab || !m_input) return;
    // The default is the area channel. The tab's own send channel comes before it, and a temporary
    // tab without one uses the fight team.
    int channel = chatpanel::channelOf("area");
    if (tab->getSendChannel() != 0)
        channel = tab->getSendChannel();
    else if (tab->getData().getTemporary())
        channel = chatpanel::channelOf("fightTeam");
    std::vector<std::string> recipients;
    for (const auto& widget : m_input->getRecipients())
        if (auto box = std::dynamic_pointer_cast<GUIChatUserBox>(widget)) {
            // One private recipient overrides the channel of the tab for the whole line.
            if (box->getKind() == 1) channel = chatpanel::channelOf("user");
            recipients.push_back(box->getNick());
        }
    std::u16string text = m_input->getWideText();
    const UserVO* user = chatpanel::player();
    // Players who aren't admins lose leading asterisks: "**hi" is sent as "hi", and "***" becomes
    // empty and is dropped without a notice.
    if (!user || !user->isAdmin()) {
        const std::size_t first = text.find_first_not_of(u'*');
        text.erase(0, first == std::u16string::npos ? text.size() : first);
    }
    if (text.empty()) {
        clearInputAfterSend();
        return;
    }
    // Neighbouring brace elements are brought to one form: "{a}{b}" , "{a},{b}" and "{a} {b}" all
    // become "{a}, {b}". The result contains none of the three patterns, so a later pass doesn't
    // touch what an earlier one wrote. This comes before the size check, so the added characters
    // count.
    chatpanel::replaceAll(text, u"}{", u"}, {");
    chatpanel::replaceAll(text, u"},{", u"}, {");
    chatpanel::replaceAll(text, u"} {", u"}, {");
    const std::string utf8 = utf16ToUtf8(text);
    if (!canSendMessage(utf8, channel)) return;
    const std::string language = chatpanel::world() ? chatpanel::world()->getEnumName("langs", m_chatLanguage) : std::string();
    // Counts the sends of the last kFloodSeconds that update() hasn't dropped yet. The test comes
    // before sending, so a refused line doesn't extend the wait.
    if (static_cast<int>(m_recentSends.size()) >= kFloodSends) {
        showFloodNotice(channel);
        return;
    }
    // A command the sender refused (its alert is shown) keeps the typed line for another try.
    if (ScriptClient::sendChatMessage(utf8, recipients, channel, language) == -1) return;
    m_recentSends.push_back(0.f);
    clearInputAfterSend();
}

// Checks size, invisibility and gag in that order and stops at the first refusal, which is
// explained by a system line in the target channel.
bool GUIChatPanel::canSendMessage(const std::string& text, int channel) {
    // Measured in bytes, not letters: a Cyrillic letter takes two in UTF-8, so such a line reaches
    // the limit at about half as many letters as a Latin one.
    if (text.size() > static_cast<std::size_t>(kMaxMessageBytes)) {
        postSystemLine(Utils::localizeText("Превышен размер сообщения."), channel, false);
        return false;
    }
    const UserVO* user = chatpanel::player();
    // Without a player only the size can be checked; the remaining rules depend on the player's
    // state.
    if (!user) return true;
    // These channels reach chosen people only, so an invisible player may still use them. Any
    // other channel counts as public.
    const bool closedChannel = channel == chatpanel::channelOf("user") || channel == chatpanel::channelOf("clan") ||
                               channel == chatpanel::channelOf("raid") || channel == chatpanel::channelOf("party");
    if (user->isInvisible() && !closedChannel) {
        postSystemLine(
            Utils::localizeText("Нельзя отправлять публичные сообщения находясь под действием заклятия морока."),
            channel, true);
        return false;
    }
    const PropertyBag& gag = user->getGag();
    // A non-zero period means that the gag is in force. The clan channel stays open despite it.
    if (gag.getInt(chatpanel::kGagPeriod) != 0 && channel != chatpanel::channelOf("clan")) {
        const int left = Utils::secondsUntil(gag.getDouble(chatpanel::kGagTime), getServerTime());
        std::string notice = formatString(
            Utils::localizeText("На Вас наложено Заклинание тишины. Вы не можете писать в чат еще %s"),
            Utils::formatDuration(left, false, 2));
        const std::string& reason = gag.getString(chatpanel::kGagReason);
        if (!reason.empty()) notice += " " + Utils::localizeText("Причина") + ": " + reason;
        postSystemLine(notice, channel, false);
        return false;
    }
    return true;
}

void GUIChatPanel::showFloodNotice(int channel) {
    postSystemLine(Utils::localizeText("Вы пытаетесь отправлять сообщения слишком часто."), channel, false);
}

void GUIChatPanel::setChatLanguage(int language) {
    // Stored even if the flag doesn't change, because sendMessage() passes this language along
    // with each line.
    m_chatLanguage = language;
    const int channel = getCurrentChannel();
    const ChatChannel* record = channel != 0 && chatpanel::world() ? chatpanel::world()->findChatChannel(chatpanel::world()->getEnumName("chatChannel", channel)) : nullptr;
    if (record && record->m_fields.getBool(chatpanel::kChannelLangDepend) && m_input)
        showLanguageFlag(language);
}

void GUIChatPanel::showLanguageFlag(int language) {
    if (m_input)
        m_input->setLanguageFlag(chatpanel::world() ? chatpanel::world()->getEnumName("langs", language)
                                                    : std::string());
}

// ---- UI events -----------------------------------------------------------------------------------

void GUIChatPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // For the tab events the y of the point carries the id of the pressed tab and not a
    // coordinate.
    const int tabPressed = point.y;
    if (m_input && sender == m_input.get()) {
        if (code == GUIRichTextEdit::kUiEditingStarted) return onInputActivated();
        if (code == 338) return onKeyboardChanged();
        if (code == GUIRichTextEdit::kUiEditingEnded) return onInputDeactivated();
        if (code == GUIRichTextEdit::kUiSubmitted) return sendMessage();
    }
    if (m_channelTabs && sender == m_channelTabs.get() && code == GUITabPanel::kUiTabSelected) {
        // The settings popup belongs to the tab that was selected before, so it is closed before
        // the switch.
        Model::getInstance()->dispatch(BusEvent::kClosePopups, {{"type", Gui::kPopupChatA}});
        auto tab = std::dynamic_pointer_cast<GUIChatChannelTab>(m_channelTabs->getTab(tabPressed));
        if (!tab) return;
        // The plus tab holds no messages; selecting it is the request for a new tab.
        if (tab->getTag() == kPlusTabTag)
            createNewTab();
        else
            showTab(tab);
        return;
    }
    // The tab id is the list's kind, as given in addUsersListTab(), so it can be passed on
    // directly.
    if (m_usersTabs && sender == m_usersTabs.get() && code == GUITabPanel::kUiTabSelected) return showUsersList(tabPressed);
    if (m_channelTabs && sender == m_channelTabs.get() && code == GUITabPanel::kUiSelectedTabPressed) {
        // While the player is typing, a second press on the selected tab is ignored and opens no
        // settings.
        if (m_inputActive) return;
        auto tab = std::dynamic_pointer_cast<GUIChatChannelTab>(m_channelTabs->getTab(tabPressed));
        if (!tab) return;
        // Pressing the selected tab again switches its settings popup on and off, and the
        // highlight goes with it.
        if (tab->isSettingsShown()) {
            Gui::closePopups(Gui::kPopupChatA);
            m_channelTabs->highlightTab(tab, false);
        } else {
            m_channelTabs->highlightTab(tab, true);
            tab->openSettings(0, canDeleteTab(tab->getData().getId()) ? 0 : 1);
        }
        return;
    }
    // From here on only clicks matter; the editing and tab codes were handled above.
    if (code != kUiClicked) return;
    if (eventId == kChannelButtonId && sender) {
        auto tab = currentChatTab();
        // A tab whose mask yields no channels has nothing to choose from, so the press is dropped.
        if (tab && !getTabChannels(tab->getData().getMask()).empty()) {
            // The sender's tag is the channel number set in createInputRow(). applyTabChannels()
            // has to follow, as it works from the channel just stored.
            tab->setSendChannel(sender->getTag());
            applyTabChannels(tab);
        }
        return;
    }
    if (m_settingsButton && sender == m_settingsButton.get()) return showUsersFilterPopup();
    switch (eventId) {
        case GUIRichChatEdit::kClearButtonId:
            if (auto tab = currentChatTab()) tab->clearMessages();
            return;
        case GUIRichChatEdit::kOnlyMyMessagesButtonId:
            if (m_input && m_input->getOnlyMyMessagesButton()) {
                auto button = m_input->getOnlyMyMessagesButton();
                // The button switches at once and its new state is then sent as 1 or 0.
                // applyPersonalMode() later sets it from the mode stored with the player.
                button->setSelected(!button->isSelected());
                ScriptClient::setMode("chatPersonal", button->isSelected() ? 1 : 0);
            }
            return;
        case GUIRichChatEdit::kSmilesButtonId:
            return showSmilesPopup();
        case kSmileCellId:
            if (sender) onSmileClicked(sender->getTag());
            return;
        case GUIRichChatEdit::kLockButtonId:
            if (m_input && m_input->getLockButton()) {
                auto button = m_input->getLockButton();
                button->setSelected(!button->isSelected());
                if (UserVO* user = chatpanel::player()) {
                    // Saved with the player's settings right away, so that loadSettings() can
                    // restore the lock.
                    user->getGlobalSettings()["lockChat"].setBool(button->isSelected());
                    user->saveGlobalSettings();
                }
            }
            return;
        case GUIRichChatEdit::kFlagFrameId:
            return showLanguagePopup();
        case kTimeLabelId:
            if (auto* label = dynamic_cast<GUIChatTimeLabel*>(sender))
                if (const std::shared_ptr<MainGUI> gui = chatpanel::mainGui()) gui->showChatMessage(label->getMessage());
            return;
        default:
            return;
    }
}

void GUIChatPanel::onSmileClicked(int smileId) {
    const Smile* smile = chatpanel::world() ? chatpanel::world()->findSmileById(smileId) : nullptr;
    if (!smile || !m_input) return;
    // A smile goes into the line as its text code, at the place where typed text would go.
    const std::string& code = smile->m_fields.getString(chatpanel::kSmileCode);
    if (!m_input->isAttached()) m_input->attachWithIME();
    m_input->insertText(code.data(), static_cast<int>(code.size()));
}

void GUIChatPanel::showLanguagePopup() {
    const UserVO* user = chatpanel::player();
    const std::shared_ptr<MainGUI> gui = chatpanel::mainGui();
    if (!user || !gui || !m_input) return;
    // The languages are bits, and the current one is masked out: 7 without 2 leaves 5, so there is
    // something to offer, while 2 without 2 leaves nothing and no popup opens.
    if (Utils::splitBits(user->getChatLangs() & ~m_chatLanguage).empty()) return;
    PopupRequest request(Gui::kPopupChatC, GUISelectChatLanguageFrame::create(), m_input->getFlagFrame());
    request.preferredSides = {3};
    request.releaseTextInput = true;
    gui->showPopup(request);
}

void GUIChatPanel::showSmilesPopup() {
    const std::shared_ptr<MainGUI> gui = chatpanel::mainGui();
    std::shared_ptr<GUIFrame> content = createSmilesFrame();
    if (!gui || !content || !m_input) return;
    auto button = m_input->getSmilesButton();
    PopupRequest request(Gui::kPopupChatD, content, button);
    request.preferredSides = {3};
    // A weak pointer, because the popup's closing action may run after the input row and its
    // button have gone.
    const std::weak_ptr<GUIPushButton> weak = button;
    request.onCloseAction = [weak] {
        if (auto b = weak.lock()) b->setSelected(false);
    };
    const bool shown = gui->showPopup(request);
    // The button looks pressed only if the popup was really shown; the closing action above
    // releases it again.
    if (button) button->setSelected(shown);
}

void GUIChatPanel::showUsersFilterPopup() {
    const std::shared_ptr<MainGUI> gui = chatpanel::mainGui();
    // The popup edits the filters of the list on view, so it depends on m_shownUsersListKind being
    // up to date.
    auto list = findUsersList(m_shownUsersListKind);
    if (!gui || !list) return;
    PopupRequest request(Gui::kPopupChatB, GUIChatSettingsFrame::create(list), m_settingsButton);
    request.preferredSides = {3};
    request.releaseTextInput = true;
    // The number pad belongs to this popup's fields and is closed with it, so it doesn't stay
    // behind alone.
    request.onCloseAction = [] { closeModule("numpad"); };
    if (auto numpad = std::dynamic_pointer_cast<GUIFrame>(gui->findChildByName("numpad", false, false)))
        request.extraHitWidgets.push_back(numpad);
    gui->showPopup(request);
}

// Returns null when there is no world or no smile to offer, so that showSmilesPopup() opens
// nothing instead of an empty frame.
std::shared_ptr<GUIFrame> GUIChatPanel::createSmilesFrame() {
    World* w = chatpanel::world();
    const UserVO* user = chatpanel::player();
    if (!w) return nullptr;
    std::vector<const Smile*> offered;
    for (const auto& entry : w->getSmiles()) {
        const PropertyBag& smile = entry.second.m_fields;
        if (smile.getString(chatpanel::kSmilePicture).empty()) continue;
        if (smile.getBool(chatpanel::kSmilePersonal) && !(user && user->isSmileAvailable(smile.getString(chatpanel::kSmileCode)))) continue;
        offered.push_back(&entry.second);
    }
    if (offered.empty()) return nullptr;
    // The stable sort keeps smiles with the same order value in the sequence in which the world
    // lists them.
    std::stable_sort(offered.begin(), offered.end(), [](const Smile* a, const Smile* b) {
        return a->m_fields.getInt(chatpanel::kSmileOrder) < b->m_fields.getInt(chatpanel::kSmileOrder);
    });
    auto chooser = GUIFrame::createAutoSized();
    chooser->setLayout(kLayoutVertical, S(20.f));
    chooser->setLayoutAlign(Gui::Units::kCentre);
    chooser->setPadding(S(30.f), S(30.f), S(30.f), S(30.f));
    if (auto decoration = Tileset::create(0, "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_", 8))
        chooser->addDecoration(decoration);
    chooser->setTarget(chooser.get(), 0);
    std::shared_ptr<GUIFrame> row;
    int rows = 0;
    for (std::size_t i = 0; i < offered.size(); ++i) {
        const PropertyBag& smile = offered[i]->m_fields;
        // A new row starts at 0, 10, 20 and so on: 23 smiles make rows of 10, 10 and 3. The first
        // pass always enters here, so `row` is set before it is used.
        if (i % 10 == 0) {
            row = chatpanel::centredRow(S(40.f));
            chooser->addChild(row, 0.f, rows++);
        }
        auto cell = GUIFrame::create(S(42.f), S(42.f));
        cell->setLayout(kLayoutHorizontal, 0);
        cell->setLayoutAlign(Gui::Units::kCentre);
        auto picture = GUILazySprite::create(smile.getString(chatpanel::kSmilePicture), 0.f);
        picture->setTarget(this, kSmileCellId);
        // onSmileClicked() finds the smile again by this id.
        picture->setTag(smile.getInt(chatpanel::kSmileId));
        picture->setAltText("<b>" + smile.getString(chatpanel::kSmileTitle) + "</b>\n" + smile.getString(chatpanel::kSmileCode), false);
        cell->addChild(picture);
        row->addChild(cell);
    }
    chooser->updateLayout();
    return chooser;
}

// ---- the message lines ------------------------------------------------------------------------

void GUIChatPanel::addMessageLine(const std::shared_ptr<ChatMessage>& message, bool dropOldest) {
    MainScreen::WindowCallRecorder::record(
        "GUIChatPanel", "addMessageLine",
        (message ? message->getMsg() : std::string()) + (dropOldest ? ",true" : ",false"));
    if (!m_messageList || !message) return;
    std::set<std::string> nicks;
    bool isPrivate = false;
    // Fills `nicks` and `isPrivate` as well as returning the text, so both can be used only after
    // this call.
    std::string text = formatChatMessageLine(message, nicks, isPrivate);
    // The names are put in front as a markup element: two public names a and b give "{users a,b}"
    // before the text, with each name passed through markupNick(). A message without names gets no
    // element.
    if (!nicks.empty()) {
        std::string element = isPrivate ? "{privateusers " : "{users ";
        bool first = true;
        for (const std::string& nick : nicks) {
            if (!first) element += ",";
            element += RichText::markupNick(nick);
            first = false;
        }
        text = element + "}" + text;
    }
    const int listWidth = m_messageList->getWidth();
    auto line = GUIFrame::create();
    const int timeWidth = S(112.f);
    auto time = std::make_shared<GUIChatTimeLabel>(message, timeWidth);
    time->init();
    time->setIgnoreInput(false);
    // A press on the time opens the message window: onWidgetEvent() takes the message back from
    // the label.
    time->setTarget(this, kTimeLabelId);
    line->addChild(time);
    // The text gets what the time column, the gap and a margin leave. With S as one to one, a list
    // of 1000 gives 1000 - 112 - 30 - 120 = 738. At least 1 is passed when the list is too narrow.
    auto view = GUICustomRichTextView::create(static_cast<float>(std::max(1, listWidth - timeWidth - m_messageLineSpacing - S(120.f))), 0.f);
    RichTextStyle style(false, Gui::getNamedColor("standart"), chatpanel::kLargeFont);
    style.m_smilesAllowed = true;
    view->pushStyle(style);
    view->setText(text);
    line->addChild(view);
    line->setWidth(listWidth);
    line->setAutoHeight(true);
    line->setLayoutAlign(0x14);
    line->setLayout(kLayoutHorizontal, m_messageLineSpacing);
    m_messageList->addItem(line);
    // The new line goes in before the item at the last index is taken out, so the number of lines
    // stays as it was.
    if (dropOldest && m_messageList->getItemCount() > 0)
        m_messageList->removeItem(m_messageList->getItemAt(m_messageList->getItemCount() - 1), true);
}

void GUIChatPanel::clearMessageLines() {
    MainScreen::WindowCallRecorder::record("GUIChatPanel", "clearMessageLines");
    if (m_messageList) m_messageList->clear();
}
