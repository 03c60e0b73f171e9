// Fixture kind: screen
#pragma once
// The bookmark screen's move of one account into a group, as the user does it: the
// group chosen in the tree, the account double-clicked in the list.
#include "publications/FrmMarcadores.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTreeWidget>

inline void MoverCuenta(FrmMarcadores& marcadores, const QString& grupo, const QString& codigo) {
  marcadores.TreeView1()->setCurrentItem(marcadores.Nodo(grupo));
  const auto items = marcadores.lstCuentas()->findItems(codigo + " - ", Qt::MatchStartsWith);
  ASSERT_EQ(items.size(), 1) << codigo.toStdString();
  marcadores.lstCuentas()->setCurrentItem(items.first());
  marcadores.lstCuentas_DblClick();
}
