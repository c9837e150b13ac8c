#include "modules/login/pages/GetReset.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::GetReset {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Восстановление пароля")) {}

}  // namespace Modules::Login::Page::GetReset
