#pragma once
// The permissions editor of one clan rank (a popup under its tile): a check box per access of
// the rank, "Сохранить" (asking first when something changed) and "Отменить". It keeps its own
// copy of the rank and sends the whole access map; the ranks page follows the server's answer.

#include <memory>
#include <string>
#include <vector>

#include "gui/CheckBox.h"
#include "gui/GUIFrame.h"
#include "records/ClanRecords.h"

class GUIListPanel;
class GUIPermission;

class GUIPermissionsList : public GUIFrame {
public:
    GUIPermissionsList(const ClanRole& rank, int width);
    ~GUIPermissionsList() override;

    /// The rows, one per access of the rank in ascending name order (they hold the editor weakly).
    void init() override;
    /// The editor is closed by the popup manager, not by the frame's own close.
    void onClose() override {}

    void onSaveClicked();
    void save();
    void onCancelClicked();

    const ClanRole& getRank() const { return m_rank; }
    ClanRole& rank() { return m_rank; }
    bool isChanged() const { return m_changed; }
    void markChanged() { m_changed = true; }
    const std::vector<std::shared_ptr<GUIPermission>>& getRows() const { return m_rows; }
    const std::shared_ptr<GUIWidget>& getSaveButton() const { return m_saveButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }

    /// The title of the access name: the first "clanAccesses" record of that name, else
    /// "Неизвестное название".
    static std::string accessTitle(const std::string& name);

private:
    ClanRole m_rank;
    bool m_changed = false;
    std::shared_ptr<GUIListPanel> m_list;
    std::vector<std::shared_ptr<GUIPermission>> m_rows;
    std::shared_ptr<GUIWidget> m_saveButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
};

/// One access row of the editor.
class GUIPermission : public GUIFrame {
public:
    GUIPermission(const std::weak_ptr<GUIPermissionsList>& editor, const std::string& caption, std::string access,
                  bool granted, int width);
    ~GUIPermission() override;
    /// A row whose check box runs toggle on a click.
    static std::shared_ptr<GUIPermission> create(const std::weak_ptr<GUIPermissionsList>& editor,
                                                 const std::string& caption, const std::string& access, bool granted,
                                                 int width);

    /// Flips the check box and notes the new state in the editor's rank.
    void toggle();
    const std::string& getAccess() const { return m_access; }
    const std::shared_ptr<Gui::Default::CheckBox>& getCheckBox() const { return m_checkBox; }

private:
    std::weak_ptr<GUIPermissionsList> m_editor;
    std::string m_access;
    std::shared_ptr<Gui::Default::CheckBox> m_checkBox;
};
