#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>

class QAbstractItemModel;
class QListView;
class QModelIndex;
class AccessibleListRow;

// A list view as assistive tools see it: a list whose rows are made as they
// are read, of which only the most recently read are kept. Qt's own keeps an
// interface for every row ever read and renumbers all of them on each change,
// so that removing a file from a long list a screen reader has read costs in
// proportion to the whole list; here it costs in proportion to the rows kept.
class AccessibleList : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  // At most this many rows are kept between two reads; the half read last
  // always are, the current row too.
  static constexpr int kMostRowsKept = 512;

  // Every list view is presented so from now on; once, when the program starts.
  static void Install();

  explicit AccessibleList(QListView* view);
  ~AccessibleList() override;

  // The row interfaces alive now.
  int RowsKept() const { return static_cast<int>(idsByRow_.size()); }

  QAccessible::Role role() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
  int columnCount() const override;
  int rowCount() const override { return childCount(); }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override { return static_cast<int>(selectedRows().size()); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return selectedCellCount(); }
  QList<QAccessibleInterface*> selectedCells() const override;
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override;
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override;
  bool selectRow(int row) override;
  bool selectColumn(int) override { return false; }
  bool unselectRow(int row) override;
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

 private:
  QListView* View() const;
  QModelIndex RowIndex(int row) const;
  AccessibleListRow* Kept(int row) const;
  void Follow(QAbstractItemModel* model) const;
  void Renumber() const;
  void DropOldest() const;

  // The model's row of each row interface kept, by its id in Qt's cache: an
  // id outlives its interface safely when the cache is torn down first.
  mutable QHash<int, QAccessible::Id> idsByRow_;
  mutable quint64 reads_ = 0;
  mutable QPointer<QAbstractItemModel> followed_;
  mutable QList<QMetaObject::Connection> followers_;
};
