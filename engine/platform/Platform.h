#pragma once
// Services of the desktop platform.

#include <functional>
#include <string>

namespace Platform {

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

} // namespace Platform
