/*
 * Asks the PulseAudio server which programs record sound and whether each records from a real
 * source or from a sink's monitor. A private main loop connects, then requests the sources and the
 * recording streams, whose callbacks fill a Svar. The two lists are joined only when both are
 * complete, because a stream gives just the index of its source. One clock covers all the waiting.
 * A failure or timeout in any step gives no result, never a partial list.
 */
#include "platform/samtal/fangstkallor.h"
#include "platform/samtal/lat_bibliotek.h"

#include <QElapsedTimer>
#include <QSet>

#ifdef RASTINO_PULSE
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

namespace {

// libpulse, only where PipeWire cannot be reached, and loaded then.
struct Pulse {
    decltype(&pa_mainloop_new) mainloopNew = nullptr;
    decltype(&pa_mainloop_get_api) api = nullptr;
    decltype(&pa_mainloop_prepare) prepare = nullptr;
    decltype(&pa_mainloop_poll) poll = nullptr;
    decltype(&pa_mainloop_dispatch) dispatch = nullptr;
    decltype(&pa_mainloop_free) mainloopFree = nullptr;
    decltype(&pa_context_new) contextNew = nullptr;
    decltype(&pa_context_connect) connect = nullptr;
    decltype(&pa_context_get_state) state = nullptr;
    decltype(&pa_context_disconnect) disconnect = nullptr;
    decltype(&pa_context_unref) contextUnref = nullptr;
    decltype(&pa_context_get_source_info_list) kallor = nullptr;
    decltype(&pa_context_get_source_output_info_list) utgangar = nullptr;
    decltype(&pa_operation_get_state) operationState = nullptr;
    decltype(&pa_operation_unref) operationUnref = nullptr;
    decltype(&pa_proplist_gets) gets = nullptr;

    bool ladda() {
        // A single missing function makes the whole library count as unavailable, so the pointers
        // need no null checks after a successful load.
        return bibliotek_.ladda(QStringLiteral("pulse"), 0, [this] {
            auto& b = bibliotek_;
            return b.hamta(mainloopNew, "pa_mainloop_new") && b.hamta(api, "pa_mainloop_get_api") &&
                   b.hamta(prepare, "pa_mainloop_prepare") && b.hamta(poll, "pa_mainloop_poll") &&
                   b.hamta(dispatch, "pa_mainloop_dispatch") && b.hamta(mainloopFree, "pa_mainloop_free") &&
                   b.hamta(contextNew, "pa_context_new") && b.hamta(connect, "pa_context_connect") &&
                   b.hamta(state, "pa_context_get_state") && b.hamta(disconnect, "pa_context_disconnect") &&
                   b.hamta(contextUnref, "pa_context_unref") &&
                   b.hamta(kallor, "pa_context_get_source_info_list") &&
                   b.hamta(utgangar, "pa_context_get_source_output_info_list") &&
                   b.hamta(operationState, "pa_operation_get_state") &&
                   b.hamta(operationUnref, "pa_operation_unref") && b.hamta(gets, "pa_proplist_gets");
        });
    }

private:
    LatBibliotek bibliotek_;
};

// One shared instance, because the utgang callback receives only the Svar and still needs a
// library function.
Pulse& pulse() {
    static Pulse p;
    return p;
}

struct Svar {
    QSet<quint32> monitorer;
    std::vector<std::pair<quint32, qint64>> inspelningar; // source, process
};

void kalla(pa_context*, const pa_source_info* i, int slut, void* data) {
    // The list ends with a call where slut is nonzero and there is no entry; a negative value
    // reports an error.
    if (!slut && i && i->monitor_of_sink != PA_INVALID_INDEX)
        static_cast<Svar*>(data)->monitorer.insert(i->index);
}

void utgang(pa_context*, const pa_source_output_info* i, int slut, void* data) {
    if (slut || !i)
        return;
    const char* pid = i->proplist ? pulse().gets(i->proplist, "application.process.id") : nullptr;
    // A stream that states no process is kept with process 0 rather than dropped.
    static_cast<Svar*>(data)->inspelningar.emplace_back(i->source, pid ? QByteArray(pid).toLongLong() : 0);
}

} // namespace

std::optional<std::vector<Fangst>> pulseFangster() {
    Pulse& pa = pulse();
    if (!pa.ladda())
        return std::nullopt;
    pa_mainloop* loop = pa.mainloopNew();
    if (!loop)
        return std::nullopt;
    pa_context* ctx = pa.contextNew(pa.api(loop), "Rastino");
    QElapsedTimer klocka;
    // The clock is shared by every wait: if connecting takes 300 ms, the lists have about 200 ms
    // left together.
    klocka.start();
    // Each step waits for the server at most until the whole check has taken half a second.
    const auto vanta = [&](const auto& klart) {
        while (!klart() && klocka.elapsed() < 500) {
            // Prepare, poll and dispatch make one round of the loop, and prepare's limit is in
            // microseconds, so a silent server returns control after 50 ms.
            if (pa.prepare(loop, 50'000) < 0 || pa.poll(loop) < 0 || pa.dispatch(loop) < 0)
                return false;
        }
        return klart();
    };
    bool redo = false;
    Svar svar;
    // NOAUTOSPAWN keeps the check from starting a sound server where none runs.
    if (ctx && pa.connect(ctx, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        redo = vanta([&] {
                   const pa_context_state_t s = pa.state(ctx);
                   // A failed or ended connection also stops the wait, instead of using up the
                   // time; the state is then read again to accept only a ready one.
                   return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
               }) &&
               pa.state(ctx) == PA_CONTEXT_READY;
        // Both requests are sent before either is waited for, so their answers can arrive during
        // the same wait.
        for (pa_operation* op : {redo ? pa.kallor(ctx, kalla, &svar) : nullptr,
                                 redo ? pa.utgangar(ctx, utgang, &svar) : nullptr}) {
            if (!op) {
                redo = false;
                continue;
            }
            // The wait stands before "&& redo" so that it runs even when the other request has
            // failed. An operation that is no longer running may have been cancelled, not only
            // completed.
            redo = vanta([&] { return pa.operationState(op) != PA_OPERATION_RUNNING; }) && redo;
            pa.operationUnref(op);
        }
        pa.disconnect(ctx);
    }
    if (ctx)
        pa.contextUnref(ctx);
    pa.mainloopFree(loop);
    if (!redo)
        return std::nullopt;
    std::vector<Fangst> fangster;
    // A stream on source 3 gets false when 3 is among the monitors, since it then records the
    // desktop's own sound.
    for (const auto& [kalla, pid] : svar.inspelningar)
        fangster.push_back({samtal::kLjud, pid, !svar.monitorer.contains(kalla)});
    return fangster;
}

#else

std::optional<std::vector<Fangst>> pulseFangster() {
    return std::nullopt;
}

#endif
