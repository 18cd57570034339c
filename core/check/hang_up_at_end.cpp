#include "core/check/hang_up_at_end.h"

namespace prv {

void hangUpAtEnd(DialUp& dialUp, Translator& tr, const AskYesNo& ask, DialUp::HangUpDone done) {
    if (!dialUp.dialledByUs() ||
        !ask(tr.translate("You are still online! Would you like to disconnect?"), tr.translate("Modem online"))) {
        done(" ");
        return;
    }
    dialUp.hangUp(std::move(done));
}

}  // namespace prv
