#pragma once
// Internal to the formula language: the parsed tree, shared by the parser and the
// evaluator.

#include "platform/reportformula.h"

#include <vector>

namespace rpt {

struct Formula::Node {
    enum class Type { Literal, Field, FormulaRef, Unary, Binary, If, Call };
    Type type = Type::Literal;
    Value literal;
    QString name; // reference, operator or function name
    std::vector<std::shared_ptr<const Node>> args;
};

// Evaluates a tree; throws Error FormulaEval.
Value evaluate(const Formula::Node &node, const Context &context);

} // namespace rpt
