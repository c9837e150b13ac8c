/*
 * Offers the desktop's services as free functions: device id, language, clipboard, links, product
 * requests and screen metrics. What other parts supply is kept in function-local statics or in the
 * shell pointer, and a service whose supplier is absent falls back to a built-in result or does
 * nothing. A link goes from openUrl to the installed opener or to xdg-open, and a failed launch
 * comes back through the main thread queue to the failure handler. The screen scale is computed
 * once and kept, so the window size and the scale fraction must be settled before its first use.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Hooks.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/UrlFailure.h"

// POSIX leaves this declaration to the program. It is passed on so that xdg-open inherits the
// game's environment.
extern char** environ;

namespace {

// The static is built on first use, so a handler can be installed at any point of the start-up.
std::function<void()>& paymentProductsHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<void(const std::string&)>& urlOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

bool hasPrefix(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

std::function<void(const std::string&)>& urlFailureHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

// Tells the failure handler on the main thread that the URL did not open.
void reportUrlFailure(const std::string& url) {
    // The URL is copied because the task runs after the caller has returned. The handler is looked
    // up when the task runs, so one installed in the meantime is still told.
    MainThreadQueue::getInstance()->post([url] {
        if (urlFailureHandler()) urlFailureHandler()(url);
    });
}

// Starts xdg-open with the URL as its only argument (no shell) and reaps it in the background;
// a missing opener or one that ends with an error is reported.
void launchXdgOpen(const std::string& url) {
    // The argument array needs writable characters, so both texts are local copies. They must live
    // only until the spawn call returns.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {&program[0], &argument[0], nullptr};
    pid_t pid = 0;
    // The call returns its error number instead of setting errno, which is why rc goes to
    // strerror.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Varnok::Log::Logger::getInstance()->write(
            1, "Platform::openUrl", std::string("xdg-open could not be started: ") + std::strerror(rc));
        reportUrlFailure(url);
        return;
    }
    // The wait may last as long as xdg-open runs, so it has its own thread. Without a wait the
    // ended child would stay behind as a zombie process.
    std::thread([pid, url] {
        int status = 0;
        pid_t done = -1;
        // A signal can interrupt the wait, which is then repeated. Another error leaves done at
        // -1, and no failure is reported.
        while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {}
        // Only a normal exit with code 0 counts as opened; a non-zero code or death by a signal is
        // reported.
        if (done == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            Varnok::Log::Logger::getInstance()->write(1, "Platform::openUrl", "xdg-open could not open the address");
            reportUrlFailure(url);
        }
    }).detach();
}

// Not owned: the shell has to unregister with setShell(nullptr) before it is destroyed.
Platform::Shell* shellInstance = nullptr;

std::string& deviceIdCache() {
    static std::string id;
    return id;
}

std::function<std::string(const std::string&)>& localePathFunction() {
    static std::function<std::string(const std::string&)> fn;
    return fn;
}

struct SupportIdSources {
    std::function<std::string()> shardName;
    std::function<std::string()> serverText;
};

SupportIdSources& supportIdSources() {
    static SupportIdSources sources;
    return sources;
}

struct ScreenScale {
    bool computed = false;
    float factor = 1.f;
};

ScreenScale& screenScale() {
    static ScreenScale value;
    return value;
}

// Design extent (2272 x 1408) x 1.1.
constexpr float kDesignWidth = 2499.2f;
constexpr float kDesignHeight = 1548.8f;

}  // namespace

namespace Platform {

void setShell(Shell* shell) {
    shellInstance = shell;
}

Shell* getShell() {
    return shellInstance;
}

std::string getDeviceModel() {
    return "win32 device";
}

std::string getAppVersion() {
    return "3.8.9";
}

std::string getDeviceId() {
    std::string& cache = deviceIdCache();
    if (!cache.empty()) return cache;

    std::string text;
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (struct ifaddrs* it = list; it != nullptr && text.empty(); it = it->ifa_next) {
            // The list has entries per address family, and only AF_PACKET ones carry the hardware
            // address. Entries without an address are legal and have to be skipped before the
            // family is read.
            if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_PACKET) continue;
            if ((it->ifa_flags & IFF_LOOPBACK) != 0) continue;
            const auto* link = reinterpret_cast<const struct sockaddr_ll*>(it->ifa_addr);
            // The reported length may exceed the array, so it is cut to the array's size before
            // the loops index it.
            const int length = std::min<int>(link->sll_halen, static_cast<int>(sizeof(link->sll_addr)));
            // Stays true for a length of 0 too, so an interface without a hardware address is
            // passed over like one with only zero bytes.
            bool allZero = true;
            for (int i = 0; i < length; ++i) allZero = allZero && link->sll_addr[i] == 0;
            if (allZero) continue;
            for (int i = 0; i < length; ++i) {
                // Two digits and the terminator: byte 10 becomes "0a". Six bytes give a text of 12
                // characters.
                char hex[3];
                std::snprintf(hex, sizeof(hex), "%2.2x", static_cast<unsigned>(link->sll_addr[i]));
                text += hex;
            }
        }
        freeifaddrs(list);
    }
    if (text.empty()) return "000000000000";
    cache = text;
    return cache;
}

std::string getVendorId() {
    return std::string();
}

std::string languageFromLocaleName(const std::string& locale) {
    // Language part of "ll_CC.charset@modifier".
    std::string code;
    // "de-AT" gives "de". The code is then mapped to the game's own: "uk_UA.UTF-8" becomes "ru",
    // "zh_CN" becomes "ch", and an unknown name such as "C" becomes "en".
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (code == "ru" || code == "uk" || code == "be") return "ru";
    if (code == "zh") return "ch";
    if (code == "de") return "de";
    if (code == "ko") return "ko";
    if (code == "ja") return "ja";
    return "en";
}

std::string getSystemLanguage() {
    // The launch language is returned as given, without the mapping that locale names go through.
    if (shellInstance != nullptr && !shellInstance->launchLanguage().empty())
        return shellInstance->launchLanguage();
    // The first non-empty variable decides, even when its language is unknown: LC_ALL "C" with
    // LANG "de_DE" gives "en".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return languageFromLocaleName(value);
    }
    return "en";
}

bool isCjkLanguage() {
    const std::string language = getSystemLanguage();
    return language == "ko" || language == "ja" || language == "ch";
}

std::string getClipboardText() {
    // SDL allocates the text for the caller, so it is copied and then released with SDL_free.
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return std::string();
    std::string result(text);
    SDL_free(text);
    return result;
}

void setClipboardText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

void setCursor(int kind) {
    if (shellInstance != nullptr) shellInstance->setCursor(kind);
}

std::string& getLaunchToken() {
    if (shellInstance != nullptr) return shellInstance->launchToken();
    static std::string none;
    // Callers get a writable reference, so anything written to it without a shell is wiped on the
    // next call.
    none.clear();
    return none;
}

void clearLaunchToken() {
    getLaunchToken().clear();
}

void quit() {
    if (shellInstance != nullptr) shellInstance->requestQuit();
}

void onGameLoaded() {}

void refreshProducts() {
    requestPaymentProducts();
}

void selectIntroVideo() {}

std::string getDeviceType() {
    return "desktop";
}

void requestPaymentProducts() {
    // The handler runs inside this call, on the caller's thread.
    if (paymentProductsHandler()) paymentProductsHandler()();
}

void setPaymentProductsHandler(std::function<void()> handler) {
    paymentProductsHandler() = std::move(handler);
}

void closeOnScreenKeyboard() {
    cocos2d::CCGLView::getInstance()->setIMEKeyboardState(false);
}

void openUrl(const std::string& url) {
    if (!hasPrefix(url, "http://") && !hasPrefix(url, "https://")) {
        // Only the scheme is logged: the rest may carry a player's data.
        const std::string scheme = url.substr(0, std::min<std::size_t>(url.find(':'), 16));
        // For "mailto:someone" the logged part is "mailto"; it is at most 16 characters long.
        Varnok::Log::Logger::getInstance()->write(
            1, "Platform::openUrl", "Refused to open a URL that is not http or https (\"" + scheme + "\")");
        return;
    }
    // The outcome is not checked here. An installed opener passes its own failures to
    // reportUrlNotOpened.
    if (urlOpener())
        urlOpener()(url);
    else
        launchXdgOpen(url);
}

void setUrlOpener(std::function<void(const std::string& url)> opener) {
    urlOpener() = std::move(opener);
}

void setUrlFailureHandler(std::function<void(const std::string& url)> handler) {
    urlFailureHandler() = std::move(handler);
}

void reportUrlNotOpened(const std::string& url) {
    // Takes the same queue as a failed xdg-open, so the caller may be on another thread.
    reportUrlFailure(url);
}

namespace {
LogHookFunction& installedLogHook() {
    static LogHookFunction hook;
    return hook;
}
std::function<std::uint64_t()>& usedMemorySource() {
    static std::function<std::uint64_t()> source;
    return source;
}
}  // namespace

std::uint64_t getUsedMemory() {
    return usedMemorySource() ? usedMemorySource()() : 0;
}

void logHook(const std::string& title, const std::string& header, const std::string& fileName,
             const std::string& text) {
    if (installedLogHook()) installedLogHook()(title, header, fileName, text);
}

void setLogHook(LogHookFunction hook) {
    installedLogHook() = std::move(hook);
}

void setUsedMemorySource(std::function<std::uint64_t()> source) {
    usedMemorySource() = std::move(source);
}

}  // namespace Platform

const std::vector<std::string>& getSupportedLanguages() {
    // "en" has to stay first, since getCurrentLanguage falls back to the front entry. "ch" is not
    // listed, so Chinese systems get "en" there, while getDeviceLanguage still answers "ch".
    static const std::vector<std::string> languages = {"en", "de", "ru", "ja", "ko"};
    return languages;
}

std::string getDeviceLanguage() {
    return Platform::getSystemLanguage();
}

std::string getCurrentLanguage() {
    const std::string language = Platform::getSystemLanguage();
    const auto& supported = getSupportedLanguages();
    if (std::find(supported.begin(), supported.end(), language) != supported.end()) return language;
    return supported.front();
}

std::string getLocalePath(const std::string& fileName) {
    if (localePathFunction()) return localePathFunction()(fileName);
    // With German and "a.txt" this gives "static/data/locale_de/a.txt".
    return "static/data/locale_" + getCurrentLanguage() + "/" + fileName;
}

void setLocalePathFunction(std::function<std::string(const std::string&)> fn) {
    localePathFunction() = std::move(fn);
}

std::string localize(std::string&& text) {
    return Utils::localizeText(text);
}

std::string localizeCopy(const std::string& text) {
    return Utils::localizeText(text);
}

std::string getSupportIdNumber() {
    const SupportIdSources& sources = supportIdSources();
    // A source that is not installed gives an empty part, so the result is "." when both are
    // absent.
    const std::string shard = sources.shardName ? sources.shardName() : std::string();
    const std::string server = sources.serverText ? sources.serverText() : std::string();
    return shard + "." + server;
}

void setSupportIdSources(std::function<std::string()> shardName, std::function<std::string()> serverText) {
    supportIdSources().shardName = std::move(shardName);
    supportIdSources().serverText = std::move(serverText);
}

float getScreenScaleFactor() {
    ScreenScale& cache = screenScale();
    if (!cache.computed) {
        const cocos2d::CCSize window = cocos2d::CCDirector::getInstance()->getWinSize();
        const cocos2d::CCRect margins =
            cocos2d::CCApplication::getScreenMargins();  // left, top, right, bottom
        const float fraction = LocalSettings::getScreenScaleFraction();
        // The rectangle's width and height hold the right and bottom margins, so they are added to
        // the left and top ones. Without margins, a 1600 x 900 window at 0.75 gives 675 / 1548.8 =
        // 0.436 by height and 1200 / 2499.2 = 0.480 by width.
        const float byHeight = (window.height - (margins.y + margins.height)) * fraction / kDesignHeight;
        const float byWidth = (window.width - (margins.x + margins.width)) * fraction / kDesignWidth;
        // The smaller value makes the design extent fit in both directions; in the example that is
        // 0.436.
        cache.factor = std::min(byHeight, byWidth);
        cache.computed = true;
    }
    return cache.factor;
}

float scaleToScreen(float length) {
    return length * getScreenScaleFactor();
}

int getHalfScreenHeight() {
    // The cast drops the fraction: a height of 1081 gives 540.
    return static_cast<int>(cocos2d::CCDirector::getInstance()->getWinSize().height * 0.5f);
}

int getThirdScreenHeight() {
    return static_cast<int>(cocos2d::CCDirector::getInstance()->getWinSize().height / 3.f);
}

void resetScreenScaleFactor() {
    // The next getScreenScaleFactor computes afresh. Until then a changed window size or fraction
    // has no effect on the factor.
    screenScale().computed = false;
}
