#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "core/log/Logger.h"

extern char** environ;

namespace {

std::function<void()>& paymentProductsHandler()
{
    static std::function<void()> handler;
    return handler;
}

std::function<void(const std::string&)>& urlOpener()
{
    static std::function<void(const std::string&)> opener;
    return opener;
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Starts xdg-open with the URL as its only argument (no shell) and reaps it in the background.
void launchXdgOpen(const std::string& url)
{
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {&program[0], &argument[0], nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Varnok::Log::Logger::getInstance()->write(1, "Platform::openUrl",
                                                  std::string("xdg-open could not be started: ") + std::strerror(rc));
        return;
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

namespace Platform {

std::string getDeviceType()
{
    return "desktop";
}

void requestPaymentProducts()
{
    if (paymentProductsHandler())
        paymentProductsHandler()();
}

void setPaymentProductsHandler(std::function<void()> handler)
{
    paymentProductsHandler() = std::move(handler);
}

void openUrl(const std::string& url)
{
    if (!startsWith(url, "http://") && !startsWith(url, "https://")) {
        // Only the scheme is logged: the rest may carry a player's data.
        const std::string scheme = url.substr(0, std::min<std::size_t>(url.find(':'), 16));
        Varnok::Log::Logger::getInstance()->write(1, "Platform::openUrl",
                                                  "Refused to open a URL that is not http or https (\"" + scheme + "\")");
        return;
    }
    if (urlOpener())
        urlOpener()(url);
    else
        launchXdgOpen(url);
}

void setUrlOpener(std::function<void(const std::string& url)> opener)
{
    urlOpener() = std::move(opener);
}

} // namespace Platform
