/*
 * Tests capture streams one by one, stopping at the first that counts.
 */
#include "core/samtal.h"

#include <algorithm>

namespace samtal {

bool pagar(const std::vector<Fangst>& fangster, qint64 egenPid) {
    return std::any_of(fangster.begin(), fangster.end(), [egenPid](const Fangst& f) {
        // An unknown holder (pid 0) counts as another process.
        return f.kalla && (f.klass == kLjud || f.klass == kVideo) && (f.pid == 0 || f.pid != egenPid);
    });
}

} // namespace samtal
