#pragma once

#include <QObject>
#include <QString>

namespace quillory {

// A text setting that announces every write, also one that keeps the value,
// so that widgets bound to it and handlers registered on it always follow.
class ObservableText : public QObject {
    Q_OBJECT
public:
    explicit ObservableText(QString initial, QObject* parent = nullptr);

    [[nodiscard]] const QString& get() const { return value_; }
    void set(const QString& value);

Q_SIGNALS:
    void written(const QString& value);

private:
    QString value_;
};

// A true/false setting that announces every write.
class ObservableFlag : public QObject {
    Q_OBJECT
public:
    explicit ObservableFlag(bool initial, QObject* parent = nullptr);

    [[nodiscard]] bool get() const { return value_; }
    void set(bool value);

Q_SIGNALS:
    void written(bool value);

private:
    bool value_;
};

}  // namespace quillory
