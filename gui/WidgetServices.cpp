/*
 * Keeps one process-wide services object in a function-local static, made at first use with the
 * base class's answers, and lets callers read or swap it.
 */
#include "gui/WidgetServices.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

std::shared_ptr<WidgetServices>& installed() {
    static std::shared_ptr<WidgetServices> services = std::make_shared<WidgetServices>();
    return services;
}

}  // namespace

std::shared_ptr<WidgetServices> WidgetServices::set(std::shared_ptr<WidgetServices> services) {
    std::shared_ptr<WidgetServices> previous = std::move(installed());
    // The move above left the slot null; refilling it here keeps get(), which dereferences without
    // a check, valid.
    installed() = services ? std::move(services) : std::make_shared<WidgetServices>();
    return previous;
}

WidgetServices& WidgetServices::get() {
    return *installed();
}

void WidgetServices::notInstalled(const char* hook) {
#ifndef NDEBUG
    std::fprintf(stderr, "WidgetServices::%s is not installed\n", hook);
    std::fflush(stderr);
    std::abort();
#else
    (void)hook;
#endif
}
