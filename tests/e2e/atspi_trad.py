#!/usr/bin/python3
"""Reads one window of the program through the AT-SPI bus, as a screen reader does, and checks it.

atspi_trad.py <pid> <window name> <names file> [--etikett <label>] [--vanta <name>] [--tryck <name>]
    The window (a frame or dialog of the application with that process id, by its name; "meny" for
    the application's open popup menu) is walked in its part that shows. It fails when a control the
    keyboard reaches or a picture has no name, a field (spin box, combo box, line edit, list) is
    named as its group box, a combo box is named only by its value with no label, a page tab list
    marks not exactly one tab as selected, a progress bar has no value, or the menu has no items or
    no name.
    The tree goes to stdout, the names and the control with the focus to the names file under
    "== <label>" (the window name without a label).
    With --vanta, it is read once a control of that name shows in it (a page that has opened).
    With --tryck, the showing control of that name is then pressed through its first action.
Waits up to 10 seconds for the window (and that control) to appear in the tree.
"""
import argparse
import sys
import time

import pyatspi

FALT = {pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT,
        pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX}
GRUPPER = {pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING}
BILDER = {pyatspi.ROLE_IMAGE, pyatspi.ROLE_ICON}
MENYER = {pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU}
MENYPOSTER = {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM,
              pyatspi.ROLE_MENU}


def program(pid):
    skrivbord = pyatspi.Registry.getDesktop(0)
    for i in range(skrivbord.childCount):
        app = skrivbord.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away while we looked
            continue
    return None


def fonster(app, namn):
    for i in range(app.childCount):
        barn = app.getChildAtIndex(i)
        if barn is None:
            continue
        if namn == "meny" and barn.getRole() in MENYER:
            return barn
        if namn != "meny" and barn.name == namn and barn.getState().contains(pyatspi.STATE_SHOWING):
            return barn
    return None


def varde(nod):
    try:
        v = nod.queryValue()
    except NotImplementedError:
        return None
    return v.currentValue, v.minimumValue, v.maximumValue


# What a combo box can show: its text field's text and its list's items (Qt names a combo box on
# Linux by its value and leaves its label to the labelled-by relation).
def varden(nod):
    ut = set()
    for barn in nod:
        if barn is None:
            continue
        if barn.getRole() == pyatspi.ROLE_TEXT:
            try:
                ut.add(barn.queryText().getText(0, -1).strip())
            except NotImplementedError:
                pass
        ut.update((post.name or "").strip() for post in barn if post is not None)
    return ut


# The labels (not a group box around it) that the control says it is labelled by.
def etiketter(nod):
    ut = []
    for relation in nod.getRelationSet():
        if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
            continue
        for i in range(relation.getNTargets()):
            mal = relation.getTarget(i)
            if mal is not None and mal.getRole() not in GRUPPER and (mal.name or "").strip():
                ut.append(mal.name.strip())
    return ut


