#pragma once
// The column of payment systems of the mobile payment page. A press on a row other than the
// current one picks it and tells the list's target (event 308, id -197). Main thread only.

#include "gui/widgets/GUIListPanel.h"

class GUIMobilePaySystemListLabel;

class GUIMobilePaySystemList : public GUIListPanel {
public:
    /// The id with which rows report to the list and the list to its target.
    static constexpr int kListId = -197;

    GUIMobilePaySystemList();
    ~GUIMobilePaySystemList() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    GUIMobilePaySystemListLabel* getCurrentLabel() const { return m_current; }

private:
    GUIMobilePaySystemListLabel* m_current = nullptr;
};
