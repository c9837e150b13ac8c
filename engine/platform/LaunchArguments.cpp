/*
 * Holds the start-up values in one function-local static that the setters fill and the getters
 * read, and picks a random login picture if none was given.
 */
#include "engine/platform/LaunchArguments.h"

#include "core/utils/Random.h"

namespace {

struct LaunchValues {
    std::string gameDomain;
    std::string account;
    std::string user;
    // Shifted by one so that 0 can mean "not chosen": 3 stands for picture 2.
    int loginScreen = 0;
};

LaunchValues& values() {
    static LaunchValues v;
    return v;
}

}  // namespace

void setLaunchArguments(const std::string& gameDomain, const std::string& account, const std::string& user) {
    LaunchValues& v = values();
    v.gameDomain = gameDomain;
    v.account = account;
    v.user = user;
}

const std::string& getLaunchGameDomain() {
    return values().gameDomain;
}
const std::string& getLaunchAccount() {
    return values().account;
}
const std::string& getLaunchUser() {
    return values().user;
}

// The account is not required.
bool hasLaunchLogin() {
    return !values().gameDomain.empty() && !values().user.empty();
}

void setLoginScreenIndex(int value) {
    values().loginScreen = value < 0 ? 0 : value;
}

int getLoginScreenIndex() {
    LaunchValues& v = values();
    if (v.loginScreen > 0) return v.loginScreen - 1;
    const int r = Utils::rand() % 3;
    // Storing r + 1 keeps the pick: r = 2 stores 3, and later calls return 3 - 1 = 2.
    v.loginScreen = r + 1;
    return r;
}
