// Precompiled header of the libraries that use widgets (the model libraries
// without widgets have cmake/model_pch.h): the Qt headers many files use.
// Named headers rather than whole Qt modules: a header of all of QtGui and
// QtWidgets is over 350 MB, and mapping it into every compile cost more than
// it saved.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
