// The widget that a point-editing view stands on: a focusable pane of the
// frame's splitter that paints its background grey RGB(102, 102, 102) until
// the view draws its image over it. As the active view it is the first
// target of the command route.
#pragma once

#include <QWidget>

#include "platform/ui/Commands.h"

class ViewPane : public QWidget, public ui::CommandTarget {
 public:
  explicit ViewPane(QWidget* parent = nullptr);

  // Called by the framework when a document is created or opened: each view
  // returns to its starting zoom and state.
  virtual void OnInitialUpdate() {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};
