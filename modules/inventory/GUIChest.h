#pragma once
// The storage chest. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIChest : public MainScreen::LeastWindow {
public:
    GUIChest() : LeastWindow("GUIChest", "chest") {}

    /// Keeps the house id and the flag for the next opening.
    void store(int houseId, bool flag) {
        m_houseId = houseId;
        logCall("store", arg(houseId) + "," + arg(flag));
    }
    int getHouseId() const { return m_houseId; }

private:
    int m_houseId = 0;
};
