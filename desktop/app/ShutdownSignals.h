#pragma once

namespace kq::desktop::app {

// The program's answer to the signals a terminal or a session manager sends. SIGINT,
// SIGTERM and SIGHUP ask for the normal shutdown, as closing the window does: the handler only notes
// the signal, and start-up (between its steps), the loading of a screen (at each element it
// reports) and the frame loop (each frame) look at the note and end. SIGXFSZ (a file-size
// limit) is caught and does nothing, so the write that passed the limit fails with EFBIG and
// is reported where it fails instead of killing the program.
//
// The note is process state by nature: a signal handler can reach nothing else.
class ShutdownSignals {
public:
    // Installs the handlers, before any thread starts. A SIGINT or SIGHUP the caller ignores
    // (a job started in the background of a shell, nohup) stays ignored. Handlers, unlike ignored signals,
    // go back to their defaults in every program this one starts.
    static void install();
    // The signal that asked for the shutdown, or 0.
    static int requested();
    // What the handler does; tests call it directly.
    static void request(int signal);
    // Forgets a request (tests).
    static void clear();
    // The exit status of a program ended by `signal`, as shells report it: 128 + its number.
    static int exitStatus(int signal) { return 128 + signal; }
    // "SIGINT", "SIGTERM", "SIGHUP", else "a signal".
    static const char* name(int signal);
};

}  // namespace kq::desktop::app
