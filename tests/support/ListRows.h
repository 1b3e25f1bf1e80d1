#pragma once

// A list view's lines and selection, read and set as a user leaves them.
#include <QAbstractItemView>
#include <QListView>
#include <QItemSelectionModel>
#include <QStringList>

namespace ListRows {

inline int Count(const QAbstractItemView* view) { return view->model()->rowCount(); }

inline QStringList Texts(const QAbstractItemView* view) {
  QStringList lines;
  for (int row = 0; row < Count(view); ++row)
    lines << view->model()->index(row, 0).data().toString();
  return lines;
}

// The line is made current and selected, as a click on it does.
inline void Select(QAbstractItemView* view, int row) {
  view->setCurrentIndex(view->model()->index(row, 0));
}

// The line stays current but is no longer selected.
inline void Unselect(QAbstractItemView* view, int row) {
  view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::Deselect);
}

inline int Current(const QAbstractItemView* view) { return view->currentIndex().row(); }

// The current line when it is selected, else -1.
inline int Selected(const QAbstractItemView* view) {
  const QModelIndex current = view->currentIndex();
  return current.isValid() && view->selectionModel()->isSelected(current) ? current.row() : -1;
}

}  // namespace ListRows
