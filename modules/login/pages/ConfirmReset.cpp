#include "modules/login/pages/ConfirmReset.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::ConfirmReset {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Смена пароля")) {}

}  // namespace Modules::Login::Page::ConfirmReset
