#pragma once
// The double's data-folder files: numbered ".amf" records written durably, folder listings and
// the temporary files an interrupted save leaves behind.

#include <string>
#include <vector>

#include "core/amf/Amf.h"

namespace qm::devserver {

/// Replaces dir/name with the value: core::Amf's atomic owner-only save, then the folder synced,
/// so the change is on disk when this returns true.
bool writeDurably(const std::string& dir, const std::string& name, const core::Amf& value);
/// The names in a folder; false when it cannot be read.
bool listFolder(const std::string& dir, std::vector<std::string>& names);
/// "<prefix><digits>.amf" -> the number (at most 9 digits), else 0.
int numberOfName(const std::string& name, const std::string& prefix = {});
/// A temporary file of an interrupted save: ".<name>.tmp<suffix>" (and ".<name>.tmp" of earlier
/// versions); with `of` given, only one of that name.
bool isTemporary(const std::string& name, const std::string& of = {});
/// What shows that a run of the double used the folder before (its "ca/", its lock file, files
/// moved aside by an import), as a name for a message; empty for a folder never used.
std::string earlierRunSign(const std::string& dataDir);

}  // namespace qm::devserver
