#pragma once
// The collection completed window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUICollectionReadyWindow : public MainScreen::LeastWindow {
public:
    GUICollectionReadyWindow() : LeastWindow("GUICollectionReadyWindow", "GUICollectionReadyWindow") {}
    /// Keeps the collection and opens.
    void openFor(int collectionId) {
        logCall("openFor", arg(collectionId));
        m_collectionId = collectionId;
        open();
    }
    int getCollectionId() const { return m_collectionId; }

private:
    int m_collectionId = 0;
};