def granska(rot):
    rader, namn, brister, fokusnamn = [], [], [], []
    poster = 0

    def ga(nod, djup, grupp):
        nonlocal poster
        if nod is None:
            return
        tillstand = nod.getState()
        if djup > 0 and not tillstand.contains(pyatspi.STATE_SHOWING):
            return
        roll = nod.getRole()
        rollnamn = nod.getRoleName()
        text = (nod.name or "").strip()
        beskrivning = (nod.description or "").strip()
        rad = f"{'  ' * djup}{rollnamn} «{text}»"
        if beskrivning:
            rad += f" – {beskrivning}"
        fokus = tillstand.contains(pyatspi.STATE_FOCUSABLE)
        if roll == pyatspi.ROLE_PROGRESS_BAR:
            v = varde(nod)
            rad += f" = {v[0]:g} av {v[1]:g}–{v[2]:g}" if v else " = (inget värde)"
            if v is None or v[2] <= v[1]:
                brister.append(f"mätaren «{text}» har inget värde")
        if fokus:
            rad += " (fokus)"
        # Qt marks a focus proxy (a tab widget for its tab bar) and a text view's viewport as focused
        # too: the deepest control that takes the focus counts.
        if tillstand.contains(pyatspi.STATE_FOCUSED):
            rad += " (har fokus)"
            if fokus:
                fokusnamn.append(f"{rollnamn}: {text}")
        if roll == pyatspi.ROLE_PAGE_TAB and tillstand.contains(pyatspi.STATE_SELECTED):
            rad += " (vald)"
        rader.append(rad)
        if (fokus or roll in BILDER) and not text:
            brister.append(f"{rollnamn} utan namn: {rad.strip()}")
        if roll in FALT and text and grupp and text == grupp:
            brister.append(f"{rollnamn} «{text}» heter som sin grupp")
        if roll == pyatspi.ROLE_COMBO_BOX and text in varden(nod) and not etiketter(nod):
            brister.append(f"{rollnamn} «{text}» heter bara som sitt värde och har ingen etikett")
        if roll in MENYPOSTER:
            poster += 1
        if roll == pyatspi.ROLE_PAGE_TAB_LIST:
            valda = [b.name for b in nod if b is not None and b.getRole() == pyatspi.ROLE_PAGE_TAB and
                     b.getState().contains(pyatspi.STATE_SELECTED)]
            if len(valda) != 1:
                brister.append(f"flikraden «{text}» har {len(valda)} valda flikar: {valda}")
        if roll == pyatspi.ROLE_COMBO_BOX and etiketter(nod):
            text = " ".join(etiketter(nod)[0].split()) + f" [{text}]"
        if text and (fokus or roll in BILDER or roll in FALT or roll in MENYPOSTER or
                     roll in {pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_PAGE_TAB}):
            namn.append(f"{rollnamn}: {text}" + (f" – {beskrivning}" if beskrivning else ""))
        if roll in GRUPPER and text:
            grupp = text
        for i in range(nod.childCount):
            ga(nod.getChildAtIndex(i), djup + 1, grupp)

    ga(rot, 0, "")
    if fokusnamn:
        namn.append(f"(fokus på {fokusnamn[-1]})")
    return rader, namn, brister, poster


def hitta(nod, namn, bara_handling=True):
    if nod is None or not nod.getState().contains(pyatspi.STATE_SHOWING):
        return None
    if (nod.name or "").strip() == namn:
        if not bara_handling:
            return nod
        try:
            if nod.queryAction().nActions > 0:
                return nod
        except NotImplementedError:
            pass
    for i in range(nod.childCount):
        funnen = hitta(nod.getChildAtIndex(i), namn, bara_handling)
        if funnen is not None:
            return funnen
    return None


def main():
    tolk = argparse.ArgumentParser()
    tolk.add_argument("pid", type=int)
    tolk.add_argument("namn")
    tolk.add_argument("namnfil")
    tolk.add_argument("--etikett")
    tolk.add_argument("--tryck")
    tolk.add_argument("--vanta")
    arg = tolk.parse_args()
    pid, namn, namnfil = arg.pid, arg.namn, arg.namnfil
    etikett = arg.etikett or namn
    grans = time.monotonic() + 10
    rot = None
    while rot is None:
        app = program(pid)
        rot = fonster(app, namn) if app is not None else None
        if rot is not None and arg.vanta and hitta(rot, arg.vanta, bara_handling=False) is None:
            rot = None
        if rot is None:
            if time.monotonic() > grans:
                if arg.vanta and rot is None and fonster(app, namn) is not None:
                    print(f"«{arg.vanta}» syns inte i «{namn}»", file=sys.stderr)
                elif app is None:
                    print(f"programmet ({pid}) finns inte i AT-SPI-trädet", file=sys.stderr)
                else:
                    barn = [f"{b.getRoleName()} «{b.name}»" for b in app]
                    print(f"«{namn}» finns inte bland programmets fönster: {barn}", file=sys.stderr)
                return 1
            time.sleep(0.2)
    rader, poster_namn, brister, poster = granska(rot)
    if namn == "meny" and poster == 0:
        brister.append("menyn har inga poster i trädet")
    if namn == "meny" and not rot.name:
        brister.append("menyn har inget namn")
    print(f"== {etikett}")
    print("\n".join(rader))
    with open(namnfil, "a", encoding="utf-8") as f:
        f.write(f"== {etikett}\n")
        f.writelines(f"  {n}\n" for n in poster_namn)
    for b in brister:
        print(f"BRIST ({etikett}): {b}", file=sys.stderr)
    if arg.tryck:
        knapp = hitta(rot, arg.tryck)
        if knapp is None:
            print(f"ingen «{arg.tryck}» att trycka på i «{namn}»", file=sys.stderr)
            return 1
        knapp.queryAction().doAction(0)
    return 1 if brister else 0


if __name__ == "__main__":
    sys.exit(main())
