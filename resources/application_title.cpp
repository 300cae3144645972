#include "platform/toolkit/application_title.h"

QString ApplicationTitle()
{
    return QStringLiteral("Visual Basic Quillbar");
}
