/*
 * Presents plain QListView widgets to assistive tools, creating row interfaces on demand and
 * capping how many are kept. Once the factory is installed, each such view gets an AccessibleList.
 * Its child method makes or reuses an AccessibleListRow, registers it in Qt's accessibility cache
 * and files its id by row number. Rows hold persistent indexes, so when the model inserts,
 * removes, moves or resets rows, Renumber refiles them by their current row and deletes those no
 * longer shown. Past kMostRowsKept, DropOldest deletes the least recently read half.
 */
#include "gui/ground/AccessibleList.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Single and contiguous modes replace the selection and move the current index; other modes add to
// what is selected.
QItemSelectionModel::SelectionFlags SelectionOnRead(const QAbstractItemView* view) {
  // A list that holds one selection moves its current row along, as a click
  // does, so that what acts on "the selected file" acts on the row selected.
  switch (view->selectionMode()) {
    case QAbstractItemView::SingleSelection:
    case QAbstractItemView::ContiguousSelection:
      return QItemSelectionModel::ClearAndSelect;
    default:
      return QItemSelectionModel::Select;
  }
}

// Fails on an invalid index or a view that allows no selection. Flags that clear first go through
// setCurrentIndex, so the current row follows the selection.
bool Select(QAbstractItemView* view, const QModelIndex& index) {
  if (!index.isValid() || view->selectionMode() == QAbstractItemView::NoSelection) return false;
  const QItemSelectionModel::SelectionFlags flags = SelectionOnRead(view);
  if (flags.testFlag(QItemSelectionModel::Clear))
    view->selectionModel()->setCurrentIndex(index, flags);
  else
    view->selectionModel()->select(index, flags);
  return true;
}

// Removes only this row from the selection and leaves the current index where it is.
bool Unselect(QAbstractItemView* view, const QModelIndex& index) {
  if (!index.isValid() || view->selectionMode() == QAbstractItemView::NoSelection) return false;
  view->selectionModel()->select(index, QItemSelectionModel::Deselect);
  return true;
}

}  // namespace

