#pragma once
// The arena reminder. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/arena/QueueQueries.h"
#include "modules/main_screen/LeastForm.h"
#include "records/UserRecords.h"

class GUIArenaReminder : public MainScreen::LeastWindow {
public:
    GUIArenaReminder() : LeastWindow("GUIArenaReminder", "GUIArenaReminder") {}

    /// The players text of the queue for the player's own team (the record's "teamId").
    static std::string getPlayersText(int queueId) {
        const UserQueue* queue = findUserQueue(queueId);
        return getQueuePlayersText(queueId, queue ? queue->getTeamId() : 0);
    }
};
