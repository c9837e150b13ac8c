#include "modules/login/pages/GameSettings.h"

#include <functional>

#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/CheckBox.h"
#include "gui/RemainingSpace.h"
#include "modules/login/FrameBase.h"
#include "modules/login/LoginWidgets.h"

namespace Modules::Login::Page::GameSettings {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Настройки игры")) {
    setupWidgets();
}

void Frame::setupWidgets() {
    setLayout(kLayoutVertical, static_cast<int>(scaleToScreen(20.f)));
    setLayoutAlign(0x11);
    const int inner = getInnerWidth();

    auto box = Gui::Default::createYellowCheckBox(localize("Использовать HTTP-протокол"));
    box->setChecked(LocalSettings::isTcpDisabled());
    {
        // The box's own toggle first, then the new state is stored at once.
        std::weak_ptr<Gui::Default::CheckBox> weakBox = box;
        const std::function<void()> own = box->getAction();
        box->setAction([own, weakBox] {
            // The box's own toggle works on the box: nothing runs once it is gone.
            auto alive = weakBox.lock();
            if (!alive) return;
            if (own) own();
            LocalSettings::setTcpDisabled(alive->isChecked());
        });
    }

    m_spacer = GUIFrame::create();
    Detail::FrameBase* host = m_host;
    ButtonSpec back{true, localize("Назад"),
                    [host] {
                        if (host) host->goBack();
                    },
                    false};
    const ButtonBar bar = createButtonBar(inner, back, ButtonSpec{}, false);

    addChild(bar.bar);
    addChild(createSeparator(inner));
    addChild(m_spacer);
    addChild(box);
    Gui::fillRemainingHeight(m_spacer);
}

void Frame::relayout() {
    PageBase::relayout();
    if (m_spacer) Gui::fillRemainingHeight(m_spacer);
}

}  // namespace Modules::Login::Page::GameSettings
