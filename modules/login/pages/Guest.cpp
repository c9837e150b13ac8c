#include "modules/login/pages/Guest.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::Guest {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Управление персонажем")) {}

}  // namespace Modules::Login::Page::Guest
