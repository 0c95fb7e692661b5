#pragma once
// The page of the main window that no loader of its own builds yet: the watch page. It holds the
// controls that the loaders and handlers find by name; the loaders that fill them come with their own
// changes.
#include <QWidget>

class KitLabel;
class KitListBox;
class SuperList;

// Page 5: abnormal-movement watch.
class WatchPage : public QWidget {
    Q_OBJECT
  public:
    explicit WatchPage(QWidget* parent = nullptr);
};
