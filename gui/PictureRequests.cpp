// The observer of the toolkit's picture requests.

#include "gui/PictureRequests.h"

#include <utility>

namespace Gui::Pictures {
namespace {

RequestObserver& observer() {
    static RequestObserver instance;
    return instance;
}

}  // namespace

void setRequestObserver(RequestObserver observer_) { observer() = std::move(observer_); }

void noteRequest(const std::string& path, bool found, Use use) {
    if (observer()) observer()(path, found, use);
}

}  // namespace Gui::Pictures
