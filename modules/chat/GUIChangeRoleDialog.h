#pragma once
// The ship crew's role dialog: the captain gives a crew member a new role (assign mode) or swaps
// the roles of two crew members (swap mode). It shows the heading, the member's line, the
// choices (a radio group whose checked row can be unchecked again) and one action button, which
// sends "partyChangeRole" or "partyExchangeRoles" and closes the dialog. Made once by the main
// screen; every setup rebuilds the content. The window records its lifetime, openings and
// closings in the main screen's window call recorder.

#include <map>
#include <memory>
#include <string>

#include "gui/CheckBox.h"
#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class BaseUser;
class GUIListPanel;

class GUIChangeRoleDialog : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    using Row = Gui::Default::CheckBox;
    /// The widget-event id of the rows.
    static constexpr int kRowEventId = -206;
    /// At most this many rows are visible at a time.
    static constexpr int kVisibleRows = 5;

    GUIChangeRoleDialog();
    ~GUIChangeRoleDialog() override;

    /// Rebuilds the content for the member and opens the window: the assignable roles in
    /// assign mode, the swap candidates with their roles otherwise.
    void setup(const BaseUser& user, bool assignMode);
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The first row of the list whose checked flag is set; empty when none.
    std::shared_ptr<Row> getCheckedRow() const;
    /// The action button at full opacity and interactive while a row is checked, dimmed (127) and
    /// inert otherwise.
    void updateButton();

    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIWidget>& getAssignButton() const { return m_assignButton; }
    const std::shared_ptr<GUIWidget>& getSwapButton() const { return m_swapButton; }
    const std::map<std::shared_ptr<Row>, int>& getRoleOfRow() const { return m_roleOfRow; }
    const std::map<std::shared_ptr<Row>, std::string>& getNickOfRow() const { return m_nickOfRow; }
    const std::string& getNick() const { return m_nick; }

private:
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIWidget> m_assignButton;
    std::shared_ptr<GUIWidget> m_swapButton;
    std::map<std::shared_ptr<Row>, int> m_roleOfRow;
    std::map<std::shared_ptr<Row>, std::string> m_nickOfRow;
    std::string m_nick;
};
