#pragma once

#include <QImage>
#include <QString>

// The pictures the host keeps in its image folder for the module, drawn here: our own.
namespace hostimages {

// The last step's Next button of the registration wizard ("BeginAPP.png", 130 x 42).
QImage BeginAppButton();
// Writes every picture the folder lacks, for the user only; pictures already there stay. False
// when one could not be written.
bool InstallHostImages(const QString& imageDir);

} // namespace hostimages
