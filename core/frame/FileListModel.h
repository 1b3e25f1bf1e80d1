#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The input files, one full path a row, and what every view of them shows.
// Each change tells the views of the rows it touches only, so that a long
// list and a screen reader that has read it stay cheap to change.
class FileListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  const QStringList& Files() const { return files_; }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex index(int row, int column = 0,
                    const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // One insertion of every file, in their order; nothing for none.
  void Append(const QStringList& files);
  // One removal of the row; nothing for a row outside the list.
  void Remove(int row);
  // The paths of row and the row below it change places; both must lie inside the list.
  void SwapWithNext(int row);
  // The whole list replaced at once, in one reset.
  void Replace(const QStringList& files);

 private:
  QStringList files_;
};
