#pragma once
// The article field of a window: a code box with its list button ("...") and its label
// box, over an article pick list that the window's article fields may share.
//  - Getting the focus, the box takes a code composed meanwhile (the composed code of a
//    family), then its whole text is selected.
//  - Enter looks the text up: a family code opens the code composition; an article
//    shows its label and the field reports it found; any other code beeps, empties the
//    label and opens the list at the first code at or after the text.
//  - F4 in the box and the list button open the list; a pick fills the box and the
//    label and gives the box the focus back, as does closing the list.
//  - Leaving the box, changed, for another control of the window while the list is
//    hidden is reported, so that the window can load what the article shows.
// The look-ups come from the layers above the window kit (the stock's articles, the
// technical data's code composition), given as functions.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QRect;
class QWidget;

namespace forms {

class ListeChoix;

struct RechercheArticle {
    // The article's label; nothing when the code is no article. May throw db::Error.
    std::function<std::optional<QString>(const QString &code)> libelle;
    // Enter on a text: true when the text named a family and its code composition was
    // opened. May throw db::Error. Optional, as is the next.
    std::function<bool(const QString &texte)> composition;
    // The code composed meanwhile, taken; nothing when none waits.
    std::function<std::optional<QString>()> codeCompose;
};

class ChampArticle : public QObject {
    Q_OBJECT

public:
    // Works on the window's controls, and lives as long as the code box.
    ChampArticle(QLineEdit *code, QPushButton *bouton, QLineEdit *libelle, ListeChoix *liste,
                 RechercheArticle recherche);

    // The article of the box: its label when it exists, else a beep and the list opened
    // at the first code at or after the text. True when the box is empty or holds an
    // article.
    bool Cherche_Article();
    // F4 and the list button: the list opened for this field.
    void ouvrirListe();

    // Whether the code was typed, picked or taken from the composition since the flag was
    // last cleared (by the window, never by the field).
    bool modifie() const { return m_modifie; }
    void setModifie(bool modifie) { m_modifie = modifie; }

    // The list opens over this rectangle of the window instead of under the box.
    void setPlacementListe(std::function<QRect()> placement);
    // From now on the box follows the list's cursor wherever it goes (a letter typed in
    // the list, the arrows, the look-up of a code that is no article): it takes that
    // article and, while the list is hidden, reports leaving.
    void suivreListe();

signals:
    // Enter found the article: the window moves on.
    void trouve();
    // The changed box was left within the window, the list hidden.
    void quitte();

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    bool appelant() const;
    void entree();
    void suivre();
    void choisi(const QString &code, const QString &libelle);

    QLineEdit *m_code;
    QLineEdit *m_libelle;
    ListeChoix *m_liste;
    RechercheArticle m_recherche;
    std::function<QRect()> m_placement;
    bool m_modifie = false;
    bool m_suit = false;
};

// Called from a window's destructor: its article boxes die after its members, and the
// focus they lose then must not reach the half-destroyed window.
void Detache_Champs_Article(QWidget *fenetre);

} // namespace forms
