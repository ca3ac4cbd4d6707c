#include "platform/riktiga.h"
#include "platform/samtal/fangstkallor.h"

namespace {

// PipeWire knows every stream; PulseAudio only sound; the camera devices are the last resort.
class Skrivbordsfangst : public Fangstkalla {
public:
    std::optional<std::vector<Fangst>> fangster() override {
        if (std::optional<std::vector<Fangst>> f = pipewireFangster())
            return f;
        if (std::optional<std::vector<Fangst>> f = pulseFangster())
            return f;
        return enhetsFangster();
    }
};

} // namespace

std::unique_ptr<Fangstkalla> skapaFangstkalla() {
    return std::make_unique<Skrivbordsfangst>();
}
