/*
 * Edits a copy of one chat tab's settings: its channels, system message types, unread notice and
 * title. Clicks on the boxes change only that copy, and saving compares it with a snapshot taken
 * at construction before writing it to the tab and storing the tabs. The tab is held weakly and
 * must still be in the chat panel's strip for a save or a removal to take effect. Construction
 * adds the parts from the bottom up and then fixes their common width, which is known only when
 * they are all in place.
 */
#include "modules/chat/GUITabSettingsPanel.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/ChatChannels.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "world/World.h"

using Gui::Units::S;

namespace tabsettings {

// The channel and message type numbers index two different kinds of record, which is why they
// overlap.
constexpr PropertyBag::Field kChannelTitle = 0;
constexpr PropertyBag::Field kChannelChannel = 1;
constexpr PropertyBag::Field kChannelBit = 2;
constexpr PropertyBag::Field kChannelTextColor = 3;
constexpr PropertyBag::Field kChannelIconType = 4;
constexpr PropertyBag::Field kChannelHideInSettings = 6;
constexpr PropertyBag::Field kMsgTypeCode = 0;
constexpr PropertyBag::Field kMsgTypeTitle = 1;
constexpr PropertyBag::Field kMsgTypeOrder = 2;
constexpr PropertyBag::Field kMsgTypeImportant = 3;

constexpr const char* kPanelPrefix = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";
constexpr const char* kChannelIconPrefix = "static/data/gui/chat/channels/chatChannelIcon";
constexpr const char* kSeparatorImage = "static/data/gui/separators/horizontal_yellow.png";

/// Offered in the panel: the check passes, not the private channel, not hidden in settings.
bool isOffered(const ChatChannel& record, int privateChannel) {
    return isChatChannelAvailable(record) && record.m_fields.getInt(kChannelChannel) != privateChannel &&
           !record.m_fields.getBool(kChannelHideInSettings);
}

bool contains(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

/// A column of boxes, stacked upward from the first one added.
std::shared_ptr<GUIFrame> boxColumn() {
    auto column = GUIFrame::createAutoSized();
    column->setLayout(GUIFrame::kLayoutVertical, 0);
    column->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    return column;
}

/// The list shows every box at once: the column's width by the boxes' count times the last one's
/// height.
void sizeList(GUIListPanel& list, const GUIFrame& column,
              const std::vector<std::shared_ptr<Gui::Default::CheckBox>>& boxes) {
    // Takes the last box's height for all of them, so the boxes need equal heights: four boxes of
    // 40 give 160. An empty list gets height 0 and back() is not called.
    const int height = boxes.empty() ? 0 : static_cast<int>(boxes.size()) * boxes.back()->getHeight();
    list.setSize(column.getWidth(), height);
}

// Decides whether a save writes anything. A tab field that the panel edits but this comparison
// lacks would be lost on saving when it is the only change.
bool sameRecord(const ChatTabData& a, const ChatTabData& b) {
    return a.getId() == b.getId() && a.getTitle() == b.getTitle() && a.getMask() == b.getMask() &&
           a.getSysOff() == b.getSysOff() && a.getSysOn() == b.getSysOn() &&
           a.getTemporary() == b.getTemporary() && a.getShowUnread() == b.getShowUnread();
}

std::shared_ptr<GUIChatPanel> chatPanel() {
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    return gui ? gui->getChatPanel() : nullptr;
}

/// The edited tab while it is still a tab of the chat panel's strip: the popup keeps its anchor,
/// so a removed tab may outlive its removal.
std::shared_ptr<GUIChatChannelTab> liveTab(const std::weak_ptr<GUIChatChannelTab>& weak) {
    // Finds the tab by identity, not by id. A non-null result also means that there is a chat
    // panel, which is why callers use chatPanel() right after it without a check.
    std::shared_ptr<GUIChatChannelTab> tab = weak.lock();
    const std::shared_ptr<GUIChatPanel> panel = chatPanel();
    if (!tab || !panel || !panel->getChannelTabPanelWidget()) return nullptr;
    for (const auto& each : panel->getChannelTabPanelWidget()->getTabs())
        if (each == tab) return tab;
    return nullptr;
}

}  // namespace tabsettings


GUITabSettingsPanel::GUITabSettingsPanel(const std::shared_ptr<GUIChatChannelTab>& tab, int /*flag*/,
                                         bool noDelete)
    : m_tab(tab) {
    setLayout(kLayoutVertical, S(10.f));
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setAutoWidth(true);
    setAutoHeight(true);
    setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    if (auto decoration = Tileset::create(0, tabsettings::kPanelPrefix, 8)) addDecoration(decoration);
    // The panel, its buttons, the unread box and the name field share id 0, so the click handler
    // tells them apart by the sender.
    setTarget(this, 0);

    // The private channel is in every tab; its bit alone is no change.
    if (tab) m_tabData = tab->getData();
    World* world = World::getInstance();
    if (const ChatChannel* own = world->findChatChannel("user"))
        m_tabData.setMask(m_tabData.getMask() | own->m_fields.getInt(tabsettings::kChannelBit));
    // Taken after the private channel's bit was added, so both copies hold it: a mask of 5 with a
    // bit of 8 gives 13 in both, and an untouched tab compares equal.
    m_initialTabData = m_tabData;

    m_buttonRow = GUIFrame::createAutoSized();
    m_buttonRow->setLayout(kLayoutHorizontal, S(20.f));
    m_buttonRow->setLayoutAlign(Gui::Units::kCentre);
    m_saveButton = Gui::Default::createLightGreenTextButton(localizeCopy("Сохранить"));
    m_cancelButton = Gui::Default::createLightYellowTextButton(localizeCopy("Отменить"));
    // Stays null when deleting is not allowed; the loop below and the click handler both check for
    // that.
    if (!noDelete) m_deleteButton = Gui::Default::createLightYellowTextButton(localizeCopy("Удалить"));
    for (const auto& button : {m_saveButton, m_cancelButton, m_deleteButton}) {
        if (!button) continue;
        button->setTarget(this, 0);
        m_buttonRow->addChild(button);
    }

    m_unreadCheckBox = Gui::Default::createYellowCheckBox(localizeCopy("Уведомления о непрочитанных сообщениях"));
    m_unreadCheckBox->setTarget(this, 0);
    m_unreadCheckBox->setAutoWidth(true);
    m_unreadCheckBox->setChecked(m_tabData.getShowUnread());

    addChild(m_buttonRow);
    addChild(m_unreadCheckBox);
    addChannelBoxes();
    // The width is provisional, as wider boxes may follow; finishLayout sets the final length.
    m_separator = GUISeparator::create(tabsettings::kSeparatorImage, getInnerWidth(), false);
    addChild(m_separator);
    addMsgTypeBoxes();
    addNameRow();
    finishLayout();
}

GUITabSettingsPanel::~GUITabSettingsPanel() = default;

std::shared_ptr<GUITabSettingsPanel> GUITabSettingsPanel::create(const std::shared_ptr<GUIChatChannelTab>& tab,
                                                                 int flag, bool noDelete) {
    auto panel = std::make_shared<GUITabSettingsPanel>(tab, flag, noDelete);
    panel->init();
    // The record joins id, flag and noDelete with commas: a tab "a" with flag 0 and no delete
    // button gives "a,0,1". Without a tab the id part is empty.
    MainScreen::WindowCallRecorder::record("GUITabSettingsPanel", "create",
                                           (tab ? tab->getData().getId() : std::string()) + "," +
                                               std::to_string(flag) + "," + std::to_string(noDelete ? 1 : 0));
    return panel;
}

std::shared_ptr<Gui::Default::CheckBox> GUITabSettingsPanel::createChannelCheckBox(const ChatChannel& record) {
    const PropertyBag& fields = record.m_fields;
    // The icon type picks a pair of pictures: type 3 gives chatChannelIcon3.png and
    // chatChannelIcon3s.png.
    const std::string icon = tabsettings::kChannelIconPrefix + std::to_string(fields.getInt(tabsettings::kChannelIconType));
    const cocos2d::ccColor3B colour = Utils::colorFromInt(Utils::parseColor(fields.getString(tabsettings::kChannelTextColor)));
    return Gui::Default::createCaptionCheckBox(
        Gui::Default::getLightYellowShadowButtonTileset(), Gui::Default::getLightYellowPressedButtonTileset(),
        std::string(), icon + ".png", icon + "s.png", std::nullopt, S(20.f), S(0.f), S(20.f), S(0.f), S(10.f),
        localizeCopy(fields.getString(tabsettings::kChannelTitle)), "static/data/font/normal.fnt", colour, nullptr);
}

void GUITabSettingsPanel::addChannelBoxes() {
    World* world = World::getInstance();
    const int privateChannel = world->getEnumValue("chatChannel", "user");
    m_channelColumn = tabsettings::boxColumn();
    const auto& channels = world->getChatChannels();
    const std::uint32_t mask = m_tabData.m_channelMask;
    // Walked backwards because the column stacks upward, so the first channel of the map ends up
    // on top.
    for (auto it = channels.rbegin(); it != channels.rend(); ++it) {
        const ChatChannel& record = it->second;
        if (!tabsettings::isOffered(record, privateChannel)) continue;
        const int bit = record.m_fields.getInt(tabsettings::kChannelBit);
        auto box = createChannelCheckBox(record);
        box->setAutoWidth(true);
        // Checked only when the mask holds the channel's whole bit value: 4 is found in 6 but not
        // in 3.
        box->setChecked((static_cast<std::uint32_t>(bit) & mask) == static_cast<std::uint32_t>(bit));
        box->setTarget(this, kChannelBoxId);
        // The click handler takes the bit from the tag to change the mask, so the tag must hold
        // the bit itself and not an index.
        box->setTag(bit);
        m_channelColumn->addChild(box);
        m_channelBoxes.push_back(box);
    }
    m_channelList = GUIListPanel::create(false, false);
    tabsettings::sizeList(*m_channelList, *m_channelColumn, m_channelBoxes);
    addChild(m_channelList);
}

void GUITabSettingsPanel::addMsgTypeBoxes() {
    World* world = World::getInstance();
    std::vector<const MsgType*> types;
    for (const auto& entry : world->getMsgTypes()) types.push_back(&entry.second);
    // Sorted by falling order value, since the column stacks upward and the lowest value then
    // comes out on top. Types with equal values keep their sequence from the world's list.
    std::stable_sort(types.begin(), types.end(), [](const MsgType* a, const MsgType* b) {
        return a->m_fields.getDouble(tabsettings::kMsgTypeOrder) > b->m_fields.getDouble(tabsettings::kMsgTypeOrder);
    });
    m_msgTypeColumn = tabsettings::boxColumn();
    const std::vector<std::string>& sysOff = m_tabData.getSysOff();
    const std::vector<std::string>& include = m_tabData.getSysOn();
    int tag = 0;
    for (const MsgType* type : types) {
        const std::string& code = type->m_fields.getString(tabsettings::kMsgTypeCode);
        // Important types and the log get no box, so they can't be switched here.
        if (type->m_fields.getBool(tabsettings::kMsgTypeImportant) || code == "log") continue;
        auto box = Gui::Default::createYellowCheckBox(localizeCopy(type->m_fields.getString(tabsettings::kMsgTypeTitle)));
        box->setAutoWidth(true);
        // A non-empty sysOn list decides alone: its codes are checked and the others are not. With
        // an empty one, a type is checked unless sysOff names it.
        box->setChecked(include.empty() ? !tabsettings::contains(sysOff, code) : tabsettings::contains(include, code));
        box->setTarget(this, kMsgTypeBoxId);
        // Tags are integers while types are known by text codes, so the map made here leads a
        // click back to its code. Tags start at 1 and skip no number, as types without a box are
        // passed over earlier.
        box->setTag(++tag);
        m_msgTypeCodes[tag] = code;
        m_msgTypeColumn->addChild(box);
        m_msgTypeBoxes.push_back(box);
    }
    m_msgTypeList = GUIListPanel::create(false, false);
    tabsettings::sizeList(*m_msgTypeList, *m_msgTypeColumn, m_msgTypeBoxes);
    addChild(m_msgTypeList);
}

void GUITabSettingsPanel::addNameRow() {
    auto row = GUIFrame::createAutoSized();
    row->setLayout(kLayoutVertical, S(10.f));
    row->setLayoutAlign(kAlignLeft | kAlignCenterY);
    RichTextStyle style;
    style.setFont("static/data/font/large.fnt");
    style.m_color = cocos2d::ccColor3B{0x33, 0x33, 0x33};
    m_nameEdit = GUIRichTextEdit::create(
        cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(S(56.f))), true, style, true);
    if (auto background = Tileset::createHorizontal(1, "static/data/gui/chat/chatInputLeft.png",
                                                    "static/data/gui/chat/chatInputBody.png",
                                                    "static/data/gui/chat/chatInputRight.png", 8))
        m_nameEdit->setBackground(background);
    m_nameEdit->setTarget(this, 0);
    // Shows the translated title, so save() has to compare the typed text with the translation and
    // not with the stored title.
    m_nameEdit->setText(localizeCopy(m_initialTabData.getTitle()));
    auto label = GUILabel::create(localizeCopy("Название вкладки"), "static/data/font/large_bold.fnt", 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    row->addChild(m_nameEdit);
    row->addChild(label);
    addChild(row);
}

void GUITabSettingsPanel::finishLayout() {
    // Read while the boxes and the button row still size themselves, so it reflects the widest
    // part. Once they are set to this width, the separator, button row and boxes line up.
    const int inner = getInnerWidth();
    m_separator->setLength(inner);
    m_buttonRow->setAutoWidth(false);
    m_buttonRow->setWidth(inner);
    for (const auto* boxes : {&m_channelBoxes, &m_msgTypeBoxes})
        for (const auto& box : *boxes) {
            box->setAutoWidth(false);
            box->setWidth(inner);
        }
    // The columns have their final width only now, so the lists are sized again, and the columns
    // are put into them afterwards.
    tabsettings::sizeList(*m_channelList, *m_channelColumn, m_channelBoxes);
    m_channelList->addItem(m_channelColumn);
    tabsettings::sizeList(*m_msgTypeList, *m_msgTypeColumn, m_msgTypeBoxes);
    m_msgTypeList->addItem(m_msgTypeColumn);
    updateLayout();
}

void GUITabSettingsPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender) return;
    auto* box = dynamic_cast<Gui::Default::CheckBox*>(sender);
    if (eventId == kChannelBoxId && box) {
        // The panel is the box's target, so the box doesn't get the click by itself; it is handed
        // on here to flip the check mark. isChecked() must be read after this call.
        box->onWidgetEvent(box, eventId, code, point);
        const auto bit = static_cast<std::uint32_t>(box->getTag());
        // Sets or clears just this channel's bit: unchecking 4 in a mask of 6 leaves 2.
        m_tabData.m_channelMask = box->isChecked() ? (m_tabData.m_channelMask | bit) : (m_tabData.m_channelMask & ~bit);
        return;
    }
    if (eventId == kMsgTypeBoxId && box) {
        // Works on a copy of the list, which goes back through the setter once it is changed.
        std::vector<std::string> sysOff = m_tabData.getSysOff();
        box->onWidgetEvent(box, eventId, code, point);
        const auto found = m_msgTypeCodes.find(box->getTag());
        if (found == m_msgTypeCodes.end()) return;
        // The list names the types that are switched off, so checking removes the code, in all its
        // copies, and unchecking appends it.
        if (box->isChecked())
            sysOff.erase(std::remove(sysOff.begin(), sysOff.end(), found->second), sysOff.end());
        else
            sysOff.push_back(found->second);
        m_tabData.setSysOff(sysOff);
        return;
    }
    if (sender == m_unreadCheckBox.get()) {
        m_unreadCheckBox->onWidgetEvent(m_unreadCheckBox.get(), eventId, code, point);
        m_tabData.setShowUnread(m_unreadCheckBox->isChecked());
        return;
    }
    if (sender == m_saveButton.get()) return save();
    // Closing is enough to cancel, because the edits live only in the panel's copy.
    if (sender == m_cancelButton.get()) return Gui::closePopups(Gui::kPopupChatA);
    if (m_deleteButton && sender == m_deleteButton.get()) {
        // A tab already gone from the strip is not removed a second time.
        if (const std::shared_ptr<GUIChatChannelTab> tab = tabsettings::liveTab(m_tab)) tabsettings::chatPanel()->removeTab(tab);
    }
}

void GUITabSettingsPanel::save() {
    const std::string typed = utf16ToUtf8(m_nameEdit->getWideText());
    // Typing the shown (translated) title again keeps the stored one.
    if (typed != localizeCopy(m_initialTabData.getTitle())) m_tabData.setTitle(typed);
    // Without a change neither the tab nor the stored tabs are touched. If the tab has left the
    // strip, the edits are dropped.
    if (!tabsettings::sameRecord(m_tabData, m_initialTabData)) {
        if (const std::shared_ptr<GUIChatChannelTab> tab = tabsettings::liveTab(m_tab)) {
            tab->setData(m_tabData);
            // The send channel is worked out from the new data, as the edited mask may no longer
            // hold the old one. Saving the tabs comes last so that it follows both changes.
            tab->setSendChannel(defaultChatChannel(m_tabData));
            tabsettings::chatPanel()->saveTabs();
        }
    }
    // The popup closes in every case, saved or not.
    Gui::closePopups(Gui::kPopupChatA);
}
