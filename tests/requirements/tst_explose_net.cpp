// The explosion with netting on small families held in memory: the need date, the
// validity of links, gross and net needs, articles made without an order, the running
// availability, depth first, the loop, the depth limit and the stops.

#include "requirements/explose_net.h"

#include <QTest>

using namespace requirements;
using scheduling::Ligne_Plan;

namespace {

// "17/06" is a day of June 2026 ("03/07" of July).
QDate jour(const QString &texte)
{
    // A missing or unreadable part converts to 0 and gives an invalid date, since day and month 0
    // do not exist.
    const QStringList p = texte.split(u'/');
    return QDate(2026, p.value(1).toInt(), p.value(0).toInt());
}

// "A/01": an article and an index ("00" when not given).
QPair<QString, QString> codeIndice(const QString &texte)
{
    // The index is the part after the slash: "B/01" gives {"B", "01"} and "B" alone gives {"B",
    // "00"}, so both ends of a link, the orders and the routings can leave it out.
    const QStringList p = texte.split(u'/');
    return {p.value(0), p.size() > 1 ? p.at(1) : QStringLiteral("00")};
}

// The optional words "clé=valeur" of a line.
QString option(const QStringList &mots, const QString &cle)
{
    // The equals sign belongs to the comparison, so a key that merely begins another word does not
    // match. The first match wins.
    for (const QString &m : mots)
        if (m.startsWith(cle + u'='))
            return m.mid(cle.size() + 1);
    // An absent word and a word with nothing after the equals sign both come back empty, and the
    // callers treat them alike.
    return {};
}

// A family in a few lines:
//   "art B F FAB 5 [sansOF] [place]"     an article: type, sub-type ("-": none), free stock
//   "lien A/00 B/00 2 [poste=P1] [du=14/06] [au=16/06]"
//   "of B/00 3"                           open orders' remainder
//   "gam A/00 2.5"                        a routing and its cycle days
//   "bes A 10 p1 17/06 [aff=J0001] [deb=05/06] [nom=03] [gam=01]"  a direct need
// The articles of the direct needs have a routing without cycle unless given one, or
// named on a line "sansgamme A". The calendar holds the weekdays of June and July.
Donnees_Explosion famille(const QStringList &lignes)
{
    // Builds the explosion's input without a database. The lines may come in any order, since
    // sorting and default routings wait until all of them are read; the order of links under one
    // parent, and of needs with equal priority, does carry through to the result.
    Donnees_Explosion d;
    QStringList sansGamme;
    QList<techdata::JourCalendrier> jours;
    // Days 1 to 5 are Monday to Friday. The calendar runs from Monday 01/06 to Friday 31/07, and
    // the rows on a calendar that is too short rely on those two ends.
    for (QDate j(2026, 6, 1); j <= QDate(2026, 7, 31); j = j.addDays(1))
        if (j.dayOfWeek() < 6)
            jours.append({j, QString(), 1.0});
    d.calendrier = scheduling::Index_Calendrier(jours);
    for (const QString &ligne : lignes) {
        // Words are read by position, so the compulsory ones must all be present: at() does not
        // accept an index past the end. A column without a value needs a placeholder, such as "-"
        // for the sub-type.
        const QStringList m = ligne.split(u' ', Qt::SkipEmptyParts);
        const QString &genre = m.at(0);
        if (genre == u"art") {
            stock::Article_Explosion a;
            a.code = m.at(1);
            a.type = m.at(2);
            a.sousType = m.at(3) == u"-" ? QString() : m.at(3);
            a.qteDisp = m.at(4).toDouble();
            // The same economic quantity for all articles; champsDesLignes expects to find this 7
            // on a dependent line.
            a.qteEco = 7;
            a.pasdOF = m.contains(QStringLiteral("sansOF"));
            // Having an aisle is what sends the component to "***" instead of the section of its
            // link.
            if (m.contains(QStringLiteral("place")))
                a.allee = QStringLiteral("A1");
            d.articles.insert(Cle_Explosion(a.code), a);
        } else if (genre == u"lien") {
            // Links are filed under the parent's code and index, so "lien A/03 B/01 1" is found
            // from index 03 of A. Appending keeps the written order, which the expected lines
            // follow.
            const auto [pere, varPere] = codeIndice(m.at(1));
            const auto [fils, varFils] = codeIndice(m.at(2));
            stock::Lien l;
            l.fils = fils;
            l.varFils = varFils;
            l.qteUni = m.at(3).toDouble();
            l.poste = option(m, QStringLiteral("poste"));
            if (const QString du = option(m, QStringLiteral("du")); !du.isEmpty())
                l.debApplic = jour(du);
            if (const QString au = option(m, QStringLiteral("au")); !au.isEmpty())
                l.finApplic = jour(au);
            d.liens[Cle_Explosion(pere, varPere)].append(l);
        } else if (genre == u"of") {
            const auto [code, indice] = codeIndice(m.at(1));
            // Several "of" lines for the same article and index add up, whereas a repeated "gam"
            // or "art" line replaces the one before.
            d.restesOrdres[Cle_Explosion(code, indice)] += m.at(2).toDouble();
        } else if (genre == u"gam") {
            const auto [code, indice] = codeIndice(m.at(1));
            d.cyclesGammes.insert(Cle_Explosion(code, indice), m.at(2).toDouble());
        } else if (genre == u"sansgamme") {
            sansGamme.append(m.at(1));
        } else if (genre == u"bes") {
            Ligne_Plan l;
            // Numbered as written, before the sort by priority: the first "bes" line gets 1 even
            // if its priority puts it last.
            l.compteur = d.directes.size() + 1;
            l.codArt = m.at(1);
            l.qte = m.at(2).toDouble();
            // Drops the leading "p": "p2" gives 2.
            l.prior = m.at(3).mid(1).toInt();
            l.datLivr = jour(m.at(4));
            l.numaff = option(m, QStringLiteral("aff"));
            if (l.numaff.isEmpty())
                l.numaff = QStringLiteral("J0001");
            l.affNumlig = l.compteur;
            l.orig = scheduling::Orig_Importee;
            // Left invalid unless given, so that the need date is worked out from the delivery and
            // the routing's cycle.
            if (const QString deb = option(m, QStringLiteral("deb")); !deb.isEmpty())
                l.debPrev = jour(deb);
            if (const QString gam = option(m, QStringLiteral("gam")); !gam.isEmpty())
                l.varGam = gam;
            if (const QString nom = option(m, QStringLiteral("nom")); !nom.isEmpty())
                l.varNom = nom;
            d.directes.append(l);
        }
    }
    // The stock goes to the needs in this order, so priority 1 must come first. The sort is stable
    // to keep needs of equal priority in the order of the description.
    std::stable_sort(d.directes.begin(), d.directes.end(),
                     [](const Ligne_Plan &a, const Ligne_Plan &b) { return a.prior < b.prior; });
    // Done after all lines are read, because a "gam" or "sansgamme" line may follow its need. A
    // cycle of 0 makes the need date the delivery date and avoids the message about a missing
    // routing; a cycle already given is kept.
    for (const Ligne_Plan &l : std::as_const(d.directes))
        if (!sansGamme.contains(l.codArt) && !d.cyclesGammes.contains(Cle_Explosion(l.codArt, l.varGam)))
            d.cyclesGammes.insert(Cle_Explosion(l.codArt, l.varGam), 0);
    return d;
}

// What a run gives, as lines "ARTICLE nLEVEL QTY SECTION", then "dispo ARTICLE QTY",
// then the messages ("bip " before a beeped one).
QStringList resultat(const Resultat_Explosion &r)
{
    // Lines keep the order of the run, so comparing the texts also checks the order of the
    // explosion. A line without a section value shows "null", one with an empty section ends in a
    // blank: "B n1 3 " in the expected lists needs that last space.
    QStringList vu;
    for (const Ligne_Plan &l : r.lignes)
        vu << QStringLiteral("%1 n%2 %3 %4").arg(l.codArt).arg(l.niv).arg(l.qte).arg(l.secDestin.value_or("null"));
    for (const scheduling::Disponibilite &d : r.disponibilites)
        vu << QStringLiteral("dispo %1 %2").arg(d.codArt).arg(d.qte);
    for (const Message_Explosion &m : r.messages)
        vu << (m.bip ? QStringLiteral("bip ") : QString()) + m.texte;
    return vu;
}

// A chain of n bills below A0: A0 -> A1 -> ... -> An, one each.
QStringList chaine(int n)
{
    // A0 is the direct need at level 0, so the article Ai stands at level i and chaine(32) reaches
    // level 32 exactly.
    QStringList f{QStringLiteral("art A0 F FAB 0"), QStringLiteral("bes A0 1 p1 17/06")};
    for (int i = 1; i <= n; ++i)
        f << QStringLiteral("art A%1 F FAB 0").arg(i) << QStringLiteral("lien A%1 A%2 1").arg(i - 1).arg(i);
    return f;
}

// Its lines, and the availability rows in code order.
QStringList lignesChaine(int n)
{
    // Both %1 take the same number, since code and level go together: "A5 n5 1 ". With no stock,
    // the quantity stays 1 all the way down.
    QStringList l, dispo;
    for (int i = 1; i <= n; ++i) {
        l << QStringLiteral("A%1 n%1 1 ").arg(i);
        dispo << QStringLiteral("dispo A%1 0").arg(i);
    }
    // Sorted as text, A10 comes before A2, as in the availability rows of the run.
    dispo.sort();
    return l + dispo;
}

} // namespace

