#pragma once
// Dotted versions ("3.8.9") of the client version check.

#include <string>
#include <vector>

/// The numbers of the "."-separated pieces, left to right: an empty piece, one that does not
/// start with a number (after white space and a sign) and one outside the int range are passed
/// over; reading a piece stops at its first non-digit ("9b" gives 9).
std::vector<int> splitVersion(const std::string& version);
/// a >= b, compared component by component over the shorter of the two; equal when every
/// compared component is (also when either has none).
bool isVersionAtLeast(const std::string& a, const std::string& b);
