// The application icon: drawn at start, so that the program needs no image files.
#pragma once

#include <QIcon>

QIcon applicationIcon();
