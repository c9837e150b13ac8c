#pragma once
// The full-screen click target of the main screen's created (logo video) and loading (intro
// video) states: it draws nothing; a click skips the video of its state.

#include "gui/ButtonTemplates.h"
#include "modules/login/pages/PageBase.h"

namespace Modules::Login {

class LoadFrame : public Gui::Button::ActionAdapter::Widget<Page::PageBase> {
public:
    /// stopsLogo: a click removes the logo and the login background; otherwise it skips the intro.
    explicit LoadFrame(bool stopsLogo);
    ~LoadFrame() override;

    bool stopsLogo() const { return m_stopsLogo; }

private:
    bool m_stopsLogo;
};

}  // namespace Modules::Login
