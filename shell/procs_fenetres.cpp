/*
 * Common behaviour for the program's windows, driven by dynamic properties set on their widgets.
 * Linking a field makes user input mark it as changed; the tab check looks for such marks, or for
 * a grid's own, to keep the user on the entry tab until the entry is saved or cancelled, and
 * saving clears the field marks. The rest prepares a window for a data file, empties its lists,
 * selects text, starts the document-link program and lets a frame be dragged by its corner.
 */
#include "shell/procs_fenetres.h"

#include "platform/prompts.h"
#include "platform/tablecursor.h"
#include "shell/chemins.h"
#include "shell/traduction.h"
#include "shell/trad_form.h"
#include "shell/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTextEdit>

namespace shell {

namespace {

// Names of Qt dynamic properties. A property never set on an object reads as an invalid QVariant,
// which is how the loops below pass over objects that are not concerned.
const char *const DatabaseName = "DatabaseName";
const char *const DataField = "DataField";
const char *const DataChanged = "DataChanged";
const char *const ChangeMade = "ChangeMade";
const char *const RowSource = "RowSource";

bool champLiable(const QObject *o)
{
    return qobject_cast<const QLineEdit *>(o) || qobject_cast<const QTextEdit *>(o)
        || qobject_cast<const QPlainTextEdit *>(o) || qobject_cast<const QComboBox *>(o)
        || qobject_cast<const QCheckBox *>(o);
}

// The pointer is within the frame's corner square (300 twips each way).
bool dansLeCoin(const QPoint &pos)
{
    // A twip is 1/1440 inch, so 300 twips make 20 pixels at 96 dpi.
    return Pixels_Vers_Twips(pos.x()) <= 300 && Pixels_Vers_Twips(pos.y()) <= 300;
}

#ifdef Q_OS_WIN
const QString ProgrammeLiensDoc = QStringLiteral("QUISTAREL.exe");
#else
const QString ProgrammeLiensDoc = QStringLiteral("QUISTAREL");
#endif

} // namespace

void Init_Form(QWidget *fenetre, const QString &fichier)
{
    if (!fenetre)
        return;
    // findChildren goes down through all levels but leaves out the window itself, so a
    // DatabaseName set on the window is not changed.
    for (QObject *o : fenetre->findChildren<QObject *>())
        if (o->property(DatabaseName).isValid())
            o->setProperty(DatabaseName, fichier);
    Trad_Form(fenetre);
}

// Connects the signals that user action raises, such as textEdited rather than textChanged, so
// that filling a line edit from a record does not mark it. A widget of a type not listed here gets
// the two properties but is never marked by this function.
void Lier_Champ(QWidget *champ, const QString &dataField)
{
    champ->setProperty(DataField, dataField);
    champ->setProperty(DataChanged, false);
    const auto marquer = [champ] { champ->setProperty(DataChanged, true); };
    if (auto *e = qobject_cast<QLineEdit *>(champ))
        QObject::connect(e, &QLineEdit::textEdited, champ, marquer);
    else if (auto *c = qobject_cast<QComboBox *>(champ)) {
        QObject::connect(c, &QComboBox::activated, champ, marquer);
        // Typing in an editable combo does not raise activated, so its line edit is connected too.
        // It exists only if the combo was made editable before this call.
        if (c->lineEdit())
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, champ, marquer);
    } else if (auto *b = qobject_cast<QAbstractButton *>(champ))
        QObject::connect(b, &QAbstractButton::clicked, champ, marquer);
    else if (auto *t = qobject_cast<QTextEdit *>(champ))
        QObject::connect(t, &QTextEdit::textChanged, champ, [t, marquer] {
            // Text edits have no signal reserved for typing; having the focus stands for it, so
            // text set by code while the field is elsewhere out of focus does not count.
            if (t->hasFocus())
                marquer();
        });
    else if (auto *p = qobject_cast<QPlainTextEdit *>(champ))
        QObject::connect(p, &QPlainTextEdit::textChanged, champ, [p, marquer] {
            if (p->hasFocus())
                marquer();
        });
}

// Resets the fields only: a grid's ChangeMade is left as it is and still counts in
// Saisie_Modifiee.
void Saisie_Enregistree(QWidget *fenetre)
{
    for (QObject *o : fenetre->findChildren<QObject *>())
        if (o->property(DataChanged).isValid())
            o->setProperty(DataChanged, false);
}

void Bascule_Agrandi(QWidget *fenetre)
{
    if (fenetre->isMaximized())
        fenetre->showNormal();
    else
        fenetre->showMaximized();
}

