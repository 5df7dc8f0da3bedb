#include "desktop/app/XProtocolErrors.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace kq::desktop::app {
namespace {

// Runs inside Xlib with the display locked: it may make no request of the display, which
// XGetErrorText does not (the text comes from Xlib's own table).
int logProtocolError(Display* display, XErrorEvent* error) {
    char name[128] = {};
    XGetErrorText(display, error->error_code, name, sizeof(name));
    char line[320];
    std::snprintf(line, sizeof(line), "protocol error %s (%d) of request %d.%d on 0x%lx; ignored",
                  name, static_cast<int>(error->error_code), static_cast<int>(error->request_code),
                  static_cast<int>(error->minor_code), static_cast<unsigned long>(error->resourceid));
    kq::core::Log::warning("X11", line);
    return 0;
}

}  // namespace

void XProtocolErrors::install() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        XSetErrorHandler(&logProtocolError);
    }
}

}  // namespace kq::desktop::app
