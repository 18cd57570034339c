#pragma once
// The captions of the test window and what the two test languages make of
// them. The German library knows English only, so a German caption proves
// that the library was handed English.
namespace captions {

struct Caption {
    const char* english;
    const char* swedish;
    const char* german;
};

namespace {
constexpr Caption kTitle{"Properties", "Egenskaper", "Eigenschaften"};
constexpr Caption kButton{"&Cancel", "&Avbryt", "&Abbrechen"};
constexpr Caption kCheckBox{"View headers", "Visa brevhuvuden", "Kopfzeilen anzeigen"};
constexpr Caption kRadio{"Never disconnect", "Koppla aldrig ner", "Nie trennen"};
constexpr Caption kLabel{"Mailbox name", "Brevl\xC3\xA5" "dans namn", "Name des Postfachs"};
constexpr Caption kGroup{" Selected Mailbox ", " Vald brevl\xC3\xA5" "da ", " Gew\xC3\xA4hltes Postfach "};
constexpr Caption kFirstTab{"Mailboxes", "Brevl\xC3\xA5" "dor", "Postf\xC3\xA4" "cher"};
constexpr Caption kSecondTab{"Misc", "Diverse", "Verschiedenes"};
constexpr Caption kMenuItem{"Close", "St\xC3\xA4ng", "Schlie\xC3\x9F" "en"};
constexpr Caption kSubmenu{"Help", "Hj\xC3\xA4lp", "Hilfe"};
constexpr Caption kSubmenuItem{"About Parvolant", "Om Parvolant", "\xC3\x9C" "ber Parvolant"};

constexpr const Caption* kAll[] = {&kTitle, &kButton, &kCheckBox, &kRadio, &kLabel, &kGroup,
                                   &kFirstTab, &kSecondTab, &kMenuItem, &kSubmenu, &kSubmenuItem};
}  // namespace

}  // namespace captions
