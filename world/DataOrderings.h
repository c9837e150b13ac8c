#pragma once
// Less-than orderings of static-data ids for list sorts: achievements by "order" then "id", tasks
// by "level" then "id". An id without a record compares false both ways, so a stable sort keeps
// it where it stands relative to the others.

/// "achievements" records: "order", then "id".
bool compareAchievementsByOrder(int a, int b);
/// "tasks" records: "level", then "id".
bool compareTasksByLevel(int a, int b);
