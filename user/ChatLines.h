#pragma once
// The texts the chat shows for one chat message: the rich-text line of a chat tab, the coloured
// message text, the recipients and a plain line. The rich-text markup has no escape, so what
// peers supply (nicks, the text of a player's message) is rewritten so that it cannot open an
// element or a tag.

#include <map>
#include <memory>
#include <set>
#include <string>

class ChatMessage;

/// The nick of a recipient entry: the part before its first ":" (the whole entry without one).
std::string chatEntryNick(const std::string& entry);
/// The recipient entry names the player: its nick equals `nick` exactly.
bool isChatEntryFor(const std::string& entry, const std::string& nick);

bool isSystemChatMessage(const ChatMessage& message);
/// Channel 1 and not a system message.
bool isPrivateChatMessage(const ChatMessage& message);
/// The element form ("0xRRGGBB") of the sender colour of the kind.
std::string chatKindColor(int kind);
/// The coloured text. A starred text ("*" prefix) is changed in the message: the prefix goes
/// and a plain star makes the message red.
std::string formatChatMessageText(const std::shared_ptr<ChatMessage>& message);
/// The recipient elements, in key order, joined by ", ".
std::string formatChatRecipients(const std::map<int, std::string>& recipients, bool isPrivate);
/// The full line of a chat tab; collects the other participants' nicks (raw) and tells whether
/// the message is private.
std::string formatChatMessageLine(const std::shared_ptr<ChatMessage>& message,
                                  std::set<std::string>& participants, bool& isPrivate);
/// "HH:MM" of the message time in the server's zone, the sender and the recipients, then the text.
std::string formatChatMessagePlain(const std::shared_ptr<ChatMessage>& message, const std::string& text);
