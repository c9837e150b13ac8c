#pragma once
// The bank's purchase tab outside the "en" bank mode: the payment systems of "payTypes" in a
// column on the left (by "order"; test-mode systems for administrators only) and the picked
// system's panel on the right. The first system is picked at the next update after the filling.
// The content exists only while the tab is shown. Main thread only.

#include <memory>

#include "gui/widgets/GUIPropertyPage.h"

class GUILabel;
class GUIMobilePaySystemInfoPanel;
class GUIMobilePaySystemList;

class GUIMobilePayPage : public GUIPropertyPage {
public:
    explicit GUIMobilePayPage(std::shared_ptr<GUILabel> captionLabel);
    ~GUIMobilePayPage() override;

    void onPageShown() override;
    void onPageHidden() override;

    /// Fills the list from "payTypes".
    void fillPaySystems(GUIMobilePaySystemList& list);

    const std::shared_ptr<GUIMobilePaySystemList>& getList() const { return m_list; }
    const std::shared_ptr<GUIMobilePaySystemInfoPanel>& getInfoPanel() const { return m_infoPanel; }

private:
    std::shared_ptr<GUILabel> m_captionLabel;
    std::shared_ptr<GUIMobilePaySystemList> m_list;
    std::shared_ptr<GUIMobilePaySystemInfoPanel> m_infoPanel;
};
