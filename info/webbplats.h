#pragma once

#include <QString>
#include <QUrl>

// The program's web site, a build setting (RASTINO_WEBBPLATS), without a trailing slash. Every address
// that the program hands to the browser is built from it.
QString webbplats();
// The site's host name: "www.rastino.example".
QString webbplatsdoman();
// The address without its scheme: "www.rastino.example".
QString webbplatsUtanSchema();
// The site's address followed by a path ("/support/").
QUrl webbadress(const QString& sokvag = {});
