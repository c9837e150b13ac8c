#pragma once
// The mentors list page (every mentor as a row with "Сделать лидером" and "Удалить", live for the
// leader only) and the leader's invitation page (a nick field and "Пригласить в хранители").
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"
#include "gui/widgets/GUIPropertyPage.h"

class GUIChatUser;
class GUIListPanel;
class GUIRichTextEdit;

class GUIMentorListItem : public GUIFrame {
public:
    GUIMentorListItem(const PropertyBag& member, int width, bool odd);
    ~GUIMentorListItem() override;
    void init() override;
    /// A click on the name line opens the user menu for the mentor.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUIChatUser>& getNameLine() const { return m_nameLine; }
    /// The mentor's nick.
    std::string getNick() const { return m_member.count(2) ? m_member.getString(2) : std::string(); }
    const std::shared_ptr<GUIWidget>& getLeaderButton() const { return m_leaderButton; }
    const std::shared_ptr<GUIWidget>& getRemoveButton() const { return m_removeButton; }
    /// The background tileset the row was given.
    const std::string& getBackgroundTiles() const { return m_backgroundTiles; }

private:
    PropertyBag m_member;
    int m_itemWidth;
    bool m_odd;
    std::shared_ptr<GUIChatUser> m_nameLine;
    std::shared_ptr<GUIWidget> m_leaderButton;
    std::shared_ptr<GUIWidget> m_removeButton;
    std::string m_backgroundTiles;
};

class GUIMentorsListPage : public GUIPropertyPage {
public:
    GUIMentorsListPage();
    ~GUIMentorsListPage() override;

    /// Member events and a full list rebuild the rows while shown.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onPageShown() override;
    void onPageHidden() override;
    /// One row per member, in list order.
    void rebuild();

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::vector<std::shared_ptr<GUIMentorListItem>>& getRows() const { return m_rows; }

private:
    std::shared_ptr<GUIListPanel> m_list;
    std::vector<std::shared_ptr<GUIMentorListItem>> m_rows;
    bool m_listening = false;
};

class GUIMentorsAddPage : public GUIPropertyPage {
public:
    GUIMentorsAddPage();
    ~GUIMentorsAddPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The invite button sends the typed nick as it is; an empty field sends nothing.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onPageShown() override;
    void onPageHidden() override { clearContent(); }
    void clearContent();

    const std::shared_ptr<GUIWidget>& getInviteButton() const { return m_inviteButton; }
    const std::shared_ptr<GUIRichTextEdit>& getEdit() const { return m_edit; }
    int getPendingSeq() const { return m_pendingSeq; }

private:
    void listenForReply(bool on);

    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIWidget> m_inviteButton;
    std::shared_ptr<GUIRichTextEdit> m_edit;
    int m_pendingSeq = 0;
    bool m_listening = false;
};
