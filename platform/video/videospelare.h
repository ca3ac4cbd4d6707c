#pragma once

#include <QString>
#include <memory>

class QWidget;

// A video player in the manner of a media-player control: a file is opened into a display area,
// played from where it stands at the stream's frame rate, paused as a toggle, resumed, stopped and
// closed. Only opening reports errors; the other operations do nothing where they do not apply.
class Videospelare {
public:
    enum class Lage { Stangd, Stoppad, Spelar, Pausad };

    virtual ~Videospelare() = default;

    // Closes what was open, then opens the file and cues its first frame; the picture is drawn into
    // yta (which must outlive the opening) from the first play on. Throws Rastfel when the file is
    // missing, unreadable or holds no decodable video.
    virtual void oppna(const QString& fil, QWidget* yta) = 0;
    // Plays from the current position. At the end of the film it stops on the last frame.
    virtual void spela() = 0;
    // The pause toggle: pauses when playing, goes on when paused, else nothing.
    virtual void pausa() = 0;
    // Goes on when paused; otherwise falls back to play.
    virtual void ateruppta() = 0;
    // Stops where it stands; a later play goes on from there.
    virtual void stoppa() = 0;
    // Releases the file; the display area no longer shows the video.
    virtual void stang() = 0;

    virtual Lage lage() const = 0;
};

// The real player (libmpeg2), from the video module beside the program.
std::unique_ptr<Videospelare> skapaVideospelare();
// Where else the module is, for programs outside the program's folder (tests, benchmarks).
void sattVideomodulensPlats(const QString& fil);
