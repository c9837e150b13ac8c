#include "modules/login/pages/TwoStepForm.h"

#include "gui/GUIFrame.h"
#include "gui/RemainingSpace.h"

namespace Modules::Login::Page::TwoStepForm {

void compactToFit(const std::shared_ptr<GUIFrame>& spacer, const std::vector<std::function<void()>>& steps) {
    for (const auto& step : steps) {
        Gui::fillRemainingHeight(spacer);
        if (spacer->getHeight() > 0) break;
        step();
    }
    Gui::fillRemainingHeight(spacer);
}

void showRows(int step, std::initializer_list<GUIFrame*> first, std::initializer_list<GUIFrame*> second,
              const std::shared_ptr<GUIFrame>& spacer) {
    for (GUIFrame* row : first) row->setVisible(step == 0);
    for (GUIFrame* row : second) row->setVisible(step == 1);
    Gui::fillRemainingHeight(spacer);
}

}  // namespace Modules::Login::Page::TwoStepForm
