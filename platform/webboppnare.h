#pragma once

#include <QUrl>

// Hands a web address to the desktop's browser; the program itself connects nowhere.
class Webboppnare {
public:
    virtual ~Webboppnare() = default;
    virtual void oppna(const QUrl& adress) = 0;
};
