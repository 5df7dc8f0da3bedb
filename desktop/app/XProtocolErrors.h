#pragma once

namespace kq::desktop::app {

// Xlib's own handler of a protocol error prints the error and ends the program with status 1,
// skipping the shutdown saves. Such errors come from races with the window manager that the
// program cannot prevent: SDL asks for the position of the frame the manager put around the
// window while the manager destroys that frame (the window hidden or closed just as it was
// placed). The handler installed here logs the error as a warning and lets the program go on;
// a lost display connection is an I/O error, which still ends it.
class XProtocolErrors {
public:
    // Installs the handler when SDL's video runs on X11 (call after SDL's video started: SDL
    // puts its own handler in then, which would end the program too); does nothing elsewhere.
    static void install();
};

}  // namespace kq::desktop::app
