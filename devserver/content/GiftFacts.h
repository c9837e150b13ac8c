#pragma once
// Facts of the starting gift, shared by the generator (which writes its template, its type and its
// picture) and the double (which gives the gift to every new character and drops it on request).

namespace qm::devcontent {

/// The gift's template ("giftTpls") and its type ("giftTypes").
constexpr int kStartGiftTplId = 1;
constexpr int kStartGiftTypeId = 1;
/// The id of the gift a new character holds (gift ids are per character).
constexpr int kStartGiftId = 1;
constexpr const char* kStartGiftTitle = "Оберег странника";
constexpr const char* kStartGiftAuthor = "Старейшина Велимир";
constexpr const char* kStartGiftNote = "В добрый путь!";
/// The served picture of the template.
constexpr const char* kStartGiftPicture = "files/gifts/1.png";

}  // namespace qm::devcontent
