#pragma once
// UTF-8 checks of the double's text input, the forms nicks are compared in, and the one form
// outside text takes in a log line.

#include <locale>
#include <string>
#include <vector>

namespace qm::devserver {

/// Decodes UTF-8 into code points; false for malformed text (overlong forms, surrogates and
/// values past U+10FFFF included).
bool decodeUtf8(const std::string& s, std::vector<char32_t>& out);

/// The C.UTF-8 character tables as a locale object of their own (the process locale is never
/// changed); null where the machine has none.
const std::locale* utf8Locale();

/// Text a player sends that other players are shown (chat lines, names, titles, notes,
/// questions): well-formed UTF-8 holding no control character (C0, DEL, C1, line and paragraph
/// separators) but those listed in `allowed` (the line break "\n" where a text may have lines).
/// Its length is the caller's rule.
bool isShownText(const std::string& s, const char* allowed = "");

/// The forms nicks are compared in, so that a nick that reads like a taken one counts as taken:
/// the UTS #39 skeletons of ICU's spoof checker (the Unicode confusables) of the nick's case forms
/// (as typed, which keeps letters whose case fold reads otherwise, such as Cherokee small letters;
/// case-folded with the compatibility forms; in capitals with small capitals as capitals), taken
/// of the nick as a reader sees it (composed, marks over no letter of their own and invisible
/// characters dropped, "ё" as "е", "_" and the modifier letters drawn as a line or a low stroke
/// as a space, a run of spaces as one), and again of the case forms of each skeleton. Malformed
/// text is its one form as it is.
struct NickForms {
    std::vector<std::string> skeletons;  // sorted, each once
    /// Two nicks read alike when a form of one is a form of the other.
    bool readsAlike(const NickForms& other) const;
};
NickForms nickForms(const std::string& nick);
bool nicksReadAlike(const std::string& a, const std::string& b);

/// Whether the nick holds a letter a reader sees: a letter of a script that is drawn (no filler
/// or other invisible letter), or a modifier letter that is a letter's small form; marks, digits,
/// "-", "_", spaces and the modifier letters drawn as apostrophes, accents or lines are none.
bool nickHasDrawnLetter(const std::string& nick);

/// The characters of the nick a reader sees drawn, composed: fillers and other default-ignorable
/// characters, white space, marks (drawn over their letter) and format characters count for
/// nothing. 0 for malformed text.
std::size_t nickDrawnLength(const std::string& nick);

/// The script rule of a new nick (UTS #39's highly restrictive level through ICU): its letters of
/// one script (Latin may go with Han and kana, with Han and Bopomofo, or with Han and Hangul), its
/// digits of one system, no invisible repeats of a mark, only characters identifiers allow.
bool nickScriptsAllowed(const std::string& nick);

/// Outside text (a client's command, key, sequence number, request target, form...) as it may
/// stand in a log line: control characters (C0, DEL, C1, line and paragraph separators) and
/// malformed bytes become '?', and past `limit` bytes the text is cut at a character boundary
/// and ends in "…". Never holds a line break.
std::string printable(const std::string& s, std::size_t limit = 64);

}  // namespace qm::devserver
