#pragma once
// Services that core code calls but higher layers provide. The higher layer installs each
// function at start-up; tests install their own. Main thread only.

#include <functional>
#include <string>

namespace Utils {

/// Translation of a shown text (the platform's localize). Default: the text itself.
void setLocalizeFunction(std::function<std::string(const std::string&)> fn);
std::string localizeText(const std::string& text);

/// The server clock in seconds. Default: the local wall clock (seconds since 1970).
void setServerTimeFunction(std::function<double()> fn);
double serverTime();

/// The cache root folder (ends with "/"). Default: none (empty text), so nothing can be
/// written under it until the engine installs its cache root.
void setCacheRootFunction(std::function<std::string()> fn);
std::string cacheRoot();

}  // namespace Utils
