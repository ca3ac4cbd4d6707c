#pragma once

// Movement recipes: the keyframed joint values of the drawn figure, and the timeline of one film
// (its video frames, the points where the video holds, and the film's exercise length).

#include <QList>
#include <QString>
#include <array>
#include <stdexcept>
#include <vector>

#include "core/textklass.h"

// A fault in a data source, with the file and line where it was found.
class Kallfel : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The figure's joints. Angles in degrees relative to the parent segment; the others as noted.
enum Led : int {
    Bal,    // torso lean from upright; + to the right (front view) or forward (side view)
    Nacke,  // neck relative to the torso
    Huvud,  // head relative to the neck
    Vrid,   // head turn, -1 (to the figure's right) .. 1 (to its left); front view
    BlickX, // gaze, -1 .. 1 (screen left .. right)
    BlickY, // gaze, -1 .. 1 (up .. down)
    Ogon,   // eyelids, 0 closed .. 1 open
    Haka,   // chin drawn back (side view), in figure units; negative = backwards
    AxelH,  // shoulder raised, figure units
    AxelV,
    OverarmH,  // upper arm from hanging down; + outwards (front) or forwards (side)
    UnderarmH, // elbow
    HandH,     // wrist
    FingrarH,  // 0 fist, 1 flat hand, 2 fingers spread wide
    OverarmV,
    UnderarmV,
    HandV,
    FingrarV,
    LarH, // thigh from straight down; + outwards (front) or forwards (side)
    KnaH, // knee
    FotH, // ankle
    LarV,
    KnaV,
    FotV,
    AntalLeder
};

struct Pose {
    std::array<double, AntalLeder> v{};
    double operator[](Led led) const { return v[led]; }
    double& operator[](Led led) { return v[led]; }
    bool operator==(const Pose&) const = default;
};

enum class Vy { Fram, Sida };

// Where the picture looks: the figure point at its centre, and the zoom over the reference frame
// (300 x 330 picture points show 300 x 330 figure units at zoom 1).
struct Kamera {
    double x = 0, y = -30, zoom = 1.0;
    bool operator==(const Kamera&) const = default;
};

// The figure at rest in a view: the values a recipe starts from.
Pose grundpose(Vy vy);

// The joint's name in recipes ("overarm_h"); a name without side ("overarm") sets both sides.
QString ledNamn(Led led);

struct Steg {
    enum Typ { Ga, Vila, Hall } typ = Vila;
    int bilder = 0;                          // Ga, Vila: video frames
    int hallMs = 0;                          // Hall: exercise time the video stands, milliseconds
    bool bild = false;                       // Hall: this pose is the film's position picture
    std::vector<std::pair<Led, double>> mal; // Ga: target values
};

struct Recept {
    Vy vy = Vy::Fram;
    bool stol = true; // the office chair under the figure
    Kamera kamera;
    Kamera bildkamera; // for the position picture; the film's camera unless the recipe says
    Pose start;
    std::vector<Steg> steg;
};

// Reads a recipe. Lines (# starts a comment):
//   vy fram|sida            kamera X Y ZOOM          bild X Y ZOOM           stol ja|nej
//   start led=värde ...     ga SEKUNDER led=värde ...  vila SEKUNDER
//   hall SEKUNDER [bild]    upprepa N ... slut
// Seconds of video are rounded to whole frames; hold times must be whole tenths of a second.
// Throws Kallfel naming the source and line.
Recept lasRecept(const QString& text, const QString& kalla);

inline constexpr int kBilderPerSekund = 25;
inline constexpr int kBildMs = 1000 / kBilderPerSekund;
// The video stands still this long on each side of a pause point, so that a player whose clock
// runs a little off still stops on the held pose.
inline constexpr int kStillaMarginalMs = 300;
inline constexpr int kMaxStopp = 6;

struct Tidslinje {
    std::vector<Pose> bilder;       // one pose per video frame, frame i at i * 40 ms of video
    std::vector<TStopp> stopp;      // the holds in exercise time, in order
    std::vector<int> pauspunkterMs; // video time of each pause point
    Pose bildpose;                  // the pose of the position picture
    quint16 langd = 0;              // video length plus the holds, milliseconds

    int videoMs() const { return static_cast<int>(bilder.size()) * kBildMs; }
};

// Lays the recipe out frame by frame. Each hold's pause point is a multiple of 100 ms of video time
// with at least kStillaMarginalMs of still pose on both sides; the holds before it are added to give
// its PausVid. The video is padded with still frames to a multiple of 200 ms, so that Langd is a
// multiple of 100. Throws Kallfel when the film has no hold, more than six, or is too long for Langd.
Tidslinje byggTidslinje(const Recept& recept, const QString& kalla);

// The six Stopp pairs of the record: the holds, then pairs that never act (65535 is neither a
// multiple of 100 nor below any Langd).
std::array<TStopp, 6> stoppPar(const Tidslinje& tidslinje);
inline constexpr quint16 kOanvandStopp = 65535;
