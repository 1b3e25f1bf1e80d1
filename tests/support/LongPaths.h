#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>

// A folder below base, made of as many folders of at most 200 bytes as it
// takes, such that the folder, "/" and name together are this many bytes long.
inline QString FolderOfLength(const QString& base, const QString& name, qsizetype bytes) {
  QString folder = base;
  qsizetype left = bytes - QFile::encodeName(folder + "/" + name).size();
  while (left > 0) {
    const qsizetype part = std::min<qsizetype>(left - 1, 200);
    folder += "/" + QString(part, 'd');
    left -= part + 1;
  }
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(QDir().mkpath(folder));
  return folder;
}
