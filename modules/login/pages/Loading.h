#pragma once
// The login page "Загрузка".

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"
#include "resources/LoadViewInterface.h"

namespace Modules::Login::Page::Loading {

class Frame : public PageBase, public LoadViewInterface {
public:
    explicit Frame(Detail::FrameBase* host);
    void showStep(const std::string& caption, std::size_t totalFiles,
                  const boost::optional<std::size_t>& totalBytes, bool throttled,
                  const boost::optional<std::string>& message,
                  const boost::optional<std::string>& laterLabel) override;
    void showProgress(std::size_t filesDone, const boost::optional<std::size_t>& bytesDone) override;
};

}  // namespace Modules::Login::Page::Loading
