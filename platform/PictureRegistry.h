#pragma once
// The program's pictures, loaded once by name and shared. Every picture is
// our own: a PNG in the resources under pictures/<name>.png, or drawn here.
// Asking twice for a name returns the same picture, so code may compare them.
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace Pictures {

// The picture of that name. An unknown name is a programming error: it
// gives a visibly marked placeholder and is listed by MissingNames().
const QPixmap& Get(const QString& name);

// True when the name is known (a resource file or a drawn picture).
bool Has(const QString& name);

// Names asked for that no picture exists for (tests check it stays empty).
QStringList MissingNames();

}  // namespace Pictures
