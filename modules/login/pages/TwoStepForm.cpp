/*
 * Fits a registration form into the height at hand and drives its two buttons. A spacer measures
 * the free height, and m_twoStep with m_step decides whether a button turns a step, leaves the
 * page or submits.
 */
#include "modules/login/pages/TwoStepForm.h"

#include "gui/GUIFrame.h"
#include "gui/RemainingSpace.h"
#include "modules/login/FrameBase.h"
#include "modules/login/pages/PageHelpers.h"

namespace Modules::Login::Page::TwoStepForm {

void compactToFit(const std::shared_ptr<GUIFrame>& spacer, const std::vector<std::function<void()>>& steps) {
    for (const auto& step : steps) {
        Gui::fillRemainingHeight(spacer);
        // With free heights of 0, 0 and 12 before three steps, the first two run and the third is
        // skipped.
        if (spacer->getHeight() > 0) break;
        step();
    }
    // The last step runs after the last measurement, so its gain is picked up here.
    Gui::fillRemainingHeight(spacer);
}

void showRows(int step, const std::vector<GUIFrame*>& first, const std::vector<GUIFrame*>& second,
              const std::shared_ptr<GUIFrame>& spacer) {
    for (GUIFrame* row : first) row->setVisible(step == 0);
    for (GUIFrame* row : second) row->setVisible(step == 1);
    Gui::fillRemainingHeight(spacer);
}

}  // namespace Modules::Login::Page::TwoStepForm

namespace Modules::Login::Page {

void RegistrationPage::back() {
    if (TwoStepForm::backTurnsStep(m_twoStep, m_step))
        showStep(0);
    else if (m_host)
        m_host->goBack();
}

void RegistrationPage::next() {
    if (TwoStepForm::nextTurnsStep(m_twoStep, m_step))
        showStep(1);
    else if (Helpers::checkAgreement(m_agreementCheckBox))
        submit();
}

void RegistrationPage::showStep(int step) {
    // Without a spacer m_step keeps its value too.
    if (!m_spacer) return;
    m_step = step;
    TwoStepForm::showRows(step, {m_emailRow.get(), m_passwordRow.get()}, secondStepRows(), m_spacer);
}

void RegistrationPage::split() {
    m_step = 0;
    m_twoStep = true;
    m_agreement->setVisible(false);
}

}  // namespace Modules::Login::Page
