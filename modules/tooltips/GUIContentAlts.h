#pragma once
// Tooltip kinds whose content other modules draw: the instances of a world-map point ("inst"),
// farm points ("profArea"), a ship kept up to date from the ship events ("ship") and the card of
// a medal, reward or other simple cell ("simpleCell"). Main thread only.

#include <list>
#include <memory>

#include "core/amf/Amf.h"
#include "gui/tooltips/GUIBaseAlt.h"

class GUIInstAltFrame;
class GUILabel;
class GUIShipInfoBlock;

/// "inst": the heading "Инстансы" over the instances named by "instIds".
class GUIInstAlt : public GUIBaseAlt {
public:
    explicit GUIInstAlt(const EventParams& params);
    ~GUIInstAlt() override;
    void update(float dt) override;

    /// "instIds" read as an id-keyed map (a dense array by position, an object by its decimal
    /// member names); the values in ascending key order. Empty when missing or not a list.
    static std::list<int> readInstIds(const core::Amf& value);
    std::shared_ptr<GUIInstAltFrame> getInstFrame() const { return m_frame; }

private:
    std::shared_ptr<GUIInstAltFrame> m_frame;
};

/// "profArea": one panel per id of "farmPointIds".
class GUIProfessionAlt : public GUIBaseAlt {
public:
    explicit GUIProfessionAlt(const EventParams& params);
    ~GUIProfessionAlt() override;
    void update(float dt) override;
};

/// "ship": the ship card of "shipTplId"/"shipId", refreshed by the events about that ship.
class GUIShipAlt : public GUIBaseAlt {
public:
    explicit GUIShipAlt(const EventParams& params);
    ~GUIShipAlt() override;
    void update(float dt) override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    std::shared_ptr<GUIShipInfoBlock> getInfo() const { return m_info; }

private:
    void refreshShip();

    std::shared_ptr<GUIShipInfoBlock> m_info;
};

/// "simpleCell": the card of "customData" under a title coloured by its "quality".
class GUISimpleCellAlt : public GUIBaseAlt {
public:
    explicit GUISimpleCellAlt(const EventParams& params);
    ~GUISimpleCellAlt() override;
    /// Builds the card (the factory calls it right after construction).
    void init() override;
    void update(float dt) override;

    /// Builds the body of the card from the custom data (the inventory's part of the card).
    void setup(const EventParams& data);
    /// Adds the body of a simple cell's bag to the frame, bottom first: "Медаль не получена.", the
    /// reward, the description, the note, the skills table and the framed info rows (the medal
    /// card fills its own body with it).
    static void setup(GUIFrame& frame, const EventParams& data);
    /// A justified row of the parent's inner width: the caption, then the value widget.
    static void addInfoRow(GUIFrame& parent, const std::string& caption, const std::shared_ptr<GUIWidget>& value);
    std::shared_ptr<GUILabel> getTitle() const { return m_title; }

private:
    std::shared_ptr<GUILabel> m_title;
};
