#pragma once
// Run-time errors of the small value procedures (type mismatch, overflow, Null used in
// arithmetic). They carry a number and a description like the data-access errors and
// derive from db::Error, so that one handler in a caller shows either kind.

#include "platform/dberror.h"

namespace rt {

namespace err {
constexpr int SubscriptOutOfRange = 9;
constexpr int Overflow = 6;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int InvalidUseOfNull = 94;
} // namespace err

class Error : public db::Error {
public:
    using db::Error::Error;
};

[[noreturn]] inline void overflow()
{
    throw Error(err::Overflow, QStringLiteral("Dépassement de capacité"));
}
[[noreturn]] inline void subscriptOutOfRange()
{
    throw Error(err::SubscriptOutOfRange, QStringLiteral("L'indice n'appartient pas à la sélection"));
}
[[noreturn]] inline void divisionByZero()
{
    throw Error(err::DivisionByZero, QStringLiteral("Division par zéro"));
}
[[noreturn]] inline void typeMismatch()
{
    throw Error(err::TypeMismatch, QStringLiteral("Type incompatible"));
}
[[noreturn]] inline void invalidUseOfNull()
{
    throw Error(err::InvalidUseOfNull, QStringLiteral("Utilisation incorrecte de Null"));
}

} // namespace rt
