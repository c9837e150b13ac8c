#pragma once
// The bank's purchase tab outside the "en" bank mode. For now the tab alone: its icon and title,
// no content yet. Main thread only.

#include <memory>

#include "gui/widgets/GUIPropertyPage.h"

class GUILabel;

class GUIMobilePayPage : public GUIPropertyPage {
public:
    explicit GUIMobilePayPage(std::shared_ptr<GUILabel> captionLabel);
    ~GUIMobilePayPage() override;

private:
    std::shared_ptr<GUILabel> m_captionLabel;
};
