#pragma once
// The tray pictures that ship in the program directory: one file per state
// and the numbered frames of the two animations.
#include <QString>
#include <vector>

namespace prv::icons {

enum class Picture { NoMail, GotMail, Disabled, NoNet, Checking, MailWaiting };

struct IconFile {
    QString name;   // file name in the program directory
    Picture picture;
    int frame;      // 1-based for the animations, 0 for a still picture
};

inline constexpr int kCheckingFrames = 8;
inline constexpr int kMailFrames = 4;

// Every file, still pictures first, frames in order.
std::vector<IconFile> iconFiles();

// The image sizes each file holds, smallest first.
std::vector<int> iconSizes();

}  // namespace prv::icons
