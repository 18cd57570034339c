#pragma once
// A Mozilla preferences file (prefs.js) read strictly as data: only lines of
// the form  user_pref("name", value);  with a string, integer or true/false
// value are taken; anything else is passed over. Nothing is ever run.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace prv {

class PrefsFile {
public:
    static PrefsFile parse(std::string_view text);
    // A missing or unreadable file has no preferences.
    static PrefsFile load(const std::string& path);

    // Strings as written (escapes resolved, UTF-8), integers in decimal,
    // booleans as "true" / "false". The last of repeated names wins.
    std::optional<std::string> value(const std::string& name) const;
    std::string text(const std::string& name) const { return value(name).value_or(""); }
    const std::map<std::string, std::string>& all() const { return prefs_; }

private:
    std::map<std::string, std::string> prefs_;
};

}  // namespace prv
