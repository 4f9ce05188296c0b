/*
 * Ties widgets to observable settings: a widget takes the current value first, then follows the
 * written signal, and user changes return through set.
 */
#include "bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "observable.h"

namespace quillory {

void bind_label(QLabel* label, ObservableText& text)
{
    label->setText(text.get());
    QObject::connect(&text, &ObservableText::written, label, &QLabel::setText);
}

void bind_choice(QComboBox* choice, ObservableText& text)
{
    choice->setCurrentText(text.get());
    // setCurrentText does not emit textActivated, so showing a write causes no second one.
    QObject::connect(&text, &ObservableText::written, choice, &QComboBox::setCurrentText);
    // Every pick writes, the same item again too, as the style choice relies on.
    QObject::connect(choice, &QComboBox::textActivated, &text, &ObservableText::set);
}

void bind_check(QCheckBox* check, ObservableFlag& flag)
{
    check->setChecked(flag.get());
    QObject::connect(&flag, &ObservableFlag::written, check, &QCheckBox::setChecked);
    QObject::connect(check, &QCheckBox::toggled, &flag, [&flag](bool checked) {
        // setChecked emits toggled too; this comparison stops that echo from writing the flag
        // again.
        if (checked != flag.get()) flag.set(checked);
    });
}

}  // namespace quillory
