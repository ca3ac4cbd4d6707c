#!/usr/bin/env python3
"""One key pressed and let go in a Mutter session through its remote-desktop interface, as a user
would press it.

  tangent.py <evdev key code>
"""
import sys
import time

import dbus

TJANST = "org.gnome.Mutter.RemoteDesktop"


def main():
    kod = dbus.UInt32(int(sys.argv[1]))
    buss = dbus.SessionBus()
    fjarr = dbus.Interface(buss.get_object(TJANST, "/org/gnome/Mutter/RemoteDesktop"), TJANST)
    session = dbus.Interface(buss.get_object(TJANST, fjarr.CreateSession()), TJANST + ".Session")
    session.Start()
    # The first key of a new session is lost (its keyboard is only then set up): a Shift goes first.
    session.NotifyKeyboardKeycode(dbus.UInt32(42), True)
    session.NotifyKeyboardKeycode(dbus.UInt32(42), False)
    time.sleep(0.2)
    session.NotifyKeyboardKeycode(kod, True)
    session.NotifyKeyboardKeycode(kod, False)
    # The session ends with its connection: give the keys time to be delivered first.
    time.sleep(0.2)
    session.Stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
