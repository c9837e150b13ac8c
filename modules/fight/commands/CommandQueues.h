#pragma once
// The names of the command queues, as the lists that commands and callers file with.

#include <list>
#include <string>

#include "core/names/NameTables.h"

struct CommandQueues {
    using Names = std::list<std::string>;
    /// "main": where a command that names no queue goes; sea-fight steps.
    static inline const Names& main = kQueuesMain;
    /// "fight": commands made from server events and client fight steps by default.
    static inline const Names& fight = kQueuesFight;
    /// "seafight": sea-fight steps.
    static inline const Names& seaFight = kQueuesSeaFight;
    /// "fpair1": the player's own pair on the arena.
    static inline const Names& pair1 = kQueuesPair1;
    /// "fpair2": the observed pair.
    static inline const Names& pair2 = kQueuesPair2;
    /// "fpair1", "fpair2": steps that involve both pairs.
    static inline const Names& pairs = kQueuesPairs;
    /// "foremost": the player's casts and turn completion.
    static inline const Names& foremost = kQueuesForemost;
    /// "main", "fight", "seafight", "fpair1", "fpair2": steps that wait for every queue.
    static inline const Names& all = kQueuesAll;
};
