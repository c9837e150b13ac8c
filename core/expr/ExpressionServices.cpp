/*
 * Holds one process-wide services object behind a function-local static, created empty on first
 * use, so get() works before set() has run.
 */
#include "core/expr/ExpressionServices.h"

namespace {

std::shared_ptr<ExpressionServices>& installed() {
    static std::shared_ptr<ExpressionServices> services = std::make_shared<ExpressionServices>();
    return services;
}

}  // namespace

void ExpressionServices::set(std::shared_ptr<ExpressionServices> services) {
    installed() = services ? std::move(services) : std::make_shared<ExpressionServices>();
}

ExpressionServices& ExpressionServices::get() {
    return *installed();
}
