#pragma once
// The click of a picture cell on the character pages (gifts, medals, achievements): the cell's
// custom data opens the medal information card.

class GUIWidget;

/// True when the event was a click (310) of a GUISimpleCell, whose data then went to the card.
bool openCharacterCellInfo(GUIWidget* sender, int code);
