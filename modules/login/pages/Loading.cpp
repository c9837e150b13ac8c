#include "modules/login/pages/Loading.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::Loading {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Загрузка")) {}

void Frame::showStep(const std::string&, std::size_t, const boost::optional<std::size_t>&, bool,
                     const boost::optional<std::string>&, const boost::optional<std::string>&) {}

void Frame::showProgress(std::size_t, const boost::optional<std::size_t>&) {}

}  // namespace Modules::Login::Page::Loading
