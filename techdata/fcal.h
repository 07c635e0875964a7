#pragma once
// FCAL, "Gestion du calendrier": the weekday rates of TPAR, the stored days of TCAL in a
// grid, and the buttons that extend the calendar up to a date, add one day, and delete
// the whole calendar; selected days are deleted with the Delete key. Opened modal from
// the entry M_CAL. Nothing is written below full rights.

#include "forms/fenetre.h"
#include "platform/database.h"
#include "techdata/calendrier.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace grid {
class GridView;
}

namespace techdata {

class FCAL : public forms::Fenetre<QWidget> {
    Q_OBJECT

public:
    // Loads the window on the run's planning data base. Throws db::Error when the tables
    // or the field rights cannot be read.
    explicit FCAL(const shell::VueEtat &etat, QWidget *parent = nullptr);

    grid::GridView *DBG_CAL = nullptr;
    QLineEdit *CTX_JOUR[8] = {}; // 1 (Sunday) to 7
    QLabel *Lbl_jour[8] = {};
    QLineEdit *CTX_DATFIN = nullptr, *CTX_JOURNEE = nullptr;
    QPushButton *Cmd_Cal_DatFin = nullptr, *Cmd_Ajouter = nullptr;
    QPushButton *Cmd_Cal_Journee = nullptr, *Cmd_AjouterJour = nullptr;
    QPushButton *Cmd_DEL = nullptr, *Cmd_Quitter = nullptr;

    // The button procedures; each reports its failure in an OK box and writes nothing
    // then. They return the rows written or deleted.
    int Ajouter_Periode();
    int Ajouter_Jour();
    int Effacer_Calendrier();
    int Supprimer_Selection();
    // Writes the weekday rates with full rights, then closes. False when a rate is not a
    // number or the write failed: the window stays open with the input.
    bool Quitter();

    // The rates in the boxes; throws rt::Error on an empty or non-numeric box.
    TauxJours tauxSaisis() const;
    // The rate of weekday w (1 = Sunday) in its box; the two-decimal rule binds only a
    // text changed since it was read.
    double tauxJour(int w) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rafraichir(const QDate &jour = {});
    LibellesJours libelles() const;
    bool ecriturePermise() const;
    db::Database m_base;
};

} // namespace techdata
