#pragma once
// The generated tables of the clan attacks: the "clanAssaults" records (ClanFacts.h) and the clan
// standard's item template, added to the tables the content writer built.

#include <map>
#include <string>

#include "core/amf/Amf.h"

namespace qm::devcontent {

/// Adds the clan attacks and their standard's item template to the tables.
void addClanAssaultTables(std::map<std::string, core::Amf>& tables);
/// The served picture of the standard (an item icon path).
std::string warStandardPicturePath();

}  // namespace qm::devcontent
