#pragma once
// The tooltip manager: a full-screen layer of the main screen, above its siblings and letting
// input through, that shows at most one tooltip. Each tooltip shown gets a number, unique for
// the life of the process, by which its widget later asks for it to be hidden. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "core/events/EventParams.h"
#include "gui/GUIFrame.h"

class GUIBaseAlt;

class GUIAltManager : public GUIFrame {
public:
    /// Makes the tooltip of a kind the toolkit does not know ("cell", "exp", "task", ...) from
    /// its type and bag, ready to show; null for a type it does not know either.
    using KindMaker =
        std::function<std::shared_ptr<GUIBaseAlt>(const std::string& type, const EventParams& params)>;

    /// Sized to the main screen (the window without one); the kinds beyond the toolkit's come from
    /// the maker (none without one: text and timer tooltips only).
    explicit GUIAltManager(KindMaker kindMaker = nullptr);
    ~GUIAltManager() override;

    static std::shared_ptr<GUIAltManager> create(KindMaker kindMaker = nullptr);

    /// Replaces the tooltip shown with the kind the bag's "type" names, placed at the anchor;
    /// its number, or 0 when the bag builds none (nothing is shown then).
    int showAlt(cocos2d::CCNode* anchor, const EventParams& params);
    /// Hides the tooltip of that number; a negative number hides whatever is shown. A stale
    /// number (a newer tooltip replaced the caller's) changes nothing.
    void hideAlt(int number);
    using GUIFrame::hideAlt;
    using GUIFrame::showAlt;

    /// The kind named by the bag's "type" (exact, case-sensitive); empty for an unknown type.
    /// Text and timer tooltips are the toolkit's own; the others come from the kind maker.
    static std::shared_ptr<GUIBaseAlt> createAlt(const EventParams& params,
                                                 const KindMaker& kindMaker = nullptr);

    std::shared_ptr<GUIBaseAlt> getAlt() const { return m_alt; }
    int getAltNumber() const { return m_altNumber; }
    /// The last number handed out in this process.
    static int getAltCounter() { return s_altCounter; }

private:
    void dropAlt();

    const KindMaker m_kindMaker;
    std::shared_ptr<GUIBaseAlt> m_alt;
    int m_altNumber = 0;

    static int s_altCounter;
};
