#pragma once
// Keeping a game command's changes: the caller's draft, the changes of other characters and the
// auction's lots are stored together or not at all.

namespace qm::devserver {

struct CommandCall;
class AccountStore;
class AuctionHouse;

/// After the handler of a call. A failed call undoes the lots only. A successful one: the caller
/// (uid) takes the call's draft character, every change of another character is made, and the
/// changed accounts and the lots touched are written. When one of them cannot be written, memory
/// and files are as before the command, the call fails with the store error, and its reply
/// fields, events and other players' events are dropped. The auction's change must have begun
/// before the handler ran.
void keepCommandChanges(CommandCall& call, int callerUid, AccountStore& store, AuctionHouse& auction);

}  // namespace qm::devserver
