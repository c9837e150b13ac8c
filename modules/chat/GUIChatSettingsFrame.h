#pragma once
// The filter popup of one players list of the chat panel: a level range and "Только
// травмированные" for the nearby and the clan list, "Отображать вне игры" for the friends, raid,
// party and clan lists. It starts from the held setting "playersTabsFilters"; "Сохранить" applies
// the widgets' values to the list and stores them under the list's member, "Сбросить" applies and
// stores the defaults, "Отменить" only closes. The list is held weakly; when it is gone the
// buttons only close. Closes itself with bus 374 {"type": 11}. Main thread only.

#include <memory>

#include "gui/CheckBox.h"
#include "gui/GUIFrame.h"

class GUIChatUsersList;
class GUIFilterLevel;

class GUIChatSettingsFrame : public GUIFrame {
public:
    explicit GUIChatSettingsFrame(const std::shared_ptr<GUIChatUsersList>& list);
    ~GUIChatSettingsFrame() override;

    static std::shared_ptr<GUIChatSettingsFrame> create(const std::shared_ptr<GUIChatUsersList>& list);

    /// Clicks (310) of the three buttons; the boxes and the range keep their state until then.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The "playersTabsFilters" member of the list kind; null for kinds without one.
    static const char* memberOf(int kind);

    std::shared_ptr<GUIChatUsersList> getList() const { return m_usersList.lock(); }
    const std::shared_ptr<GUIFilterLevel>& getLevelFilter() const { return m_levelFilter; }
    const std::shared_ptr<GUIWidget>& getSaveButton() const { return m_saveButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }
    const std::shared_ptr<GUIWidget>& getResetButton() const { return m_resetButton; }
    const std::shared_ptr<Gui::Default::CheckBox>& getFirstCheckBox() const { return m_firstCheckBox; }
    const std::shared_ptr<Gui::Default::CheckBox>& getSecondCheckBox() const { return m_secondCheckBox; }

private:
    void readSetting(int kind);
    void save(GUIChatUsersList& list);
    void reset(GUIChatUsersList& list);

    std::shared_ptr<GUIFilterLevel> m_levelFilter;
    std::weak_ptr<GUIChatUsersList> m_usersList;
    std::shared_ptr<GUIWidget> m_saveButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    std::shared_ptr<GUIWidget> m_resetButton;
    std::shared_ptr<Gui::Default::CheckBox> m_firstCheckBox;
    std::shared_ptr<Gui::Default::CheckBox> m_secondCheckBox;
};
