#pragma once
// What the registration pages share: a form that is compacted step by step until it fits the page
// area and, when it still does not, is split into two steps ("Далее" shows the second, "Назад"
// the first).

#include <functional>
#include <memory>
#include <vector>

#include "gui/CheckBox.h"
#include "modules/login/pages/PageBase.h"

class GUIFrame;
class GUIRichTextEdit;

namespace Modules::Login::Page::TwoStepForm {

/// Tries `steps` in order: before each the spacer is stretched to the free height, and as soon as
/// it has height the remaining steps are skipped; after the last step it is stretched once more.
void compactToFit(const std::shared_ptr<GUIFrame>& spacer, const std::vector<std::function<void()>>& steps);

/// Shows the rows of `step` (`first` at 0, `second` at 1), hides the other step's rows and
/// stretches the spacer again.
void showRows(int step, const std::vector<GUIFrame*>& first, const std::vector<GUIFrame*>& second,
              const std::shared_ptr<GUIFrame>& spacer);

/// True when "Назад" returns to the first step (the second step of a split form); otherwise it
/// leaves the page.
inline bool backTurnsStep(bool twoStep, int step) {
    return twoStep && step == 1;
}

/// True when "Далее" moves to the second step (the first step of a split form); otherwise it
/// sends the form.
inline bool nextTurnsStep(bool twoStep, int step) {
    return twoStep && step == 0;
}

}  // namespace Modules::Login::Page::TwoStepForm

namespace Modules::Login::Page {

/// A registration page: the e-mail and password rows (the first step of a split form), the
/// consent to the terms, the spacer that takes the free height, and the buttons' steps.
class RegistrationPage : public PageBase {
public:
    using PageBase::PageBase;

    /// "Назад": the first step again from the second step of a split form, else leaves the page.
    void back();
    /// "Далее": the second step from the first step of a split form, else sends the form once
    /// the consent is checked (otherwise the consent alert).
    void next();

    const std::shared_ptr<GUIRichTextEdit>& getEmailEdit() const { return m_emailEdit; }
    const std::shared_ptr<GUIRichTextEdit>& getPasswordEdit() const { return m_passwordEdit; }
    const std::shared_ptr<Gui::Default::CheckBox>& getAgreementCheckBox() const {
        return m_agreementCheckBox;
    }
    const std::shared_ptr<GUIFrame>& getSpacer() const { return m_spacer; }
    const std::shared_ptr<GUIFrame>& getAgreement() const { return m_agreement; }
    const std::shared_ptr<GUIFrame>& getEmailRow() const { return m_emailRow; }
    bool isTwoStep() const { return m_twoStep; }
    int getStep() const { return m_step; }

protected:
    /// Sends the form; the consent is checked.
    virtual void submit() = 0;
    /// The rows of the second step, the consent among them.
    virtual std::vector<GUIFrame*> secondStepRows() const = 0;

    /// Shows the rows of `step` and stretches the spacer again (nothing before the page is built).
    void showStep(int step);
    /// Splits the form: the first step shows, the consent waits for the second.
    void split();

    std::shared_ptr<GUIRichTextEdit> m_emailEdit;
    std::shared_ptr<GUIRichTextEdit> m_passwordEdit;
    std::shared_ptr<Gui::Default::CheckBox> m_agreementCheckBox;
    std::shared_ptr<GUIFrame> m_emailRow;
    std::shared_ptr<GUIFrame> m_passwordRow;
    std::shared_ptr<GUIFrame> m_agreement;
    std::shared_ptr<GUIFrame> m_spacer;
    bool m_twoStep = false;
    int m_step = 0;
};

}  // namespace Modules::Login::Page
