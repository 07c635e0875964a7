#pragma once
// The marks that the log-in leaves on the main menu's entries for the run: an entry is
// hidden, or its tag holds "*RO*" so that the windows it opens run read-only. They live
// here, apart from the menu's widgets, so that the rights check reads them without a
// window and the menu window applies them when it builds its entries.

#include <QHash>
#include <QString>

namespace shell {

inline const QString Marque_LectureSeule = QStringLiteral("*RO*");

class MarquesMenu {
public:
    // Applies one right of the profile to the entry of that exact name: 0 hides it, any other
    // value below 2 marks it read-only. Returns false, changing nothing, when no entry of the
    // menu bears that name.
    bool appliquer(const QString &nom, int acces);

    bool cachee(const QString &nom) const;      // hidden itself
    bool visible(const QString &nom) const;     // neither it nor its top-level menu is hidden
    // A line of a menu whose group (the entries after it, up to the next line or the menu's
    // end) has entries and all of them hidden: it would stand alone, so it goes with them.
    // A line with no entry after it by design (a menu's end line) stays.
    bool ligneSansGroupe(const QString &nom) const;
    QString tag(const QString &nom) const;      // "*RO*" or empty
    // Whether the entry named by key, compared in capitals, carries the read-only mark.
    bool lectureSeule(const QString &cle) const;

    void effacer();

private:
    QHash<QString, bool> m_cachees;
    QHash<QString, QString> m_tags;
};

// The marks of the running program's menu.
MarquesMenu &Marques_Menu();

} // namespace shell
