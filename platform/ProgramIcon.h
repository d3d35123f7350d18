#pragma once
// The icons of the system's programs. Each is drawn once as a scalable picture,
// resources/icons/NAME.svg, built into the programs, and rendered here at the sizes that window
// frames, task bars and about boxes ask for.
#include <QIcon>
#include <QString>

namespace qor {

// The icon of resources/icons/<name>.svg ("QORSIM32"); a null icon when there is none.
QIcon ProgramIcon(const QString& name);

} // namespace qor
