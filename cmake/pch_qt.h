// Precompiled for the Qt targets: the widget and chart headers most files use.
#pragma once
#include <QApplication>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "pch_std.h"
