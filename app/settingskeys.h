#ifndef SETTINGSKEYS_H
#define SETTINGSKEYS_H

#include <QString>

// The settings file in the working directory and its keys.
namespace SettingsKeys {
const QString File = QStringLiteral("./parse.ini");
const QString Language = QStringLiteral("/language/value");
const QString Folder = QStringLiteral("/folder/value");
const QString Save = QStringLiteral("/save/value");
} // namespace SettingsKeys

#endif // SETTINGSKEYS_H
