#pragma once
// A file written under a hidden temporary name beside its own (".name.part"), then put in
// place by one rename that replaces the old file: the old one stays whole until the new
// one takes its place, and a write that stops or fails leaves no half file.

#include <QString>

namespace ui {

class PartFile {
public:
    // Any temporary file left under that name by an earlier write is removed.
    explicit PartFile(const QString &fileName);
    // Removes the temporary file unless it was put in place.
    ~PartFile();
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    // Where to write.
    const QString &path() const { return m_part; }
    // Replaces the file with what was written; false when the rename failed.
    bool commit();
    // Removes what was written now, before a failure is told: no half file stays on the
    // disk while the user reads about it.
    void discard();

private:
    QString m_file;
    QString m_part;
    bool m_done = false;
};

} // namespace ui
