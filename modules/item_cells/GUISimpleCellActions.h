#pragma once
// The game's actions of the simple cell's buttons, driven by its custom data: "dropGift" (the gift
// id the player may throw away, after a confirmation), "replyGift" (the author to answer),
// "toChat" ("chatButton" and "id": the chat element that quotes the cell).

#include <string>

class GUISimpleCell;

namespace ItemCells {

/// Runs the action of that name for the cell; an unknown name does nothing.
void runSimpleCellAction(const GUISimpleCell& cell, const std::string& action);

}  // namespace ItemCells
