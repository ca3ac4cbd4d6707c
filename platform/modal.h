#pragma once

#include <QDialog>
#include <memory>

// Create, show modally, release: the way every window of the program is shown. Window-modal rather
// than application-modal so that the tray icon and its menu stay usable while the window is open.
// Returns the dialog's result, or QDialog::Rejected when the end of the program has been requested.
int visaModalt(QDialog& dialog);

template <class T, class... A> int skapaOchVisa(A&&... args) {
    auto fonster = std::make_unique<T>(std::forward<A>(args)...);
    return visaModalt(*fonster);
}