// The rows of explosion_data go through famille, explose_net and resultat, and the whole list is
// compared, so an extra line, availability row or message fails as surely as a missing one.
class tst_explose_net : public QObject {
    Q_OBJECT

private slots:
    void explosion_data()
    {
        QTest::addColumn<QStringList>("description");
        QTest::addColumn<QStringList>("attendu");

        // Netting against stock, and the child's own components exploded for the net need.
        QTest::newRow("net sur stock")
            << QStringList{"art A F FAB 0", "art B F FAB 5", "art C F FAB 0", "lien A B 2 poste=P1",
                           "lien B C 1 poste=P2", "bes A 10 p1 17/06"}
            << QStringList{"B n1 15 P1", "C n2 15 P2", "dispo B 0", "dispo C 0"};
        // X is written first but has priority 2. A takes 10 of the 12, then X needs 5 with 2 left:
        // 3 net. Serving them as written would give the same total, but the availability is shared
        // in priority order.
        QTest::newRow("stock consommé par priorité")
            << QStringList{"art A F FAB 0", "art X F FAB 0", "art B F FAB 12", "lien A B 1", "lien X B 1",
                           "bes X 5 p2 17/06", "bes A 10 p1 17/06"}
            << QStringList{"B n1 3 ", "dispo B 0"};
        // The need of 20 leaves 80 of 100. A net need of 0 gives no line and C is not reached, yet
        // the availability row of B remains.
        QTest::newRow("stock suffisant: rien dessous")
            << QStringList{"art A F FAB 0", "art B F FAB 100", "art C F FAB 0", "lien A B 2", "lien B C 1",
                           "bes A 10 p1 17/06"}
            << QStringList{"dispo B 80"};
        // B needs 10 x 2 = 20 in full in spite of its 100 in stock, and has no availability row. C
        // is exploded for those 20.
        QTest::newRow("fabriqué sans OF: besoin brut")
            << QStringList{"art A F FAB 0", "art B F FAB 100 sansOF", "art C F FAB 0", "lien A B 2", "lien B C 1",
                           "bes A 10 p1 17/06"}
            << QStringList{"B n1 20 ", "C n2 20 ", "dispo C 0"};
        // The need is for index 01: 2 in stock and 3 on order cover 5 of the 20. The 50 on order
        // for index 00 do not count.
        QTest::newRow("ordres ouverts de l'indice du premier besoin")
            << QStringList{"art A F FAB 0", "art B F FAB 2", "lien A B/01 20", "of B/01 3", "of B/00 50",
                           "bes A 1 p1 17/06"}
            << QStringList{"B n1 15 ", "dispo B 0"};
        // The shortage of 8 is not added to the need, which stays at 20 and not 28.
        QTest::newRow("disponible jamais négatif")
            << QStringList{"art A F FAB 0", "art B F FAB -8", "lien A B 2", "bes A 10 p1 17/06"}
            << QStringList{"B n1 20 ", "dispo B 0"};
        // P, S and V each have C below them, so an explosion through one of them would show a line
        // for C.
        QTest::newRow("acheté, sous-traité, sans sous-type: ni ligne ni explosion")
            << QStringList{"art A F FAB 0", "art P A - 0", "art S F STT 0", "art V F - 0", "art C F FAB 0",
                           "lien A P 1", "lien A S 1", "lien A V 1", "lien P C 1", "lien S C 1", "lien V C 1",
                           "bes A 10 p1 17/06"}
            << QStringList{};
        QTest::newRow("destination: stock ou section du lien")
            << QStringList{"art A F FAB 0", "art B F FAB 0 place", "art C F FAB 0", "lien A B 1 poste=P1",
                           "lien A C 1 poste=P2", "bes A 1 p1 17/06"}
            << QStringList{"B n1 1 ***", "C n1 1 P2", "dispo B 0", "dispo C 0"};
        QTest::newRow("besoin à 0: aucune ligne")
            << QStringList{"art A F FAB 0", "art B F FAB 0", "lien A B 1", "bes A 0 p1 17/06"} << QStringList{};
        QTest::newRow("profondeur d'abord")
            << QStringList{"art A F FAB 0", "art B F FAB 0", "art C F FAB 0", "art D F FAB 0", "lien A B 1",
                           "lien A D 1", "lien B C 1", "bes A 1 p1 17/06"}
            << QStringList{"B n1 1 ", "C n2 1 ", "D n1 1 ", "dispo B 0", "dispo C 0", "dispo D 0"};
        // The line keeps the code as the link writes it, the availability row as the article does.
        QTest::newRow("codes sans égard à la casse")
            << QStringList{"art A F FAB 0", "art B F FAB 4", "lien A b 5", "bes a 1 p1 17/06"}
            << QStringList{"b n1 1 ", "dispo B 0"};

        // The links valid at the need date, bounds excluded.
        QTest::newRow("lien sans dates") << QStringList{"art A F FAB 0", "art B F FAB 0", "lien A B 1",
                                                        "bes A 1 p1 17/06"}
                                         << QStringList{"B n1 1 ", "dispo B 0"};
        QTest::newRow("début le jour du besoin")
            << QStringList{"art A F FAB 0", "art B F FAB 0", "lien A B 1 du=17/06", "bes A 1 p1 17/06"}
            << QStringList{};
        QTest::newRow("fin le jour du besoin")
            << QStringList{"art A F FAB 0", "art B F FAB 0", "lien A B 1 au=17/06", "bes A 1 p1 17/06"}
            << QStringList{};
        QTest::newRow("entre ses bornes") << QStringList{"art A F FAB 0", "art B F FAB 0",
                                                         "lien A B 1 du=16/06 au=18/06", "bes A 1 p1 17/06"}
                                          << QStringList{"B n1 1 ", "dispo B 0"};

        // The need date: a link valid on that one day only shows it.
        QTest::newRow("date: 2,5 jours va à 2") << QStringList{"art A F FAB 0", "art B F FAB 0", "gam A/00 2.5",
                                                               "lien A B 1 du=14/06 au=16/06", "bes A 1 p1 17/06"}
                                                << QStringList{"B n1 1 ", "dispo B 0"};
        // With the row above, this shows halves going to the even number. Four working days before
        // Wednesday 17/06 is Thursday 11/06, the one day inside the bounds.
        QTest::newRow("date: 3,5 jours va à 4") << QStringList{"art A F FAB 0", "art B F FAB 0", "gam A/00 3.5",
                                                               "lien A B 1 du=10/06 au=12/06", "bes A 1 p1 17/06"}
                                                << QStringList{"B n1 1 ", "dispo B 0"};
        // One working day back from Saturday 20/06 is Friday 19/06.
        QTest::newRow("date: livraison un samedi") << QStringList{"art A F FAB 0", "art B F FAB 0", "gam A/00 1",
                                                                  "lien A B 1 du=18/06 au=20/06", "bes A 1 p1 20/06"}
                                                   << QStringList{"B n1 1 ", "dispo B 0"};
        // The cycle rounds to 0, and the need date stays on the Saturday though it is not in the
        // calendar.
        QTest::newRow("date: 0,4 jour laisse la livraison")
            << QStringList{"art A F FAB 0", "art B F FAB 0", "gam A/00 0.4", "lien A B 1 du=19/06 au=21/06",
                           "bes A 1 p1 20/06"}
            << QStringList{"B n1 1 ", "dispo B 0"};
        // The planned start is taken as it is. Nine working days before 17/06 would be 04/06,
        // which the link's bounds exclude.
        QTest::newRow("date: début prévu rempli")
            << QStringList{"art A F FAB 0", "art B F FAB 0", "gam A/00 9", "lien A B 1 du=04/06 au=06/06",
                           "bes A 1 p1 17/06 deb=05/06"}
            << QStringList{"B n1 1 ", "dispo B 0"};
        // Index 02 gives 16/06; the nine days of index 00 would miss the link.
        QTest::newRow("date: gamme de son indice")
            << QStringList{"art A F FAB 0", "art B F FAB 0", "gam A/00 9", "gam A/02 1", "lien A B 1 du=15/06 au=17/06",
                           "bes A 1 p1 17/06 gam=02"}
            << QStringList{"B n1 1 ", "dispo B 0"};
        QTest::newRow("sans gamme: la livraison")
            << QStringList{"art A F FAB 0", "art B F FAB 0", "sansgamme A", "lien A B 1 du=16/06 au=18/06",
                           "bes A 1 p1 17/06"}
            << QStringList{"B n1 1 ", "dispo B 0", "L'article A n'a pas de gamme"};
        QTest::newRow("sans gamme, besoin à 0: dit quand même")
            << QStringList{"art A F FAB 0", "sansgamme A", "bes A 0 p1 17/06"}
            << QStringList{"L'article A n'a pas de gamme"};

        // Stops and warnings.
        QTest::newRow("sans décomposition, la suivante continue")
            << QStringList{"art A F FAB 0", "art X F FAB 0", "art B F FAB 0", "lien X B 1", "bes A 1 p1 17/06",
                           "bes X 1 p2 17/06"}
            << QStringList{"B n1 1 ", "dispo B 0", "A sans décomposition!"};
        // An unknown component ends the whole run: X is not exploded, otherwise a second line for
        // B would show.
        QTest::newRow("composant inconnu: arrêt, lignes gardées")
            << QStringList{"art A F FAB 0", "art X F FAB 0", "art B F FAB 0", "lien A B 1", "lien A Z 1", "lien X B 1",
                           "bes A 1 p1 17/06", "bes X 1 p2 17/06"}
            << QStringList{"B n1 1 ", "dispo B 0", "Article Z inconnu"};
        // 03/08 lies past the last calendar day, 31/07. The run stops there and keeps the line
        // made for A.
        QTest::newRow("calendrier trop court en fin")
            << QStringList{"art A F FAB 0", "art X F FAB 0", "art B F FAB 0", "gam X/00 1", "lien A B 1", "lien X B 1",
                           "bes A 1 p1 17/06", "bes X 1 p2 03/08"}
            << QStringList{"B n1 1 ", "dispo B 0", "Calendrier incomplet"};
        // Three working days before 02/06 would fall before the calendar's first day.
        QTest::newRow("calendrier trop court au début")
            << QStringList{"art A F FAB 0", "art B F FAB 0", "gam A/00 3", "lien A B 1", "bes A 1 p1 02/06"}
            << QStringList{"Calendrier incomplet"};
        // A comes back at level 2 and gets its line, but is not exploded again. The loop ends this
        // branch alone, so X still gives C; the message shows last because resultat puts messages
        // after the rest.
        QTest::newRow("boucle: avertie, la suivante continue")
            << QStringList{"art A F FAB 0", "art B F FAB 0", "art X F FAB 0", "art C F FAB 0", "lien A B 1",
                           "lien B A 1", "lien X C 1", "bes A 1 p1 17/06", "bes X 1 p2 17/06"}
            << QStringList{"B n1 1 ", "A n2 1 ", "C n1 1 ", "dispo A 0", "dispo B 0", "dispo C 0",
                           "bip Attention, nomenclature bouclante entre A et B"};
        QTest::newRow("boucle sur elle-même")
            << QStringList{"art A F FAB 0", "art B F FAB 0", "lien A B 1", "lien B B 1", "bes A 1 p1 17/06"}
            << QStringList{"B n1 1 ", "B n2 1 ", "dispo B 0", "bip Attention, nomenclature bouclante entre B et B"};
        QTest::newRow("32 niveaux") << chaine(32) << lignesChaine(32);
        QStringList trop = lignesChaine(32);
        trop << "FPLAN Proc. explose_net : la nomenclature de A0 a plus de 32 niveaux (A32)";
        // One level more gives the same lines, none for A33, and a message naming the direct need
        // and the last article reached.
        QTest::newRow("33 niveaux: arrêt") << chaine(33) << trop;
    }
    void explosion()
    {
        QFETCH(QStringList, description);
        QFETCH(QStringList, attendu);
        QCOMPARE(resultat(explose_net(famille(description))), attendu);
    }

