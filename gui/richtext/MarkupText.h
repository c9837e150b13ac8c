#pragma once
// Peer text placed into rich-text markup. The markup has no escape: "{", "<" and "(" always
// open a segment, so text typed by other players goes through one of these rewrites first
// ("{" and "<" become "[", "}" and ">" become "]").

#include <string>

namespace RichText {

/// Only the bracket rewrite (an e-mail address, a clan title, any other peer text).
std::string markupPlain(const std::string& text);
/// The bracket rewrite, and "," becomes "." (a nick is an element argument).
std::string markupNick(const std::string& nick);
/// The bracket rewrite of a message text that keeps well-formed "{item N}" and
/// "{item N,caption}" elements.
std::string markupMessage(const std::string& text);

}  // namespace RichText
