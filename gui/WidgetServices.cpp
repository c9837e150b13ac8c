#include "gui/WidgetServices.h"

#include <utility>

namespace {

std::shared_ptr<WidgetServices>& installed() {
    static std::shared_ptr<WidgetServices> services = std::make_shared<WidgetServices>();
    return services;
}

}  // namespace

void WidgetServices::set(std::shared_ptr<WidgetServices> services) {
    installed() = services ? std::move(services) : std::make_shared<WidgetServices>();
}

WidgetServices& WidgetServices::get() {
    return *installed();
}
