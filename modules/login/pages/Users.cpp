#include "modules/login/pages/Users.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::Users {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Войдите одним из своих персонажей:")) {}

}  // namespace Modules::Login::Page::Users
