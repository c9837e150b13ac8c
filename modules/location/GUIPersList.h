#pragma once
// The popup that lists every member of one team of a fight, highest level first, at most five
// lines high. A click on a player's line opens the user menu for that player. Main thread only.

#include <memory>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"

class AreaBattleUsersProvider;
class GUILabel;
class GUIVirtualizedListPanel;

class GUIPersList : public GUIFrame {
public:
    /// team 1 or 2; another value gives the second team's title and lists the members of that team.
    GUIPersList(const PropertyBag& fight, int team);
    ~GUIPersList() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUILabel>& getTitle() const { return m_title; }
    const std::shared_ptr<GUIVirtualizedListPanel>& getList() const { return m_list; }
    const std::shared_ptr<AreaBattleUsersProvider>& getProvider() const { return m_provider; }

private:
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<AreaBattleUsersProvider> m_provider;
    std::shared_ptr<GUIVirtualizedListPanel> m_list;
};
