#pragma once
// Code-page conversion of translated texts.
//
// The translations of the family were typed on Central-European systems and stored as
// the bytes of that code page in a data base whose own code page is Western; read back,
// each stored byte has become one character (Latin-1, or its Western windows-1252 form
// for the bytes 0x80-0x9F). convert() undoes that: it takes the bytes back out of the
// text, reads them in the named code page ("windows-1250") and returns them as the
// characters of the character set in use ("utf-8" unless set otherwise), as a QString.
//
// A text holding a character that no single byte gives (already proper Unicode) is not
// such a byte string and comes back unchanged, as does any text when the code page or
// the character set is unknown. A byte that the code page leaves undefined, or a
// character that the character set cannot hold, keeps its character as read.

#include <QHash>
#include <QString>

namespace codepage {

class Converter {
public:
    Converter();
    ~Converter();
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    void setCharset(const QString &name);
    QString charset() const { return m_charset; }

    QString convert(const QString &text, const QString &codePage);

private:
    struct Route; // the two conversions codePage -> charset -> UTF-8, opened once
    Route *route(const QString &codePage);
    Route *routeFor(const QString &codePage);

    QString m_charset;
    QHash<QString, Route *> m_routes; // key: code page and charset, upper case
    QString m_lastCodePage;           // the route of the last call, for the next one
    Route *m_lastRoute = nullptr;
};

} // namespace codepage
