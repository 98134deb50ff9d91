// Precompiled header of the model libraries: the Qt headers many files use,
// without QtWidgets (model code shows nothing). Named headers rather than
// whole Qt modules: a header of all of QtGui is large, and mapping it into
// every compile cost more than it saved.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
