// The entry of the video module: the program resolves this one name after loading it.
#include "platform/video/mpeg2spelare.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT Videospelare* rastino_skapa_videospelare() {
    return new Mpeg2Spelare;
}
