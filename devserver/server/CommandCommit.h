#pragma once
// Keeping a game command's changes: the caller's draft, the changes of other characters, the
// auction's lots, the clan state and the state the commands keep in memory are stored together in
// one database transaction, or not at all.

#include <functional>

namespace qm::devserver {

struct CommandCall;
class AccountStore;
class AuctionHouse;

/// After the handler of a call. A failed call undoes the lots, the clan and the in-memory state
/// (undoMemory, the snapshot taken before the handler ran; empty: none). A successful one: the
/// caller (uid) takes the call's draft character, every change of another character is made, and
/// the changed accounts, the lots and the clan are written in one transaction, committed before
/// this returns. When the database refuses it, memory and database are as before the command, the
/// call fails with the store error, and its reply fields, events and other players' events are
/// dropped. The auction's and the clan's change must have begun before the handler ran.
void keepCommandChanges(CommandCall& call, int callerUid, AccountStore& store, AuctionHouse& auction,
                        const std::function<void()>& undoMemory = {});

/// A call whose changes no database keeps (memory and files only): a successful one appends its
/// file lines (one that cannot be written fails it, the lines before taken back) and then runs its
/// kept steps.
void keepUnstoredCall(CommandCall& call);

}  // namespace qm::devserver
