# Types keys on an X display through the XTEST extension, as a keyboard would:
# each key is pressed and released, with the pointer first put at (5, 5) so
# that a window at the top left corner has the focus (with no window manager
# the focus follows the pointer).
# usage: python3 xkeys.py DISPLAY KEY...    (Return, a, h, BackSpace ...)
# A KEY of keysyms joined by "+" (Alt_L+a) holds the first ones down while the
# last one is pressed. A keysym that no key of the keyboard map types (egrave
# on a US map) is given a free keycode for the while, as xdotool does.
import ctypes
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                       ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(sys.argv[1].encode())
if not display:
    sys.exit("xkeys: cannot open display " + sys.argv[1])


def free_keycode():
    """A keycode that types nothing in the keyboard map, or 0."""
    low, high = ctypes.c_int(), ctypes.c_int()
    x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    per_code = ctypes.c_int()
    count = high.value - low.value + 1
    syms = x11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per_code))
    found = 0
    for index in range(count - 1, -1, -1):
        if all(syms[index * per_code.value + k] == 0 for k in range(per_code.value)):
            found = low.value + index
            break
    x11.XFree(syms)
    return found


borrowed = []  # keycodes given a keysym here, given back at the end


def keycode_of(name):
    keysym = x11.XStringToKeysym(name.encode())
    code = x11.XKeysymToKeycode(display, keysym) if keysym else 0
    if code == 0 and keysym:
        code = free_keycode()
        if code:
            pair = (ctypes.c_ulong * 2)(keysym, keysym)  # the same with and without Shift
            x11.XChangeKeyboardMapping(display, code, 2, pair, 1)
            x11.XSync(display, 0)
            borrowed.append(code)
            time.sleep(0.1)  # the client sees the new map before the key
    if code == 0:
        sys.exit("xkeys: no key for " + name)
    return code


xtst.XTestFakeMotionEvent(display, -1, 5, 5, 0)
for key in sys.argv[2:]:
    codes = [keycode_of(name) for name in key.split("+")]
    for code in codes:
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)
    time.sleep(0.01)
if borrowed:
    time.sleep(0.1)  # the keys are taken under the borrowed map
for code in borrowed:
    nothing = (ctypes.c_ulong * 2)(0, 0)
    x11.XChangeKeyboardMapping(display, code, 2, nothing, 1)
x11.XSync(display, 0)
x11.XCloseDisplay(display)
