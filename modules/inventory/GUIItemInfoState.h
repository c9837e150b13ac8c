#pragma once
// The state the item card opens in or switches to. No GUI headers: the windows that open the
// card put a value of this type under "state".

/// 0 viewing, 1 selling or dropping a chosen count, 2 buying from an NPC store.
enum class GUIItemInfoState : int { Info = 0, Dispose = 1, Buy = 2 };
