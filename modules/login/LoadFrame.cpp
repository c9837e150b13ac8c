#include "modules/login/LoadFrame.h"

#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace Modules::Login {

LoadFrame::LoadFrame(bool stopsLogo)
    : Gui::Button::ActionAdapter::Widget<Page::PageBase>(
          [stopsLogo] {
              World* world = World::getInstance();
              if (stopsLogo)
                  world->closeLogoVideo();
              else
                  world->skipIntroVideo();
          },
          nullptr, std::string()),
      m_stopsLogo(stopsLogo) {
    if (auto gui = World::getInstance()->getMainGUI()) setSize(gui->getWidth(), gui->getHeight());
}

LoadFrame::~LoadFrame() = default;

}  // namespace Modules::Login
