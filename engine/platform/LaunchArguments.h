#pragma once
// Values the command line hands to later parts of the start-up (kept in memory only).

#include <string>

/// Stores the "--game_domain=", "--account=" and "--user=" values.
void setLaunchArguments(const std::string& gameDomain, const std::string& account, const std::string& user);
const std::string& getLaunchGameDomain();
const std::string& getLaunchAccount();
const std::string& getLaunchUser();
/// True when both the launch game domain and the launch user are set.
bool hasLaunchLogin();

/// "--splash=" value: 0 none, n > 0 picture n - 1 (negative values count as 0).
void setLoginScreenIndex(int value);
/// The chosen login picture: n - 1 for a stored n > 0, else a random 0..2 chosen once and kept.
int getLoginScreenIndex();
