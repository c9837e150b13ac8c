#pragma once
// What an expression is evaluated against: whom it asks about (the object), who set the check
// off (the activator), and the little state one evaluation builds up: named values
// ("value.setVar") and the failure text of the last failing "cond.err".
// A context is a value; the nested-context nodes evaluate against copies.

#include <cstdint>
#include <map>
#include <string>

class ExpressionObject;

class ExpressionContext {
public:
    ExpressionContext(ExpressionObject* activator, ExpressionObject* object, std::uint64_t extra = 0)
        : activator(activator), object(object), extra(extra) {}

    ExpressionObject* getActivator() const { return activator; }
    ExpressionObject* getObject() const { return object; }
    void setObject(ExpressionObject* value) { object = value; }

    const std::string& getMessage() const { return message; }
    void setMessage(const std::string& text) {
        if (&text != &message) message = text;
    }

    std::uint64_t getExtra() const { return extra; }

    /// Named values; reading an absent name through operator[] inserts it with 0.0.
    std::map<std::string, double> vars;
    std::string message;
    ExpressionObject* activator;  // not owned, may be null
    ExpressionObject* object;     // not owned, may be null
    std::uint64_t extra;
};