    // The dependent lines carry the job, job line, priority and delivery date of their
    // direct need, the child's indexes and economic quantity, and the origin "C".
    void champsDesLignes()
    {
        // Need index 03 selects the link to B/01, whose index 01 in turn selects the link to C/02.
        // Any index lost on the way would leave fewer than two lines.
        const Resultat_Explosion r = explose_net(
            famille({"art A F FAB 0", "art B F FAB 0", "art C F FAB 0", "lien A/03 B/01 1 poste=P1", "lien B/01 C/02 2",
                     "bes A 4 p3 17/06 aff=K0042 nom=03"}));
        QCOMPARE(r.lignes.size(), 2);
        const Ligne_Plan &c = r.lignes.at(1);
        QCOMPARE(c.codArt, "C");
        QCOMPARE(c.varNom, "02");
        // The routing index does not follow the link's index, which goes to varNom.
        QCOMPARE(c.varGam, "00");
        QCOMPARE(c.numaff, "K0042");
        QCOMPARE(c.affNumlig, 1);
        QCOMPARE(c.prior, 3);
        QCOMPARE(c.niv, 2);
        QCOMPARE(c.datLivr, QDate(2026, 6, 17));
        // 4 of A, times 1 of B, times 2 of C.
        QCOMPARE(c.qte, 8.0);
        QCOMPARE(c.qteEco, 7.0);
        QCOMPARE(c.orig, "C");
        QVERIFY(!c.debPrev.isValid());
        QVERIFY(!c.finPrev.isValid());
    }