// One row of the list. It follows its file through changes above it, as the
// model's persistent index does, and answers from the model as it is now.
class AccessibleListRow : public QAccessibleInterface,
                          public QAccessibleTableCellInterface,
                          public QAccessibleActionInterface {
 public:
  // The persistent index moves with its row as rows above it are inserted or removed, and turns
  // invalid when the row goes.
  AccessibleListRow(QListView* view, const QModelIndex& index) : view_(view), index_(index) {}

  const QPersistentModelIndex& Index() const { return index_; }
  // Whether the row still stands in the list the view shows.
  bool Shown() const {
    // A model swap, or a change of root or shown column, makes a row stale even while its index
    // stays valid.
    return view_ && index_.isValid() && index_.model() == view_->model() &&
           index_.parent() == view_->rootIndex() && index_.column() == view_->modelColumn();
  }
  quint64 LastRead() const { return lastRead_; }
  void Read(quint64 read) { lastRead_ = read; }

  bool isValid() const override { return Shown(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    if (!Shown()) return {};
    switch (kind) {
      case QAccessible::Name: {
        // The accessible text role wins; a row without one is named by its display text.
        const QString spoken = index_.data(Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? index_.data(Qt::DisplayRole).toString() : spoken;
      }
      case QAccessible::Description:
        return index_.data(Qt::AccessibleDescriptionRole).toString();
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!Shown()) return {};
    const QRect shown = view_->visualRect(index_);
    // A null rectangle, from a row the view cannot place, is passed on as it is; otherwise the
    // viewport rectangle is moved to screen coordinates.
    return shown.isNull() ? shown
                          : QRect(view_->viewport()->mapToGlobal(shown.topLeft()), shown.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!Shown()) return state;
    const QRect viewport(view_->viewport()->mapToGlobal(QPoint(0, 0)), view_->viewport()->size());
    // A row is invisible when the view is hidden or when the row lies outside the viewport on
    // screen, as when it is scrolled away.
    if (!view_->isVisible() || !viewport.intersects(rect())) state.invisible = true;
    state.selected = isSelected();
    state.focused = view_->currentIndex() == index_;
    const Qt::ItemFlags flags = index_.flags();
    // Only selectable rows take focus or selection; the multi and extended flags tell the tool how
    // many rows may be selected at once.
    if (flags.testFlag(Qt::ItemIsSelectable)) {
      state.selectable = true;
      state.focusable = true;
      state.multiSelectable = view_->selectionMode() == QAbstractItemView::MultiSelection;
      state.extSelectable = view_->selectionMode() == QAbstractItemView::ExtendedSelection;
    }
    state.disabled = !flags.testFlag(Qt::ItemIsEnabled);
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  bool isSelected() const override {
    return Shown() && view_->selectionModel() && view_->selectionModel()->isSelected(index_);
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return 0; }
  int rowIndex() const override { return Shown() ? index_.row() : -1; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  QStringList actionNames() const override { return {toggleAction()}; }
  // The single toggle action flips this row's selection; any other action name, or a stale row, is
  // ignored.
  void doAction(const QString& action) override {
    if (action != toggleAction() || !Shown()) return;
    if (isSelected())
      Unselect(view_, index_);
    else
      Select(view_, index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QListView> view_;
  QPersistentModelIndex index_;
  quint64 lastRead_ = 0;
};

namespace {

// Only a list view itself: a list widget keeps items of its own, which Qt's
// presentation already reads.
QAccessibleInterface* ListViewFactory(const QString& className, QObject* object) {
  // Qt also asks with the names of an object's base classes, so the metaObject test is what turns
  // away subclasses that arrive under QListView's name.
  if (className != QLatin1String("QListView") ||
      object->metaObject() != &QListView::staticMetaObject)
    return nullptr;
  return new AccessibleList(static_cast<QListView*>(object));
}

}  // namespace

void AccessibleList::Install() { QAccessible::installFactory(&ListViewFactory); }

AccessibleList::AccessibleList(QListView* view) : QAccessibleWidget(view, QAccessible::List) {}

// The model connections capture this but live with the view, so they are cut before the list goes;
// the kept rows are then deleted from Qt's cache.
AccessibleList::~AccessibleList() {
  for (const QMetaObject::Connection& follower : std::as_const(followers_))
    QObject::disconnect(follower);
  for (const QAccessible::Id id : std::as_const(idsByRow_)) QAccessible::deleteAccessibleInterface(id);
}

QListView* AccessibleList::View() const { return static_cast<QListView*>(widget()); }

// The row's index under the view's root, in the column the view shows; it is invalid when there is
// no model.
QModelIndex AccessibleList::RowIndex(int row) const {
  const QListView* view = View();
  return view->model() ? view->model()->index(row, view->modelColumn(), view->rootIndex())
                       : QModelIndex();
}

QAccessible::Role AccessibleList::role() const { return QAccessible::List; }

int AccessibleList::childCount() const {
  const QListView* view = View();
  return view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
}

int AccessibleList::columnCount() const { return View()->model() ? 1 : 0; }

// Makes the row's interface on first read and reuses it afterwards. Follow runs first, so a new
// model is watched and the old rows are cleared before the lookup. Each read stamps the row with
// the next count.
QAccessibleInterface* AccessibleList::child(int index) const {
  const QModelIndex item = RowIndex(index);
  if (!item.isValid()) return nullptr;
  Follow(View()->model());
  AccessibleListRow* row = Kept(index);
  if (!row) {
    row = new AccessibleListRow(View(), item);
    idsByRow_.insert(index, QAccessible::registerAccessibleInterface(row));
  }
  row->Read(++reads_);
  // Example: the 513th row kept triggers a drop that leaves the 256 newest, plus the current row
  // if that row is older.
  if (idsByRow_.size() > kMostRowsKept) DropOldest();
  return row;
}

// The row kept for this number, once the numbers are brought in step with
// changes the model made since the last read.
AccessibleListRow* AccessibleList::Kept(int row) const {
  // An id whose interface is gone, stale or now at another row makes every id be refiled before a
  // second lookup.
  const auto found = idsByRow_.constFind(row);
  if (found == idsByRow_.cend()) return nullptr;
  auto* kept = dynamic_cast<AccessibleListRow*>(QAccessible::accessibleInterface(found.value()));
  if (kept && kept->Shown() && kept->Index().row() == row) return kept;
  Renumber();
  const auto renumbered = idsByRow_.constFind(row);
  return renumbered == idsByRow_.cend()
             ? nullptr
             : static_cast<AccessibleListRow*>(QAccessible::accessibleInterface(renumbered.value()));
}

int AccessibleList::indexOfChild(const QAccessibleInterface* child) const {
  const auto* row = dynamic_cast<const AccessibleListRow*>(child);
  // Only a shown row of this list answers with its current row; a stale row or a row of another
  // list answers -1.
  return row && row->Shown() && row->parent() == this ? row->Index().row() : -1;
}

QAccessibleInterface* AccessibleList::childAt(int x, int y) const {
  const QListView* view = View();
  // x and y are screen coordinates; once mapped into the viewport, they name the row under them,
  // if any.
  const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(QPoint(x, y)));
  return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* AccessibleList::focusChild() const {
  const QModelIndex current = View()->currentIndex();
  return current.isValid() ? child(current.row()) : nullptr;
}

void* AccessibleList::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* AccessibleList::cellAt(int row, int column) const {
  return column == 0 ? child(row) : nullptr;
}

QList<int> AccessibleList::selectedRows() const {
  const QListView* view = View();
  QList<int> rows;
  if (!view->selectionModel()) return rows;
  // Indexes under other parents or columns are left out, and the rows come back sorted in
  // ascending order.
  for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
    if (index.parent() == view->rootIndex() && index.column() == view->modelColumn())
      rows << index.row();
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

QList<QAccessibleInterface*> AccessibleList::selectedCells() const {
  // Only the rows kept are sure to outlive this answer: past that many, the
  // first would already be dropped for the last.
  QList<QAccessibleInterface*> cells;
  // With kMostRowsKept at 512, at most the 256 lowest selected rows get cells.
  for (const int row : selectedRows().mid(0, kMostRowsKept / 2)) cells << child(row);
  return cells;
}

bool AccessibleList::isRowSelected(int row) const {
  const QListView* view = View();
  return view->selectionModel() && view->selectionModel()->isRowSelected(row, view->rootIndex());
}

// Select refuses an invalid index, so a missing model or a row out of range gives false.
bool AccessibleList::selectRow(int row) { return Select(View(), RowIndex(row)); }

bool AccessibleList::unselectRow(int row) { return Unselect(View(), RowIndex(row)); }

// The rows kept follow the model's own signals, which come whether or not a
// bridge is on; this keeps them in step before the bridge hears of a change
// the view announces ahead of those signals reaching this interface.
void AccessibleList::modelChange(QAccessibleTableModelChangeEvent*) { Renumber(); }

void AccessibleList::Follow(QAbstractItemModel* model) const {
  // Runs on every child read and returns early unless the view's model changed; the guarded
  // pointer reads null once a model is deleted.
  if (model == followed_) return;
  for (const QMetaObject::Connection& follower : std::as_const(followers_))
    QObject::disconnect(follower);
  followers_.clear();
  // The old model's rows no longer match the view's model, so Renumber deletes them all before the
  // new model is followed.
  Renumber();
  followed_ = model;
  if (!model) return;
  const auto renumber = [this] { Renumber(); };
  QWidget* view = View();
  // The view is the context, so the connections die with it; removing the shown column invalidates
  // the persistent indexes, so that change is followed too.
  followers_ << QObject::connect(model, &QAbstractItemModel::rowsRemoved, view, renumber)
             << QObject::connect(model, &QAbstractItemModel::rowsInserted, view, renumber)
             << QObject::connect(model, &QAbstractItemModel::rowsMoved, view, renumber)
             << QObject::connect(model, &QAbstractItemModel::columnsRemoved, view, renumber)
             << QObject::connect(model, &QAbstractItemModel::modelReset, view, renumber)
             << QObject::connect(model, &QAbstractItemModel::layoutChanged, view, renumber);
}

// Rows whose file left the list are deleted, so that the bridge forgets
// them; the others are filed under the row they stand at now.
void AccessibleList::Renumber() const {
  // Example: with rows 3, 7 and 9 kept and row 5 removed, 3 stays and 7 and 9 are refiled as 6 and
  // 8. When two ids land on the same row, the second is deleted.
  QHash<int, QAccessible::Id> renumbered;
  renumbered.reserve(idsByRow_.size());
  for (const QAccessible::Id id : std::as_const(idsByRow_)) {
    const auto* row = dynamic_cast<AccessibleListRow*>(QAccessible::accessibleInterface(id));
    if (row && row->Shown() && !renumbered.contains(row->Index().row()))
      renumbered.insert(row->Index().row(), id);
    else
      QAccessible::deleteAccessibleInterface(id);
  }
  idsByRow_ = std::move(renumbered);
}

// Half the rows are dropped at once, the least recently read, so that a
// long read costs each row the same on average; the current row stays.
void AccessibleList::DropOldest() const {
  // Pairs each row's read stamp with its row number; an id whose interface is gone counts as
  // oldest.
  std::vector<std::pair<quint64, int>> byAge;
  byAge.reserve(idsByRow_.size());
  for (auto kept = idsByRow_.cbegin(); kept != idsByRow_.cend(); ++kept) {
    const auto* row = dynamic_cast<AccessibleListRow*>(QAccessible::accessibleInterface(kept.value()));
    byAge.emplace_back(row ? row->LastRead() : 0, kept.key());
  }
  // nth_element places the kMostRowsKept/2 largest stamps from newest onward and leaves the rest
  // before it unordered, which costs linear time rather than a full sort.
  const auto newest = byAge.begin() + (byAge.size() - kMostRowsKept / 2);
  std::nth_element(byAge.begin(), newest, byAge.end());
  const int current = View()->currentIndex().row();
  for (auto old = byAge.begin(); old != newest; ++old) {
    // The current row is spared even when it is old, so one more than half may stay.
    if (old->second == current) continue;
    QAccessible::deleteAccessibleInterface(idsByRow_.take(old->second));
  }
}
