// The record forms of the account store's rows (AccountRecords.cpp): an account, a character and
// a token as the database keeps them, for the store's sources. Private to devserver/server.
#pragma once

#include "core/amf/Amf.h"
#include "devserver/server/AccountStore.h"

namespace qm::devserver {

/// The server clock's time, as the store reads it.
double storeNow();
core::Amf tokenToAmf(const Token& t);
Account accountFromAmf(const core::Amf& a);
core::Amf accountAmf(const Account& a);
/// The recipes a new character knows, neither creating nor cooling down.
void startRecipes(Character& c);
Character characterFromAmf(const core::Amf& c);
core::Amf characterAmf(const Character& c);

}  // namespace qm::devserver
