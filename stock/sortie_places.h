#pragma once
// The stock by place (TARTI_LOC) of an exit over lots and places: what each issued line
// takes from its place, and where a return puts its quantity back. The article's place
// rows are read once per exit (or taken as the exit's checks read them) and kept as they
// are written, so a row added for one line or group is found by the next.

#include "stock/emplacement.h"
#include "stock/sortie_lots.h"

#include <optional>

namespace stock {

struct Place {
    QString site;
    QString allee;
    QString poste;
};

class Places_Sortie {
public:
    Places_Sortie(const Contexte &c, const Bloc_Stock &p, const Article_Sortie &article)
        : m_c(c), m_p(p), m_article(article) {}

    // Takes q of lot `lot` from the place of an issued line: from the article's row of
    // that place and lot, else from its row of the site as a whole, else from a new row
    // of the site as a whole. An article without place rows whose own site is not the
    // exit's gets two: its stock before the exit at its own place, and -q at the line's site.
    void sortie(const Place &ligne, qint16 lot, double q);

    // Gives q of lot `lot` back: to the row of the group's place (a return to earlier
    // issues) or of the exit's site (beyond them), else to the row without place of lot 0,
    // else to a new row at the exit's site. An article without place rows whose own site
    // is not the exit's gets +q at the exit's site and the rest of its stock at its own
    // place. Returns the place the quantity went to.
    Place retour(double q, qint16 lot, const std::optional<Place> &groupe);

private:
    QList<Ligne_Emplacement> &lignes();
    Ligne_Emplacement *premiere(const std::function<bool(const Ligne_Emplacement &)> &critere);
    void ajoute(const Place &place, qint16 lot, double qte, bool datee);
    void ecrit(Ligne_Emplacement &ligne, double q, bool datee);

    const Contexte &m_c;
    const Bloc_Stock &m_p;
    const Article_Sortie &m_article;
    std::optional<QList<Ligne_Emplacement>> m_lignes; // in the order they were added
};

} // namespace stock
