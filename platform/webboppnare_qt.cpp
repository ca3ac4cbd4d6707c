#include "platform/riktiga.h"
#include "platform/webboppnare.h"

#include <QDesktopServices>

namespace {

class Skrivbordsoppnare : public Webboppnare {
public:
    void oppna(const QUrl& adress) override { QDesktopServices::openUrl(adress); }
};

} // namespace

std::unique_ptr<Webboppnare> skapaSkrivbordsoppnare() {
    return std::make_unique<Skrivbordsoppnare>();
}
