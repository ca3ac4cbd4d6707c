#pragma once

#include <QString>
#include <stdexcept>

// The program's error: carries a Swedish text for the top-level error report.
class Rastfel : public std::runtime_error {
public:
    explicit Rastfel(const QString& text)
        : std::runtime_error(text.toStdString())
        , text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};
