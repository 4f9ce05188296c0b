#pragma once

class QCheckBox;
class QComboBox;
class QLabel;

namespace quillory {

class ObservableFlag;
class ObservableText;

// Each binding shows the setting's value now and after every write, and,
// for controls the user changes, writes the user's choice back.
void bind_label(QLabel* label, ObservableText& text);
void bind_choice(QComboBox* choice, ObservableText& text);
void bind_check(QCheckBox* check, ObservableFlag& flag);

}  // namespace quillory
