#ifndef DETACHEDTHREADS_H
#define DETACHEDTHREADS_H

class QThread;

// Worker threads that nobody waits for: each deletes itself once finished and
// touches nothing but its own copies, so the window can go while one still
// reads a large file. The program asks at its very end whether any still runs.
class DetachedThreads
{
public:
    DetachedThreads() = delete;

    // Starts the thread; it is deleted (later, on this thread) once finished.
    static void start(QThread *thread);
    // How many of them have not finished yet.
    static int running();
    // For the end of the program: deletes those that have finished, after
    // letting them complete their last steps; false when some still run, and
    // the process must then end without tearing down what they may use.
    static bool settle();
};

#endif // DETACHEDTHREADS_H
