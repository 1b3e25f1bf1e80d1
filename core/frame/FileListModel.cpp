#include "core/frame/FileListModel.h"

int FileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(files_.size());
}

// A list view lays out every row again on each change and asks for each row's
// index on the way; the base class checks the bounds through two virtual calls.
QModelIndex FileListModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || column != 0 || row < 0 || row >= files_.size()) return {};
  return createIndex(row, 0);
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= files_.size()) return {};
  return files_.at(index.row());
}

void FileListModel::Append(const QStringList& files) {
  if (files.isEmpty()) return;
  const int first = static_cast<int>(files_.size());
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(files.size()) - 1);
  files_.append(files);
  endInsertRows();
}

void FileListModel::Remove(int row) {
  if (row < 0 || row >= files_.size()) return;
  beginRemoveRows(QModelIndex(), row, row);
  files_.removeAt(row);
  endRemoveRows();
}

void FileListModel::SwapWithNext(int row) {
  files_.swapItemsAt(row, row + 1);
  emit dataChanged(index(row), index(row + 1));
}

void FileListModel::Replace(const QStringList& files) {
  beginResetModel();
  files_ = files;
  endResetModel();
}
