/*
 * Looks up an event parameter with a fallback, and flattens an AMF value into a map of texts.
 */
#include "core/props/ParamAccess.h"

#include "core/amf/Amf.h"

std::shared_ptr<BaseEvent> getEventParam(const EventParams& params, const std::string& key,
                                         std::shared_ptr<BaseEvent> defaultValue) {
    auto it = params.find(key);
    if (it == params.end()) return defaultValue;
    // The pointer form gives null on another type instead of throwing. A stored null shared_ptr
    // still counts as found and is returned.
    const auto* event = boost::any_cast<std::shared_ptr<BaseEvent>>(&it->second);
    return event ? *event : defaultValue;
}

std::map<std::string, std::string> amfToStringMap(const core::Amf& value) {
    std::map<std::string, std::string> result;
    if (value.size() > 0) {
        // Keys sort as text, so "10" comes before "2" when the result is iterated.
        int index = 0;
        for (auto it = value.elementsBegin(); it != value.elementsEnd(); ++it)
            result[std::to_string(index++)] = it->toString();
        return result;
    }
    for (auto it = value.membersBegin(); it != value.membersEnd(); ++it)
        result[it->first] = it->second.toString();
    return result;
}
