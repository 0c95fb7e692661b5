// Precompiled for the widget test programs.
#pragma once
#include "pch_qt.h"
#include <QTest>
#include <gtest/gtest.h>
