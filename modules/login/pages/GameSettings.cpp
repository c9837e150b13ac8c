#include "modules/login/pages/GameSettings.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::GameSettings {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Настройки игры")) {}

}  // namespace Modules::Login::Page::GameSettings
