#pragma once
// The sub-location window: a modal window showing one sub-location (a yard, a room) of the
// location's area map. Its objects are the map's objects of that layer, drawn at double GUI
// scale over the sub-location's background; a dark veil covers the main screen behind it.
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "effects/swf/TSWFLoader.h"
#include "gui/GUIWindow2.h"
#include "modules/location/GUIArea.h"

class AreaMap;
class GUISprite;
struct SubArea;

/// The view of one sub-location: its background and the map's objects of its layer.
class GUISubArea : public GUIArea {
public:
    explicit GUISubArea(std::shared_ptr<AreaMap> map);
    ~GUISubArea() override;

    void init() override;
    void draw() override;
    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Takes the sub-location's record, size and description and loads its movie; an unknown id
    /// leaves the view as it is and loads nothing.
    void setSubArea(int id);
    void onMovieLoaded();

    /// The record, as the table holds it now (its id is kept: the table may be stored again).
    const SubArea* getSubArea() const;
    const std::shared_ptr<GUISprite>& getBackground() const { return m_background; }
    float getArtScale() const { return m_scale; }
    /// The sub-location's object space point of a world point.
    cocos2d::CCPoint toObjectSpace(const cocos2d::CCPoint& world);

private:
    std::shared_ptr<GUISprite> m_background;
    std::optional<int> m_subAreaId;
    int m_layer = 0;  // the record's "id": the map's layer shown
    TSWFLoader m_loader;
    float m_scale = 1.f;
};

class GUISubAreaWindow : public GUIWindow2 {
public:
    explicit GUISubAreaWindow(std::shared_ptr<AreaMap> map);
    ~GUISubAreaWindow() override;

    void init() override;
    void visit() override;
    void update(float dt) override;
    void onClose() override;

    /// Shows the sub-location's layer of the map and opens on it.
    void open(int subAreaId);
    using GUIWindow2::open;
    /// Shows the text in the description panel under the view.
    void setDescription(const std::string& text);

    const std::shared_ptr<AreaMap>& getMap() const { return m_map; }
    const std::shared_ptr<GUISubArea>& getView() const { return m_subAreaView; }
    const std::shared_ptr<GUIFrame>& getDescriptionPanel() const { return m_descriptionPanel; }
    int getSubAreaId() const { return m_subAreaId; }

private:
    std::shared_ptr<GUIFrame> m_descriptionPanel;
    std::shared_ptr<GUISubArea> m_subAreaView;
    std::shared_ptr<AreaMap> m_map;
    int m_subAreaId = 0;
};
