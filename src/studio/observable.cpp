/*
 * Stores the new value before emitting it, so a handler that calls get() during the signal sees
 * the same value it was sent.
 */
#include "observable.h"

#include <utility>

namespace quillory {

ObservableText::ObservableText(QString initial, QObject* parent)
    : QObject(parent), value_(std::move(initial))
{
}

void ObservableText::set(const QString& value)
{
    value_ = value;
    Q_EMIT written(value_);
}

ObservableFlag::ObservableFlag(bool initial, QObject* parent) : QObject(parent), value_(initial)
{
}

void ObservableFlag::set(bool value)
{
    value_ = value;
    Q_EMIT written(value_);
}

}  // namespace quillory
