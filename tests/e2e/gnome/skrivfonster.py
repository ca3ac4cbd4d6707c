#!/usr/bin/env python3
"""The window the user types in: a native Wayland window (GTK 3) titled "Skrivfonster" that notes
every key it is given, one line each, in the named file.

  skrivfonster.py <file>
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402


def main():
    logg = open(sys.argv[1], "a", buffering=1)
    fonster = Gtk.Window(title="Skrivfonster")
    fonster.set_default_size(400, 200)
    # Wrapped, so that the window keeps its size however much is typed.
    fonster.add(Gtk.TextView(wrap_mode=Gtk.WrapMode.CHAR))

    def tangent(_fonster, handelse):
        logg.write("%d\n" % handelse.hardware_keycode)
        return False

    fonster.connect("key-press-event", tangent)
    fonster.connect("destroy", Gtk.main_quit)
    fonster.show_all()
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
