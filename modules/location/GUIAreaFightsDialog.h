#pragma once
// The dialog of the fights in progress on the player's location: asks the server for the list,
// shows one row per fight, narrows the list by kind (against monsters, between players, closed)
// and by a searched name, counts what passes and keeps one fight selected across refreshes. The
// three filters are kept in the player's server-side "fightlistSettings". Main thread only.

#include <memory>
#include <string>

#include "gui/CheckBox.h"
#include "gui/GUIWindow2.h"

class AreaBattlesProvider;
class GUIFrameButton;
class GUILabel;
class GUIRichTextEdit;
class GUISeparator;
class GUISimpleGear;
class GUIVirtualizedListPanel;

class GUIAreaFightsDialog : public GUIWindow2 {
public:
    GUIAreaFightsDialog();
    ~GUIAreaFightsDialog() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void updateCountLabel();

    const std::shared_ptr<AreaBattlesProvider>& getProvider() const { return m_provider; }
    const std::shared_ptr<GUIVirtualizedListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUILabel>& getCountLabel() const { return m_countLabel; }
    const std::shared_ptr<GUISimpleGear>& getSpinner() const { return m_spinner; }
    const std::shared_ptr<GUIRichTextEdit>& getSearchField() const { return m_searchField; }
    const std::shared_ptr<Gui::Default::CheckBox>& getPveBox() const { return m_pveBox; }
    const std::shared_ptr<Gui::Default::CheckBox>& getPvpBox() const { return m_pvpBox; }
    const std::shared_ptr<Gui::Default::CheckBox>& getClosedBox() const { return m_closedBox; }
    const std::shared_ptr<GUIFrame>& getFilterPanel() const { return m_filterPanel; }

private:
    void buildFilterPanel();
    std::shared_ptr<Gui::Default::CheckBox> makeFilterBox(const std::string& caption);
    void onFightList(const EventParams& params);

    std::shared_ptr<GUIFrame> m_filterPanel;
    std::shared_ptr<GUISeparator> m_separator;
    std::shared_ptr<AreaBattlesProvider> m_provider;
    std::shared_ptr<GUIVirtualizedListPanel> m_list;
    std::shared_ptr<GUILabel> m_countLabel;
    std::shared_ptr<GUISimpleGear> m_spinner;
    std::shared_ptr<GUIRichTextEdit> m_searchField;
    std::shared_ptr<Gui::Default::CheckBox> m_pveBox;
    std::shared_ptr<Gui::Default::CheckBox> m_pvpBox;
    std::shared_ptr<Gui::Default::CheckBox> m_closedBox;
    bool m_showPve = true;
    bool m_showPvp = true;
    bool m_showClosed = true;
};
