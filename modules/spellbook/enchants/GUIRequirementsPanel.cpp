#include "modules/spellbook/enchants/GUIRequirementsPanel.h"

#include <string>

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"

GUIRequirementsPanel::GUIRequirementsPanel(int width) : GUIFrame(width, 0) {
    setAutoHeight(true);
    setLayout(kLayoutVertical, Gui::Units::S(4.f));
    setLayoutAlign(kAlignLeft | kAlignBottom);
    const int inner = getInnerWidth();
    // Each child goes in front of the ones before it: the first added ends on top.
    auto add = [this](const std::shared_ptr<GUIWidget>& child) {
        if (child) addChild(child, 0.f, getChildCount());
    };
    auto line = [&](const std::string& text, int alignment, const char* color) {
        auto label = GUILabel::create(text, Gui::getNormalBoldFontPath(), inner, alignment, false);
        // Darkened in its hue where the window's face would swallow it (the red reads at 4.1:1).
        if (label) label->setColor(Gui::readableOn(Gui::getNamedColor(color), cocos2d::ccColor3B{210, 190, 150}));
        add(label);
    };
    line(localize("Требования для использования мет") + ":", 1, "red");
    add(GUIFrame::create(0, Gui::Units::S(4.f)));
    line("1. " + localize("Мета должна соответствовать гнезду на предмете"), 0, "standart");
    line("2. " + localize("Мета должна быть такого же класса, как и предмет"), 0, "standart");
    line("3. " + localize("Уровень меты не должен быть выше уровня предмета"), 0, "standart");
}

GUIRequirementsPanel::~GUIRequirementsPanel() = default;
