// Precompiled header of the test programs (built without optimisation, so it
// cannot share the libraries' header). Named Qt headers, as in pch.h.
// Only what most test files use: without gmock (no test uses its matchers or
// mocks) and without QTest (the files that send keys and clicks include it),
// whose headers made every test file's compile slower, those of the files
// that never use them too. A test that comes to need them includes them.
// Likewise the application classes, QTimer, QTemporaryDir, QPainter, QLabel
// and QPushButton: fewer than a third of the test files reach them (most of
// those through the headers they test), the others need not carry them.
#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
