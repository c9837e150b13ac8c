#pragma once
// The exchange of a collection for its reward: "exchangeCollection" is sent, and bus 169
// {"collectionId"} follows only the server's successful reply of that command (the ready window
// opens on it). A refused reply posts nothing (the command layer shows the server's error); a
// connection reset forgets the waiting exchanges. Main thread only.

/// Sends the exchange; false when the sender refused it (nothing waits then).
bool sendCollectionExchange(int collectionId);
/// The exchanges waiting for their reply.
int pendingCollectionExchanges();
