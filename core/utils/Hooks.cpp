/*
 * Keeps one replaceable std::function per service and falls back to a local default while none is
 * installed. Each getter tests its slot on every call, so installing an empty function brings the
 * default back.
 */
#include "core/utils/Hooks.h"

#include <chrono>

namespace Utils {

namespace {
// A function-local static is built on first use, so a setter may run during the static
// initialisation of another source file.
std::function<std::string(const std::string&)>& localizeFn() {
    static std::function<std::string(const std::string&)> fn;
    return fn;
}
std::function<double()>& serverTimeFn() {
    static std::function<double()> fn;
    return fn;
}
std::function<std::string()>& cacheRootFn() {
    static std::function<std::string()> fn;
    return fn;
}
}  // namespace

void setLocalizeFunction(std::function<std::string(const std::string&)> fn) {
    localizeFn() = std::move(fn);
}

std::string localizeText(const std::string& text) {
    auto& fn = localizeFn();
    return fn ? fn(text) : text;
}

void setServerTimeFunction(std::function<double()> fn) {
    serverTimeFn() = std::move(fn);
}

double serverTime() {
    auto& fn = serverTimeFn();
    if (fn) return fn();
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

void setCacheRootFunction(std::function<std::string()> fn) {
    cacheRootFn() = std::move(fn);
}

std::string cacheRoot() {
    auto& fn = cacheRootFn();
    return fn ? fn() : std::string();
}

}  // namespace Utils
