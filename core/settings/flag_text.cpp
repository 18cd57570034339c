#include "core/settings/flag_text.h"

namespace prv {

bool parseFlagText(std::string_view text) {
    return !(text == "0" || text == "FALSE" || text == " ");
}

}  // namespace prv
