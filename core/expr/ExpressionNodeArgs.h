#pragma once
// Argument access shared by the evaluators. A missing argument reads as an empty node: value
// 0.0, int 0, empty text, no elements.

#include <cstddef>
#include <string>
#include <vector>

#include "core/expr/ExpressionTree.h"

namespace ExpressionArgs {

inline const ExpressionTree& at(const std::vector<ExpressionTree>& arguments, std::size_t k) {
    static const ExpressionTree empty;
    return k < arguments.size() ? arguments[k] : empty;
}

/// The value of a node: evaluated when it is a function node, 0.0 otherwise (no call).
inline double valueOf(const ExpressionTree& node, ExpressionContext& context) {
    return node.kind == ExpressionTree::KindFunction ? node.evaluate(context) : 0.0;
}

inline double value(const std::vector<ExpressionTree>& arguments, std::size_t k, ExpressionContext& context) {
    return valueOf(at(arguments, k), context);
}

inline int intOf(const std::vector<ExpressionTree>& arguments, std::size_t k) {
    return at(arguments, k).intValue;
}

inline const std::string& stringOf(const std::vector<ExpressionTree>& arguments, std::size_t k) {
    return at(arguments, k).stringValue;
}

inline double truth(bool value) {
    return value ? 1.0 : 0.0;
}

}  // namespace ExpressionArgs
