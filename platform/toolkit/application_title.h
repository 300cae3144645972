#pragma once
// Stands in for the toolkit's application object's title: the program's own, which the program
// gives by defining this function (the toolkit has no title of its own to offer).

#include <QString>

/// The program's title, shown where a message box has no title of its own.
QString ApplicationTitle();
