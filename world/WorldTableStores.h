#pragma once
// How many times the world has stored one of its static tables. A store frees the table it
// replaces, and every pointer into it: a holder of records from the tables notes the count when it
// reads them and reads them again once the count has moved.

namespace WorldTables {

/// Grows at every static table stored (each of World's table setters).
unsigned long storeCount();

}  // namespace WorldTables
