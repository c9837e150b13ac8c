#pragma once
// A client tutorial of "clientTutorials": a field bag and the module actions parsed once from
// its "moduleParams" text.
//
// The text is a series of groups, each ended by '}'; a group holds "key:value" pairs for the
// keys "initial:", "target:", "action:", "module:", "state:" and "delay:". A value ends at the
// first ',', '{' or '}' unless it is written "[(...)]", which may hold those separators.

#include <list>
#include <string>

#include "records/FieldReaders.h"

/// One step of a tutorial's module script (built only by parsing text).
class ModuleAction {
public:
    /// Fills the members from one group of the module-action text; a key the group lacks leaves
    /// its member empty (the delay 0).
    void parse(const std::string& group);

    const std::string& getInitial() const { return m_initial; }
    void setInitial(const std::string& value) { m_initial = value; }
    const std::string& getTarget() const { return m_target; }
    void setTarget(const std::string& value) { m_target = value; }
    const std::string& getAction() const { return m_action; }
    void setAction(const std::string& value) { m_action = value; }
    const std::string& getModule() const { return m_module; }
    void setModule(const std::string& value) { m_module = value; }
    const std::string& getState() const { return m_state; }
    void setState(const std::string& value) { m_state = value; }
    float getDelay() const { return m_delay; }
    void setDelay(float value) { m_delay = value; }

private:
    std::string m_initial;  // the module of the tutorial's start
    std::string m_target;   // the module of the tutorial's end
    std::string m_action;   // "open", "close" or "event"
    std::string m_module;
    std::string m_state;
    float m_delay = 0.f;  // seconds
};

struct Tutorial : records::BagRecord {
    enum Field : PropertyBag::Field {
        kTitle = 0,            // string
        kCode = 1,             // string: the user-settings key of its completion
        kAdmin = 2,            // bool: only for administrators
        kPicture = 3,          // string
        kPictureFlipX = 4,     // bool
        kNextTutorialId = 5,   // string: the tutorial that follows; "" none
        kNextStepDisable = 6,  // bool
        kDescription = 7,      // string
        kRelativeX = 8,        // double
        kRelativeY = 9,        // double
        kDeltaX = 10,          // int
        kDeltaY = 11,          // int
        kPanelX = 12,          // int
        kPanelY = 13,          // int
        kTextLeft = 14,        // bool
        kTextBottom = 15,      // bool
        kTextHideBubble = 16,  // bool
        kTextWidth = 17,       // int
        kTextHeight = 18,      // int
        kMaxLevel = 19,        // int: 0 no upper bound
        kMinLevel = 20,        // int: 0 no lower bound
        kModuleParams = 21,    // string: the module-action text
        kSteps = 22,           // AmfLongMap<string>: reported when it starts
        kFinishedSteps = 23,   // AmfLongMap<string>: reported when it ends
        kTaskTypeId = 24,      // int: a "taskTypes" record
        kShowTapText = 25,     // bool
    };
    Tutorial() = default;
    /// Reads the bag, then parses "moduleParams" into the module actions.
    explicit Tutorial(const core::Amf& source);
    /// Empties the bag and reads the 26 fields.
    static void readFromAmf(PropertyBag& bag, const core::Amf& source);
    static records::FieldList fieldList();

    /// The actions in the order of their groups in "moduleParams".
    const std::list<ModuleAction>& getModuleActions() const { return m_moduleActions; }
    std::list<ModuleAction>& getModuleActions() { return m_moduleActions; }

    /// The actions of a module-action text: one per group, in order (none for an empty text).
    static std::list<ModuleAction> parseModuleActions(const std::string& text);
    /// The value of the key in a descriptor text: from after the key's first occurrence to the
    /// first ',', '{' or '}', trimmed; a value holding "[(" is the text up to the next ")]" (the
    /// plain value when there is none). "" when the key does not occur.
    static std::string descriptorValue(const std::string& text, const std::string& key);

private:
    std::list<ModuleAction> m_moduleActions;
};
