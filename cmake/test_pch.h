// Precompiled header of the test programs (built without optimisation, so it
// cannot share the libraries' header). Named Qt headers, as in pch.h.
// Only what most test files use: without gmock (no test uses its matchers or
// mocks) and without QTest (the files that send keys and clicks include it),
// whose headers made every test file's compile slower, those of the files
// that never use them too. A test that comes to need them includes them.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
