#!/usr/bin/env python3
"""Key presses into a Mutter session through its remote-desktop interface on the session bus, as a
user typing: one key (evdev "a") every interval, for the given seconds.

  mutter_inmatning.py <seconds> <interval>

Prints "klar" once the session has started, and Mutter's idle time before and after the first key.
"""
import sys
import time

import dbus

TJANST = "org.gnome.Mutter.RemoteDesktop"


def bered(buss):
    fjarr = dbus.Interface(buss.get_object(TJANST, "/org/gnome/Mutter/RemoteDesktop"), TJANST)
    session = dbus.Interface(buss.get_object(TJANST, fjarr.CreateSession()), TJANST + ".Session")
    session.Start()
    vila = dbus.Interface(buss.get_object("org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core"),
                          "org.gnome.Mutter.IdleMonitor")
    vila.GetIdletime()
    return session, vila


def main():
    sekunder, mellanrum = float(sys.argv[1]), float(sys.argv[2])
    buss = dbus.SessionBus()
    # Mutter takes its bus names one by one while it starts: ready once both interfaces answer.
    grans = time.monotonic() + 15
    while True:
        try:
            session, vila = bered(buss)
            break
        except dbus.DBusException:
            if time.monotonic() > grans:
                raise
            time.sleep(0.1)
    print("klar", flush=True)
    slut = time.monotonic() + sekunder
    forsta = True
    while time.monotonic() < slut:
        fore = vila.GetIdletime()
        session.NotifyKeyboardKeycode(dbus.UInt32(30), True)
        session.NotifyKeyboardKeycode(dbus.UInt32(30), False)
        if forsta:
            time.sleep(0.2)
            print("tomgång före %d ms, efter %d ms" % (fore, vila.GetIdletime()), flush=True)
            forsta = False
        time.sleep(mellanrum)
    return 0


if __name__ == "__main__":
    sys.exit(main())
