#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

// One stream that takes sound or pictures, as a desktop source reports it.
struct Fangst {
    // PipeWire's media class: "Stream/Input/Audio" records sound, "Stream/Input/Video" takes the
    // camera or a screen cast; a PulseAudio recording and an open camera device are given the same.
    QString klass;
    qint64 pid = 0;     // the process that holds it; 0 when the source does not tell
    bool kalla = false; // it takes from a source: linked to one, and not a sink's monitor
};

// The streams that take sound or pictures on this desktop, read anew at each call through a short-lived
// connection. Nothing when no source can be reached.
class Fangstkalla {
public:
    virtual ~Fangstkalla() = default;
    virtual std::optional<std::vector<Fangst>> fangster() = 0;
};

namespace samtal {

inline const QString kLjud = QStringLiteral("Stream/Input/Audio");
inline const QString kVideo = QStringLiteral("Stream/Input/Video");

// Another process records the microphone, reads the camera or receives a screen cast: a call or a
// screen share is going on. Our own streams never count.
bool pagar(const std::vector<Fangst>& fangster, qint64 egenPid);

} // namespace samtal
