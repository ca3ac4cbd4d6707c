#pragma once

#include <QString>

// Media names are written the Windows way ("Mikrotext\3.rtf"). Backslashes separate folders, and
// each folder and file name is matched without regard to letter case, so the name finds
// "mikrotext/3.rtf" on a case-sensitive file system. Relative names are taken from the current
// directory at the moment of the call.
namespace sokvag {

// The path of an existing file or folder that matches the name; where a component does not exist,
// the rest is kept as written (with '/' separators), so the result also serves for creating a file.
QString hitta(const QString& namn);

} // namespace sokvag
