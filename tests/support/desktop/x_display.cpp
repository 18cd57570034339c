/*
 * Works an X display by running command-line tools and parsing what they print. Window searches
 * and input events go through xdotool, pixels through a helper that leaves a PNG in a temporary
 * directory, and a window's framed position through xwininfo and xprop. The commands run with the
 * environment of the desktop session, which is held by reference and so has to outlive this
 * object.
 */
#include "tests/support/desktop/x_display.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <sstream>

#include "tests/support/desktop/child_program.h"
#include "tests/support/temp_dir.h"

namespace prv::test {
namespace {

// "X=.. Y=.. WIDTH=.. HEIGHT=.." of `getwindowgeometry --shell`.
QRect parseGeometry(const std::string& shell) {
    int x = 0, y = 0, w = 0, h = 0;
    std::istringstream in(shell);
    for (std::string line; std::getline(in, line);) {
        // Lines without '=' are skipped and unknown keys ignored. A missing key leaves its zero,
        // so empty text gives an empty rectangle.
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") x = value;
        if (key == "Y") y = value;
        if (key == "WIDTH") w = value;
        if (key == "HEIGHT") h = value;
    }
    return QRect(x, y, w, h);
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // Extraction splits on whitespace, so a trailing newline adds no empty word and empty output
    // gives an empty list, which the callers take as no match.
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

std::string XDisplay::xdotool(const std::vector<std::string>& args, bool* ok) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    const CommandResult r = runCommand(argv, desktop_.env(), std::chrono::seconds(20));
    // Only callers that pass a pointer learn the exit status; the window queries go by the output
    // alone.
    if (ok) *ok = r.status == 0;
    return r.output;
}

QImage XDisplay::grab(const QRect& region) const {
    TempDir dir("prv-grab");
    const std::string file = (dir.path() / "shot.png").string();
    const CommandResult r = runCommand({std::string(PRV_BINARY_DIR) + "/bin/prv-screen-grab", file,
                                        std::to_string(region.x()), std::to_string(region.y()),
                                        std::to_string(region.width()), std::to_string(region.height())},
                                       desktop_.env(), std::chrono::seconds(20));
    if (r.status != 0) return {};
    // The constructor loads the pixels at once, so the image no longer needs the file after the
    // return. An unreadable file gives a null image.
    return QImage(QString::fromStdString(file));
}

QRect XDisplay::windowOfClassName(const std::string& className) const {
    const std::vector<std::string> ids = words(xdotool({"search", "--onlyvisible", "--classname", className}));
    if (ids.empty()) return {};
    return parseGeometry(xdotool({"getwindowgeometry", "--shell", ids.front()}));
}

std::vector<QRect> XDisplay::windowsOf(pid_t pid) const {
    std::vector<QRect> shown;
    for (const std::string& id : words(xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid)})))
        shown.push_back(parseGeometry(xdotool({"getwindowgeometry", "--shell", id})));
    return shown;
}

QRect XDisplay::frameOfWindowNamed(const std::string& title) const {
    // xdotool takes the name as a regular expression. The anchors make it match the whole title,
    // so "Mail" does not find "Mail - Inbox"; special characters in the title keep their pattern
    // meaning.
    const std::vector<std::string> ids = words(xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}));
    if (ids.empty()) return {};
    // xwininfo's absolute place: xdotool's counts the frame's offset twice.
    const CommandResult info = runCommand({"xwininfo", "-id", ids.front()}, desktop_.env());
    // Takes the first match of the label, and atoi skips the blanks after it. Case matters:
    // "Width:" does not match "Border width:". A missing label counts as 0.
    const auto number = [&](const std::string& label) {
        const std::size_t at = info.output.find(label);
        return at == std::string::npos ? 0 : std::atoi(info.output.c_str() + at + label.size());
    };
    const QRect client(number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"),
                       number("Height:"));
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const CommandResult extents = runCommand({"xprop", "-id", ids.front(), "_NET_FRAME_EXTENTS"}, desktop_.env());
    const std::size_t equals = extents.output.find('=');
    int left = 0, right = 0, top = 0, bottom = 0;
    // Without the property there is no '=' to find; the extents stay 0 and the plain client
    // rectangle is returned.
    if (equals != std::string::npos)
        std::sscanf(extents.output.c_str() + equals + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom);
    // A 300x200 client at (100, 120) with extents 4, 4, 24, 4 becomes 308x228 at (96, 96).
    return client.adjusted(-left, -top, right, bottom);
}

bool XDisplay::click(QPoint at, int button, int count) const {
    bool ok = false;
    // No --sync: it waits for a motion that never comes when the pointer is
    // there already. The server keeps the order of the events anyway.
    xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "--repeat",
             std::to_string(count), "--delay", "60", std::to_string(button)},
            &ok);
    return ok;
}

bool XDisplay::keys(const std::vector<std::string>& names) const {
    // The names are sent one after another, 80 milliseconds apart; one entry can be a combination
    // such as "ctrl+a".
    std::vector<std::string> args{"key", "--delay", "80"};
    args.insert(args.end(), names.begin(), names.end());
    bool ok = false;
    xdotool(args, &ok);
    return ok;
}

}  // namespace prv::test
