// For the end-to-end test only: what the shell alone knows (its windows and their focus, the tray
// extension's menus, a screenshot), exported on the session bus as se.rastino.Prov. Every answer that
// is a record is JSON, so that the test reads it with one tool.
/* exported init */
const { Clutter, Gio, GLib, Meta, Shell } = imports.gi;
const Main = imports.ui.main;

const GRANSSNITT = `
<node>
  <interface name="se.rastino.Prov">
    <method name="Fonster"><arg type="s" direction="out" name="json"/></method>
    <method name="Meny">
      <arg type="s" direction="in" name="titel"/>
      <arg type="s" direction="out" name="json"/>
    </method>
    <method name="Valj">
      <arg type="s" direction="in" name="titel"/>
      <arg type="s" direction="in" name="post"/>
      <arg type="b" direction="out" name="valt"/>
    </method>
    <method name="Skarmbild">
      <arg type="s" direction="in" name="fil"/>
      <arg type="b" direction="out" name="tagen"/>
    </method>
  </interface>
</node>`;

function rektangel(r) {
    return { x: r.x, y: r.y, b: r.width, h: r.height };
}

function fonsterpost(w) {
    const ram = w.get_frame_rect();
    return {
        titel: w.get_title() ?? '',
        klass: w.get_wm_class() ?? '',
        x11: w.get_client_type() === Meta.WindowClientType.X11,
        ram: rektangel(ram),
        yta: rektangel(w.frame_rect_to_client_rect(ram)),
        fokus: w.has_focus(),
        overst: w.is_above(),
        monitor: rektangel(global.display.get_monitor_geometry(w.get_monitor())),
        arbetsyta: rektangel(w.get_work_area_current_monitor()),
    };
}

// The tray extension's panel button whose item has this title (or id).
function knapp(titel) {
    return Object.values(Main.panel.statusArea).find(k => k?._indicator &&
        (k._indicator.title === titel || k._indicator.id === titel)) ?? null;
}

// The items of an open menu as the user sees them, submenus left closed.
function poster(meny) {
    return meny._getMenuItems().map(p => ({
        text: p.label?.get_text() ?? '',
        aktiv: p.reactive && p.sensitive !== false,
        synlig: p.visible,
    }));
}

function vanta(ms) {
    return new Promise(klar => GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
        klar();
        return GLib.SOURCE_REMOVE;
    }));
}

class Prov {
    Fonster() {
        const fokus = global.display.focus_window;
        return JSON.stringify({
            fokus: fokus ? fonsterpost(fokus) : null,
            fonster: global.get_window_actors().map(a => fonsterpost(a.meta_window)),
        });
    }

    // Opens the item's menu as a click would (the item is asked to refresh it first), gives the
    // item a moment to answer, reads the items and closes the menu again.
    async MenyAsync([titel], anrop) {
        const k = knapp(titel);
        if (!k) {
            anrop.return_value(new GLib.Variant('(s)', ['null']));
            return;
        }
        k.menu.open();
        await vanta(700);
        // The extension may have dropped the item meanwhile: its button is gone, not to be touched.
        if (knapp(titel) !== k) {
            anrop.return_value(new GLib.Variant('(s)', ['null']));
            return;
        }
        const svar = JSON.stringify({ tillganglig: k.get_accessible_name(), poster: poster(k.menu) });
        k.menu.close();
        anrop.return_value(new GLib.Variant('(s)', [svar]));
    }

    async ValjAsync([titel, post], anrop) {
        const k = knapp(titel);
        let valt = false;
        if (k) {
            k.menu.open();
            await vanta(700);
            const p = knapp(titel) === k
                ? k.menu._getMenuItems().find(m => m.label?.get_text() === post) : null;
            if (p && p.reactive) {
                // The item hands the click's time on to the program, as a click would.
                const klick = Clutter.Event.new(Clutter.EventType.BUTTON_RELEASE);
                klick.set_time(global.get_current_time());
                p.activate(klick);
                valt = true;
            }
            if (knapp(titel) === k)
                k.menu.close();
        }
        anrop.return_value(new GLib.Variant('(b)', [valt]));
    }

    async SkarmbildAsync([fil], anrop) {
        let tagen = false;
        try {
            const strom = Gio.File.new_for_path(fil).replace(null, false, Gio.FileCreateFlags.NONE, null);
            await new Shell.Screenshot().screenshot(false, strom);
            strom.close(null);
            tagen = true;
        } catch (e) {
            logError(e, 'rastino-prov: skärmbild');
        }
        anrop.return_value(new GLib.Variant('(b)', [tagen]));
    }
}

class Tillagg {
    enable() {
        this._objekt = Gio.DBusExportedObject.wrapJSObject(GRANSSNITT, new Prov());
        this._objekt.export(Gio.DBus.session, '/se/rastino/Prov');
        this._namn = Gio.bus_own_name_on_connection(Gio.DBus.session, 'se.rastino.Prov',
            Gio.BusNameOwnerFlags.NONE, null, null);
        // The shell starts in the overview, where a new window gets no focus: the desktop a user
        // works at is the one without it.
        // The shell's word about a session as root (the tests run as root) would lie over the
        // screen in every picture.
        const borja = () => GLib.idle_add(GLib.PRIORITY_DEFAULT_IDLE, () => {
            Main.overview.hide();
            Main.messageTray.getSources().forEach(k => k.destroy());
            return GLib.SOURCE_REMOVE;
        });
        if (Main.layoutManager._startingUp)
            this._start = Main.layoutManager.connect('startup-complete', borja);
        else
            borja();
    }

    disable() {
        if (this._start)
            Main.layoutManager.disconnect(this._start);
        Gio.bus_unown_name(this._namn);
        this._objekt.unexport();
    }
}

function init() {
    return new Tillagg();
}
