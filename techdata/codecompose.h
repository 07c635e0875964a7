#pragma once
// Article codes composed from the code layout of an article family (stock/famille.h):
// the family code followed by fixed-length texts, zero-padded numbers and constants. The
// article fields hand a family code to the composition window (Depose_Code_Compose) and
// take the composed code back from it when they next get the focus (Prend_Code_Compose).

#include "stock/famille.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace techdata {

// The hand-over between the article fields and the composition window, empty when idle:
// a field leaves a family code for the window to load, the window on OK the composed code.
void Depose_Code_Compose(const QString &code);

// The code left, still waiting (the composition window loads the family from it).
QString Code_Compose_En_Attente();

// For an article field getting the focus: the code the composition window left, which
// the field takes; the hand-over is emptied. Nothing when no code waits.
std::optional<QString> Prend_Code_Compose();

// A window opening drops a code composed for another window.
void Oublie_Code_Compose();

// Checks a segment's text as Enter in its field does. The text comes back completed
// (decimals and zeros added) as far as the checks went, with the message of the first
// check that failed; accepted is false then and the focus stays in the field.
struct ControleSegment {
    bool accepte = true;
    QString texte;
    QString message; // translated; empty when accepted
};
ControleSegment Controle_Segment(const stock::Segment &segment, const QString &texte);

// The composed suffix: the trimmed texts of the segment fields joined in order.
QString Compose_Suite_Code(const QStringList &textes);

} // namespace techdata
