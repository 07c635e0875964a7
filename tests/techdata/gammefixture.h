#pragma once
// A fixture family with two sections, three articles, a supplier and a family layout,
// for the routing tests; its data bases open as the routing procedures use them.

#include "support/fixturefamily.h"
#include "techdata/gamme.h"

namespace fixture {

class GammeFamily : public FixtureFamily {
public:
    GammeFamily()
    {
        insert(family().planPath, QStringLiteral("TSEC"),
               QList<Champs>{{{"TSEC_CodSec", "A"}, {"TSEC_LibSec", "Tournage"}, {"TSEC_CoutHRevient", 30.0}},
                             {{"TSEC_CodSec", "B"}, {"TSEC_LibSec", "Fraisage"}, {"TSEC_CoutHRevient", 40.0}},
                             {{"TSEC_CodSec", "C"}, {"TSEC_LibSec", "Contrôle"}, {"TSEC_CoutHRevient", db::Value()}}});
        insert(family().stockPath, QStringLiteral("TARTI"),
               QList<Champs>{{{"TARTI_CODART", "ART1"}, {"TARTI_LIBART", "Arbre"}, {"TARTI_TYPE", "F"}},
                             {{"TARTI_CODART", "ART2"}, {"TARTI_LIBART", "Bride"}, {"TARTI_TYPE", "F"}},
                             {{"TARTI_CODART", "FORF"},
                              {"TARTI_LIBART", "Forfait"},
                              {"TARTI_TYPE", "F"},
                              {"TARTI_SOUS_TYPE", "FOR"}}});
        insert(family().achatPath, QStringLiteral("TFOU"),
               Champs{{"TFOU_CodFourn", "TRAITEUR"}, {"TFOU_RSFourn", "Traitements"}});
        bases = {open(family().planPath), open(family().stockPath), open(family().achatPath)};
    }

    // An operation of section A, or of the section given.
    static techdata::OperationGamme ope(int numero, const QString &section = QStringLiteral("A"))
    {
        techdata::OperationGamme o;
        o.numOpe = numero;
        o.codSec = section;
        o.libOpe = QStringLiteral("Op %1").arg(numero);
        o.tmpPrep = 0.5;
        o.tmpPie = 0.1;
        return o;
    }
    // The stored numbers of a routing, in order.
    QList<int> numeros(const QString &article, const QString &indice = QStringLiteral("00")) const
    {
        QList<int> n;
        for (const techdata::OperationGamme &o : techdata::Charge_Gamme(bases.plan, article, indice))
            n << o.numOpe;
        return n;
    }

    techdata::BasesGamme bases;
};

} // namespace fixture
