#pragma once
// The purchase requests of the purchasing data base (TDEM): whether a job holds a request
// for an article.

#include "platform/database.h"

#include <QString>

namespace purchase {

// The origin of the requests that the planning's purchase-request generation writes.
inline const QString Origine_Planning = QStringLiteral("P");

// Whether a request of that origin exists for the article under the imputation (the job).
// Throws db::Error.
bool Demande_Achat_Existe(const db::Database &achat, const QString &codArt, const QString &origine,
                          const QString &imputation);

} // namespace purchase
