#pragma once
// The dialog "curseUserDialog": the player uses one of his bag's curse scrolls or, in the
// machinoid mode, one of his machinoids against another player. Each listed item is a cell;
// pressing one sends "curse" with the item and the target's nick and closes the dialog. Its calls
// go to the main screen's window call recorder. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "core/props/PropertyBag.h"
#include "modules/main_screen/RecordableWindow.h"

class ItemData;

class GUICurseUserDialog : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUICurseUserDialog();
    ~GUICurseUserDialog() override;

    /// Keeps a copy of the target's record and the mode, then opens; an open dialog keeps its
    /// content until the next refresh.
    void openFor(const PropertyBag& user, bool machinoids);
    /// Rebuilds the content from the player's bag.
    void refresh();
    void rebuild();

    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const PropertyBag& getUser() const { return m_user; }
    bool isForMachinoids() const { return m_machinoids; }
    const std::shared_ptr<GUIFrame>& getGrid() const { return m_grid; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }
    /// The listed items' ids, in the grid's order (left to right, top down).
    const std::vector<std::string>& getListedIds() const { return m_listedIds; }

private:
    PropertyBag m_user;
    std::shared_ptr<GUIFrame> m_grid;
    std::shared_ptr<GUIFrame> m_header;
    bool m_machinoids = false;
    std::vector<std::string> m_listedIds;
};
