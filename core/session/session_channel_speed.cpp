#include "core/session/session_channel_speed.h"

namespace prv {

void LowSpeedRule::restart() {
    measuring_ = false;
    elapsed_ = 0;
    bytes_ = 0;
}

void LowSpeedRule::received(std::size_t bytes) {
    measuring_ = true;
    bytes_ += static_cast<long long>(bytes);
}

bool LowSpeedRule::tooSlow(int tenths, int windowTenths) {
    if (!measuring_ || tenths <= 0) return false;
    elapsed_ += tenths;
    if (elapsed_ < windowTenths) return false;
    const bool slow = bytes_ * 10 < kMinBytesPerSecond * elapsed_;
    restart();
    // A window that kept the rate opens the next one at once.
    measuring_ = !slow;
    return slow;
}

}  // namespace prv
