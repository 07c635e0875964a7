#include "platform/partfile.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace ui {

PartFile::PartFile(const QString &fileName) : m_file(fileName)
{
    const QFileInfo target(fileName);
    m_part = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
    QFile::remove(m_part);
}

PartFile::~PartFile()
{
    discard();
}

void PartFile::discard()
{
    if (!m_done)
        QFile::remove(m_part);
}

bool PartFile::commit()
{
    // rename() replaces an existing file in one step, where QFile::rename refuses to.
    m_done = std::rename(QFile::encodeName(m_part).constData(), QFile::encodeName(m_file).constData()) == 0;
    return m_done;
}

} // namespace ui
