#pragma once
// What players paid for in state the commands keep in memory lasts: the queue bids and the stakes
// of running dice games are "held" rows of the database, written in the transaction of every
// command (or timer step) that changes them.

#include <string>

namespace qm::devserver {

class AccountStore;
class StateDatabase;
struct SessionState;

/// At start: the stored queue bids come back as the session state's queues; the stakes of dice
/// games (which end with the server) go back to their players, in one transaction that clears
/// them. Then every transaction of the database writes the rows of the state that changed. False
/// with a reason when the rows cannot be read or the refunds cannot be stored.
bool attachLastingMemory(StateDatabase& db, AccountStore& store, SessionState& session, std::string& error);
/// Stops writing the rows (the server stops).
void detachLastingMemory(StateDatabase& db);

}  // namespace qm::devserver
