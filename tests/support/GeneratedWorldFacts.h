#pragma once
// The facts of the generated world that the double shares with the content generator (locations,
// links, farming), for tests and benchmarks that build the same world in the client's tables.

#include "devserver/content/WorldFacts.h"
