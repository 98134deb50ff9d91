// Precompiled header of the test programs (built without optimisation, so it
// cannot share the libraries' header).
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore>
#include <QtGui>
#include <QtTest>
#include <QtWidgets>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
