#pragma once
// Installs the account's enter data as the source of the URL bases of resource paths.

/// ResourcePath's enter-data lookup answers "info_domain" and "game_domain" from the command
/// sender's current session (empty before the first accepted enter). Called at start-up; main
/// thread.
void installEnterDataLookup();
