#include "modules/login/pages/Authentication.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::Authentication {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Авторизация")) {}

}  // namespace Modules::Login::Page::Authentication
