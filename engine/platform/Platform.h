#pragma once
// Services of the desktop platform.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

/// The desktop shell as the platform services see it. The shell registers itself at start-up
/// (setShell); without one the launch values are empty and cursor and quit requests do nothing.
class Shell {
public:
    virtual ~Shell() = default;
    /// The "token=" value of the command line (UTF-8).
    virtual std::string& launchToken() = 0;
    /// The "lang=" value of the command line (UTF-8).
    virtual const std::string& launchLanguage() const = 0;
    /// Records a cursor request for the current frame (0 arrow, 1 hand, 2 second hand).
    virtual void setCursor(int kind) = 0;
    /// Ends the main loop after the current frame; the normal exit sequence then runs.
    virtual void requestQuit() = 0;
};
/// Registers the shell (null unregisters).
void setShell(Shell* shell);
Shell* getShell();

// Device identity
std::string getDeviceModel();
std::string getAppVersion();
/// Hardware address of the first non-loopback interface as lower-case hex ("%2.2x" per byte);
/// "000000000000" when there is none (not cached then, so the next call asks again).
std::string getDeviceId();
/// Empty on the desktop (also the push-notification token).
std::string getVendorId();

// Language
/// The launch language ("lang=") when given, else the code of the environment's locale.
std::string getSystemLanguage();
/// Code of a locale name as found in LC_ALL / LC_MESSAGES / LANG ("ru_RU.UTF-8" -> "ru").
std::string languageFromLocaleName(const std::string& locale);
bool isCjkLanguage();

// Desktop services
std::string getClipboardText();
void setClipboardText(const std::string& text);
void setCursor(int kind);
/// The launch token; a static empty text without a shell.
std::string& getLaunchToken();
void clearLaunchToken();
/// Asks the shell to end the main loop after the current frame (the exit sequence runs).
void quit();
void onGameLoaded();
/// Asks the product catalogue to reload (through the payment products handler).
void refreshProducts();
/// The intro video choice of the start-up: nothing to choose on the desktop.
void selectIntroVideo();

/// The device type, "desktop" on this platform.
std::string getDeviceType();

/// Asks the platform's payment store for its products. There is no store on the desktop: the
/// installed products handler (the payment catalogue, when it exists) is told at once.
void requestPaymentProducts();
/// Installed by the payment catalogue when it is created; called with no arguments.
void setPaymentProductsHandler(std::function<void()> handler);

/// Opens the URL in the system browser. Only http and https URLs are opened; anything else is
/// refused and logged. Nothing is reported back.
void openUrl(const std::string& url);

/// Starts the browser for an accepted URL (tests install a fake; empty restores xdg-open).
void setUrlOpener(std::function<void(const std::string& url)> opener);

/// Asks the GL view to close its on-screen keyboard (the desktop has none).
void closeOnScreenKeyboard();

/// The memory the program uses, in bytes: 0 on the desktop, which does not measure it.
std::uint64_t getUsedMemory();
/// Hands an assembled log (title, header, file name, text) to the platform: nothing happens on the
/// desktop unless a test installed its own hook.
void logHook(const std::string& title, const std::string& header, const std::string& fileName,
             const std::string& text);
/// Test seams: the hook's stand-in and the memory figure's (empty restores the desktop's).
using LogHookFunction = std::function<void(const std::string&, const std::string&, const std::string&,
                                           const std::string&)>;
void setLogHook(LogHookFunction hook);
void setUsedMemorySource(std::function<std::uint64_t()> source);

}  // namespace Platform

// Languages
const std::vector<std::string>& getSupportedLanguages();
std::string getDeviceLanguage();
/// The system language when supported, else "en".
std::string getCurrentLanguage();
/// "static/data/locale_" + language + "/" + file name, from the installed locale path hook.
std::string getLocalePath(const std::string& fileName);
/// Installed by the game world (World::getLocalePath). Without it the current language is used.
void setLocalePathFunction(std::function<std::string(const std::string&)> fn);
/// The translation of a shown text (through Utils::localizeText, installed by the game world).
std::string localize(std::string&& text);
std::string localizeCopy(const std::string& text);

/// The support form's identifier: lower-case shard name, ".", the server record's first text.
std::string getSupportIdNumber();
/// Installed by the game tier: the current shard's lower-case name and the first text of the
/// command sender's server record (either may be empty).
void setSupportIdSources(std::function<std::string()> shardName, std::function<std::string()> serverText);

// Screen metrics
/// The screen scale factor, computed on first use from the director's window size and the
/// screen scale fraction, then kept for the rest of the run.
float getScreenScaleFactor();
float scaleToScreen(float length);
int getHalfScreenHeight();
int getThirdScreenHeight();
/// Forgets the cached factor (tests).
void resetScreenScaleFactor();
