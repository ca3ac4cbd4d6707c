#!/usr/bin/env python3
"""A StatusNotifierWatcher and host of the test's own on the session bus, as a panel would be.

  sni_vard.py kontroll [s] waits for an item, checks its exported menu and its tooltip, then
                         stays s seconds more
  sni_vard.py avsluta [aktivera]
                         waits for an item (again), first activates it (a left click) if asked,
                         and chooses "Avsluta" in its menu

It prints "klar" once it owns the watcher's name, then one line per finding; exit code 0 when all
held. Ending the process lets the name go, as a restarting panel does.
"""
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

VAKTARE = "org.kde.StatusNotifierWatcher"
VANTADE = ["_Aktiverad", "_Manuell", "A_vstängd", "_Öva nu", "Mikropaus Nu", "-", "_Inställningar",
           "_Tipsa En Vän", "Rastino _Online", "-", "_Om Rastino", "Avsl_uta"]


def skriv(*delar):
    print(*delar, flush=True)


class Vaktare(dbus.service.Object):
    def __init__(self, buss):
        super().__init__(buss, "/StatusNotifierWatcher")
        self.poster = []

    @dbus.service.method(VAKTARE, in_signature="s", sender_keyword="avsandare")
    def RegisterStatusNotifierItem(self, tjanst, avsandare=None):
        # An item may give its bus name or only its object path.
        namn, sokvag = (tjanst, "/StatusNotifierItem") if not tjanst.startswith("/") else (avsandare, tjanst)
        self.poster.append((namn, sokvag))
        self.StatusNotifierItemRegistered(namn + sokvag)

    @dbus.service.method(VAKTARE, in_signature="s")
    def RegisterStatusNotifierHost(self, tjanst):
        pass

    @dbus.service.signal(VAKTARE, signature="s")
    def StatusNotifierItemRegistered(self, tjanst):
        pass

    @dbus.service.signal(VAKTARE, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    # Qt reads the properties through an introspected interface: they must be in the description.
    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, out_signature="s")
    def Introspect(self):
        return """<node><interface name="%s">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
</interface>
<interface name="org.freedesktop.DBus.Properties">
  <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
  <method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
</interface></node>""" % VAKTARE

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, granssnitt, namn):
        return self.GetAll(granssnitt)[namn]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, granssnitt):
        return {
            "RegisteredStatusNotifierItems": dbus.Array([n + s for n, s in self.poster], signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }


def valj(meny, poster, etikett):
    nummer = [p[0] for p in poster if p[1] == etikett][0]
    meny.Event(dbus.Int32(nummer), "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0))


def vanta(villkor, sekunder):
    slut = time.monotonic() + sekunder
    sammanhang = GLib.MainContext.default()
    while time.monotonic() < slut:
        varde = villkor()
        if varde:
            return varde
        sammanhang.iteration(False) or time.sleep(0.05)
    return None


def main():
    fas = sys.argv[1]
    DBusGMainLoop(set_as_default=True)
    buss = dbus.SessionBus()
    vaktare = Vaktare(buss)
    namn = dbus.service.BusName(VAKTARE, buss, do_not_queue=True)
    vardnamn = dbus.service.BusName("org.kde.StatusNotifierHost-%d" % __import__("os").getpid(), buss)
    vaktare.StatusNotifierHostRegistered()
    skriv("klar")

    if not vanta(lambda: vaktare.poster, 60):
        skriv("FEL: ingen post registrerade sig")
        return 1
    tjanst, sokvag = vaktare.poster[0]
    skriv("post:", tjanst, sokvag)
    post = buss.get_object(tjanst, sokvag)
    egenskaper = dbus.Interface(post, dbus.PROPERTIES_IFACE)
    menysokvag = str(egenskaper.Get("org.kde.StatusNotifierItem", "Menu"))
    skriv("meny:", menysokvag)
    if menysokvag in ("", "/", "/NO_DBUSMENU"):
        skriv("FEL: ingen exporterad meny")
        return 1
    meny = dbus.Interface(buss.get_object(tjanst, menysokvag), "com.canonical.dbusmenu")
    _, (_, _, barn) = meny.GetLayout(0, -1, dbus.Array([], signature="s"))
    poster = []
    for b in barn:
        nummer, egen, _ = b
        etikett = "-" if egen.get("type") == "separator" else str(egen.get("label", ""))
        poster.append((int(nummer), etikett, bool(egen.get("visible", True)), bool(egen.get("enabled", True)),
                       "icon-data" in egen))
        skriv("menypost:", poster[-1])

    if fas == "kontroll":
        if [p[1] for p in poster] != VANTADE:
            skriv("FEL: menyn är", [p[1] for p in poster])
            return 1
        if poster[4][2] or not all(p[4] for p in poster[:4]):
            skriv("FEL: Mikropaus Nu synlig eller bilder saknas")
            return 1

        def tips():
            t = egenskaper.Get("org.kde.StatusNotifierItem", "ToolTip")
            text = str(t[2]) + " " + str(t[3])
            return text if "Nästa övning om: " in text else None

        text = vanta(tips, 30)
        if not text:
            skriv("FEL: tipset är", egenskaper.Get("org.kde.StatusNotifierItem", "ToolTip")[2:])
            return 1
        skriv("tips:", text.strip())
        # The countdown moves on at the program's check, without anyone hovering.
        senare = vanta(lambda: (lambda t: t if t and t != text else None)(tips()), 12)
        if not senare:
            skriv("FEL: nedräkningen står still på", text.strip())
            return 1
        skriv("tips senare:", senare.strip())

        # Avstängd from the exported menu: another icon, and the tooltip is the name alone.
        def bild():
            return bytes(bytearray(egenskaper.Get("org.kde.StatusNotifierItem", "IconPixmap")[0][2]))

        fore = bild()
        valj(meny, poster, "A_vstängd")
        if not vanta(lambda: bild() != fore, 10):
            skriv("FEL: ikonen ändrades inte vid Avstängd")
            return 1
        t = egenskaper.Get("org.kde.StatusNotifierItem", "ToolTip")
        if str(t[2]).strip() != "Rastino":
            skriv("FEL: tipset vid Avstängd är", str(t[2]))
            return 1
        skriv("Avstängd: ny ikon, tipset", str(t[2]))
        valj(meny, poster, "_Aktiverad")
        if not vanta(tips, 10):
            skriv("FEL: ingen nedräkning efter Aktiverad")
            return 1
        skriv("Aktiverad: nedräkningen tillbaka")
        vanta(lambda: False, float(sys.argv[2]) if len(sys.argv) > 2 else 0)
        return 0

    if len(sys.argv) > 2 and sys.argv[2] == "aktivera":
        dbus.Interface(post, "org.kde.StatusNotifierItem").Activate(dbus.Int32(10), dbus.Int32(10))
        vanta(lambda: False, 2)
        skriv("aktiverad (vänsterklick); programmet svarar:", bool(meny.GetLayout(0, 0, dbus.Array([], signature="s"))))

    # With the settings dialog open the items that open windows are off; Avsluta still works.
    valj(meny, poster, "_Inställningar")

    def avslagna():
        _, (_, _, b) = meny.GetLayout(0, -1, dbus.Array([], signature="s"))
        av = [str(e.get("label", "")) for _, e, _ in b if not bool(e.get("enabled", True))]
        return av if "_Öva nu" in av else None

    av = vanta(avslagna, 15)
    if not av:
        skriv("FEL: menyn är inte avslagen medan inställningarna är öppna")
        return 1
    skriv("avslagna medan inställningarna är öppna:", av)
    valj(meny, poster, "Avsl_uta")
    skriv("valt: Avsluta")
    vanta(lambda: False, 1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
