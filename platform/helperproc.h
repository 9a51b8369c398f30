/// A helper process that works beside the program on memory the two share:
/// started by fork, it dies with the program, holds none of its files or
/// locks, never draws on the terminal and never removes the program's work
/// files. The two wait for each other on words of the shared memory.
#pragma once
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace proc {

// Zeroed memory both processes see once the helper is started; nullptr when
// it cannot be had. Pages are taken only as they are written.
void* sharedmemory(size_t bytes);
void freeshared(void* memory, size_t bytes);

// Runs work in a helper process, which ends with work's result as its exit
// code: the helper's pid, or -1 when none could be started.
pid_t starthelper(const std::function<int()>& work);
// Whether the helper still runs. One that ended is reaped and *pid set to
// -1, so that its number, free for another process, is never signalled.
bool helperalive(pid_t* pid);
// Ends the helper at once and waits for it.
void stophelper(pid_t pid);

// Waits while *word holds value, at most timeoutms; wakeword wakes every
// waiter of word, in either process.
void waitword(std::atomic<uint32_t>* word, uint32_t value, int timeoutms);
void wakeword(std::atomic<uint32_t>* word);

// The processors this process may run on.
int processors();

}  // namespace proc
