#include "stock/appel_stock.h"

#include "platform/database.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "stock/ouvre_stock.h"
#include "stock/quantites.h"

#include <QThread>

#include <optional>
#include <utility>

namespace stock {

namespace {

// The outermost call in progress on this thread.
struct AppelEnCours {
    int essai = 0;
    QStringList avis;
    bool sansPoint = false; // the call took no transaction or save point of its own
};
thread_local AppelEnCours *appelEnCours = nullptr;

// Notices of stock calls made inside a caller's unit of work, which no box may interrupt:
// the caller shows them once its unit has ended (Avis_Unite).
thread_local QStringList avisUnite;

// Marks the call in progress for as long as its work runs, whatever leaves it.
class MarqueAppel {
public:
    explicit MarqueAppel(AppelEnCours &appel) { appelEnCours = &appel; }
    ~MarqueAppel() { appelEnCours = nullptr; }
    MarqueAppel(const MarqueAppel &) = delete;
    MarqueAppel &operator=(const MarqueAppel &) = delete;
};

constexpr int PauseEntreEssaisMs = 100;

Refus_Stock refusDe(const db::Error &e, const Message_Erreur &message)
{
    return Refus_Stock(message(e), e.number(), e.isConflict());
}

// The nested road: the work joins the outer call, its errors become that call's refusal.
bool dansAppel(const Message_Erreur &message, const std::function<void()> &travail)
{
    try {
        travail();
    } catch (const db::Error &e) {
        throw refusDe(e, message);
    }
    return true;
}

// Whether a call whose work writes so runs without a transaction or save point of its
// own: inside another transaction on the stock, as the mode allows.
bool sansPointPropre(const Contexte &c, Ecritures ecritures)
{
    if (!c.Base_Stock.inTransaction())
        return false;
    switch (ecritures) {
    case Ecritures::Une_Derniere:
        return true;
    case Ecritures::Par_Le_Travail:
        // Only a caller's unit rolls back on an error that is no rule's refusal: in any
        // other transaction the call shows its error and goes back to its own point.
        return db::Transaction::heldOnSharedBase();
    case Ecritures::Plusieurs:
        break;
    }
    return false;
}

} // namespace

bool Appel_Stock(const Contexte &c, int essais, const Message_Erreur &message, const std::function<void()> &travail,
                 Ecritures ecritures)
{
    if (appelEnCours)
        return dansAppel(message, travail);

    const bool dansUnite = db::Transaction::heldOnSharedBase();
    // Only the run's opening can be left half-way: a context opened on its own is complete.
    if (!c.Ouverture_Complete) {
        // No box may be shown inside the caller's unit: the caller tells the user.
        if (dansUnite)
            throw Echec_Stock(db::err::General, shell::TRAD("L'ouverture de la base BRUNELDA n'a pu se faire normalement"));
        if (!Stock_Pret(c))
            return false;
    }
    for (int essai = 1;; ++essai) {
        AppelEnCours appel{essai, {}, sansPointPropre(c, ecritures)};
        std::optional<Refus_Stock> refus;
        try {
            MarqueAppel marque(appel);
            // Inside another transaction, that one already keeps the reads and the write together.
            std::optional<db::Transaction> transaction;
            if (!appel.sansPoint)
                transaction.emplace(c.Base_Stock);
            travail();
            if (transaction)
                transaction->commit();
        } catch (const Refus_Stock &r) {
            refus = r;
        } catch (const db::Error &e) {
            refus = refusDe(e, message);
        }
        if (!refus) {
            if (dansUnite)
                avisUnite.append(appel.avis);
            else
                for (const QString &texte : appel.avis)
                    ui::msg(texte);
            return true;
        }
        if (refus->conflit() && !dansUnite && essai < essais) {
            QThread::msleep(PauseEntreEssaisMs * essai);
            continue;
        }
        QStringList textes = appel.avis;
        if (!refus->message().isEmpty())
            textes.append(refus->message());
        if (dansUnite)
            throw Echec_Stock(refus->numero(), textes.join(QStringLiteral("\r\n")));
        for (const QString &texte : textes)
            ui::msg(texte);
        return false;
    }
}

bool Appel_Sans_Point()
{
    return appelEnCours && appelEnCours->sansPoint;
}

int Essai_Stock()
{
    return appelEnCours ? appelEnCours->essai : 0;
}

void Avis_Stock(const QString &texte)
{
    if (appelEnCours)
        appelEnCours->avis.append(texte);
    else if (db::Transaction::heldOnSharedBase())
        avisUnite.append(texte);
    else
        ui::msg(texte);
}

QStringList Avis_Unite()
{
    return std::exchange(avisUnite, {});
}

std::optional<QString> Refus_Saisie(const Bloc_Stock &p)
{
    if (!Qte_Admise(p.Qte))
        return shell::TRAD("Saisie incorrecte.");
    if (!p.DateMvt.isValid())
        return shell::TRAD("Date incorrecte.");
    return std::nullopt;
}

void Exige_Curseur(const db::TableCursor &curseur)
{
    if (!curseur.isOpen())
        throw db::Error(db::err::General, QStringLiteral("Une table du stock n'est pas ouverte."));
}

QString Message_Err(const QString &procedure, const db::Error &e, const QString &contexte)
{
    return procedure + QStringLiteral(", Err. n° ") + QString::number(e.number()) + contexte + QStringLiteral("\r\n")
         + e.userMessage();
}

} // namespace stock
