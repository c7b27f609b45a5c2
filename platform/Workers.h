// Workers: the threads a paper or a render spreads its work over, and how many there are.
// Work is handed out as independent pieces, each computed whole by one thread from the same
// inputs, so what the pieces produce never depends on how many threads there are. One
// thread runs every piece in the caller's thread, in order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace pv {

class Workers {
public:
    // threads below 1 mean one.
    explicit Workers(int threads = 1);
    ~Workers();
    Workers(const Workers &) = delete;
    Workers &operator=(const Workers &) = delete;

    int Threads() const { return threads_; }
    // Workers of one thread, for work too small to be worth handing out: starting the other
    // threads costs more than it saves. They hold no state, so all callers may share them.
    static const Workers &One();
    // Calls piece(i) once for every i in [0, count) and returns when all have run. Pieces may
    // run at the same time on different threads, so they must not write what another reads.
    void ForEach(int64_t count, const std::function<void(int64_t)> &piece) const;

private:
    struct Arena;
    int threads_;
    std::unique_ptr<Arena> arena_; // null for one thread
};

// The most threads a paper uses, whatever it is asked for.
inline constexpr int kMaxThreads = 256;

// How many threads to use: the environment's PICTAVELLA_THREADS when it is a whole number
// from 1 up, else the setting when it is from 1 up, else the number of cores; never more
// than kMaxThreads. The second form takes the variable's text (null when unset) and the core
// count as given.
int ChooseThreadCount(int setting);
int ChooseThreadCount(const char *environment, int setting, int cores);

} // namespace pv
