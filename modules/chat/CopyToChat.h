#pragma once
// Copying a text (a journal or ledger record) into the chat panel's input line, after the
// player confirms it.

#include <string>

/// Asks "Вы действительно хотите скопировать запись в поле ввода чата?"; "Да" puts the text into
/// the chat input (copyToChatInput), "Нет" changes nothing. Nothing is shown without a main screen.
void confirmCopyToChat(const std::string& text);
/// Replaces the text of the main screen's chat input; nothing without a chat panel.
void copyToChatInput(const std::string& text);
