#include "modules/bank/GUIMobilePayPage.h"

#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"

GUIMobilePayPage::GUIMobilePayPage(std::shared_ptr<GUILabel> captionLabel)
    : GUIPropertyPage("static/data/gui/bank/icon_bank1.png", localize(std::string("Покупка")), nullptr),
      m_captionLabel(std::move(captionLabel)) {}

GUIMobilePayPage::~GUIMobilePayPage() = default;
