#pragma once
// A number field that sits inside a check box's caption, over the run of
// blanks the caption leaves for it ("Repeat sound every      seconds ...").
class QCheckBox;
class QLineEdit;

namespace prv {

// The field becomes a child of the box and follows its caption when the
// caption changes (a language switch) or the box is resized. A caption
// without a run of blanks gets the field after its text.
void placeFieldInCaption(QCheckBox& box, QLineEdit& field);

}  // namespace prv
