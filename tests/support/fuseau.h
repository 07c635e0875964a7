#pragma once
// The local time zone set for the time of a test: a clock change of a known zone, whatever
// the machine's.

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace fixture {

class Fuseau {
public:
    explicit Fuseau(const QByteArray &zone) : m_avant(qgetenv("TZ")), m_etait(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~Fuseau()
    {
        if (m_etait)
            qputenv("TZ", m_avant);
        else
            qunsetenv("TZ");
        tzset();
    }
    Fuseau(const Fuseau &) = delete;
    Fuseau &operator=(const Fuseau &) = delete;

private:
    QByteArray m_avant;
    bool m_etait;
};

} // namespace fixture
