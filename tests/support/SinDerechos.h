// Fixture kind: database
#pragma once
// For its lifetime, gDB()'s user is one without rights: confidentiality on, not an
// administrator, his synonym of the chart hiding the accounts named (as a server's
// SS_ views do). The user and the setting come back when it ends; the view stays as
// the case left it, in its own file.
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "support/VistasSinCuentas.h"

#include <QStringList>
#include <functional>

class SinDerechos {
 public:
  explicit SinDerechos(const QStringList& ocultas) {
    for (const QString& paso : prueba::VistasSinCuentas(ocultas, false)) gDB().gCnn.Execute(paso);
    gDB().gEsAdmin = false;
    DB_Dll::Confidencialidad = [] { return true; };
  }
  ~SinDerechos() {
    gDB().gEsAdmin = admin_;
    DB_Dll::Confidencialidad = confidencialidad_;
  }
  SinDerechos(const SinDerechos&) = delete;
  SinDerechos& operator=(const SinDerechos&) = delete;

 private:
  const bool admin_ = gDB().gEsAdmin;
  const std::function<bool()> confidencialidad_ = DB_Dll::Confidencialidad;
};