bool Saisie_Modifiee(QWidget *fenetre)
{
    if (!fenetre)
        return false;
    for (QObject *o : fenetre->findChildren<QObject *>()) {
        const QVariant grille = o->property(ChangeMade);
        // An object that carries ChangeMade is judged on that alone; its DataChanged is not looked
        // at.
        if (grille.isValid()) {
            if (grille.toBool())
                return true;
            continue;
        }
        // The mark counts only on an editable type linked to a named data field. A radio button
        // linked by Lier_Champ is marked but not counted, since champLiable accepts QCheckBox and
        // no other button.
        if (champLiable(o) && !o->property(DataField).toString().isEmpty() && o->property(DataChanged).toBool())
            return true;
    }
    return false;
}

void Libere_Listes(QWidget *fenetre)
{
    if (!fenetre)
        return;
    // A null QString still makes a valid QVariant, so the property stays on the object and can be
    // filled again.
    for (QObject *o : fenetre->findChildren<QObject *>())
        if (o->property(RowSource).isValid())
            o->setProperty(RowSource, QString());
}

void Selection_Texte()
{
    QWidget *focus = QApplication::focusWidget();
    // With no focus widget the casts all give null and nothing is selected.
    if (auto *e = qobject_cast<QLineEdit *>(focus))
        e->selectAll();
    else if (auto *t = qobject_cast<QTextEdit *>(focus))
        t->selectAll();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(focus))
        p->selectAll();
}

// Refuses only tab 0 while an entry is pending: onglet 0 then becomes 1 and 1 is returned, whereas
// onglet 2, or 0 with nothing pending, comes back unchanged.
short Controle_Onglet(QWidget *fenetre, bool ajoutEnCours, short &onglet)
{
    if (onglet != 0 || !(ajoutEnCours || Saisie_Modifiee(fenetre)))
        return onglet;
    ui::prompts().beep();
    // Set before the tab is switched: setCurrentIndex can raise currentChanged, and a handler that
    // calls this again with the same variable finds 1 and passes straight through.
    onglet = 1;
    if (auto *onglets = fenetre->findChild<QTabWidget *>(QStringLiteral("SST_Onglet")))
        onglets->setCurrentIndex(1);
    ui::prompts().message(TRAD(QStringLiteral("Enregistrez ou Annulez d'abord votre saisie.")));
    return 1;
}

short Controle_Onglet(QWidget *fenetre, const db::TableCursor &curseur, short &onglet)
{
    return Controle_Onglet(fenetre, curseur.editMode() == db::TableCursor::EditMode::AddNew, onglet);
}

std::optional<CommandeLiensDoc> Commande_LiensDoc(const QString &dossierProgramme, const QString &cheminStock,
                                                  const QString &id1, const QString &id2)
{
    const QString programme = Repert_Pere(dossierProgramme) + ProgrammeLiensDoc;
    // The file name is appended directly, so cheminStock must end with its separator.
    if (!QFileInfo(programme).isFile() || !QFileInfo(cheminStock + QStringLiteral("MERVOLAT.MDB")).isFile())
        return std::nullopt;
    // The three values form a single argument: "/data/", "A1" and "2" give "/data/,A1,2".
    return CommandeLiensDoc{programme, {cheminStock + QLatin1Char(',') + id1 + QLatin1Char(',') + id2}};
}

bool Lance_LiensDoc(const QString &cheminStock, const QString &id1, const QString &id2)
{
    const auto commande = Commande_LiensDoc(QCoreApplication::applicationDirPath(), cheminStock, id1, id2);
    if (!commande) {
        ui::prompts().message(TRAD(QStringLiteral(
            "Cette fonction nécessite le module de gestion des liens documentaire (contacter QUENTARIS)")));
        return false;
    }
    // The started program outlives this one. A failed start returns false without a message.
    return QProcess::startDetached(commande->programme, commande->arguments);
}

void Cadre_MouseDown(QWidget *cadre, Qt::MouseButton bouton, const QPoint &pos)
{
    cadre->unsetCursor();
    if (bouton != Qt::LeftButton)
        return;
    if (dansLeCoin(pos))
        cadre->setCursor(Qt::SizeAllCursor);
}

void Cadre_MouseMove(QWidget *cadre, Qt::MouseButtons boutons, const QPoint &pos)
{
    // Each move begins from the default cursor, so leaving the corner removes the drag cursor.
    cadre->unsetCursor();
    if (!dansLeCoin(pos))
        return;
    cadre->setCursor(Qt::SizeAllCursor);
    // Moving by the pointer's offset brings the frame's top left corner under it: a frame at (100,
    // 50) with the pointer at (4, 6) goes to (104, 56).
    if (boutons & Qt::LeftButton)
        cadre->move(cadre->pos() + pos);
}

} // namespace shell
