// Precompiled for the widget test programs.
#pragma once
#include <gtest/gtest.h>

#include <QTest>

#include "pch_qt.h"
