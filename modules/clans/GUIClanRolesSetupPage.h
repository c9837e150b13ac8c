#pragma once
// The clan window's ranks tab ("Звания"): the clan's ranks as tiles in two columns, the fixed
// leader rank first and the fixed newbie rank last. A player with the access "rights" adds,
// renames and removes ranks and opens a rank's permissions editor; everyone else sees a line of
// text. Every change is a request; the page follows the server's rank events.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modules/clans/ClanPages.h"
#include "records/ClanRecords.h"

class GUILabel;
class GUIListPanel;
class GUIPermissionsList;
class GUISpriteButton;

/// One rank tile: the yellow bar with the title, the rename and the remove icons.
class GUIClanRole : public GUIFrame {
public:
    GUIClanRole(const ClanRole& rank, int width, bool fixed);
    ~GUIClanRole() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// True toggles the light-green look; false turns it off.
    void setSelected(bool on) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void confirmRemove();
    void openRenameWindow();
    void onRenamed(const std::string& title);
    void togglePermissionsPopup();

    const ClanRole& getRank() const { return m_rank; }
    ClanRole& rank() { return m_rank; }
    bool isFixed() const { return m_fixed; }
    bool isRankSelected() const { return m_selected; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUISpriteButton>& getRemoveButton() const { return m_removeButton; }
    const std::shared_ptr<GUISpriteButton>& getRenameButton() const { return m_renameButton; }
    const std::shared_ptr<GUIFrame>& getCaptionArea() const { return m_captionArea; }
    /// The permissions editor of the open popup; null when none.
    std::shared_ptr<GUIPermissionsList> getEditor() const { return m_editor.lock(); }

private:
    std::weak_ptr<GUIClanRole> weakSelf();

    bool m_selected = false;
    bool m_fixed;
    ClanRole m_rank;
    std::shared_ptr<GUIFrame> m_body;
    std::shared_ptr<GUIFrame> m_captionArea;
    std::shared_ptr<GUISpriteButton> m_removeButton;
    std::shared_ptr<GUISpriteButton> m_renameButton;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::weak_ptr<GUIPermissionsList> m_editor;
};

class GUIClanRolesSetupPage : public GUIClanPage {
public:
    GUIClanRolesSetupPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                          const std::shared_ptr<GUIPropertySheet>& sheet);
    ~GUIClanRolesSetupPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onPageShown() override;
    void onPageHidden() override;

    void rebuild();
    void clear();
    void addOrUpdateRank(const ClanRole& rank, bool fixed, int position);
    void removeRank(const std::string& id);
    bool refreshRights();
    std::map<std::string, bool> makeDefaultPermissions() const;
    static std::string makeNewRankTitle();
    void onAddRankClicked();

    const std::vector<std::shared_ptr<GUIClanRole>>& getTiles() const { return m_tileOrder; }
    const std::shared_ptr<GUIWidget>& getAddButton() const { return m_addButton; }
    const std::shared_ptr<GUIFrame>& getGrid() const { return m_grid; }
    const std::shared_ptr<GUILabel>& getMessage() const { return m_message; }
    bool isReadOnly() const { return m_readOnly; }

private:
    void renumber();
    void showMessage(const std::string& text);
    bool m_shown = false;
    std::map<int, std::string> m_accessNames;
    std::map<std::string, std::shared_ptr<GUIClanRole>> m_tiles;
    std::vector<std::shared_ptr<GUIClanRole>> m_tileOrder;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIFrame> m_grid;
    std::shared_ptr<GUIWidget> m_addButton;
    std::shared_ptr<GUILabel> m_message;
    bool m_readOnly = true;
};
