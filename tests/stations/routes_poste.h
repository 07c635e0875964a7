#pragma once
// The roads a station runs on the family of the two-station tests (famillepostes.h), each
// as the program runs it once its window is confirmed: the lot exit, the closing of one
// order or of several, the launch (its routing check first), the import of the job lines,
// an article marked made without an order, the routing of P deleted, the scheduling run, the save of material lines, the save of an order
// (new, or changed), its deletion, the extension of the calendar, the save of a routing
// (on S1, or on the section no routing names) and the deletion of that section from the
// sections grid, or its code changed there. Prompts are answered as a user pressing Enter.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace postes {

// What a road did: its work done, or refused (nothing of it written).
struct Issue_Route {
    bool faite = false;
    QString detail; // what the road itself said of its outcome besides the messages shown
};

using Route = std::function<Issue_Route(const QString &poste)>;

// The road of that name; nothing for an unknown name.
std::optional<Route> Route_Nommee(const QString &nom);

// The names of every road, for the usage text.
QStringList Noms_Routes();

} // namespace postes
