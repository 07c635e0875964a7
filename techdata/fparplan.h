#pragma once
// FPARPLAN, "Gestion des paramètres généraux": the TPAR row on five tabs. The fields
// changed here are written when the user quits with full rights; a write that fails is
// reported and the window stays open with the input. Opened modal from the entry M_PARAM.

#include "forms/fenetre.h"
#include "platform/database.h"
#include "techdata/parametres.h"

#include <QHash>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace techdata {

class FPARPLAN : public forms::Fenetre<QWidget> {
    Q_OBJECT

public:
    // Loads the window on the run's planning data base. Throws db::Error when the row or
    // the field rights cannot be read.
    explicit FPARPLAN(const shell::VueEtat &etat, QWidget *parent = nullptr);

    QTabWidget *SSTab1 = nullptr;
    QPushButton *Cmd_Quitter = nullptr;
    QLineEdit *CTX_TITRESOC = nullptr, *CTX_LIBUSER1 = nullptr, *CTX_LIBUSER2 = nullptr, *CTX_LIBUSER3 = nullptr;
    QLineEdit *CTX_Graph_Maxjours = nullptr, *CTX_Graph_Nbrfrac = nullptr, *CTX_Graph_LargFrac = nullptr;
    QLineEdit *CTX_ImportDef = nullptr, *CTX_RegroupDef = nullptr, *CTX_TypeplanDef = nullptr, *CTX_CapaDef = nullptr;
    QCheckBox *BXK_RegroupAfs = nullptr, *BXK_RegroupPrior = nullptr;
    QRadioButton *BXO_ImportDef[2] = {}, *BXO_TypePlanDef[2] = {}, *BXO_CapaDef[2] = {};

    // The check box bound to a field, or nullptr.
    QCheckBox *caseDe(const QString &champ) const { return m_cases.value(champ.toUpper()); }
    // The values that the quit button writes.
    ValeursParametres valeurs() const;
    // Quit: writes with full rights, then closes. False when the write failed (the
    // window stays open).
    bool Quitter();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *texte(QWidget *parent, const char *nom, const QString &champ, bool nombre = false);
    QCheckBox *caseACocher(QWidget *parent, const char *nom, const QString &champ, const QString &legende);
    void remplir();
    void activer();
    void regroupement(bool parAffaire);
    db::Database m_base;
    ValeursParametres m_lus;
    QHash<QString, QLineEdit *> m_textes;  // by field name in capitals
    QHash<QString, QCheckBox *> m_cases;
    QList<QLineEdit *> m_nombres;
    bool m_active = false;
};

} // namespace techdata
