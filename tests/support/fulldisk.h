#pragma once
// While it lives, no file of the process grows past a few kilobytes (or the size given):
// writes beyond fail as on a full disk (the signal such a write raises is ignored meanwhile).

#include <csignal>
#include <sys/resource.h>

namespace fixture {

class FullDisk {
public:
    explicit FullDisk(rlim_t limit = 4096)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
};

} // namespace fixture
