// Part of the stand-in for the program-start service (Shell): the program file a command's word names.
#pragma once

#include <QString>

/// The program file a word names as the exec family finds it: with a slash it is taken as it
/// stands (relative to the working directory), a bare name is looked up in PATH. Empty when PATH
/// has none.
QString FindProgram(const QString& word);
