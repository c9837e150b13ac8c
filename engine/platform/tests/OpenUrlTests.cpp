#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"

namespace {

TEST(PlatformOpenUrl, OnlyHttpAndHttpsReachTheBrowser) {
    std::vector<std::string> opened;
    Platform::setUrlOpener([&](const std::string& url) { opened.push_back(url); });

    const char* accepted[] = {"https://game.example/pay?x=1", "http://game.example/"};
    const char* refused[] = {"",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "ftp://host/x",
                             "game.example/news",
                             " https://game.example",
                             "--help",
                             "httpx://host"};
    for (const char* url : accepted) Platform::openUrl(url);
    for (const char* url : refused) Platform::openUrl(url);
    Platform::setUrlOpener(nullptr);

    EXPECT_EQ(opened, (std::vector<std::string>{accepted[0], accepted[1]}));
}

TEST(PlatformOpenUrl, PaymentProductsGoToTheInstalledHandler) {
    Platform::requestPaymentProducts();  // nothing installed: no effect
    int calls = 0;
    Platform::setPaymentProductsHandler([&] { ++calls; });
    Platform::requestPaymentProducts();
    Platform::setPaymentProductsHandler(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Platform::getDeviceType(), "desktop");
}

}  // namespace
