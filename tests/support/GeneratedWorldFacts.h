#pragma once
// The facts of the generated world that the double shares with the content generator (locations,
// links, farming, the arenas), for tests and benchmarks that build the same world in the client's
// tables.

#include "devserver/content/ArenaContent.h"
#include "devserver/content/WorldFacts.h"
