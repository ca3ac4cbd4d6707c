#include "platform/samtal/fangstkallor.h"

#include <QElapsedTimer>
#include <QLibrary>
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
        if (forsokt_)
            return klart_;
        forsokt_ = true;
        bibliotek_.setFileNameAndVersion(QStringLiteral("pulse"), 0);
        if (!bibliotek_.load())
            return false;
        const auto hamta = [this](auto& f, const char* namn) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(bibliotek_.resolve(namn));
            return f != nullptr;
        };
        klart_ = hamta(mainloopNew, "pa_mainloop_new") && hamta(api, "pa_mainloop_get_api") &&
                 hamta(prepare, "pa_mainloop_prepare") && hamta(poll, "pa_mainloop_poll") &&
                 hamta(dispatch, "pa_mainloop_dispatch") && hamta(mainloopFree, "pa_mainloop_free") &&
                 hamta(contextNew, "pa_context_new") && hamta(connect, "pa_context_connect") &&
                 hamta(state, "pa_context_get_state") && hamta(disconnect, "pa_context_disconnect") &&
                 hamta(contextUnref, "pa_context_unref") &&
                 hamta(kallor, "pa_context_get_source_info_list") &&
                 hamta(utgangar, "pa_context_get_source_output_info_list") &&
                 hamta(operationState, "pa_operation_get_state") &&
                 hamta(operationUnref, "pa_operation_unref") && hamta(gets, "pa_proplist_gets");
        return klart_;
    }

private:
    QLibrary bibliotek_;
    bool forsokt_ = false;
    bool klart_ = false;
};

Pulse& pulse() {
    static Pulse p;
    return p;
}

struct Svar {
    QSet<quint32> monitorer;
    std::vector<std::pair<quint32, qint64>> inspelningar; // source, process
};

void kalla(pa_context*, const pa_source_info* i, int slut, void* data) {
    if (!slut && i && i->monitor_of_sink != PA_INVALID_INDEX)
        static_cast<Svar*>(data)->monitorer.insert(i->index);
}

void utgang(pa_context*, const pa_source_output_info* i, int slut, void* data) {
    if (slut || !i)
        return;
    const char* pid = i->proplist ? pulse().gets(i->proplist, "application.process.id") : nullptr;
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
    klocka.start();
    // Each step waits for the server at most until the whole check has taken half a second.
    const auto vanta = [&](const auto& klart) {
        while (!klart() && klocka.elapsed() < 500) {
            if (pa.prepare(loop, 50'000) < 0 || pa.poll(loop) < 0 || pa.dispatch(loop) < 0)
                return false;
        }
        return klart();
    };
    bool redo = false;
    Svar svar;
    if (ctx && pa.connect(ctx, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        redo = vanta([&] {
                   const pa_context_state_t s = pa.state(ctx);
                   return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
               }) &&
               pa.state(ctx) == PA_CONTEXT_READY;
        for (pa_operation* op : {redo ? pa.kallor(ctx, kalla, &svar) : nullptr,
                                 redo ? pa.utgangar(ctx, utgang, &svar) : nullptr}) {
            if (!op) {
                redo = false;
                continue;
            }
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
    for (const auto& [kalla, pid] : svar.inspelningar)
        fangster.push_back({samtal::kLjud, pid, !svar.monitorer.contains(kalla)});
    return fangster;
}

#else

std::optional<std::vector<Fangst>> pulseFangster() {
    return std::nullopt;
}

#endif
