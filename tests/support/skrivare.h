#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// How GoogleTest prints Qt's strings in a failure: as text, not as bytes.
inline void PrintTo(const QString& s, std::ostream* ut) {
    *ut << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& s, std::ostream* ut) {
    *ut << s.join(QStringLiteral(", ")).toStdString();
}
