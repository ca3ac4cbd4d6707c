#!/usr/bin/env python3
"""A StatusNotifierWatcher and host of the test's own on the session bus, as a panel would be.

  sni_vard.py kontroll [s] waits for an item, checks its exported menu and its tooltip, then
                         stays s seconds more
  sni_vard.py avsluta [aktivera]
                         waits for an item (again), first activates it (a left click) if asked,
                         and chooses "Avsluta" in its menu
  sni_vard.py vakta [x y]
                         waits for an item, activates it at x, y if asked (a left click), and
                         stays until it is ended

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
POST = "org.kde.StatusNotifierItem"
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

    @dbus.service.signal(VAKTARE, signature="s")
    def StatusNotifierItemUnregistered(self, tjanst):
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
    if fas == "tappa":
        # A host that drops a live item, as GNOME's extension may while the item registers: the item
        # registers again of itself.
        vaktare.poster.clear()
        vaktare.StatusNotifierItemUnregistered(tjanst + sokvag)
        if not vanta(lambda: vaktare.poster, 10):
            skriv("FEL: posten registrerade sig inte igen när värden tappade den")
            return 1
        skriv("igen:", *vaktare.poster[0])
        vanta(lambda: False, 300)
        return 0
    if fas == "vakta":
        if len(sys.argv) > 3:
            dbus.Interface(buss.get_object(tjanst, sokvag), POST).Activate(
                dbus.Int32(int(sys.argv[2])), dbus.Int32(int(sys.argv[3])))
            skriv("aktiverad vid", sys.argv[2], sys.argv[3])
        vanta(lambda: False, 300)
        return 0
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
        # First a disabled line with the countdown, then the tray menu's items in their order (other
        # items, a submenu say, may stand between them).
        forsta, poster = poster[0], poster[1:]
        if forsta[3] or not forsta[1].startswith(("Nästa övning om: ", "Rastino")):
            skriv("FEL: första raden är", forsta)
            return 1
        etiketter = iter(p[1] for p in poster)
        if not all(v in etiketter for v in VANTADE):
            skriv("FEL: menyn är", [p[1] for p in poster])
            return 1
        efter = {p[1]: p for p in poster}
        if efter["Mikropaus Nu"][2] or not all(efter[v][4] for v in VANTADE[:4]):
            skriv("FEL: Mikropaus Nu synlig eller bilder saknas")
            return 1

        # What every host reads of the item.
        alla = egenskaper.GetAll(POST)
        fasta = {"Category": "ApplicationStatus", "Id": "rastino", "Title": "Rastino", "Status": "Active",
                 "ItemIsMenu": True}
        fel = {k: alla.get(k) for k, v in fasta.items() if alla.get(k) != v}
        storlekar = sorted((int(b[0]), int(b[1]), len(b[2])) for b in alla.get("IconPixmap", []))
        if fel or storlekar != [(s, s, s * s * 4) for s in (16, 22, 24, 32, 48)]:
            skriv("FEL: egenskaperna", fel, storlekar)
            return 1
        if not str(alla.get("IconAccessibleDesc", "")) or not str(alla.get("AttentionAccessibleDesc", "")):
            skriv("FEL: ingen beskrivning för skärmläsare")
            return 1
        skriv("egenskaper:", {k: alla[k] for k in fasta}, "bilder", [s[0] for s in storlekar],
              "beskrivning:", str(alla["IconAccessibleDesc"]))

        # The countdown line is refreshed when a host is about to open the menu.
        meny.AboutToShow(dbus.Int32(0))
        _, (_, _, barn) = meny.GetLayout(0, 1, dbus.Array([], signature="s"))
        rad = str(barn[0][1].get("label", ""))
        if not rad.startswith("Nästa övning om: ") or bool(barn[0][1].get("enabled", True)):
            skriv("FEL: nedräkningsraden är", rad)
            return 1
        skriv("nedräkningsrad:", rad)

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
        if str(t[2]).strip() != "Rastino" or str(t[3]).strip():
            skriv("FEL: tipset vid Avstängd är", str(t[2]), str(t[3]))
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
        av = [str(e.get("label", "")) for _, e, _ in b[1:] if not bool(e.get("enabled", True))]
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
