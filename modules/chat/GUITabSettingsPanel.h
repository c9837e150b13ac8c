#pragma once
// The settings popup of one chat tab: its name, the channels it shows, the system lines it
// hides and whether it counts unread messages. It edits a private copy of the tab's record;
// "Сохранить" writes the copy back into the tab (when it changed) and has the chat panel store
// the tabs, "Отменить" drops it, "Удалить" hands the tab to the panel's tab removal. The tab is
// held weakly. Closes itself with bus 374 {"type": 10}. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/AchievementToItemRecords.h"
#include "gui/CheckBox.h"
#include "gui/GUIFrame.h"
#include "modules/chat/ChatTabData.h"

class GUIChatChannelTab;
class GUIListPanel;
class GUIRichTextEdit;
class GUISeparator;

class GUITabSettingsPanel : public GUIFrame {
public:
    /// The target ids of the channel and the message-type boxes.
    static constexpr int kChannelBoxId = 1111111;
    static constexpr int kMsgTypeBoxId = 2222222;

    /// flag is passed through and not used; noDelete leaves "Удалить" out.
    GUITabSettingsPanel(const std::shared_ptr<GUIChatChannelTab>& tab, int flag, bool noDelete);
    ~GUITabSettingsPanel() override;

    static std::shared_ptr<GUITabSettingsPanel> create(const std::shared_ptr<GUIChatChannelTab>& tab, int flag,
                                                       bool noDelete);

    /// Clicks (310) of the panel's own widgets; everything else is ignored.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The box of one "chatChannels" record: the channel's icon pair as the box, its title in its
    /// "textColor" as the caption, the light-yellow faces.
    static std::shared_ptr<Gui::Default::CheckBox> createChannelCheckBox(const ChatChannel& record);

    std::shared_ptr<GUIChatChannelTab> getTab() const { return m_tab.lock(); }
    const std::shared_ptr<GUIWidget>& getSaveButton() const { return m_saveButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }
    const std::shared_ptr<GUIWidget>& getDeleteButton() const { return m_deleteButton; }
    const std::shared_ptr<Gui::Default::CheckBox>& getUnreadCheckBox() const { return m_unreadCheckBox; }
    const std::shared_ptr<GUIRichTextEdit>& getNameEdit() const { return m_nameEdit; }
    const ChatTabData& getTabData() const { return m_tabData; }
    const ChatTabData& getInitialTabData() const { return m_initialTabData; }
    const std::map<int, std::string>& getMsgTypeCodes() const { return m_msgTypeCodes; }
    const std::shared_ptr<GUIFrame>& getButtonRow() const { return m_buttonRow; }
    const std::shared_ptr<GUIListPanel>& getChannelList() const { return m_channelList; }
    const std::shared_ptr<GUIListPanel>& getMsgTypeList() const { return m_msgTypeList; }
    const std::shared_ptr<GUISeparator>& getSeparator() const { return m_separator; }
    /// The boxes in the order made (channels from the highest id, types from the highest order).
    const std::vector<std::shared_ptr<Gui::Default::CheckBox>>& getChannelBoxes() const { return m_channelBoxes; }
    const std::vector<std::shared_ptr<Gui::Default::CheckBox>>& getMsgTypeBoxes() const { return m_msgTypeBoxes; }

private:
    void addChannelBoxes();
    void addMsgTypeBoxes();
    void addNameRow();
    void finishLayout();
    void save();

    std::shared_ptr<GUIWidget> m_saveButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    std::shared_ptr<GUIWidget> m_deleteButton;
    std::shared_ptr<Gui::Default::CheckBox> m_unreadCheckBox;
    std::shared_ptr<GUIRichTextEdit> m_nameEdit;
    std::weak_ptr<GUIChatChannelTab> m_tab;
    ChatTabData m_tabData;
    ChatTabData m_initialTabData;
    std::map<int, std::string> m_msgTypeCodes;

    // The layout's parts.
    std::shared_ptr<GUIFrame> m_buttonRow;
    std::shared_ptr<GUIFrame> m_channelColumn;
    std::shared_ptr<GUIListPanel> m_channelList;
    std::shared_ptr<GUISeparator> m_separator;
    std::shared_ptr<GUIFrame> m_msgTypeColumn;
    std::shared_ptr<GUIListPanel> m_msgTypeList;
    std::vector<std::shared_ptr<Gui::Default::CheckBox>> m_channelBoxes;
    std::vector<std::shared_ptr<Gui::Default::CheckBox>> m_msgTypeBoxes;
};
