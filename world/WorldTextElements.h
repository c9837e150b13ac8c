/*
 * Declares the pieces from which the rich-text vocabulary is put together: a table that pairs
 * element names with handlers, the handlers themselves, and the function that bundles that table
 * with smiles and a site. The handlers share one signature, so a view can call whichever one the
 * table yields with the same four arguments. WorldWidgetServices calls makeVocabulary while it is
 * being constructed, keeps the shared result and lends it to the widgets as a plain pointer.
 * Matching follows table order, so the position of an entry matters as well as its name.
 */
#pragma once
// The game's words in the rich-text views: the elements that read its tables and the player, its
// smiles and its site's address, which the world installs into the toolkit's views as their
// vocabulary (World::installWidgetServices). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/richtext/GUIRichTextView.h"

namespace WorldText {

/// The game's element names with their handlers, in the order they are matched (after the
/// toolkit's own).
const std::vector<GUICustomRichTextView::ElementEntry>& getElementTable();
/// These elements, the smiles of the "smiles" table and the session's game site.
std::shared_ptr<const RichTextVocabulary> makeVocabulary();

/// The icon look-ups of "repicon", "rankicon", "rank2icon" and "queueicon".
std::string getReputationIconPath(int id);
// The id is a plain int here as in the other three look-ups, so the compiler accepts an id of the
// wrong kind. Pass the id that belongs to the element whose icon is wanted.
std::string getRankIconPath(int id);
std::string getRank2IconPath(int id);
// The path comes back by value, so the caller owns the string and may keep it for as long as it
// likes.
std::string getQueueIconPath(int id);

// ---- element handlers ----
bool addBadgeElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                     WidgetList& widgets, const std::vector<std::string>& args);
// The arguments arrive as text, so turning one into a number and checking how many were given
// falls to the code behind this signature, not to the compiler.
bool addExpElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                   WidgetList& widgets, const std::vector<std::string>& args);
// The widget list is a non-const reference: what a handler puts into it is seen by the caller, in
// the order in which it was added.
bool addHonorElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                     WidgetList& widgets, const std::vector<std::string>& args);
// Has the same type as addHonorElement, so exchanging the two in the element table would still
// compile; the pairing of name and handler has to be checked by eye.
bool addHonor2Element(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                      WidgetList& widgets, const std::vector<std::string>& args);
bool addSelfNickElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                        WidgetList& widgets, const std::vector<std::string>& args);
bool addAchievElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                      WidgetList& widgets, const std::vector<std::string>& args);
// The container is passed as a const reference to a shared pointer. A handler that needs the frame
// after it returns has to copy the pointer, because the reference itself does not extend the
// frame's life.
bool addImgElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                   WidgetList& widgets, const std::vector<std::string>& args);
bool addHelpImgElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                       WidgetList& widgets, const std::vector<std::string>& args);
// The item handlers are separate functions with identical parameters, so a change to the shared
// signature has to be made in every declaration here and in the table's entry type together.
bool addItemElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                    WidgetList& widgets, const std::vector<std::string>& args);
bool addItemIconElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                        WidgetList& widgets, const std::vector<std::string>& args);
bool addItemPicElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                       WidgetList& widgets, const std::vector<std::string>& args);
bool addAucItemElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                       WidgetList& widgets, const std::vector<std::string>& args);
bool addUserItemElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                        WidgetList& widgets, const std::vector<std::string>& args);
bool addObjElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                   WidgetList& widgets, const std::vector<std::string>& args);
bool addLevelElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                     WidgetList& widgets, const std::vector<std::string>& args);
// The argument list is const, so a handler that wants to adjust its input works on a copy and the
// caller's strings stay as they were.
bool addExpNormElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                       WidgetList& widgets, const std::vector<std::string>& args);
bool addHonorNormElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                         WidgetList& widgets, const std::vector<std::string>& args);
bool addHonor2NormElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                          WidgetList& widgets, const std::vector<std::string>& args);
bool addRepElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                   WidgetList& widgets, const std::vector<std::string>& args);
bool addRepRankElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                       WidgetList& widgets, const std::vector<std::string>& args);
bool addRankElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                    WidgetList& widgets, const std::vector<std::string>& args);
bool addRank2Element(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                     WidgetList& widgets, const std::vector<std::string>& args);
bool addEventElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                     WidgetList& widgets, const std::vector<std::string>& args);
bool addBotInfoElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                       WidgetList& widgets, const std::vector<std::string>& args);
bool addBotElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                   WidgetList& widgets, const std::vector<std::string>& args);
bool addUserMenuElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                        WidgetList& widgets, const std::vector<std::string>& args);
bool addUserElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                    WidgetList& widgets, const std::vector<std::string>& args);
bool addPrivateUserElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                           WidgetList& widgets, const std::vector<std::string>& args);
bool addClanElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                    WidgetList& widgets, const std::vector<std::string>& args);
bool addCollectionElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                          WidgetList& widgets, const std::vector<std::string>& args);

}  // namespace WorldText
