#pragma once

#include <QFont>
#include <QtGui/qpa/qplatformtheme.h>
#include <optional>

// A platform theme with the fonts a test gives it, as a desktop's theme reads them from its settings.
class FalsktTema : public QPlatformTheme {
public:
    std::optional<QFont> system;
    std::optional<QFont> meny;

    const QFont* font(Font typ) const override {
        if (typ == SystemFont && system)
            return &*system;
        if (typ == MenuFont && meny)
            return &*meny;
        return nullptr;
    }
};
