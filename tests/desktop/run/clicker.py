#!/usr/bin/env python3
"""The paced player's hand: a pointer on the X display of $DISPLAY, kept open between clicks.

Starting a tool for each click costs tens of milliseconds, more on a busy machine, and that
would lengthen every pace; this keeps one connection and presses on time. Reads commands from
stdin, one a line, and answers each on stdout:
  move X Y     the pointer to (X, Y) of the screen                  -> "ok"
  click MS     the left button pressed at the wall clock's MS (at once when that is past) and
               released 40 ms later, as a person's click            -> the press's MS
"""
import ctypes
import sys
import time

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("clicker: cannot open the display")


def now_ms():
    return int(time.time() * 1000)


for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] == "move" and len(words) == 3:
        xtst.XTestFakeMotionEvent(display, -1, int(words[1]), int(words[2]), 0)
        x11.XFlush(display)
        print("ok", flush=True)
    elif words[0] == "click" and len(words) == 2:
        wait = int(words[1]) - now_ms()
        if wait > 0:
            time.sleep(wait / 1000.0)
        xtst.XTestFakeButtonEvent(display, 1, 1, 0)
        x11.XFlush(display)
        pressed = now_ms()
        time.sleep(0.04)
        xtst.XTestFakeButtonEvent(display, 1, 0, 0)
        x11.XFlush(display)
        print(pressed, flush=True)
    else:
        print("clicker: unknown command: " + line.strip(), flush=True)
