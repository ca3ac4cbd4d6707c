/*
 * Asks the PipeWire server which streams exist, which process owns each and whether it takes from
 * a source. A private loop connects, and the registry callbacks collect nodes, links and clients
 * in a Graf until the server has answered a sync or the time runs out. Only then is the graph
 * evaluated, since a node may be announced before its client or a link before its nodes. No result
 * means that PipeWire gave no complete answer, while an empty list means that it has no streams.
 */
#include "platform/samtal/fangstkallor.h"
#include "platform/samtal/lat_bibliotek.h"

#include <QElapsedTimer>
#include <QSet>

#ifdef RASTINO_PIPEWIRE
#include <cstring>
#include <map>
#include <pipewire/pipewire.h>

namespace {

// libpipewire is loaded at the first due break, so that a program waiting in the tray keeps it out
// of memory, and a machine without PipeWire pays nothing.
struct Pipewire {
    decltype(&pw_init) init = nullptr;
    decltype(&pw_loop_new) loopNew = nullptr;
    decltype(&pw_loop_destroy) loopDestroy = nullptr;
    decltype(&pw_context_new) contextNew = nullptr;
    decltype(&pw_context_destroy) contextDestroy = nullptr;
    decltype(&pw_context_connect) connect = nullptr;
    decltype(&pw_core_disconnect) disconnect = nullptr;
    decltype(&pw_proxy_destroy) proxyDestroy = nullptr;

    bool ladda() {
        // The lookup runs once, inside the first load. All the functions must be found before
        // pw_init is called, and pw_init must come before any other use of the library.
        return bibliotek_.ladda(QStringLiteral("pipewire-0.3"), 0, [this] {
            auto& b = bibliotek_;
            if (!(b.hamta(init, "pw_init") && b.hamta(loopNew, "pw_loop_new") &&
                  b.hamta(loopDestroy, "pw_loop_destroy") && b.hamta(contextNew, "pw_context_new") &&
                  b.hamta(contextDestroy, "pw_context_destroy") && b.hamta(connect, "pw_context_connect") &&
                  b.hamta(disconnect, "pw_core_disconnect") && b.hamta(proxyDestroy, "pw_proxy_destroy")))
                return false;
            init(nullptr, nullptr);
            return true;
        });
    }

private:
    LatBibliotek bibliotek_;
};

// What the registry lists at connection: the nodes with their clients, the links (from, to), the
// clients' processes.
struct Graf {
    struct Nod {
        QString klass;
        quint32 klient = 0;
    };
    std::map<quint32, Nod> noder;
    std::vector<std::pair<quint32, quint32>> lankar;
    // Keyed by the client's registry id, which a node names in its klient; it is not a process id.
    std::map<quint32, qint64> processer;
    // The number of the sync request, matched against the server's done event.
    int sekvens = -1;
    bool klar = false;
    bool fel = false;
};

// Reads a decimal property; a missing dictionary, a missing key or text without a leading number
// gives 0.
quint32 tal(const spa_dict* props, const char* nyckel) {
    const char* v = props ? spa_dict_lookup(props, nyckel) : nullptr;
    return v ? static_cast<quint32>(std::strtoul(v, nullptr, 10)) : 0;
}

void global(void* data, uint32_t id, uint32_t, const char* typ, uint32_t, const spa_dict* props) {
    auto& g = *static_cast<Graf*>(data);
    if (!props)
        return;
    if (std::strcmp(typ, PW_TYPE_INTERFACE_Node) == 0) {
        const char* klass = spa_dict_lookup(props, PW_KEY_MEDIA_CLASS);
        // A node without a media class is not stored, so a link from it later counts as coming
        // from something other than a sink.
        if (klass)
            g.noder[id] = {QString::fromUtf8(klass), tal(props, PW_KEY_CLIENT_ID)};
    } else if (std::strcmp(typ, PW_TYPE_INTERFACE_Link) == 0) {
        g.lankar.emplace_back(tal(props, PW_KEY_LINK_OUTPUT_NODE), tal(props, PW_KEY_LINK_INPUT_NODE));
    } else if (std::strcmp(typ, PW_TYPE_INTERFACE_Client) == 0) {
        quint32 pid = tal(props, PW_KEY_SEC_PID);
        // The process id that the application states wins over the one from the connection's
        // credentials; without either, 0 is stored.
        if (const quint32 app = tal(props, PW_KEY_APP_PROCESS_ID))
            pid = app;
        g.processer[id] = pid;
    }
}

void klar(void* data, uint32_t id, int seq) {
    auto& g = *static_cast<Graf*>(data);
    // Other done events may arrive on the same connection, so both the object and the number must
    // match.
    if (id == PW_ID_CORE && seq == g.sekvens)
        g.klar = true;
}

void fel(void* data, uint32_t id, int, int, const char*) {
    // An error on another object does not end the check; one on the core does.
    if (id == PW_ID_CORE)
        static_cast<Graf*>(data)->fel = true;
}

} // namespace

