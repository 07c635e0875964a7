#pragma once
// One stock call (an entry, an exit, a reservation) is one transaction on the stock data
// base: all its writes or none. The call's messages are shown once the transaction has
// ended, as no box may wait for the user while the stock file is held for writing.
//
// Alone, a call whose article another station changed or locks (busy after the busy
// timeout) is run again as a whole, a bounded number of times, after a short pause.
// Inside a caller's unit of work (a transaction already open on this thread) it becomes
// part of that unit: it never retries, and a failure throws Echec_Stock so that the
// caller's unit rolls back as a whole and the caller shows the message (and retries its
// own unit when the error is a conflict).

#include "platform/dberror.h"
#include "platform/tablecursor.h"
#include "stock/st_param.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace stock {

// A call refused by a rule of the stock (its message) or failed on an error (its handler's
// message and the error's number). Thrown inside a call's work; the call catches it.
class Refus_Stock {
public:
    explicit Refus_Stock(QString message, int numero = db::err::General, bool conflit = false)
        : m_message(std::move(message)), m_numero(numero), m_conflit(conflit) {}
    const QString &message() const { return m_message; } // empty: the notices already said it
    int numero() const { return m_numero; }
    bool conflit() const { return m_conflit; }

private:
    QString m_message;
    int m_numero;
    bool m_conflit;
};

// A stock call failed inside a caller's unit of work. The description holds the messages
// the call would have shown, one per line; the number is the engine's when an engine
// error caused it (a conflict: the caller may retry its whole unit), else General.
class Echec_Stock : public db::Error {
public:
    using db::Error::Error;
};

// A failure caused by a rule of the stock or a value (a refusal with its message, a Null
// quantity), not by the engine: the caller's unit of work may go on without that call.
inline bool Refus_Regle(const Echec_Stock &e)
{
    return e.number() <= db::err::General;
}

// Builds the message of a call's error handler from the error.
using Message_Erreur = std::function<QString(const db::Error &)>;

// What a stock call's work writes, which tells how a refusal inside another transaction
// undoes it. `Plusieurs`: back to a save point of the call's own. `Une_Derniere`: a single
// write, as its last statement: a refusal comes before anything is written and a failed
// statement undoes itself, so no save point is taken (it costs more than the write).
// `Par_Le_Travail`: inside a caller's unit of work, the work takes back what it wrote
// before a refusal, or takes a save point of its own where it writes more; none is taken
// for it (Appel_Sans_Point tells the work).
enum class Ecritures { Plusieurs, Une_Derniere, Par_Le_Travail };

// Runs `travail` as one stock call: in its own transaction on the context's stock data base, tried
// at most `essais` times on a conflict; inside another stock call's work it simply runs
// as part of it (an error becomes that call's refusal, worded by `message`). Returns true
// once committed; false after showing the notices and the refusal or error message.
// A context whose opening failed half-way (the run's stock) is completed first (Stock_Pret,
// with its messages); the call returns false when it still cannot be.
bool Appel_Stock(const Contexte &c, int essais, const Message_Erreur &message, const std::function<void()> &travail,
                 Ecritures ecritures = Ecritures::Plusieurs);

// The try in progress of the outermost stock call: 1, then 2... (0 outside a call).
int Essai_Stock();
// Inside a stock call's work: whether the outermost call runs without a transaction or
// save point of its own (inside a caller's unit), so that its work must take back what a
// refusal would leave.
bool Appel_Sans_Point();

// A message of the stock procedures: kept during a call and shown after it, in order,
// before the call's own refusal; shown at once outside a call. Inside a caller's unit of
// work it waits for the caller, as the notices of the calls booked there do.
void Avis_Stock(const QString &texte);

// Takes the notices of the stock calls made inside the caller's unit of work, for the
// caller to show once its unit has ended (committed or not).
QStringList Avis_Unite();

// The values of a stock call that no rule could book: a quantity beyond the stock's range
// (Qte_Admise) gives "Saisie incorrecte.", a movement date that is no date "Date
// incorrecte."; nothing when the call may go on.
std::optional<QString> Refus_Saisie(const Bloc_Stock &p);

// Throws db::Error when the cursor a stock procedure is given is not open (a stock
// table that could not be opened).
void Exige_Curseur(const db::TableCursor &curseur);

// "<procedure>, Err. n° <number><context>\r\n<what the user is told of the error>": the
// form of the stock handlers' messages (the context is translated by the caller).
QString Message_Err(const QString &procedure, const db::Error &e, const QString &contexte);

} // namespace stock
