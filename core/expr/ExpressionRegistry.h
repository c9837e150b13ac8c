#pragma once
// The process-wide table from function keys ("cond.ge", "value.level", ...) to evaluators.
// Built on first use from a fixed table and never changed afterwards.

#include <string>
#include <unordered_map>

#include "core/expr/ExpressionTree.h"

class ExpressionRegistry {
public:
    using Map = std::unordered_map<std::string, ExpressionTree::Evaluator>;

    /// The registry (thread-safe construction on first use).
    static const Map& instance();
    /// The evaluator of the key, or null when the key is unknown.
    static ExpressionTree::Evaluator find(const std::string& key);
};
