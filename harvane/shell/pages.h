#pragma once
// The page of the main window that no loader of its own builds yet: the themes page. It holds the
// controls that the loaders and handlers find by name; the loaders that fill them come with their own
// changes.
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

// Number of day columns of the themes-page grid and list.
inline constexpr int kThemeDayColumns = 10;

// Page 3: the ten-day theme grid, the day-by-day limit-up list below it and the competition
// sentiment chart.
class ThemesPage : public QWidget {
    Q_OBJECT
  public:
    explicit ThemesPage(QWidget* parent = nullptr);
    // Places the controls for the page's size: the grid over the upper part, the list from its top
    // to the bottom of the page, both as wide as the grid.
    void LayoutControls();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* bar_;
    KitTable* grid_;     // 高级表格_题材列表
    SuperList* list_;    // 超级列表框_涨停列表
    CurveChart* chart_;  // 曲线图_短线情绪_竞争
    QWidget* chartBoxes_;
};