std::optional<std::vector<Fangst>> pipewireFangster() {
    static Pipewire pw;
    if (!pw.ladda())
        return std::nullopt;
    pw_loop* loop = pw.loopNew(nullptr);
    if (!loop)
        return std::nullopt;
    pw_context* kontext = pw.contextNew(loop, nullptr, 0);
    // A failed context or connection falls through to the shared cleanup, which frees only what
    // was created.
    pw_core* karna = kontext ? pw.connect(kontext, nullptr, 0) : nullptr;
    Graf g;
    if (karna) {
        pw_registry* register_ = pw_core_get_registry(karna, PW_VERSION_REGISTRY, 0);
        spa_hook registerlyssnare{};
        spa_hook karnlyssnare{};
        pw_registry_events registerhandelser{};
        registerhandelser.version = PW_VERSION_REGISTRY_EVENTS;
        registerhandelser.global = global;
        pw_core_events karnhandelser{};
        karnhandelser.version = PW_VERSION_CORE_EVENTS;
        karnhandelser.done = klar;
        karnhandelser.error = fel;
        pw_registry_add_listener(register_, &registerlyssnare, &registerhandelser, &g);
        pw_core_add_listener(karna, &karnlyssnare, &karnhandelser, &g);
        // The listeners are in place before the sync. The server handles requests in order, so its
        // done event comes after the globals that the registry request produced.
        g.sekvens = pw_core_sync(karna, PW_ID_CORE, 0);
        // The server answers in a few milliseconds; a hung one costs at most this, on a due break.
        QElapsedTimer klocka;
        klocka.start();
        pw_loop_enter(loop);
        // Each round waits at most 50 ms, so that the time limit is looked at even when nothing
        // arrives.
        while (!g.klar && !g.fel && klocka.elapsed() < 500)
            pw_loop_iterate(loop, 50);
        pw_loop_leave(loop);
        // The hooks and event tables are local to this block and must be unhooked before they go
        // out of scope; the registry proxy goes before its connection.
        spa_hook_remove(&karnlyssnare);
        spa_hook_remove(&registerlyssnare);
        pw.proxyDestroy(reinterpret_cast<pw_proxy*>(register_));
        pw.disconnect(karna);
    }
    if (kontext)
        pw.contextDestroy(kontext);
    pw.loopDestroy(loop);
    if (!karna || !g.klar)
        return std::nullopt;
    // A stream takes from a source when a link comes to it from anything but a sink: a sink's
    // monitor is the desktop's own sound, as PulseAudio's monitor sources are.
    QSet<quint32> franKalla;
    for (const auto& [fran, till] : g.lankar) {
        const auto f = g.noder.find(fran);
        // One link from a non-sink is enough. With links 40 to 70 and 41 to 70, where 40 is
        // "Audio/Source" and 41 "Audio/Sink", stream 70 is marked because of 40; with 41 alone it
        // is not.
        if (f == g.noder.end() || !f->second.klass.endsWith(QLatin1String("/Sink")))
            franKalla.insert(till);
    }
    std::vector<Fangst> fangster;
    for (const auto& [id, nod] : g.noder) {
        if (!nod.klass.startsWith(QLatin1String("Stream/")))
            continue;
        const auto p = g.processer.find(nod.klient);
        // A stream whose client is unknown is still listed, with process 0.
        fangster.push_back({nod.klass, p == g.processer.end() ? 0 : p->second, franKalla.contains(id)});
    }
    return fangster;
}

#else

std::optional<std::vector<Fangst>> pipewireFangster() {
    return std::nullopt;
}

#endif
