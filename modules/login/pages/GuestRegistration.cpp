#include "modules/login/pages/GuestRegistration.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::GuestRegistration {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Новый аккаунт")) {}

}  // namespace Modules::Login::Page::GuestRegistration