    void calcBesn_data()
    {
        QTest::addColumn<double>("libre");
        QTest::addColumn<double>("ordres");
        QTest::addColumn<QList<double>>("besoins");
        QTest::addColumn<QList<double>>("nets");
        QTest::addColumn<double>("reste");
        QTest::newRow("couvert") << 30.0 << 0.0 << QList<double>{20} << QList<double>{0} << 10.0;
        QTest::newRow("en partie") << 5.0 << 0.0 << QList<double>{20} << QList<double>{15} << 0.0;
        // Stock and orders make 15, which leaves 5 of the 20 to make. The second need gets
        // nothing: the orders are counted once, not at each need.
        QTest::newRow("ordres en plus") << 5.0 << 10.0 << QList<double>{20, 4} << QList<double>{5, 4} << 0.0;
        QTest::newRow("tout juste") << 8.0 << 2.0 << QList<double>{10, 1} << QList<double>{0, 1} << 0.0;
        // The floor applies to the sum: -8 + 3 gives 0 and the need stays 2. Raising the stock to
        // 0 before adding the orders would have covered it.
        QTest::newRow("négatif ramené à 0") << -8.0 << 3.0 << QList<double>{2} << QList<double>{2} << 0.0;
    }
    void calcBesn()
    {
        QFETCH(double, libre);
        QFETCH(double, ordres);
        QFETCH(QList<double>, besoins);
        QFETCH(QList<double>, nets);
        QFETCH(double, reste);
        stock::Article_Explosion b;
        b.code = QStringLiteral("B");
        b.type = QStringLiteral("F");
        b.qteDisp = libre;
        // The 100 on index 01 are there to show that a need for index 00 leaves them out.
        const QHash<QString, double> restes{{Cle_Explosion("B", "00"), ordres}, {Cle_Explosion("B", "01"), 100}};
        // Shared by the successive calls, so that each need starts from what the one before left.
        Disponibilites dispo;
        QList<double> vus;
        for (double q : besoins)
            vus << Calc_Besn(dispo, b, q, QStringLiteral("00"), restes);
        QCOMPARE(vus, nets);
        // The availability is kept by article without index, unlike the orders.
        QCOMPARE(dispo.value(Cle_Explosion("B")).qte, reste);
        QVERIFY(!dispo.value(Cle_Explosion("B")).init);
    }

    // With no direct need there is nothing to explode, and the run must end without lines,
    // availability rows or messages.
    void vide()
    {
        QCOMPARE(resultat(explose_net(famille({}))), QStringList());
    }
};

// No window is used, so a core application is enough. The moc include below is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_explose_net)
#include "tst_explose_net.moc"
