#pragma once
// The pages of the main window that no loader of their own builds yet: the leader-mining page, the
// stock-pool page and the watch page. Each holds the controls that the loaders and
// handlers find by name; the loaders that fill them come with their own changes.
#include <QWidget>

class CurveChart;
class KitCheckBox;
class KitLabel;
class KitMultiButton;
class KitTable;
class KitTabs;
class KitToolBar;
class KitButton;
class KitListBox;
class SuperList;

// Page 1: theme curves and the theme grid of the leader mining.
class MiningPage : public QWidget {
    Q_OBJECT
  public:
    explicit MiningPage(QWidget* parent = nullptr);
};

// Page 4: the stock pools (hidden while the extra features are off).
class StockPoolPage : public QWidget {
    Q_OBJECT
  public:
    explicit StockPoolPage(QWidget* parent = nullptr);
};

// Page 5: abnormal-movement watch.
class WatchPage : public QWidget {
    Q_OBJECT
  public:
    explicit WatchPage(QWidget* parent = nullptr);
};
