#pragma once
// A level range: two framed number fields side by side (lower, upper), with an optional caption
// above them. A click on a field opens the main screen's number pad for it; the confirmed number
// becomes the field's text and the widget to notify (when given) receives -165 / 310. A hidden
// field keeps its text but reads as 0. Least form, header only so that other windows use it
// without linking the store. Main thread only.

#include <cstdlib>
#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrame.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

class GUIFilterLevel : public GUIFrame {
public:
    /// The number pad request of the fields.
    static constexpr const char* kNumpadName = "filterLevel";
    /// The change notification sent to the widget to notify.
    static constexpr int kChangedId = -165;

    /// target: the widget told of every typed level; may be null.
    explicit GUIFilterLevel(GUIWidget* target) : m_notify(target) {
        using Gui::Units::S;
        setLayout(kLayoutVertical, S(6.f));
        setLayoutAlign(Gui::Units::kCentre);
        setAutoWidth(true);
        setAutoHeight(true);
        m_row = GUIFrame::createAutoSized();
        m_row->setLayout(kLayoutHorizontal, S(12.f));
        m_row->setLayoutAlign(Gui::Units::kCentre);
        m_lowerField = makeField();
        m_upperField = makeField();
        m_lowerField->setTarget(this, 0);
        m_upperField->setTarget(this, 0);
        m_row->addChild(m_lowerField);
        m_row->addChild(GUILabel::create("-", "static/data/font/large_bold.fnt", 0, 0, false));
        m_row->addChild(m_upperField);
        addChild(m_row);
    }
    ~GUIFilterLevel() override { stopListening(); }

    /// 0 when the field is empty, hidden or not a number (atoi).
    int getMinLevel() const { return levelOf(m_lowerField); }
    int getMaxLevel() const { return levelOf(m_upperField); }
    /// The field shows the level in decimal; the other field is not touched. No notification.
    void setMinLevel(int level) { showLevel(m_lowerField, level); }
    void setMaxLevel(int level) { showLevel(m_upperField, level); }
    /// The caption above the fields, made on first use.
    void setCaption(const std::string& text) {
        if (!m_caption) {
            m_caption = GUILabel::create(text, "static/data/font/large_bold.fnt", 0, 1, false);
            m_caption->setColor(Gui::getNamedColor("standart"));
            addChild(m_caption);
        } else {
            m_caption->setText(text);
            updateLayout();
        }
    }

    const std::shared_ptr<GUIInputNumber>& getLowerField() const { return m_lowerField; }
    const std::shared_ptr<GUIInputNumber>& getUpperField() const { return m_upperField; }
    /// The field whose number pad was opened last; empty before the first.
    const std::shared_ptr<GUIInputNumber>& getEditedField() const { return m_editedField; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }

    void onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) override {
        if (code != kUiClicked || !sender) return;
        const bool lower = sender == m_lowerField.get();
        if (!lower && sender != m_upperField.get()) return;
        m_editedField = lower ? m_lowerField : m_upperField;
        stopListening();
        World* world = World::getInstance();
        const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
        if (gui)
            gui->showNumpad(kNumpadName, localizeCopy(lower ? "Минимальный уровень" : "Максимальный уровень"),
                            std::string(), std::atoi(m_editedField->getText().c_str()), levelCap(),
                            m_editedField->getCenterInMainGui());
        Model* bus = Model::getInstance();
        bus->addListener(BusEvent::kNumpadConfirmed, this);
        bus->addListener(BusEvent::kNumpadReleased, this);
    }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override {
        if (eventId == BusEvent::kNumpadConfirmed && m_editedField &&
            getParam<std::string>(params, "name", std::string()) == kNumpadName) {
            showLevel(m_editedField, getParam<int>(params, "value", 0));
            if (m_notify) notifyTarget(m_notify, getSharedPtr(), kChangedId, kUiClicked, UiEventPoint{0, 1, 0.f});
        } else if (eventId == BusEvent::kNumpadReleased) {
            stopListening();
        }
        GUIFrame::onEvent(eventId, sender, params);
    }

private:
    static std::shared_ptr<GUIInputNumber> makeField() {
        using Gui::Units::S;
        return GUIInputNumber::createSized(static_cast<float>(S(110.f)), static_cast<float>(S(44.f)),
                                           "static/data/font/invert.fnt", cocos2d::ccColor3B{255, 255, 255}, true);
    }
    static int levelOf(const std::shared_ptr<GUIInputNumber>& field) {
        if (!field || !field->isTextVisible()) return 0;
        return std::atoi(field->getText().c_str());
    }
    void showLevel(const std::shared_ptr<GUIInputNumber>& field, int level) {
        if (!field) return;
        field->setText(std::to_string(level));
        field->setTextVisible(true);
    }
    static int levelCap() {
        World* world = World::getInstance();
        return world ? world->getSettings().m_fields.getInt(16) : 0;  // "levelCap"
    }
    void stopListening() {
        Model* bus = Model::getInstance();
        bus->removeListener(BusEvent::kNumpadConfirmed, this);
        bus->removeListener(BusEvent::kNumpadReleased, this);
    }

    GUIWidget* m_notify;
    std::shared_ptr<GUIFrame> m_row;
    std::shared_ptr<GUIInputNumber> m_lowerField;
    std::shared_ptr<GUIInputNumber> m_upperField;
    std::shared_ptr<GUIInputNumber> m_editedField;
    std::shared_ptr<GUILabel> m_caption;
};
