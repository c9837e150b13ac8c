#pragma once
// What the registration pages share: a form that is compacted step by step until it fits the page
// area and, when it still does not, is split into two steps ("Далее" shows the second, "Назад"
// the first).

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class GUIFrame;

namespace Modules::Login::Page::TwoStepForm {

/// Tries `steps` in order: before each the spacer is stretched to the free height, and as soon as
/// it has height the remaining steps are skipped; after the last step it is stretched once more.
void compactToFit(const std::shared_ptr<GUIFrame>& spacer, const std::vector<std::function<void()>>& steps);

/// Shows the rows of `step` (`first` at 0, `second` at 1), hides the other step's rows and
/// stretches the spacer again.
void showRows(int step, std::initializer_list<GUIFrame*> first, std::initializer_list<GUIFrame*> second,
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
