#include "modules/character/GUIDragonCreateFrame.h"

#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "records/Settings.h"
#include "world/World.h"

namespace {
constexpr PropertyBag::Field kDragonSettingsDescription = 7;  // "dragonSettings" "description"
}  // namespace

GUIDragonCreateFrame::GUIDragonCreateFrame(int width, int height) {
    setSize(width, height);
    setLayout(kLayoutVertical, Gui::Units::S(6.f));
    setLayoutAlign(0x11);
}

GUIDragonCreateFrame::~GUIDragonCreateFrame() = default;

std::shared_ptr<GUIDragonCreateFrame> GUIDragonCreateFrame::create(int width, int height) {
    auto frame = std::make_shared<GUIDragonCreateFrame>(width, height);
    std::string text;
    if (World* world = World::getInstance())
        text = world->getDragonSettings().m_fields.getString(kDragonSettingsDescription);
    frame->m_description =
        GUILabel::create(text, "static/data/font/normal.fnt", std::max(0, width - Gui::Units::S(40.f)), 1, false);
    frame->addChild(frame->m_description, 0.f, 0);
    frame->updateLayout();
    return frame;
}

void GUIDragonCreateFrame::updateItemCell() { m_calls.push_back("updateItemCell"); }

void GUIDragonCreateFrame::setTaskTarget(const TargetObjectVO& target) {
    m_calls.push_back("setTaskTarget " + target.getSubType());
}

void GUIDragonCreateFrame::clearTaskTarget() { m_calls.push_back("clearTaskTarget"); }
